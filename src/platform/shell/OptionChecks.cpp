/*
 * Turns the text of one command-line value into either an empty string, meaning good, or a
 * sentence that says what is wrong with it. The numeric checks write their complaint first and
 * return that same text from whichever test fails, so the message always shows the accepted range
 * and the input. The path checks look at the file system as it is at the time of the call and
 * change nothing, so a good answer holds only for that moment.
 */
#include "platform/shell/OptionChecks.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

namespace rs::option_checks {

namespace fs = std::filesystem;

namespace {

std::string WithUnit(double value, const char* unit) {
  return *unit == '\0' ? fmt::format("{}", value) : fmt::format("{} {}", value, unit);
}

// "more than 0 seconds", "from 0 to 3600 seconds": the range as a person says it.
std::string RangeText(const NumberRule& rule) {
  if (!rule.max) return (rule.minExclusive ? "more than " : "at least ") + WithUnit(rule.min, rule.unit);
  const std::string low = rule.minExclusive ? fmt::format("more than {}", rule.min) : fmt::format("from {}", rule.min);
  return low + (rule.minExclusive ? " and at most " : " to ") + WithUnit(*rule.max, rule.unit);
}

}  // namespace

std::string CheckNumber(const std::string& text, const NumberRule& rule) {
  const std::string expected = "must be a number " + RangeText(rule) + ", got \"" + text + "\"";
  if (text.empty()) return expected;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an ERANGE left by an earlier call
  // would reject a good number.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // strtod also reads "nan", "inf" and hexadecimal floats; none of them is a count of anything.
  const bool plainDecimal = text.find_first_of("xXnNiI") == std::string::npos;
  // The end pointer catches trailing text: "5s" stops at the "s" and fails.
  if (end != text.c_str() + text.size() || !plainDecimal || !std::isfinite(value) || errno == ERANGE) {
    return expected;
  }
  const bool low = rule.minExclusive ? value <= rule.min : value < rule.min;
  if (low || (rule.max && value > *rule.max)) return expected;
  return {};
}

std::string CheckSeed(const std::string& text, uint64_t* seed) {
  const std::string expected = "must be a whole number from 0 to 18446744073709551615 (64 bits), got \"" + text + "\"";
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars accepts no sign, blank or prefix, and 18446744073709551616 comes back as out of
  // range instead of wrapping to 0.
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end) return expected;
  if (seed != nullptr) *seed = value;
  return {};
}

std::string CheckPathGiven(const std::string& path) {
  if (path.empty()) return "the file name is empty (an unset shell variable?)";
  return {};
}

std::string CheckOutputFile(const std::string& path) {
  if (std::string problem = CheckPathGiven(path); !problem.empty()) return problem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) return "\"" + path + "\" is a folder; give a file name in it";
  fs::path folder = fs::path(path).parent_path();
  // A bare name such as "run.png" has no parent path; it lands in the working directory.
  if (folder.empty()) folder = ".";
  const fs::file_status folderStatus = fs::status(folder, ec);
  if (!fs::exists(folderStatus)) return "the folder \"" + folder.string() + "\" of \"" + path + "\" does not exist";
  if (!fs::is_directory(folderStatus)) return fmt::format("\"{}\" in \"{}\" is not a folder", folder.string(), path);
  if (fs::exists(status)) {
    if (access(path.c_str(), W_OK) != 0) return "\"" + path + "\" cannot be written: " + std::strerror(errno);
  } else if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return "the folder \"" + folder.string() + "\" takes no new files: " + std::strerror(errno);
  }
  return {};
}

}  // namespace rs::option_checks
