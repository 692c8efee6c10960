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

constexpr std::array<std::pair<AdViewer, std::string_view>, 3> kViewerNames = {{
    {AdViewer::Player, "player"},
    {AdViewer::Accept, "accept"},
    {AdViewer::Decline, "decline"},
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

std::string_view AdViewerName(AdViewer viewer) {
  for (const auto& [v, name] : kViewerNames) {
    if (v == viewer) return name;
  }
  return "unknown";
}

bool ParseAdViewer(std::string_view name, AdViewer& viewer, std::string& error) {
  for (const auto& [v, n] : kViewerNames) {
    if (n == name) {
      viewer = v;
      return true;
    }
  }
  error = "unknown video answer '";
  error.append(name);
  error += "'; use accept or decline";
  return false;
}

AdsMode NextAdsMode(AdsMode mode) {
  for (size_t i = 0; i < kModeNames.size(); ++i) {
    if (kModeNames[i].first == mode) return kModeNames[(i + 1) % kModeNames.size()].first;
  }
  return AdsMode::Normal;
}

}  // namespace rs
