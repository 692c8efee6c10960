#pragma once
#include "platform/scene/Reflection.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace rs {

class Component;

/// What the engine knows of a component type: its name in scene data, its designer-set fields,
/// how to make one and how to tell whether a component is one (derived types included).
class TypeInfo {
 public:
  std::string name;
  std::vector<FieldInfo> fields;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<bool(const Component&)> isInstance;
};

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
/// its type info and copy for instantiation.
#define RS_COMPONENT(T)                                                                       \
 public:                                                                                      \
  static constexpr const char* kTypeName = #T;                                                \
  const ::rs::TypeInfo& GetType() const override { return ::rs::TypeOf<T>(); }                \
  std::unique_ptr<::rs::Component> CloneComponent() const override {                          \
    return std::unique_ptr<::rs::Component>(new T(*this));                                    \
  }                                                                                           \
                                                                                              \
 private:
