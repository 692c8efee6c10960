#pragma once
// The six kinds of rewarded video the game offers: the type string the GameManager records while
// one runs, and the placement name the ad broker hands to the ad-mediation SDK.

namespace rs::rewardedvideo {

struct Kind {
  /// Recorded in GameManager::rewardedVideoType; the answer dispatches on it.
  const char* type;
  /// The mediation service's placement.
  const char* placement;
};

inline constexpr Kind kSkip{"skip", "Skip"};
inline constexpr Kind kExtraCoinsLevelWin{"extra_coins_level_win", "Extra_Coins_LevelWin"};
inline constexpr Kind kBonusLevel{"Bonus_Level", "Bonus_Level"};
inline constexpr Kind kCoinsShop{"coins-shop", "Get_Coins_In_Shop"};
inline constexpr Kind kGiftBoosted{"gift-boosted", "Accelerate_Prize"};
inline constexpr Kind kGiftReceived{"gift-received", "Unlock_Gift"};

}  // namespace rs::rewardedvideo
