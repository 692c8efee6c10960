/*
 * Turns parsed JSON into the values of described fields, and keeps the table that finds a
 * component type by name. ReadFields matches each key to its FieldInfo, whose reader goes through
 * the header's codecs to the Read functions here; nested records come back into ReadFields. The
 * first fault ends the read with false and a message in `error`, while the LoadContext tracks
 * which field it was in. Object references are only checked for form and queued with the context,
 * whereas templates are resolved at once.
 */
#include "platform/scene/Reflection.h"

#include "platform/scene/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <unordered_map>

namespace rs {

namespace {
// Invalid UTF-8 is replaced, since the default dump throws on it and an error message must still
// be built from bad text.
std::string Quote(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

TemplateSource* LoadContext::DeferTemplate(const std::string& spec, std::string& error) {
  error = "cannot name the template file \"" + spec + "\" here: templates are built at once in this data";
  return nullptr;
}

namespace detail {

namespace {
constexpr size_t kExcerpt = 40;

// Writes `v` as JSON into `out` until the excerpt is full: a large value is never dumped whole.
void Excerpt(const nlohmann::json& v, std::string& out) {
  // The limit may be overshot on purpose: a text longer than kExcerpt is how DescribeJson knows
  // that something may be missing.
  if (out.size() > kExcerpt) return;
  if (v.is_array()) {
    out += '[';
    for (size_t i = 0; i < v.size() && out.size() <= kExcerpt; ++i) {
      if (i > 0) out += ',';
      Excerpt(v[i], out);
    }
    out += ']';
  } else if (v.is_object()) {
    out += '{';
    for (auto it = v.begin(); it != v.end() && out.size() <= kExcerpt; ++it) {
      if (it != v.begin()) out += ',';
      out += Quote(it.key().substr(0, kExcerpt)) + ':';
      Excerpt(it.value(), out);
    }
    out += '}';
  } else if (v.is_string()) {
    // Cut before quoting; a cut through a multi-byte character is shown as a replacement.
    out += nlohmann::json(v.get_ref<const std::string&>().substr(0, kExcerpt))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else {
    out += v.dump();
  }
}
}  // namespace

std::string DescribeJson(const nlohmann::json& v) {
  std::string text;
  Excerpt(v, text);
  // A text of 41 bytes or more becomes its first 37 plus the dots, so the result is at most 40.
  if (text.size() > kExcerpt) text = text.substr(0, kExcerpt - 3) + "...";
  return text;
}

// The header sees only the forward declaration of the JSON type, so its template codecs reach
// arrays and nulls through these four functions. ArrayAt does no bounds check: `i` must be below
// ArraySize.
bool IsArray(const nlohmann::json& v) { return v.is_array(); }
bool IsNull(const nlohmann::json& v) { return v.is_null(); }
size_t ArraySize(const nlohmann::json& v) { return v.size(); }
const nlohmann::json& ArrayAt(const nlohmann::json& v, size_t i) { return v[i]; }

bool ReadBool(const nlohmann::json& v, bool& out, std::string& error) {
  if (!v.is_boolean()) {
    error = "expected boolean, got " + DescribeJson(v);
    return false;
  }
  out = v.get<bool>();
  return true;
}

bool ReadInt(const nlohmann::json& v, int& out, std::string& error) {
  // 18446744073709551615 is an unsigned number; read as a signed one it would be -1.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
    error = "integer out of range: " + DescribeJson(v);
    return false;
  }
  // Also true for unsigned numbers; those above the int maximum were refused above, so the signed
  // read cannot wrap.
  if (v.is_number_integer()) {
    const auto wide = v.get<int64_t>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
      error = "integer out of range: " + DescribeJson(v);
      return false;
    }
    out = static_cast<int>(wide);
    return true;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // A whole number written as a float is accepted: 3.0 reads as 3, while 3.5 falls through to
    // the error. The bound keeps the cast inside int.
    if (std::floor(d) == d && std::fabs(d) < 2147483647.0) {
      out = static_cast<int>(d);
      return true;
    }
  }
  error = "expected integer, got " + DescribeJson(v);
  return false;
}

bool ReadFloat(const nlohmann::json& v, float& out, std::string& error) {
  if (!v.is_number()) {
    error = "expected number, got " + DescribeJson(v);
    return false;
  }
  const double d = v.get<double>();
  // Must come before the range test: NaN compares false with everything and would pass it.
  if (!std::isfinite(d)) {
    error = "expected a finite number, got " + DescribeJson(v);
    return false;
  }
  // 1e39 is a fine double but no float: it would be read as infinity.
  if (std::fabs(d) > std::numeric_limits<float>::max()) {
    error = "number beyond the float range: " + DescribeJson(v);
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool ReadString(const nlohmann::json& v, std::string& out, std::string& error) {
  if (!v.is_string()) {
    error = "expected string, got " + DescribeJson(v);
    return false;
  }
  out = v.get<std::string>();
  return true;
}

// `out` must have room for `count` consecutive floats. Elements are written as they are read, so
// [1, "a"] fails with out[0] already set to 1.
bool ReadFloats(const nlohmann::json& v, float* out, int count, const char* what, std::string& error) {
  if (!v.is_array() || static_cast<int>(v.size()) != count) {
    error = std::string("expected ") + what + ", got " + DescribeJson(v);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!ReadFloat(v[i], out[i], error)) {
      // Replaces the element's own message, so the error shows the expected form and the whole
      // array.
      error = std::string("expected ") + what + ", got " + DescribeJson(v);
      return false;
    }
  }
  return true;
}

bool ReadColor(const nlohmann::json& v, ColorRGBA& out, std::string& error) {
  if (v.is_string()) {
    if (ColorRGBA::FromHex(v.get<std::string>().c_str(), out)) return true;
  } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour. `out` is assigned only once every
    // component has been read.
    float c[4] = {0, 0, 0, 1};
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) ok = ok && ReadFloat(v[i], c[i], error);
    if (ok) {
      out = {c[0], c[1], c[2], c[3]};
      return true;
    }
  }
  error = "expected colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got " + DescribeJson(v);
  return false;
}

bool ReadObjectRef(const nlohmann::json& v, RefBase& ref, const TypeInfo* componentType,
                   const char* typeName, LoadContext& ctx, std::string& error) {
  // Cleared first, so null and every fault below leave the reference empty.
  ref.Reset();
  if (v.is_null()) return true;
  const TypeInfo* type = componentType;
  std::string path;
  if (v.is_string()) {
    path = v.get<std::string>();
  } else if (v.is_object() && v.contains("object") && v["object"].is_string()) {
    path = v["object"].get<std::string>();
    if (v.contains("component")) {
      if (!v["component"].is_string()) {
        error = "\"component\" must be a type name, got " + DescribeJson(v["component"]);
        return false;
      }
      const std::string name = v["component"].get<std::string>();
      // A type named in the data takes the place of the field's own type when the path is
      // resolved.
      type = TypeRegistry::Find(name);
      if (type == nullptr) {
        error = "unknown component type " + Quote(name);
        return false;
      }
    }
  } else {
    error = std::string("expected ") + typeName + " (\"/path/to/object\" or null), got " + DescribeJson(v);
    return false;
  }
  if (path.empty() || path[0] != '/') {
    error = "an object path starts with '/', got " + Quote(path);
    return false;
  }
  // The target may not be built yet, so whether the path exists is not known here. The context
  // gets `ref` itself, which must stay at its address until the reference is resolved.
  ctx.DeferRef(ref, path, type, typeName);
  return true;
}

bool ReadTemplateRef(const nlohmann::json& v, const Template*& out, LoadContext& ctx, std::string& error) {
  out = nullptr;
  if (v.is_null()) return true;
  if (!v.is_string()) {
    error = "expected template name or file, got " + DescribeJson(v);
    return false;
  }
  out = ctx.ResolveTemplate(v.get<std::string>(), error);
  return out != nullptr;
}

bool ReadEnum(const nlohmann::json& v, int& out, const std::vector<std::pair<std::string, int>>& names,
              const char* enumName, std::string& error) {
  if (v.is_number_integer()) {
    // Clamped to a value no int can equal: 18446744073709551615 read as signed would be -1 and
    // could match an enumerator of that value.
    const int64_t raw = v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                            ? INT64_MAX
                            : v.get<int64_t>();
    // Only listed values are accepted, so a number cannot produce an enumerator without a name.
    // Unlike in ReadInt, a float such as 1.0 is refused.
    for (const auto& [name, value] : names) {
      if (value == raw) {
        out = value;
        return true;
      }
    }
    error = std::string("no ") + enumName + " has the value " + DescribeJson(v);
    return false;
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    for (const auto& [name, value] : names) {
      if (name == s) {
        out = value;
        return true;
      }
    }
    error = std::string("unknown ") + enumName + " " + Quote(s);
    return false;
  }
  error = std::string("expected ") + enumName + " (name or integer), got " + DescribeJson(v);
  return false;
}

bool CheckRange(double value, double lo, double hi, std::string& error) {
  // Both ends are included. NaN fails both comparisons and is refused, even with infinite bounds.
  if (value >= lo && value <= hi) return true;
  const auto text = [](double d) {
    // Whole numbers are shown without a decimal part, 100 and not 100.0; the 1e15 limit keeps the
    // cast within long long.
    return std::floor(d) == d && std::fabs(d) < 1e15 ? std::to_string(static_cast<long long>(d)) : nlohmann::json(d).dump();
  };
  if (std::isinf(hi)) {
    error = "expected a value of at least " + text(lo) + ", got " + text(value);
  } else if (std::isinf(lo)) {
    error = "expected a value of at most " + text(hi) + ", got " + text(value);
  } else {
    error = "expected a value from " + text(lo) + " to " + text(hi) + ", got " + text(value);
  }
  return false;
}

}  // namespace detail

bool ReadFields(void* owner, const std::vector<FieldInfo>& fields, const char* ownerName,
                const nlohmann::json& object, LoadContext& ctx, std::string& error) {
  if (!object.is_object()) {
    error = std::string("expected an object of ") + ownerName + " fields, got " + detail::DescribeJson(object);
    return false;
  }
  // Walks the keys of the data, not the fields, so a field the data leaves out keeps the value it
  // had.
  for (auto it = object.begin(); it != object.end(); ++it) {
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : fields) {
      if (f.name == it.key()) {
        field = &f;
        break;
      }
    }
    // Pushed before the lookup result is tested, so an unknown name is in the context too. The
    // failing returns below skip PopField on purpose: the context then still holds the path to the
    // fault, such as "schemes", "[1]", "name".
    ctx.PushField(it.key());
    if (field == nullptr) {
      error = std::string("unknown field of ") + ownerName;
      return false;
    }
    if (!field->read(owner, it.value(), ctx, error)) return false;
    // Runs on the stored value, so a number out of range is already in the owner when the read
    // fails. Types that a range cannot limit have no check.
    if (field->inRange && !field->inRange(owner, field->min, field->max, ctx, error)) return false;
    ctx.PopField();
  }
  return true;
}

void VisitFieldRefs(void* owner, const std::vector<FieldInfo>& fields, RefVisitor& visitor) {
  // The codecs of arrays and nested records visit their own contents, so references inside them
  // are reached as well.
  for (const FieldInfo& f : fields) f.visitRefs(owner, visitor);
}

namespace {
std::unordered_map<std::string, const TypeInfo*>& Registry() {
  // Created on first use, so Register also works from static initialisers of other source files,
  // whatever order they run in.
  static std::unordered_map<std::string, const TypeInfo*> registry;
  return registry;
}
}  // namespace

// Keeps only the address, so `type` must outlive every lookup. A second type with the same name
// replaces the first.
void TypeRegistry::Register(const TypeInfo& type) { Registry()[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = Registry().find(std::string(name));
  return it == Registry().end() ? nullptr : it->second;
}

}  // namespace rs
