#include "platform/sdk/AdsMode.h"

#include <array>
#include <utility>

namespace rs {

namespace {
constexpr std::array<std::pair<AdsMode, std::string_view>, 7> kModeNames = {{
    {AdsMode::Normal, "normal"},
    {AdsMode::NoFill, "no-fill"},
    {AdsMode::ShowFailed, "show-failed"},
    {AdsMode::RewardedAfterClosed, "rewarded-after-closed"},
    {AdsMode::ClosedWithoutReward, "closed-without-reward"},
    {AdsMode::RewardedTwice, "rewarded-twice"},
    {AdsMode::Flapping, "flapping"},
}};
}  // namespace

std::string_view AdsModeName(AdsMode mode) {
  for (const auto& [m, name] : kModeNames) {
    if (m == mode) return name;
  }
  return "unknown";
}

bool ParseAdsMode(std::string_view name, AdsMode& mode, std::string& error) {
  for (const auto& [m, n] : kModeNames) {
    if (n == name) {
      mode = m;
      return true;
    }
  }
  error = "unknown ads mode '";
  error.append(name);
  error += "'; use one of:";
  for (const auto& entry : kModeNames) {
    error += ' ';
    error.append(entry.second);
  }
  return false;
}

AdsMode NextAdsMode(AdsMode mode) {
  for (size_t i = 0; i < kModeNames.size(); ++i) {
    if (kModeNames[i].first == mode) return kModeNames[(i + 1) % kModeNames.size()].first;
  }
  return AdsMode::Normal;
}

}  // namespace rs
