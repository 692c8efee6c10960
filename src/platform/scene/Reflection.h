#pragma once
// Designer-set fields: each component type (and each plain record nested in one) describes its
// fields once; the scene-data loader fills them from JSON and instantiation remaps the references
// among them.

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

#include <fmt/format.h>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rs {

class Component;
class SceneObject;
class Template;
class TemplateSource;
class TypeInfo;

/// Visits every object reference held in a field, so a copy can point them at its own objects.
class RefVisitor {
 public:
  virtual ~RefVisitor() = default;
  virtual void Visit(RefBase& ref) = 0;
};

/// What a field reader needs from the loader. Object and component references are resolved after
/// the whole file is built (they may point forward); templates and assets at once.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// Queues `ref` to be set to the object at `path` (or to its component of `componentType` when
  /// that is given). `path` is absolute inside the file ("/Root/child").
  virtual void DeferRef(RefBase& ref, std::string path, const TypeInfo* componentType,
                        const char* expectedTypeName) = 0;
  /// The template a reference names: "name" (a template of this file) or "path/file.json" or
  /// "path/file.json#name". Sets `error` and returns nullptr when it cannot be had.
  virtual const Template* ResolveTemplate(const std::string& spec, std::string& error) = 0;
  /// Where the template file `spec` ("path/file.json") can be built later, once it is known to be
  /// there; nullptr and `error` when it is not (by default: this loader builds templates at once).
  virtual TemplateSource* DeferTemplate(const std::string& spec, std::string& error);
  /// Pushes a field name for error messages ("coinCount", "[3]", "schemes[1].name").
  virtual void PushField(std::string_view name) = 0;
  virtual void PopField() = 0;
};

/// Reads, and visits the references of, one C++ type that a field can hold.
template <class T, class Enable = void>
struct FieldCodec;

// A plain record nested in a component: it describes its fields like a component does.
template <class T>
concept DescribedRecord = requires { T::kRecordName; };

namespace detail {
std::string DescribeJson(const nlohmann::json& value);  // "integer 3", "string \"x\"" ...
bool ReadBool(const nlohmann::json& v, bool& out, std::string& error);
bool ReadInt(const nlohmann::json& v, int& out, std::string& error);
bool ReadFloat(const nlohmann::json& v, float& out, std::string& error);
bool ReadString(const nlohmann::json& v, std::string& out, std::string& error);
bool ReadFloats(const nlohmann::json& v, float* out, int count, const char* what, std::string& error);
bool ReadColor(const nlohmann::json& v, ColorRGBA& out, std::string& error);
bool ReadObjectRef(const nlohmann::json& v, RefBase& ref, const TypeInfo* componentType,
                   const char* typeName, LoadContext& ctx, std::string& error);
bool ReadTemplateRef(const nlohmann::json& v, const Template*& out, LoadContext& ctx,
                     std::string& error);
bool IsArray(const nlohmann::json& v);
bool IsNull(const nlohmann::json& v);
size_t ArraySize(const nlohmann::json& v);
const nlohmann::json& ArrayAt(const nlohmann::json& v, size_t i);
bool ReadEnum(const nlohmann::json& v, int& out, const std::vector<std::pair<std::string, int>>& names,
              const char* enumName, std::string& error);
/// "expected a value from 0 to 100, got -3" (or "of at least 0"...) when `value` is outside.
bool CheckRange(double value, double lo, double hi, std::string& error);
}  // namespace detail

/// Numbers a designer may give a field, and arrays of them: what a range can limit.
template <class F>
inline constexpr bool kRangeable = std::is_arithmetic_v<F> && !std::is_same_v<F, bool>;
template <class F>
inline constexpr bool kRangeable<std::vector<F>> = kRangeable<F>;

template <class F>
bool FieldInRange(const F& value, double lo, double hi, LoadContext& ctx, std::string& error);

/// One designer-set field of a component or record.
struct FieldInfo {
  std::string name;
  std::string typeName;
  /// Reads the JSON value into the field of `owner`; false with `error` set on a fault.
  std::function<bool(void* owner, const nlohmann::json& value, LoadContext& ctx, std::string& error)> read;
  /// Visits the references in the field of `owner` (none for plain values).
  std::function<void(void* owner, RefVisitor& visitor)> visitRefs;
  /// The values a designer may set (Fields::Range): a value read outside is a load error.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  /// Checks the field of `owner` against [min, max]; empty for a type a range cannot limit.
  std::function<bool(void* owner, double lo, double hi, LoadContext& ctx, std::string& error)> inRange;
};

/// The described fields of a record or component type, built once by its Describe function.
template <class Owner>
class Fields {
 public:
  explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

  /// Registers `member` under `name`. Works for members of base classes too.
  template <class F, class C>
    requires std::is_base_of_v<C, Owner>
  Fields& Add(const char* name, F C::*member) {
    FieldInfo info;
    info.name = name;
    info.typeName = FieldCodec<F>::Name();
    info.read = [member](void* owner, const nlohmann::json& v, LoadContext& ctx, std::string& err) {
      return FieldCodec<F>::Read(v, static_cast<Owner*>(owner)->*member, ctx, err);
    };
    info.visitRefs = [member](void* owner, RefVisitor& visitor) {
      FieldCodec<F>::Visit(static_cast<Owner*>(owner)->*member, visitor);
    };
    if constexpr (kRangeable<F>) {
      info.inRange = [member](void* owner, double lo, double hi, LoadContext& ctx, std::string& err) {
        return FieldInRange(static_cast<Owner*>(owner)->*member, lo, hi, ctx, err);
      };
    }
    out_.push_back(std::move(info));
    return *this;
  }

  /// Limits the field added last (a number, or an array of numbers) to [lo, hi]: a designer never
  /// means a negative count or a cadence of -5, and the loader says so with file, path and field.
  Fields& Range(double lo, double hi = std::numeric_limits<double>::infinity()) {
    FieldInfo& field = out_.back();
    if (!field.inRange) throw std::logic_error("Fields::Range: field " + field.name + " is not a number");
    field.min = lo;
    field.max = hi;
    return *this;
  }

 private:
  std::vector<FieldInfo>& out_;
};

/// Reads every field named in a JSON object into `owner`; unknown names are faults.
bool ReadFields(void* owner, const std::vector<FieldInfo>& fields, const char* ownerName,
                const nlohmann::json& object, LoadContext& ctx, std::string& error);
void VisitFieldRefs(void* owner, const std::vector<FieldInfo>& fields, RefVisitor& visitor);

template <class R>
const std::vector<FieldInfo>& RecordFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> out;
    Fields<R> builder(out);
    R::Describe(builder);
    return out;
  }();
  return fields;
}

/// Names for an enum class: specialise with a static `values` array of {name, value} pairs.
template <class E>
struct EnumNames;

// ---- codecs ----------------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static const char* Name() { return "boolean"; }
  static bool Read(const nlohmann::json& v, bool& out, LoadContext&, std::string& e) { return detail::ReadBool(v, out, e); }
  static void Visit(bool&, RefVisitor&) {}
};
template <>
struct FieldCodec<int> {
  static const char* Name() { return "integer"; }
  static bool Read(const nlohmann::json& v, int& out, LoadContext&, std::string& e) { return detail::ReadInt(v, out, e); }
  static void Visit(int&, RefVisitor&) {}
};
template <>
struct FieldCodec<float> {
  static const char* Name() { return "number"; }
  static bool Read(const nlohmann::json& v, float& out, LoadContext&, std::string& e) { return detail::ReadFloat(v, out, e); }
  static void Visit(float&, RefVisitor&) {}
};
template <>
struct FieldCodec<std::string> {
  static const char* Name() { return "string"; }
  static bool Read(const nlohmann::json& v, std::string& out, LoadContext&, std::string& e) { return detail::ReadString(v, out, e); }
  static void Visit(std::string&, RefVisitor&) {}
};
template <>
struct FieldCodec<Vec2> {
  static const char* Name() { return "Vec2"; }
  static bool Read(const nlohmann::json& v, Vec2& out, LoadContext&, std::string& e) { return detail::ReadFloats(v, &out.x, 2, "[x, y]", e); }
  static void Visit(Vec2&, RefVisitor&) {}
};
template <>
struct FieldCodec<Vec3> {
  static const char* Name() { return "Vec3"; }
  static bool Read(const nlohmann::json& v, Vec3& out, LoadContext&, std::string& e) { return detail::ReadFloats(v, &out.x, 3, "[x, y, z]", e); }
  static void Visit(Vec3&, RefVisitor&) {}
};
/// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<Quat> {
  static const char* Name() { return "rotation"; }
  static bool Read(const nlohmann::json& v, Quat& out, LoadContext&, std::string& e) {
    Vec3 euler;
    if (!detail::ReadFloats(v, &euler.x, 3, "Euler angles [x, y, z]", e)) return false;
    out = math::Euler(euler);
    return true;
  }
  static void Visit(Quat&, RefVisitor&) {}
};
/// Colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] from 0 to 1.
template <>
struct FieldCodec<ColorRGBA> {
  static const char* Name() { return "colour"; }
  static bool Read(const nlohmann::json& v, ColorRGBA& out, LoadContext&, std::string& e) { return detail::ReadColor(v, out, e); }
  static void Visit(ColorRGBA&, RefVisitor&) {}
};

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static const char* Name() { return EnumNames<E>::kName; }
  static bool Read(const nlohmann::json& v, E& out, LoadContext&, std::string& e) {
    static const std::vector<std::pair<std::string, int>> names = [] {
      std::vector<std::pair<std::string, int>> n;
      for (const auto& [name, value] : EnumNames<E>::values) n.emplace_back(name, static_cast<int>(value));
      return n;
    }();
    int raw = 0;
    if (!detail::ReadEnum(v, raw, names, EnumNames<E>::kName, e)) return false;
    out = static_cast<E>(raw);
    return true;
  }
  static void Visit(E&, RefVisitor&) {}
};

template <class T>
const TypeInfo* ComponentTypeOrNull();

/// References: "/path/to/object" for a scene object; for a component the same path (its first
/// component of the field's type) or {"object": "/path", "component": "Type"}; null for none.
template <class T>
struct FieldCodec<Ref<T>> {
  static const char* Name() {
    return std::is_base_of_v<Component, T> ? "component reference" : "object reference";
  }
  static bool Read(const nlohmann::json& v, Ref<T>& out, LoadContext& ctx, std::string& e) {
    return detail::ReadObjectRef(v, out, ComponentTypeOrNull<T>(), Name(), ctx, e);
  }
  static void Visit(Ref<T>& ref, RefVisitor& visitor) { visitor.Visit(ref); }
};

/// A reference to a stored template (level, item, effect ...). Templates live for the whole run.
struct TemplateRef {
  const Template* value = nullptr;
  const Template* operator->() const { return value; }
  explicit operator bool() const { return value != nullptr; }
  bool operator==(const TemplateRef&) const = default;
};
template <>
struct FieldCodec<TemplateRef> {
  static const char* Name() { return "template"; }
  static bool Read(const nlohmann::json& v, TemplateRef& out, LoadContext& ctx, std::string& e) {
    return detail::ReadTemplateRef(v, out.value, ctx, e);
  }
  static void Visit(TemplateRef&, RefVisitor&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static const char* Name() {
    static const std::string n = fmt::format("array of {}", FieldCodec<T>::Name());
    return n.c_str();
  }
  static bool Read(const nlohmann::json& v, std::vector<T>& out, LoadContext& ctx, std::string& e);
  static void Visit(std::vector<T>& values, RefVisitor& visitor) {
    if constexpr (std::is_same_v<T, bool>) {
      (void)values;
      (void)visitor;
    } else {
      for (auto& value : values) FieldCodec<T>::Visit(value, visitor);
    }
  }
};

template <DescribedRecord R>
struct FieldCodec<R> {
  static const char* Name() { return R::kRecordName; }
  static bool Read(const nlohmann::json& v, R& out, LoadContext& ctx, std::string& e) {
    return ReadFields(&out, RecordFields<R>(), R::kRecordName, v, ctx, e);
  }
  static void Visit(R& value, RefVisitor& visitor) { VisitFieldRefs(&value, RecordFields<R>(), visitor); }
};

// A plug-in point for asset handles (materials, meshes, sprites, clips): an asset type provides
// `static bool Resolve(const std::string& name, const T*& out, std::string& error)`.
template <class T>
concept ResolvableAsset = requires(const std::string& n, const T*& out, std::string& e) {
  { T::Resolve(n, out, e) } -> std::same_as<bool>;
  T::kAssetKind;
};

/// A shared asset by name; null in the data for none.
template <class T>
struct AssetRef {
  const T* value = nullptr;
  const T* operator->() const { return value; }
  const T* get() const { return value; }
  explicit operator bool() const { return value != nullptr; }
};
template <ResolvableAsset T>
struct FieldCodec<AssetRef<T>> {
  static const char* Name() { return T::kAssetKind; }
  static bool Read(const nlohmann::json& v, AssetRef<T>& out, LoadContext&, std::string& e) {
    std::string name;
    if (detail::IsNull(v)) {
      out.value = nullptr;
      return true;
    }
    if (!detail::ReadString(v, name, e)) return false;
    return T::Resolve(name, out.value, e);
  }
  static void Visit(AssetRef<T>&, RefVisitor&) {}
};

template <class F>
bool FieldInRange(const F& value, double lo, double hi, LoadContext& ctx, std::string& error) {
  if constexpr (std::is_arithmetic_v<F>) {
    (void)ctx;
    return detail::CheckRange(static_cast<double>(value), lo, hi, error);
  } else {
    for (size_t i = 0; i < value.size(); ++i) {
      ctx.PushField(fmt::format("[{}]", i));
      if (!FieldInRange(value[i], lo, hi, ctx, error)) return false;
      ctx.PopField();
    }
    return true;
  }
}

template <class T>
bool FieldCodec<std::vector<T>>::Read(const nlohmann::json& v, std::vector<T>& out, LoadContext& ctx,
                                      std::string& e) {
  if (!detail::IsArray(v)) {
    e = "expected " + std::string(Name()) + ", got " + detail::DescribeJson(v);
    return false;
  }
  const size_t n = detail::ArraySize(v);
  out.clear();
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    ctx.PushField(fmt::format("[{}]", i));
    if constexpr (std::is_same_v<T, bool>) {
      bool value = false;
      if (!FieldCodec<bool>::Read(detail::ArrayAt(v, i), value, ctx, e)) return false;
      out[i] = value;
    } else {
      // Read in place: deferred references keep the element's address until the file is built.
      if (!FieldCodec<T>::Read(detail::ArrayAt(v, i), out[i], ctx, e)) return false;
    }
    ctx.PopField();
  }
  return true;
}

}  // namespace rs
