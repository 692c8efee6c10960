#pragma once

namespace rs {

class Scene;
struct EnvironmentLightingScheme;

/// Applies one lighting set to the scene, in this order: the sun's colour ("Sun"), the global
/// ambient and reflection intensities and the skybox, the background of "Main Camera", the ambient
/// mode with its colours, then the environment lighting refresh. A missing "Sun" or "Main Camera"
/// is reported once each and skipped.
void ApplyEnvironmentLightingScheme(const EnvironmentLightingScheme& scheme, Scene& scene);

}  // namespace rs
