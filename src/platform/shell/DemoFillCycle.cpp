#include "platform/shell/DemoFillCycle.h"

#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <string>

#include <cmath>

namespace rs {

void DemoFillCycle::OnUpdate() {
  time_ = std::fmod(time_ + Time::UnscaledDeltaTime(), seconds + 0.8f);
  const float fill = math::Clamp01(time_ / seconds);
  if (auto* image = GetComponent<Image>()) image->SetFillAmount(fill);
  if (TextLabel* label = percentText.Get()) {
    const int percent = static_cast<int>(fill * 100.0f);
    // Only a changed number makes a new string (and a new text texture).
    if (percent != shownPercent_) {
      shownPercent_ = percent;
      label->SetText(std::to_string(percent) + "%");
    }
  }
}

}  // namespace rs
