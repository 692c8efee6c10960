#pragma once
// The game fixture with the ad broker at hand: counts the answers a video gets (through the
// debug log, which the fixture switches on) and runs frames until something happens.

#include "ads/AdBrokerController.h"
#include "platform/scene/Time.h"
#include "platform/sdk/AdsMode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiActions.h"
#include "support/GameFixture.h"

#include <string>

namespace rs::test {

class RewardedVideoFixture : public GameFixture {
 protected:
  /// Boot() with the ad network in `mode` and the debug log on.
  void BootWithAds(AdsMode mode = AdsMode::Normal, const std::string& scene = kDefaultScene) {
    Ads().SetMode(mode);
    Boot(scene);
    Game().enableDebugText = true;
  }

  AdBrokerController& Broker() { return *Game().AdBroker(); }

  /// Runs until the broker has answered; the real time of the answer, or -1 when none came.
  double RunUntilAnswered(double seconds = 10.0) {
    if (!RunUntil([this] { return !Broker().AwaitingAnswer(); }, seconds)) return -1.0;
    return Time::RealtimeSinceStartup();
  }

  /// How many times the answer ran since the debug log was last cleared (a show clears it).
  int AnswerCount() {
    const std::string text = DebugLog();
    int count = 0;
    for (size_t at = text.find(kAnswerLine); at != std::string::npos; at = text.find(kAnswerLine, at + 1)) ++count;
    return count;
  }

  /// True when the debug log holds `line`.
  bool Logged(const std::string& line) { return DebugLog().find(line) != std::string::npos; }

  int Coins() { return Prefs().GetInt("EarnedCoins", 0); }

 private:
  static constexpr const char* kAnswerLine = "RewardVideoFinalResponseEvent called...";

  std::string DebugLog() {
    TextLabel* label = Game().debugText.Get();
    return label != nullptr ? label->Text() : std::string();
  }
};

}  // namespace rs::test
