#pragma once
#include "platform/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace rs {

/// The type of an animator parameter.
enum class AnimatorParameterKind { Int, Float, Bool };
template <>
struct EnumNames<AnimatorParameterKind> {
  static constexpr const char* kName = "animator parameter kind";
  static constexpr std::pair<const char*, AnimatorParameterKind> values[] = {
      {"int", AnimatorParameterKind::Int}, {"float", AnimatorParameterKind::Float}, {"bool", AnimatorParameterKind::Bool}};
};

/// A parameter an animator declares, with its start value.
struct AnimatorParameter {
  static constexpr const char* kRecordName = "animator parameter";
  static void Describe(Fields<AnimatorParameter>& f);

  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::Int;
  float defaultValue = 0.0f;
};

/// Integer, float and bool parameters by name, which the game writes ("mode", "speed",
/// "animation") and the character's motion reads (ProceduralCharacter). Works headless. Writing a
/// parameter that was not declared declares it (and logs once), so nothing written is lost.
class Animator : public Component {
  RS_COMPONENT(Animator)

 public:
  static void Describe(Fields<Animator>& f);

  /// Declared parameters (designer data).
  std::vector<AnimatorParameter> parameters;
  /// Playback rate of the motion, 1 = as authored.
  float playbackSpeed = 1.0f;
  /// Advance with unscaled time (characters on menus that play while the game is paused).
  bool useUnscaledTime = false;

  void SetInteger(std::string_view name, int value);
  /// The parameter's value, or 0 for a name never declared or written.
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  /// Counts up each time any parameter changes value (the motion crossfades on a change).
  uint32_t ChangeCount() const { return changes_; }

  void OnCreate() override;

 private:
  struct Value {
    std::string name;
    AnimatorParameterKind kind;
    float value;
  };
  const Value* Find(std::string_view name) const;
  void Write(std::string_view name, AnimatorParameterKind kind, float value);
  void EnsureDeclared();

  std::vector<Value> values_;
  bool declared_ = false;
  uint32_t changes_ = 0;
};

}  // namespace rs
