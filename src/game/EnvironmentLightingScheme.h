/*
 * Holds the data that describes how a level is lit. A level stores only a scheme name, and the
 * GameManager holds the list of full sets that carry those names. The EnumNames tables pair each
 * enumerator with its text form.
 */
#pragma once
#include "platform/core/Math.h"
#include "platform/render/Skybox.h"
#include "platform/scene/Reflection.h"

#include <utility>

namespace rs {

/// The name by which a level picks its lighting set. GradientCycleMember marks the sets that the
/// lighting cycle walks through as the player advances.
enum class AmbientLightingSchemeName : int {
  // The numbers are written out, so reordering the lines changes no value. A new name also needs a
  // line in the EnumNames table below.
  Default = 0,
  Evening1 = 1,
  Evening2 = 2,
  Evening3 = 3,
  Day1 = 4,
  Day2 = 5,
  Day3 = 6,
  BonusLevel1 = 7,
  BonusLevel2 = 8,
  BonusLevel3 = 9,
  // Names a group, not a single set: several entries may carry it. A level that picks it is
  // rejected by the level checks unless at least one entry does.
  GradientCycleMember = 10,
};

/// How a lighting set computes its ambient light.
enum class AmbientLightMode : int { Skybox = 0, Trilight = 1, Flat = 2 };

// A specialisation must be declared before the first use that would instantiate the general
// template, so it stays in the same header as its enum.
template <>
struct EnumNames<AmbientLightingSchemeName> {
  static constexpr const char* kName = "AmbientLightingSchemeName";
  static constexpr std::pair<const char*, AmbientLightingSchemeName> values[] = {
      {"Default", AmbientLightingSchemeName::Default},
      {"Evening1", AmbientLightingSchemeName::Evening1},
      {"Evening2", AmbientLightingSchemeName::Evening2},
      {"Evening3", AmbientLightingSchemeName::Evening3},
      {"Day1", AmbientLightingSchemeName::Day1},
      {"Day2", AmbientLightingSchemeName::Day2},
      {"Day3", AmbientLightingSchemeName::Day3},
      {"BonusLevel1", AmbientLightingSchemeName::BonusLevel1},
      {"BonusLevel2", AmbientLightingSchemeName::BonusLevel2},
      {"BonusLevel3", AmbientLightingSchemeName::BonusLevel3},
      {"GradientCycleMember", AmbientLightingSchemeName::GradientCycleMember}};
};

template <>
struct EnumNames<AmbientLightMode> {
  static constexpr const char* kName = "AmbientLightMode";
  static constexpr std::pair<const char*, AmbientLightMode> values[] = {
      {"Skybox", AmbientLightMode::Skybox},
      {"Trilight", AmbientLightMode::Trilight},
      {"Flat", AmbientLightMode::Flat}};
};

/// One lighting set: sun colour, ambient light, skybox, reflections and the camera background.
struct EnvironmentLightingScheme {
  static constexpr const char* kRecordName = "EnvironmentLightingScheme";
  // Not a unique key, since cycle members share one name.
  AmbientLightingSchemeName schemeName = AmbientLightingSchemeName::Default;
  ColorRGBA directionalLightColor{1.0f, 1.0f, 1.0f, 1.0f};
  AmbientLightMode ambientMode = AmbientLightMode::Skybox;
  float ambientIntensity = 0.8f;
  AssetRef<Skybox> skyBox;
  // The four ambient colours start at zero in every channel, alpha included.
  ColorRGBA ambientSkyColor{0.0f, 0.0f, 0.0f, 0.0f};
  ColorRGBA ambientEquatorColor{0.0f, 0.0f, 0.0f, 0.0f};
  ColorRGBA ambientGroundColor{0.0f, 0.0f, 0.0f, 0.0f};
  ColorRGBA ambientLight{0.0f, 0.0f, 0.0f, 0.0f};
  float reflectionIntensity = 0.5f;
  ColorRGBA cameraBackgroundColor{1.0f, 1.0f, 1.0f, 1.0f};

  static void Describe(Fields<EnvironmentLightingScheme>& f);
};

}  // namespace rs
