#pragma once
#include <string_view>
#include <utility>

namespace rs {

template <class E>
struct EnumNames;

/// The one-shot haptics the game plays.
enum class HapticKind { LightImpact, SoftImpact, MediumImpact, HeavyImpact, Failure };

/// "LightImpact", "SoftImpact", ... (the names used in data files and in the journal).
std::string_view HapticKindName(HapticKind kind);

/// Lets data files name haptic kinds.
template <>
struct EnumNames<HapticKind> {
  static constexpr const char* kName = "HapticKind";
  static constexpr std::pair<const char*, HapticKind> values[] = {{"LightImpact", HapticKind::LightImpact},
                                                                  {"SoftImpact", HapticKind::SoftImpact},
                                                                  {"MediumImpact", HapticKind::MediumImpact},
                                                                  {"HeavyImpact", HapticKind::HeavyImpact},
                                                                  {"Failure", HapticKind::Failure}};
};

}  // namespace rs
