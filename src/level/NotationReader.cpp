/*
 * Checks and reads the fields of one JSON object. The typed readers share one pattern: stop if a
 * fault is already kept, accept or reject a missing key, check the value, and only then write
 * `out`. A caller can therefore preset defaults, make a run of reads and look at Ok() once at the
 * end. The entry is held by reference and must outlive the reader.
 */
#include "level/NotationReader.h"

#include "platform/scene/Reflection.h"

#include <cmath>
#include <cstdio>

namespace rs {

namespace {
// Prints 2 as "2", where std::to_string would give "2.000000".
std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}
}  // namespace

NotationReader::NotationReader(const std::string& file, const nlohmann::json& entry, std::string where,
                               std::string prefix)
    : file_(file), entry_(entry), where_(std::move(where)), prefix_(std::move(prefix)) {
  // The prefix loses its trailing dot here, so "features[2]." is reported as "features[2]:
  // expected an object". The empty case is tested first because size() - 1 would wrap around.
  if (!entry_.is_object()) {
    error_ = file_ + ": " + where_ + ": " + (prefix_.empty() ? "" : prefix_.substr(0, prefix_.size() - 1) + ": ") +
             "expected an object, got " + detail::DescribeJson(entry_);
  }
}

std::string NotationReader::Place(const std::string& key) const { return file_ + ": " + where_ + ": " + prefix_ + key; }

// Returns false in every case so that readers can report and leave in one statement.
bool NotationReader::Fail(const std::string& key, const std::string& message) {
  if (error_.empty()) error_ = Place(key) + ": " + message;
  return false;
}

// Both bounds are inclusive. A missing optional key counts as success and leaves `out` as it was.
bool NotationReader::Number(const char* key, float& out, float lo, float hi, bool required) {
  if (!Ok()) return false;
  if (!Has(key)) return required ? Fail(key, "missing (a number from " + Num(lo) + " to " + Num(hi) + ")") : true;
  const nlohmann::json& v = entry_[key];
  // The 0.0 only avoids calling get on a value that is not a number, which would throw; the type
  // is tested again below. The range is compared as double, before narrowing to float.
  const double d = v.is_number() ? v.get<double>() : 0.0;
  if (!v.is_number() || !std::isfinite(d) || d < lo || d > hi) {
    return Fail(key, "expected a number from " + Num(lo) + " to " + Num(hi) + ", got " + detail::DescribeJson(v));
  }
  out = static_cast<float>(d);
  return true;
}

bool NotationReader::Integer(const char* key, int& out, int lo, int hi, bool required) {
  if (!Ok()) return false;
  const std::string range = "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
  if (!Has(key)) return required ? Fail(key, "missing (" + range + ")") : true;
  const nlohmann::json& v = entry_[key];
  // A value written as 2.0 is refused, since JSON stores it as a float. Comparing as long long
  // rejects 3000000000 before the cast to int could change it.
  if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
    return Fail(key, "expected " + range + ", got " + detail::DescribeJson(v));
  }
  out = static_cast<int>(v.get<long long>());
  return true;
}

bool NotationReader::Boolean(const char* key, bool& out) {
  if (!Ok()) return false;
  if (!Has(key)) return true;
  if (!entry_[key].is_boolean()) return Fail(key, "expected true or false, got " + detail::DescribeJson(entry_[key]));
  out = entry_[key].get<bool>();
  return true;
}

bool NotationReader::String(const char* key, std::string& out, bool required) {
  if (!Ok()) return false;
  if (!Has(key)) return required ? Fail(key, "missing (a string)") : true;
  if (!entry_[key].is_string()) return Fail(key, "expected a string, got " + detail::DescribeJson(entry_[key]));
  out = entry_[key].get<std::string>();
  return true;
}

// The text is read into a local copy, so `out` changes only on a match. When an optional key is
// missing, the preset value is kept without being checked against the choices.
bool NotationReader::Choice(const char* key, std::string& out, const char* const* choices, bool required) {
  std::string value = out;
  if (!String(key, value, required)) return false;
  if (!Has(key)) return true;
  std::string list;
  for (const char* const* c = choices; *c != nullptr; ++c) {
    if (value == *c) {
      out = value;
      return true;
    }
    list += std::string(list.empty() ? "" : ", ") + *c;
  }
  return Fail(key, "\"" + value + "\" is not one of " + list);
}

// Catches a misspelt optional key, which the readers would treat as absent and silently leave at
// its default.
bool NotationReader::OnlyKeys(const char* const* known) {
  if (!Ok()) return false;
  for (auto it = entry_.begin(); it != entry_.end(); ++it) {
    bool found = false;
    std::string list;
    for (const char* const* k = known; *k != nullptr; ++k) {
      if (it.key() == *k) found = true;
      list += std::string(list.empty() ? "" : ", ") + *k;
    }
    if (!found) return Fail(it.key(), "unknown field (this entry has " + list + ")");
  }
  return true;
}

}  // namespace rs
