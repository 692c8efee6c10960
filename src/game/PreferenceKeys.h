#pragma once
// Every key of the preference store the game uses, in one table. All values are 32-bit integers;
// a key never written reads as the default its reader gives (0 throughout). Keys built from a
// prefix and an index append the index in plain decimal ("SkinAcquired_3", "Level0Score").

#include <charconv>
#include <cstddef>
#include <limits>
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

/// A key built from a prefix, an index and a suffix, kept in place: the skin keys are built at a
/// level's end (a gift's skin) and while the skins panel refreshes, and must not allocate. Use it
/// where it is made (as a std::string_view argument); a view of it lives only as long as it does.
class IndexedKey {
 public:
  IndexedKey(std::string_view prefix, int index, std::string_view suffix = {}) {
    // The longest prefix and suffix here leave room for any int.
    size_t at = Append(0, prefix);
    at = static_cast<size_t>(std::to_chars(text_ + at, text_ + kRoom, index).ptr - text_);
    length_ = Append(at, suffix);
  }
  operator std::string_view() const { return {text_, length_}; }  // NOLINT: used as a key

 private:
  static constexpr size_t kRoom = 48;
  size_t Append(size_t at, std::string_view part) {
    const size_t n = part.size() < kRoom - at ? part.size() : kRoom - at;
    part.copy(text_ + at, n);
    return at + n;
  }
  char text_[kRoom];
  size_t length_ = 0;
};

/// "Level" + index + "Score": an older per-level score, folded into "CurrentScore" once.
inline IndexedKey LevelScore(int levelIndex) { return IndexedKey("Level", levelIndex, "Score"); }
/// "SkinAcquired_" + skin index.
inline IndexedKey SkinAcquired(int skinIndex) { return IndexedKey(kSkinAcquiredPrefix, skinIndex); }
/// "SkinPrevSelected_" + skin index.
inline IndexedKey SkinPrevSelected(int skinIndex) { return IndexedKey(kSkinPrevSelectedPrefix, skinIndex); }

}  // namespace rs::prefkeys
