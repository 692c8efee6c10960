/*
 * Builds the test doubles around one queue and one contract and installs them as a set, with the
 * in-game ad slot left null until it is enabled.
 */
#include "platform/sdk/FakeSdks.h"

namespace rs {

FakeSdks::FakeSdks(Engine& engine)
    : InstalledSdks(engine),
      contract_(Queue()),
      publisher_(Queue(), contract_),
      ads_(Queue(), contract_),
      rating_(Queue(), contract_),
      inGameAds_(Queue()) {
  Install(Sdks::Set{&publisher_, &ads_, &analytics_, &haptics_, &rating_, nullptr});
}

// Uninstalls here because the members are destroyed right after this body, while the installed set
// still points to them.
FakeSdks::~FakeSdks() { Uninstall(); }

FakeInGameAdService& FakeSdks::EnableInGameAds() {
  SetInGameAds(&inGameAds_);
  return inGameAds_;
}

std::unique_ptr<FakeSdks> InstallFakeSdks(Engine& engine) { return std::make_unique<FakeSdks>(engine); }

}  // namespace rs
