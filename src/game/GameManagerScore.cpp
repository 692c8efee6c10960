// Score, coins and the floating "+N" texts.

#include "game/GameManager.h"
#include "game/LegacyLevelScores.h"
#include "game/PreferenceKeys.h"

#include "platform/core/Math.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <fmt/format.h>

namespace rs {

namespace {

constexpr float kBonusTextDelay = 0.15f;
constexpr float kBonusTextGrowDuration = 1.0f;
constexpr float kBonusTextFadeDuration = 2.9f;
constexpr float kBonusTextRiseDuration = 3.0f;
constexpr float kBonusTextRise = 500.0f;

}  // namespace

int GameManager::GetCurrentScore() {
  return Prefs::GetIntInRange(prefkeys::kCurrentScore, 0, prefkeys::kMaxCoins);
}

void GameManager::MigrateOldScores() {
  if (Prefs::GetInt(prefkeys::kLevel0Score, 0) <= 0) return;
  // Older versions kept one score per level; they are summed once into the cumulative score, up
  // to the level the player has reached, which only a normal load knows. One transaction, so that
  // a kill cannot clear the old scores without the sum.
  const int sum = SumLegacyLevelScores(Prefs::Current(), currentUserFacingLevelIndex);
  Prefs::SetInts({{prefkeys::kLevel0Score, 0}, {prefkeys::kCurrentScore, sum}});
}

void GameManager::OnCoinHit(int value) {
  levelCoinCount += value;
  if (coinText) coinText->SetText(std::to_string(math::SaturatingAdd(EarnedCoins, levelCoinCount)));
}

void GameManager::SaveScore() {
  const int score = math::SaturatingAdd(GetCurrentScore(), levelCoinCount);
  EarnedCoins = math::SaturatingAdd(EarnedCoins, levelCoinCount);
  Prefs::SetInts({{prefkeys::kCurrentScore, score}, {prefkeys::kEarnedCoins, EarnedCoins}});
}

void GameManager::ShowBallPointsCollectionUI(int count) {
  const int c = (count + 1) * bonusPointMultiplier;
  levelCoinCount += c;
  // A ball's points and the coins they pay are one transaction: a kill between two writes would
  // keep the score and lose the coins.
  Prefs::Batch payout;
  AddToScore(c, &payout);
  AddCoinWinnings(c, &payout);
  payout.Commit();
  ShowBonusPointsText(fmt::format("+{}", c));
}

void GameManager::AddToScore(int addValue, Prefs::Batch* into) {
  const int s = math::SaturatingAdd(GetCurrentScore(), addValue);
  if (into != nullptr) {
    into->SetInt(prefkeys::kCurrentScore, s);
  } else {
    Prefs::SetInt(prefkeys::kCurrentScore, s);
  }
  if (scoreText) scoreText->SetText(std::to_string(s));
}

void GameManager::AddCoinWinnings(int wonCount, Prefs::Batch* into) {
  // Added to the stored wallet, so a purchase made since the level loaded is not undone.
  EarnedCoins = math::SaturatingAdd(Prefs::GetIntInRange(prefkeys::kEarnedCoins, 0, prefkeys::kMaxCoins), wonCount);
  if (into != nullptr) {
    into->SetInt(prefkeys::kEarnedCoins, EarnedCoins);
  } else {
    Prefs::SetInt(prefkeys::kEarnedCoins, EarnedCoins);
  }
  if (coinText) coinText->SetText(std::to_string(EarnedCoins));
  if (skinsUiCoinCountText) skinsUiCoinCountText->SetText(std::to_string(EarnedCoins));
  RefreshSkinsUI(false);
}

TextLabel* GameManager::GetNextBonusPointText() {
  if (bonusPointsTexts.empty()) return nullptr;
  TextLabel* text = bonusPointsTexts[static_cast<size_t>(currentBonusPointsTextIndex)].Get();
  currentBonusPointsTextIndex = (currentBonusPointsTextIndex + 1) % static_cast<int>(bonusPointsTexts.size());
  if (text == nullptr) return nullptr;
  text->Owner().SetActive(true);
  if (auto* rect = text->GetComponent<RectTransform>()) {
    // The scale and move tweens ride on the rectangle; a fade still running on the label stays.
    Tween::KillTarget(*rect);
    rect->SetAnchoredPosition(bonusPointTextDefaultPosition);
  }
  text->SetColor(bonusPointTextDefaultColor);
  return text;
}

void GameManager::HideBonusPointsTexts() {
  // A text hides when its rise completes; Try again and the level break kill every tween first.
  for (const Ref<TextLabel>& ref : bonusPointsTexts) {
    TextLabel* text = ref.Get();
    if (text == nullptr) continue;
    if (auto* rect = text->GetComponent<RectTransform>()) Tween::KillTarget(*rect);
    Tween::KillTarget(*text);
    text->Owner().SetActive(false);
  }
}

void GameManager::ShowBonusPointsText(const std::string& points) {
  TextLabel* text = GetNextBonusPointText();
  if (text == nullptr) return;
  text->Owner().SetActive(true);
  text->SetText(points);
  SceneObject& object = text->Owner();
  object.SetLocalScale(Vec3{0.0f});
  auto* rect = text->GetComponent<RectTransform>();
  if (rect == nullptr) return;

  Tween::Vector3(
      *rect, [&object] { return object.LocalScale(); }, [&object](const Vec3& s) { object.SetLocalScale(s); },
      Vec3{1.0f}, kBonusTextGrowDuration)
      .SetEase(Ease::OutElastic)
      .SetDelay(kBonusTextDelay);
  Tween::Fade(
      *text, [text] { return text->Color(); }, [text](const ColorRGBA& c) { text->SetColor(c); }, 0.0f,
      kBonusTextFadeDuration)
      .SetEase(Ease::InOutQuad)
      .SetDelay(kBonusTextDelay);
  const float riseTo = rect->AnchoredPosition().y + kBonusTextRise;
  Tween::Vector2Axis(
      *rect, [rect] { return rect->AnchoredPosition(); }, [rect](const Vec2& p) { rect->SetAnchoredPosition(p); },
      Axis::Y, riseTo, kBonusTextRiseDuration)
      .SetEase(Ease::InOutQuad)
      .SetDelay(kBonusTextDelay)
      .OnComplete([&object] { object.SetActive(false); });
}

Quat GameManager::GetNextCoinRotation() {
  if (!sourceCoinRotation) return Quat{1.0f, 0.0f, 0.0f, 0.0f};
  sourceCoinRotation->RotateLocal(Vec3{0.0f, 0.0f, perCoinRotationOffset});
  return sourceCoinRotation->Rotation();
}

}  // namespace rs
