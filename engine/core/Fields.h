#pragma once
// Field reflection: a component lists its fields once, by name, and that one list serves
// copying (Instantiate), the automation protocol's get/set and the debug inspector.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace engine {

// An enum field seen as its underlying integer.
struct EnumField {
  void* ptr;
  std::size_t size;
  long long Get() const {
    switch (size) {
      case 1: return *static_cast<signed char*>(ptr);
      case 2: return *static_cast<short*>(ptr);
      case 8: return *static_cast<long long*>(ptr);
      default: return *static_cast<int*>(ptr);
    }
  }
  void Set(long long v) const {
    switch (size) {
      case 1: *static_cast<signed char*>(ptr) = static_cast<signed char>(v); break;
      case 2: *static_cast<short*>(ptr) = static_cast<short>(v); break;
      case 8: *static_cast<long long*>(ptr) = v; break;
      default: *static_cast<int*>(ptr) = static_cast<int>(v); break;
    }
  }
};

// A list of references of any element type.
class RefList {
 public:
  virtual ~RefList() = default;
  virtual std::size_t Size() const = 0;
  virtual RefBase& At(std::size_t i) = 0;
};

template <class R>
class RefListOf final : public RefList {
 public:
  explicit RefListOf(std::vector<R>& v) : v_(v) {}
  std::size_t Size() const override { return v_.size(); }
  RefBase& At(std::size_t i) override { return v_[i]; }

 private:
  std::vector<R>& v_;
};

// A field of a type the list has no slot for: readers can still name it.
struct OpaqueField {
  std::string_view typeName;
};

// The readable name of a type, taken from the compiler's own spelling of this function.
template <class T>
constexpr std::string_view TypeNameOf() {
  std::string_view f = __PRETTY_FUNCTION__;
  const auto at = f.find("T = ");
  if (at == std::string_view::npos) return "unknown";
  f.remove_prefix(at + 4);
  return f.substr(0, f.find_first_of(";]"));
}

using FieldPtr = std::variant<bool*, int*, float*, double*, std::string*, glm::vec2*, glm::vec3*, glm::vec4*,
                              glm::quat*, EnumField, RefBase*, RefList*, std::vector<int>*, std::vector<float>*,
                              std::vector<std::string>*, int64_t*, uint32_t*, uint64_t*, std::vector<double>*,
                              std::vector<bool>*, std::vector<int64_t>*, OpaqueField>;

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(std::string_view name, const FieldPtr& field) = 0;

  template <class T>
  void operator()(std::string_view name, T& value) {
    if constexpr (std::is_enum_v<T>) {
      Visit(name, EnumField{&value, sizeof(T)});
    } else if constexpr (std::is_base_of_v<RefBase, T>) {
      Visit(name, static_cast<RefBase*>(&value));
    } else if constexpr (IsRefVector<T>::value) {
      RefListOf<typename T::value_type> list(value);
      Visit(name, static_cast<RefList*>(&list));
    } else if constexpr (IsAlternative<T*, FieldPtr>::value) {
      Visit(name, FieldPtr(&value));
    } else {
      Visit(name, OpaqueField{TypeNameOf<T>()});
    }
  }

 private:
  template <class P, class V>
  struct IsAlternative;
  template <class P, class... A>
  struct IsAlternative<P, std::variant<A...>> : std::bool_constant<(std::is_same_v<P, A> || ...)> {};
  template <class T>
  struct IsRefVector : std::false_type {};
  template <class E>
  struct IsRefVector<std::vector<E>> : std::bool_constant<std::is_base_of_v<RefBase, E>> {};
};

// Finds one field by name.
class FieldFinder final : public FieldVisitor {
 public:
  explicit FieldFinder(std::string_view name) : name_(name) {}
  void Visit(std::string_view name, const FieldPtr& field) override {
    if (!found && name == name_) {
      found = true;
      // RefList pointers only live during the visit; callers that need lists use Visit directly.
      if (!std::holds_alternative<RefList*>(field)) value = field;
    }
  }
  bool found = false;
  FieldPtr value{static_cast<bool*>(nullptr)};

 private:
  std::string_view name_;
};

}  // namespace engine
