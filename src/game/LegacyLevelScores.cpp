/*
 * Totals the old per-level scores by walking the stored entries and parsing each key back to its
 * level index, instead of looking up a key per level.
 */
#include "game/LegacyLevelScores.h"

#include "platform/core/Math.h"
#include "platform/store/PreferenceStore.h"

#include <charconv>
#include <string_view>

namespace rs {

namespace {

constexpr std::string_view kPrefix = "Level";
constexpr std::string_view kSuffix = "Score";

// The level index of a key "Level<i>Score" written in plain decimal, or -1 for any other key.
int LegacyLevelIndex(std::string_view key) {
  // At least one character must stand between prefix and suffix: "LevelScore" has 10, equal to 5 +
  // 5, and is refused.
  if (key.size() <= kPrefix.size() + kSuffix.size() || !key.starts_with(kPrefix) || !key.ends_with(kSuffix)) {
    return -1;
  }
  const std::string_view digits = key.substr(kPrefix.size(), key.size() - kPrefix.size() - kSuffix.size());
  if (digits.size() > 1 && digits[0] == '0') return -1;
  int index = -1;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // Parsing stops at the first non-digit, so the end test refuses "Level3xScore"; an index too
  // large for int sets ec.
  if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) return -1;
  return index;
}

}  // namespace

int SumLegacyLevelScores(const PreferenceStore& store, int levelCount) {
  int sum = 0;
  for (const auto& [key, value] : store.List()) {
    const int index = LegacyLevelIndex(key);
    if (index >= 0 && index < levelCount && value > 0) sum = math::SaturatingAdd(sum, value);
  }
  return sum;
}

}  // namespace rs
