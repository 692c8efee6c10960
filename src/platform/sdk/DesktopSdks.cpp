/*
 * Builds the desktop SDK objects from one set of options and registers them as a group. The
 * objects are owned here while Install hands out raw pointers, so registration comes after
 * construction and Uninstall before destruction. Event storage falls back to memory when no file
 * is given or it cannot be opened.
 */
#include "platform/sdk/DesktopSdks.h"

#include <filesystem>

#include "platform/core/Log.h"

namespace rs {

namespace {

std::unique_ptr<EventsDatabase> OpenEvents(const std::string& path, std::string& error) {
  if (path.empty()) {
    // Asked for (a look at a level writes nothing beside the preferences), so no warning.
    log::info("analytics: no event file given; this run's design events are kept in memory only");
    return EventsDatabase::OpenInMemory();
  }
  if (auto database = EventsDatabase::Open(path, error)) return database;
  // A game that cannot keep its analytics still plays; the log says what is lost.
  log::error("analytics: {}; this run's design events are kept in memory only", error);
  // The error text is kept although a store is returned, so AnalyticsError can report it.
  return EventsDatabase::OpenInMemory();
}

DesktopPublisherDef PublisherDef(const SdkOptions& o) {
  DesktopPublisherDef def = o.publisher;
  // The run-wide setting overrides whatever the publisher options carry.
  def.headless = o.headless;
  if (def.dataFolder.empty() && !o.analyticsDbPath.empty()) {
    // An event path of data/events.db gives data; a bare file name has no parent and leaves the
    // folder empty.
    def.dataFolder = std::filesystem::path(o.analyticsDbPath).parent_path().string();
  }
  return def;
}

}  // namespace

DesktopSdks::DesktopSdks(const SdkOptions& options, Engine& engine) : InstalledSdks(engine) {
  publisher_ = std::make_unique<DesktopPublisher>(Queue(), PublisherDef(options));
  ads_ = std::make_unique<DesktopAdMediation>(Queue(), options.adsMode, options.adTiming);
  ads_->SetViewer(options.adViewer);
  analytics_ = std::make_unique<DesktopAnalytics>(OpenEvents(options.analyticsDbPath, analyticsError_));
  haptics_ = std::make_unique<DesktopHaptics>(options.hapticsSupported, !options.headless);
  rating_ = std::make_unique<DesktopRatingPrompt>(Queue(), options.ratingAutoCloseSeconds);
  Install(Sdks::Set{publisher_.get(), ads_.get(), analytics_.get(), haptics_.get(), rating_.get(), nullptr});
}

// Runs before the members are destroyed, while the registered pointers are still valid.
DesktopSdks::~DesktopSdks() { Uninstall(); }

void DesktopSdks::SetInGameAdService(std::unique_ptr<InGameAdService> service) {
  inGameAds_ = std::move(service);
  SetInGameAds(inGameAds_.get());
}

std::unique_ptr<DesktopSdks> InstallDesktopSdks(const SdkOptions& options, Engine& engine) {
  return std::make_unique<DesktopSdks>(options, engine);
}

}  // namespace rs
