/*
 * Turns component fields into JSON for replies and writes JSON values from requests back into
 * them. Reading starts at a field name: a visitor walks the component's fields, and the match goes
 * through one type switch, which describes references by the game object behind them. Those
 * descriptions add a few UI values by reading fields the same way again. Writing runs a chain of
 * type checks that answers with an error text and leaves the field alone when the value does not
 * fit.
 */
#include "app/automation/FieldJson.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <variant>

#include "app/automation/Protocol.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace app::automation {
namespace {

// Tries the object itself, then a component's owner, then a transform's owner; an empty reference
// ends as JSON null because dynamic_cast on null yields null.
Json RefJson(const engine::Object* o) {
  const engine::GameObject* g = dynamic_cast<const engine::GameObject*>(o);
  if (!g)
    if (auto* c = dynamic_cast<const engine::Component*>(o)) g = c->gameObject();
  if (!g)
    if (auto* t = dynamic_cast<const engine::Transform*>(o)) g = t->gameObject();
  if (!g) return nullptr;
  Json j = {{"path", g->path()}, {"active", g->activeSelf()}, {"activeInHierarchy", g->activeInHierarchy()}};
  AddUiFacts(g, j);
  return j;
}

// JSON has no spelling for NaN or infinity, so such a number is shown as null.
Json Finite(double d) { return std::isfinite(d) ? Json(d) : Json(nullptr); }

}  // namespace

// A field's value, or nullopt with `type` set for a field of a type that cannot be shown.
std::optional<Json> FieldJson(const engine::FieldPtr& f, std::string* type) {
  using namespace engine;
  // The branches are tested in order and the last one copies the value as it is, so floating-point
  // types need their own branch above it to pass through Finite.
  return std::visit(
      [&](auto&& p) -> std::optional<Json> {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, OpaqueField>) {
          *type = std::string(p.typeName);
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, EnumField>) {
          return Json(p.Get());
        } else if constexpr (std::is_same_v<T, RefBase*>) {
          return RefJson(p->GetObject());
        } else if constexpr (std::is_same_v<T, RefList*>) {
          Json a = Json::array();
          for (std::size_t i = 0; i < p->Size(); ++i) a.push_back(RefJson(p->At(i).GetObject()));
          return a;
        } else if constexpr (std::is_same_v<T, glm::vec2*>) {
          return Json::array({Finite(p->x), Finite(p->y)});
        } else if constexpr (std::is_same_v<T, glm::vec3*>) {
          return Json::array({Finite(p->x), Finite(p->y), Finite(p->z)});
        } else if constexpr (std::is_same_v<T, glm::vec4*> || std::is_same_v<T, glm::quat*>) {
          return Json::array({Finite(p->x), Finite(p->y), Finite(p->z), Finite(p->w)});
        } else if constexpr (std::is_same_v<T, float*> || std::is_same_v<T, double*>) {
          return Finite(*p);
        } else if constexpr (std::is_same_v<T, std::vector<float>*> || std::is_same_v<T, std::vector<double>*>) {
          Json a = Json::array();
          for (double d : *p) a.push_back(Finite(d));
          return a;
        } else if constexpr (std::is_same_v<T, std::vector<bool>*>) {
          Json a = Json::array();
          for (bool b : *p) a.push_back(b);
          return a;
        } else {
          return Json(*p);
        }
      },
      f);
}

// Writes a JSON value into a plain field; returns an error text or "".
std::string SetField(const engine::FieldPtr& f, const Json& v) {
  using namespace engine;
  auto num = [&](double& out) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
    out = v.get<double>();
    return true;
  };
  // Every element is checked before the first is written, so [1, 2, "x"] leaves the whole vector
  // as it was.
  auto vecN = [&](float* dst, int n) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
      if (!FitsFloat(v[static_cast<std::size_t>(i)])) return false;
    }
    for (int i = 0; i < n; ++i) dst[i] = v[static_cast<std::size_t>(i)].get<float>();
    return true;
  };
  double d = 0;
  if (auto* b = std::get_if<bool*>(&f)) {
    if (!v.is_boolean()) return "expected true or false";
    **b = v.get<bool>();
  } else if (auto* i = std::get_if<int*>(&f)) {
    // A whole value written as 3.0 is accepted and 3.5 is not. The bound is symmetric, so
    // -2147483648 is refused too.
    if (!num(d) || d != std::floor(d) || std::abs(d) > 2147483647.0) return "expected a whole number";
    **i = static_cast<int>(d);
  } else if (auto* i64 = std::get_if<int64_t*>(&f)) {
    // An unsigned value above INT64_MAX would turn negative in the signed read below. Unlike for
    // int fields, 3.0 is refused, since it is stored as a floating-point number.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)))
      return "expected a whole number";
    **i64 = v.get<int64_t>();
  } else if (auto* u32 = std::get_if<uint32_t*>(&f)) {
    // A value too big for long long wraps to a negative one, so the test against 0 refuses it as
    // well.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 4294967295LL)
      return "expected a whole number from 0 to 4294967295";
    **u32 = static_cast<uint32_t>(v.get<long long>());
  } else if (auto* u64 = std::get_if<uint64_t*>(&f)) {
    // A non-negative number may be stored as signed when it was built in code rather than parsed,
    // so both forms are accepted.
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0))
      return "expected a whole number from 0";
    **u64 = v.get<uint64_t>();
  } else if (auto* fl = std::get_if<float*>(&f)) {
    if (!num(d)) return "expected a number";
    // 1e39 is a finite double but has no float counterpart, and converting it would be undefined.
    if (!FitsFloat(v)) return "expected a number within the 32-bit float range";
    **fl = static_cast<float>(d);
  } else if (auto* db = std::get_if<double*>(&f)) {
    if (!num(d)) return "expected a number";
    **db = d;
  } else if (auto* s = std::get_if<std::string*>(&f)) {
    if (!v.is_string()) return "expected text";
    **s = v.get<std::string>();
  } else if (auto* e = std::get_if<EnumField>(&f)) {
    // Below 2^53, about 9.007e15, a double holds each whole number exactly, so the conversion
    // loses nothing.
    if (!num(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return "expected a whole number (enum value)";
    e->Set(static_cast<long long>(d));
  } else if (auto* v2 = std::get_if<glm::vec2*>(&f)) {
    if (!vecN(&(**v2).x, 2)) return "expected [x, y]";
  } else if (auto* v3 = std::get_if<glm::vec3*>(&f)) {
    if (!vecN(&(**v3).x, 3)) return "expected [x, y, z]";
  } else if (auto* v4 = std::get_if<glm::vec4*>(&f)) {
    if (!vecN(&(**v4).x, 4)) return "expected [x, y, z, w]";
  } else {
    // References, lists, quaternions and opaque fields end here, though all but the opaque ones
    // can be read.
    return "this field cannot be set";
  }
  return "";
}

namespace {

// The first field with the wanted name wins. The name is only viewed, so its string must outlive
// the visitor.
class ToJsonVisitor final : public engine::FieldVisitor {
 public:
  explicit ToJsonVisitor(std::string_view want) : want_(want) {}
  void Visit(std::string_view name, const engine::FieldPtr& f) override {
    if (!found && name == want_) {
      found = true;
      value = FieldJson(f, &unshownType);
    }
  }
  bool found = false;
  std::optional<Json> value;
  std::string unshownType;  // set when the field exists but cannot be shown

 private:
  std::string_view want_;
};

}  // namespace

std::optional<Json> ReadField(engine::Component* c, const std::string& field, std::string* error) {
  // Answered before the visit, so a component's own field called "enabled" would not be reached.
  if (field == "enabled") return c->enabled();
  ToJsonVisitor v(field);
  c->Fields(v);
  // On success `error` keeps whatever it held; the returned optional tells whether the read
  // worked.
  if (error) {
    if (!v.found)
      *error = std::string(c->TypeName()) + " has no field '" + field + "'";
    else if (!v.value)
      *error = std::string(c->TypeName()) + "." + field + " is of type " + v.unshownType + ", which cannot be shown";
  }
  return v.value;
}

// A key already in `out` is kept, so with two Text components the first readable one supplies the
// text. A failed read simply leaves its key out.
void AddUiFacts(const engine::GameObject* g, Json& out) {
  for (auto& c : g->components()) {
    const std::string type = c->TypeName();
    if (type == "Text" && !out.contains("text"))
      if (auto t = ReadField(c.get(), "text")) out["text"] = *t;
    if (type == "Button" && !out.contains("interactable"))
      if (auto t = ReadField(c.get(), "interactable")) out["interactable"] = *t;
  }
}

}  // namespace app::automation
