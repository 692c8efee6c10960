#pragma once
// Records the rewarded-video notifications of an ad SDK as short names ("Opened", "Available:0",
// "Rewarded:Skip", "ShowFailed:509"), with the real time and frame of each, and checks that none
// arrives while the test is inside an SDK call or outside the queue's delivery pass.

#include <string>
#include <vector>

#include "platform/scene/Time.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/NotificationQueue.h"

namespace rs::test {

class SdkAdRecorder {
 public:
  SdkAdRecorder(AdMediationSdk& ads, const NotificationQueue& queue) : ads_(ads), queue_(queue) {
    ads.Opened().Subscribe([this] { Note("Opened"); });
    ads.Closed().Subscribe([this] { Note("Closed"); });
    ads.AvailabilityChanged().Subscribe([this](bool a) { Note(a ? "Available:1" : "Available:0"); });
    ads.Started().Subscribe([this] { Note("Started"); });
    ads.Ended().Subscribe([this] { Note("Ended"); });
    ads.Rewarded().Subscribe([this](const AdPlacement& p) { Note("Rewarded:" + p.name); });
    ads.ShowFailed().Subscribe([this](const AdError& e) { Note("ShowFailed:" + std::to_string(e.code)); });
  }

  /// Shows a video the way game code does, marking the call so a re-entrant answer is caught.
  void Show(const std::string& placement) {
    inCall_ = true;
    ads_.ShowRewardedVideo(placement);
    inCall_ = false;
  }

  struct Entry {
    std::string name;
    double time;
    int64_t frame;
  };
  const std::vector<Entry>& Entries() const { return entries_; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
  }
  /// Notifications that arrived inside an SDK call or outside the frame loop's delivery.
  int MisdeliveredCount() const { return misdelivered_; }
  /// Real time of the first notification named `name`, or -1.
  double TimeOf(const std::string& name) const {
    for (const Entry& e : entries_) {
      if (e.name == name) return e.time;
    }
    return -1.0;
  }
  void Clear() { entries_.clear(); }

 private:
  void Note(std::string name) {
    if (inCall_ || !queue_.Delivering()) ++misdelivered_;
    entries_.push_back(Entry{std::move(name), Time::RealtimeSinceStartup(), Time::FrameCount()});
  }

  AdMediationSdk& ads_;
  const NotificationQueue& queue_;
  std::vector<Entry> entries_;
  bool inCall_ = false;
  int misdelivered_ = 0;
};

}  // namespace rs::test
