#pragma once
// What a skin button shows; the names are spelt as the game has always spelt them.

#include "platform/scene/Reflection.h"

namespace rs {

enum class ButtonState : int { Unaquirable = 0, Unaquired = 1, Aquired = 2, Selected = 3, ComingSoon = 4 };

template <>
struct EnumNames<ButtonState> {
  static constexpr const char* kName = "ButtonState";
  static constexpr std::pair<const char*, ButtonState> values[] = {{"Unaquirable", ButtonState::Unaquirable},
                                                                   {"Unaquired", ButtonState::Unaquired},
                                                                   {"Aquired", ButtonState::Aquired},
                                                                   {"Selected", ButtonState::Selected},
                                                                   {"ComingSoon", ButtonState::ComingSoon}};
};

}  // namespace rs
