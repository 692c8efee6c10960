#pragma once
#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rs {

/// A procedural asset named with parameters, as content writes it: "curvedStrip:angle=90,radius=6"
/// or "checker:cells=8,a=#ffffff". Parsing checks the syntax; reading a parameter checks its
/// value; `Finish` reports parameters that nothing read (a misspelt name is a fault, not ignored).
class AssetSpec {
 public:
  /// Parses `text`; false with `error` set on a malformed parameter list.
  bool Parse(std::string_view text, std::string& error);

  /// The part before the colon ("curvedStrip").
  const std::string& Kind() const { return kind_; }
  /// A number parameter, or `fallback` when absent. A value that is not a number is a fault.
  float Number(std::string_view key, float fallback);
  /// An integer parameter clamped to [lo, hi], or `fallback` when absent.
  int Integer(std::string_view key, int fallback, int lo, int hi);
  /// A colour parameter ("#rrggbb"), or `fallback` when absent.
  ColorRGBA Color(std::string_view key, const ColorRGBA& fallback);
  /// True when every parameter was read and every value was well formed; else names the fault.
  bool Finish(std::string& error) const;

 private:
  const std::string* Find(std::string_view key);

  std::string kind_;
  std::vector<std::pair<std::string, std::string>> params_;
  std::vector<bool> used_;
  std::string valueError_;
};

}  // namespace rs
