#pragma once
#include "platform/scene/Reflection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace rs {

class Component;
class Collider;

/// Bits of TypeInfo::hooks: the hooks a component type has its own body for (declared by it or by
/// a base between it and Component). A hook without one does nothing, so the engine need not call it.
namespace hooks {
inline constexpr uint8_t kUpdate = 1u << 0;
inline constexpr uint8_t kLateUpdate = 1u << 1;
inline constexpr uint8_t kPhysicsStep = 1u << 2;
inline constexpr uint8_t kTrigger = 1u << 3;  // trigger entry or exit
inline constexpr uint8_t kAll = 0xf;
inline constexpr uint8_t kEveryFrame = kUpdate | kLateUpdate | kPhysicsStep;
}  // namespace hooks

/// What the engine knows of a component type: its name in scene data, its designer-set fields,
/// how to make one and how to tell whether a component is one (derived types included).
class TypeInfo {
 public:
  std::string name;
  std::vector<FieldInfo> fields;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<bool(const Component&)> isInstance;
  /// The hooks the type has its own body for (hooks::k...). A trigger pair of which only types
  /// without kTrigger could hear cannot be observed, so the physics world need not look at it.
  uint8_t hooks = hooks::kAll;
  /// The C++ type this describes: a component of a subclass that did not name itself with
  /// RS_COMPONENT reports its base's TypeInfo, and is then taken to have every hook.
  const std::type_info* cppType = nullptr;
};

/// The hooks (hooks::k...) that `type` says a component of C++ type `dynamic` has.
inline uint8_t HooksOf(const TypeInfo& type, const std::type_info& dynamic) {
  return type.cppType != nullptr && *type.cppType == dynamic ? type.hooks : hooks::kAll;
}

/// Component types known by name to the scene-data loader. Each module registers its own types
/// once at start-up (RegisterXxxComponents()).
class TypeRegistry {
 public:
  static void Register(const TypeInfo& type);
  static const TypeInfo* Find(std::string_view name);
  template <class T>
  static void Register();
};

template <class T>
concept HasDescribe = requires(Fields<T>& f) { T::Describe(f); };
template <class T>
concept HasTypeName = requires { T::kTypeName; };
template <class T>
concept HasHookQuery = requires { T::OwnHooks(); };

/// The TypeInfo of component type T, built on first use.
template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = [] {
    TypeInfo t;
    if constexpr (HasTypeName<T>) {
      t.name = T::kTypeName;
    } else {
      t.name = typeid(T).name();
    }
    if constexpr (HasDescribe<T>) {
      Fields<T> builder(t.fields);
      T::Describe(builder);
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (HasHookQuery<T>) t.hooks = T::OwnHooks();
    t.cppType = &typeid(T);
    return t;
  }();
  return info;
}

template <class T>
void TypeRegistry::Register() {
  Register(TypeOf<T>());
}

template <class T>
const TypeInfo* ComponentTypeOrNull() {
  if constexpr (std::is_base_of_v<Component, T>) {
    return &TypeOf<T>();
  } else {
    return nullptr;
  }
}

}  // namespace rs

/// Put at the top of every concrete component class: names the type for scene data and gives it
/// its type info and copy for instantiation. A hook that T (or a base between it and Component)
/// declares has a member pointer of that class's type, so OwnHooks sees overrides at compile time.
#define RS_COMPONENT(T)                                                                       \
 public:                                                                                      \
  static constexpr const char* kTypeName = #T;                                                \
  static constexpr uint8_t OwnHooks() {                                                       \
    using C = ::rs::Component;                                                                \
    return (std::is_same_v<decltype(&T::OnUpdate), void (C::*)()> ? 0 : ::rs::hooks::kUpdate) |  \
           (std::is_same_v<decltype(&T::OnLateUpdate), void (C::*)()> ? 0 : ::rs::hooks::kLateUpdate) | \
           (std::is_same_v<decltype(&T::OnPhysicsStep), void (C::*)()> ? 0 : ::rs::hooks::kPhysicsStep) | \
           (std::is_same_v<decltype(&T::OnTriggerEntry), void (C::*)(::rs::Collider&)> &&     \
                    std::is_same_v<decltype(&T::OnTriggerExit), void (C::*)(::rs::Collider&)> \
                ? 0                                                                           \
                : ::rs::hooks::kTrigger);                                                     \
  }                                                                                           \
  const ::rs::TypeInfo& GetType() const override { return ::rs::TypeOf<T>(); }                \
  std::unique_ptr<::rs::Component> CloneComponent() const override {                          \
    return std::unique_ptr<::rs::Component>(new T(*this));                                    \
  }                                                                                           \
                                                                                              \
 private:
