#pragma once
#include "platform/render/ActiveList.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace rs {

/// Where new particles start, around the system's object.
enum class EmitShape { Sphere, Hemisphere, Cone };
template <>
struct EnumNames<EmitShape> {
  static constexpr const char* kName = "emit shape";
  static constexpr std::pair<const char*, EmitShape> values[] = {
      {"sphere", EmitShape::Sphere}, {"hemisphere", EmitShape::Hemisphere}, {"cone", EmitShape::Cone}};
};

/// One live particle, in world space.
struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  ColorRGBA startColor = ColorRGBA::White();
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  float rotation = 0.0f;       // degrees, about the view axis
  float rotationSpeed = 0.0f;  // degrees per second
};

/// A small CPU particle effect: a burst when it starts (and on every loop), an optional steady
/// rate, random lifetime, speed, size and start colour, size and colour over life, gravity and
/// drag. Particles live in world space and advance with scaled frame time (or unscaled, when
/// set). With `playOnEnable` the effect restarts each time its object is activated, so a pool can
/// reuse an instance by deactivating and activating it. Never allocates after OnCreate (or MakeRoom).
class ParticleSystem : public Component {
  RS_COMPONENT(ParticleSystem)

 public:
  static void Describe(Fields<ParticleSystem>& f);

  bool playOnEnable = true;
  bool looping = false;
  /// Seconds of one cycle (the burst at its start, the rate through it).
  float duration = 1.0f;
  int burstCount = 20;
  /// Particles per second while emitting.
  float rate = 0.0f;
  int maxParticles = 200;
  /// Seconds, picked uniformly between x and y.
  Vec2 lifetime{0.6f, 1.0f};
  /// World units per second, between x and y.
  Vec2 speed{2.0f, 4.0f};
  /// World units, between x and y.
  Vec2 size{0.15f, 0.3f};
  /// Size multiplier over life, keys evenly spaced from birth to death.
  std::vector<float> sizeOverLife{1.0f, 0.0f};
  /// Colour multiplier over life, keys evenly spaced from birth to death.
  std::vector<ColorRGBA> colorOverLife{ColorRGBA::White(), ColorRGBA{1, 1, 1, 0}};
  /// Start colours, one picked at random per particle (confetti); white when empty.
  std::vector<ColorRGBA> startColors;
  /// Multiples of 9.81 m/s^2 downwards.
  float gravity = 0.0f;
  /// Fraction of speed lost per second.
  float drag = 0.0f;
  EmitShape shape = EmitShape::Sphere;
  /// Start positions lie within this distance of the object.
  float radius = 0.1f;
  /// Cone half-angle, degrees, around the object's up axis.
  float coneAngle = 25.0f;
  /// Spin, degrees per second, between x and y (either direction).
  Vec2 spin{0.0f, 0.0f};
  bool useUnscaledTime = false;
  /// Drawn with this material's shader, colour and texture (the default soft sprite if none).
  AssetRef<Material> material;

  /// Starts emitting from the beginning of a cycle (keeps live particles).
  void Play();
  /// Stops emitting; with `clear` the live particles vanish too.
  void Stop(bool clear = false);
  /// Clears and plays again.
  void Restart();
  void Clear();
  /// Emits `count` particles now.
  void Emit(int count);
  /// Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }
  size_t ParticleCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  /// Size and colour of a live particle now (over-life curves applied).
  float CurrentSize(const Particle& p) const;
  ColorRGBA CurrentColor(const Particle& p) const;

  /// The material drawn (another renderer's instance is allowed; if it goes, the default is used).
  const Material& DrawMaterial() const;
  void SetMaterial(const Material* m);

  /// Makes room for `maxParticles` now rather than at the first activation. Pools and levels
  /// call it (through MakeRoomBelow) on the effects they make, so that an effect first shown in
  /// play allocates nothing.
  void MakeRoom();
  /// MakeRoom on every effect on `root` and below, active or not.
  static void MakeRoomBelow(SceneObject& root);

  /// Advances by `dt` seconds (the engine calls this every frame through OnUpdate).
  void Simulate(float dt);
  static const std::vector<ParticleSystem*>& ActiveSystems();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  ~ParticleSystem() override;

 private:
  float Random01();
  void SpawnOne();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float rateAccumulator_ = 0.0f;
  uint32_t randomState_ = 0x9e3779b9u;
  RefBase materialSet_;
  ActiveSlot slot_;
};

}  // namespace rs
