#pragma once
// Checks of single command-line values. Each returns an empty string when the value is good,
// else the problem in words a person reads ("must be more than 0 seconds, got nan").

#include <cstdint>
#include <optional>
#include <string>

namespace rs::option_checks {

/// A number a person types: finite, within [min, max] (or above min when `minExclusive`).
struct NumberRule {
  double min = 0.0;
  bool minExclusive = false;
  /// None: no upper bound.
  std::optional<double> max;
  /// Said after the numbers in messages ("seconds"); empty for none.
  const char* unit = "";
};

/// A decimal number (no NaN, no infinity) that keeps to `rule`.
std::string CheckNumber(const std::string& text, const NumberRule& rule);

/// A whole decimal number from 0 to 2^64 - 1; `seed` gets it when the text is good.
std::string CheckSeed(const std::string& text, uint64_t* seed = nullptr);

/// A path that is not empty (an unset shell variable gives "").
std::string CheckPathGiven(const std::string& path);

/// A file a run will create or replace: given, not a folder, in a folder that exists and takes
/// new files, and writable when it exists. Tells a missing folder from a folder given as a file.
std::string CheckOutputFile(const std::string& path);

}  // namespace rs::option_checks
