#pragma once
// Every key of the preference store the game uses, in one table. All values are 32-bit integers;
// a key never written reads as the default its reader gives (0 throughout). Keys built from a
// prefix and an index append the index in plain decimal ("SkinAcquired_3", "Level0Score").

#include <limits>
#include <string>
#include <string_view>

namespace rs::prefkeys {

inline constexpr std::string_view kCurrentLevelIndex = "CurrentLevelIndex";
inline constexpr std::string_view kCurrentLevelLoopIndex = "CurrentLevelLoopIndex";
inline constexpr std::string_view kPlayBonusLevel = "PlayBonusLevel";
inline constexpr std::string_view kBonusLevelIndex = "BonusLevelIndex";
inline constexpr std::string_view kOfferBonusLevel = "OfferBonusLevel";
inline constexpr std::string_view kLastGradientChangeLevel = "LastGradientChangeLevel";
inline constexpr std::string_view kCurrentGradientLightingSchemeIndex = "CurrentGradientLightingSchemeIndex";
inline constexpr std::string_view kLastTrackColorSchemeChangedLevel = "LastTrackColorSchemeChangedLevel";
inline constexpr std::string_view kCurrentTrackColorSchemeIndex = "CurrentTrackColorSchemeIndex";
inline constexpr std::string_view kCurrentScore = "CurrentScore";
inline constexpr std::string_view kLevel0Score = "Level0Score";
inline constexpr std::string_view kEarnedCoins = "EarnedCoins";
inline constexpr std::string_view kRandomPurchaseCount = "RandomPurchaseCount";
inline constexpr std::string_view kVibrateActive = "VibrateActive";
/// 1 once the player has set the haptics switch: "VibrateActive" then holds their choice.
inline constexpr std::string_view kVibrateHasBeenConfigured = "VibrateHasBeenConfigured";
inline constexpr std::string_view kAudioHasBeenConfigured = "AudioHasBeenConfigured";
inline constexpr std::string_view kAudioActive = "AudioActive";
inline constexpr std::string_view kCurrentSkinID = "CurrentSkinID";
inline constexpr std::string_view kStickmanColorIndex = "StickmanColorIndex";
inline constexpr std::string_view kCurrentGiftProgress = "CurrentGiftProgress";
inline constexpr std::string_view kCurrentGiftProgressSkinID = "CurrentGiftProgressSkinID";
/// The user-facing level index after whose win the rating prompt was last shown.
inline constexpr std::string_view kAppRaterShownLevel = "AppRaterShownLevel";

// Sane ranges of the stored counters. A value outside comes from a damaged or edited store: it is
// logged and read as the default (Prefs::GetIntInRange), and the other keys stay as they are. The
// score and the wallet saturate at the top of the int range instead of wrapping.
inline constexpr int kMaxLevelLoopIndex = 1'000'000;
inline constexpr int kMaxRandomPurchaseCount = 1'000'000;
inline constexpr int kMaxCoins = std::numeric_limits<int>::max();

// Prefixes of the indexed keys.
inline constexpr std::string_view kSkinAcquiredPrefix = "SkinAcquired_";
inline constexpr std::string_view kSkinPrevSelectedPrefix = "SkinPrevSelected_";

/// "Level" + index + "Score": an older per-level score, folded into "CurrentScore" once.
inline std::string LevelScore(int levelIndex) { return "Level" + std::to_string(levelIndex) + "Score"; }
/// "SkinAcquired_" + skin index.
inline std::string SkinAcquired(int skinIndex) {
  return std::string(kSkinAcquiredPrefix) + std::to_string(skinIndex);
}
/// "SkinPrevSelected_" + skin index.
inline std::string SkinPrevSelected(int skinIndex) {
  return std::string(kSkinPrevSelectedPrefix) + std::to_string(skinIndex);
}

}  // namespace rs::prefkeys
