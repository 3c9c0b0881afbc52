#pragma once
// Between components' fields and JSON: a field's value as a reply shows it, and a request's value
// written into a field.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/Automation.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace app::automation {

// A field's value, or nullopt with `type` set for a field of a type that cannot be shown.
std::optional<Json> FieldJson(const engine::FieldPtr& f, std::string* type);

// Writes a JSON value into a plain field; returns an error text or "".
std::string SetField(const engine::FieldPtr& f, const Json& v);

// A field's value; nullopt with `error` set when there is no such field or it cannot be shown.
std::optional<Json> ReadField(engine::Component* c, const std::string& field, std::string* error = nullptr);

// The fields a reference reply carries for the object behind it.
void AddUiFacts(const engine::GameObject* g, Json& out);

// Finds the field and checks the value against a copy; the write itself (`Apply`) happens after
// the visit, because a control's change handlers may reach back into the component.
class SetVisitor final : public engine::FieldVisitor {
 public:
  SetVisitor(engine::Component* c, std::string_view want, const Json& v) : c_(c), want_(want), v_(v) {}
  void Visit(std::string_view name, const engine::FieldPtr& f) override {
    if (found || name != want_) return;
    found = true;
    std::visit(
        [&](auto&& p) {
          using T = std::decay_t<decltype(p)>;
          if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, engine::RefBase*> &&
                        !std::is_same_v<T, engine::RefList*>) {
            using V = std::remove_pointer_t<T>;
            V copy = *p;
            error = SetField(engine::FieldPtr(&copy), v_);
            if (error.empty())
              apply_ = [c = c_, name = std::string(name), p, copy]() mutable {
                if (!c->SetFieldAsInput(name, engine::FieldPtr(&copy))) *p = copy;
              };
          } else {
            error = SetField(f, v_);
          }
        },
        f);
  }
  void Apply() {
    if (apply_) apply_();
  }
  bool found = false;
  std::string error;

 private:
  engine::Component* c_;
  std::string_view want_;
  const Json& v_;
  std::function<void()> apply_;
};

}  // namespace app::automation
