#pragma once
#include <string>
#include <string_view>

namespace rs {

/// How the desktop and test ad networks behave, chosen with `--ads MODE` (or cycled with a key).
/// The mode names, as the command line takes them:
///   normal                 a video is available after loading; showing it plays 5 s and sends
///                          opened, started, ended, rewarded, closed; the next one loads after it
///   no-fill                no video ever becomes available; a show fails with "no fill"
///   show-failed            a video is available, but every show fails
///   rewarded-after-closed  the reward arrives 0.4 s after the close (within the game's grace period)
///   closed-without-reward  the video plays to its end, then closes without a reward
///   rewarded-twice         the reward arrives before the close and once more after it
///   flapping               availability turns on and off every 1.5 s; a show while off fails
/// Closing the video early (the overlay's close button) never rewards, whatever the mode.
enum class AdsMode { Normal, NoFill, ShowFailed, RewardedAfterClosed, ClosedWithoutReward, RewardedTwice, Flapping };

/// Who answers a simulated video, chosen with `--videos accept|decline`:
///   Player   the player does: the overlay's close button, or (no overlay, headless) it plays to
///            its end and closes by itself
///   Accept   watched to its end; the end card closes by itself; rewarded as the mode gives
///   Decline  closed early, in the frame after it opened: never rewarded, whatever the mode
enum class AdViewer { Player, Accept, Decline };

/// The command-line name of `mode` ("normal", "no-fill", ...).
std::string_view AdsModeName(AdsMode mode);
/// Parses a command-line name; false with a message listing the valid names when unknown.
bool ParseAdsMode(std::string_view name, AdsMode& mode, std::string& error);
/// The command-line name of `viewer` ("player", "accept", "decline").
std::string_view AdViewerName(AdViewer viewer);
/// Parses "accept" or "decline" ("player" too); false with a message when unknown.
bool ParseAdViewer(std::string_view name, AdViewer& viewer, std::string& error);
/// The mode after `mode`, wrapping from the last to Normal (for a keyboard shortcut).
AdsMode NextAdsMode(AdsMode mode);

}  // namespace rs
