#pragma once
#include <memory>

#include "platform/sdk/FakeAdMediation.h"
#include "platform/sdk/FakeAnalytics.h"
#include "platform/sdk/FakeHaptics.h"
#include "platform/sdk/FakeInGameAdService.h"
#include "platform/sdk/FakePublisher.h"
#include "platform/sdk/FakeRatingPrompt.h"
#include "platform/sdk/InstalledSdks.h"

namespace rs {

/// The test doubles of every SDK, installed in Sdks: scripted through their own methods, sharing
/// one contract that collects every broken rule (see SdkContract).
class FakeSdks : public InstalledSdks {
 public:
  /// Makes fresh doubles and installs them; `engine` must outlive this object.
  explicit FakeSdks(Engine& engine);
  ~FakeSdks() override;

  /// The installed doubles, owned, valid as long as this object.
  FakePublisher& Publisher() { return publisher_; }
  FakeAdMediation& Ads() { return ads_; }
  FakeAnalytics& Analytics() { return analytics_; }
  FakeHaptics& Haptics() { return haptics_; }
  FakeRatingPrompt& Rating() { return rating_; }
  /// Puts the fake in-game advertising service in place (absent by default, as in the game).
  FakeInGameAdService& EnableInGameAds();
  /// The contract all the doubles check.
  SdkContract& Contract() { return contract_; }
  /// Every broken rule of every double so far.
  const std::vector<std::string>& ContractViolations() const { return contract_.Violations(); }

 protected:
  void Tick(double now) override { ads_.Tick(now); }

 private:
  SdkContract contract_;
  FakePublisher publisher_;
  FakeAdMediation ads_;
  FakeAnalytics analytics_;
  FakeHaptics haptics_;
  FakeRatingPrompt rating_;
  FakeInGameAdService inGameAds_;
};

/// Installs fresh doubles in Sdks and in `engine`'s frame loop; destroy the result before `engine`.
std::unique_ptr<FakeSdks> InstallFakeSdks(Engine& engine);

}  // namespace rs
