/*
 * Maps ad modes and video answers to their command-line names and back. Two constant tables drive
 * both directions through shared linear searches, and the mode table also supplies the list of
 * valid names for the error message and the cycling order.
 */
#include "platform/sdk/AdsMode.h"

#include <array>
#include <utility>

namespace rs {

namespace {
// Row order matters: NextAdsMode steps through it. A new mode needs a row here and a larger array
// size, or it has no name and cannot be parsed.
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

template <class E, size_t N>
std::string_view NameIn(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
  for (const auto& [v, name] : names) {
    if (v == value) return name;
  }
  return "unknown";
}

// On no match `value` is left untouched, so the caller's earlier setting survives a failed parse.
template <class E, size_t N>
bool FindIn(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view name, E& value) {
  for (const auto& [v, n] : names) {
    if (n == name) {
      value = v;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string_view AdsModeName(AdsMode mode) { return NameIn(kModeNames, mode); }

bool ParseAdsMode(std::string_view name, AdsMode& mode, std::string& error) {
  if (FindIn(kModeNames, name, mode)) return true;
  error = "unknown ads mode '";
  error.append(name);
  error += "'; use one of:";
  for (const auto& entry : kModeNames) {
    error += ' ';
    error.append(entry.second);
  }
  return false;
}

std::string_view AdViewerName(AdViewer viewer) { return NameIn(kViewerNames, viewer); }

bool ParseAdViewer(std::string_view name, AdViewer& viewer, std::string& error) {
  if (FindIn(kViewerNames, name, viewer)) return true;
  error = "unknown video answer '";
  error.append(name);
  error += "'; use accept or decline";
  return false;
}

AdsMode NextAdsMode(AdsMode mode) {
  for (size_t i = 0; i < kModeNames.size(); ++i) {
    // The modulo wraps the last row to the first: Flapping is at index 6, and (6 + 1) % 7 = 0
    // gives Normal.
    if (kModeNames[i].first == mode) return kModeNames[(i + 1) % kModeNames.size()].first;
  }
  return AdsMode::Normal;
}

}  // namespace rs
