/*
 * Splits "kind:key=value,key=value" text into a kind and string pairs, then converts the values on
 * request. Parse runs first, the typed getters next and Finish last. Each lookup marks its
 * parameter as read, and a bad value is held in valueError_ until Finish reports it, so a caller
 * can read everything with fallbacks and test for faults once.
 */
#include "platform/render/AssetSpec.h"

#include <charconv>

namespace rs {

namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

bool AssetSpec::Parse(std::string_view text, std::string& error) {
  kind_.clear();
  params_.clear();
  used_.clear();
  valueError_.clear();
  const size_t colon = text.find(':');
  kind_ = std::string(Trim(text.substr(0, colon)));
  if (kind_.empty()) {
    error = "empty asset name";
    return false;
  }
  if (colon == std::string_view::npos) return true;
  std::string_view rest = text.substr(colon + 1);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view item = Trim(rest.substr(0, comma));
    // A trailing comma leaves rest empty and ends the loop, so "a=1," passes, while "a=1,,b=2"
    // yields an empty item and fails.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos || Trim(item.substr(0, eq)).empty()) {
      error = "parameter \"" + std::string(item) + "\" of \"" + kind_ + "\" is not key=value";
      return false;
    }
    // Splits at the first equals sign, so later ones stay in the value.
    params_.emplace_back(std::string(Trim(item.substr(0, eq))), std::string(Trim(item.substr(eq + 1))));
  }
  used_.assign(params_.size(), false);
  return true;
}

// Marks only the first match, so a repeated key leaves its second copy unread and Finish reports
// it.
const std::string* AssetSpec::Find(std::string_view key) {
  for (size_t i = 0; i < params_.size(); ++i) {
    if (params_[i].first == key) {
      used_[i] = true;
      return &params_[i].second;
    }
  }
  return nullptr;
}

float AssetSpec::Number(std::string_view key, float fallback) {
  const std::string* value = Find(key);
  if (value == nullptr) return fallback;
  float out = 0.0f;
  const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), out);
  // from_chars stops at the first character it cannot use, so the end check is what rejects "8px".
  if (ec != std::errc{} || end != value->data() + value->size()) {
    if (valueError_.empty()) {
      valueError_ = "parameter " + std::string(key) + " of \"" + kind_ + "\": expected a number, got \"" + *value + "\"";
    }
    return fallback;
  }
  return out;
}

int AssetSpec::Integer(std::string_view key, int fallback, int lo, int hi) {
  const float v = Number(key, static_cast<float>(fallback));
  // Clamped before the cast, which then truncates: with limits 1 to 16, "20" gives 16 and "7.9"
  // gives 7. The fallback is clamped too.
  return static_cast<int>(math::Clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
}

ColorRGBA AssetSpec::Color(std::string_view key, const ColorRGBA& fallback) {
  const std::string* value = Find(key);
  if (value == nullptr) return fallback;
  ColorRGBA out = fallback;
  if (!ColorRGBA::FromHex(value->c_str(), out) && valueError_.empty()) {
    valueError_ = "parameter " + std::string(key) + " of \"" + kind_ + "\": expected a colour #rrggbb, got \"" + *value + "\"";
  }
  return out;
}

bool AssetSpec::Finish(std::string& error) const {
  if (!valueError_.empty()) {
    error = valueError_;
    return false;
  }
  for (size_t i = 0; i < params_.size(); ++i) {
    if (!used_[i]) {
      error = "unknown parameter \"" + params_[i].first + "\" of \"" + kind_ + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace rs
