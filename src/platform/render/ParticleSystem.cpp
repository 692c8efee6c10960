/*
 * Emits, moves and ages particles on the CPU, in a vector held below maxParticles by Emit. Play,
 * Simulate and direct calls to Emit all spawn through SpawnOne, which fixes a particle's random
 * start values once. OnUpdate drives Simulate each frame, and CurrentSize and CurrentColor derive
 * the look from a particle's age without storing it. Particles live in world space, so those
 * already emitted do not follow the owner when it moves.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/render/RenderAssets.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

#include <cmath>

namespace rs {

namespace {

ActiveList<ParticleSystem>& Systems() {
  static ActiveList<ParticleSystem> list;
  return list;
}

// Evenly spaced keys, linearly interpolated.
template <class T>
T SampleKeys(const std::vector<T>& keys, float t, const T& fallback) {
  // The early returns for no key and one key also keep size() - 2 below from wrapping round. With
  // three keys, t = 0.75 gives x = 1.5, halfway between keys 1 and 2; at t = 1 the index is held
  // at 1 and the blend is a full 1.
  if (keys.empty()) return fallback;
  if (keys.size() == 1) return keys[0];
  const float x = math::Clamp01(t) * static_cast<float>(keys.size() - 1);
  const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
  return math::Lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
}

uint32_t gNextSeed = 1;

}  // namespace

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
  f.Add("playOnEnable", &ParticleSystem::playOnEnable)
      .Add("looping", &ParticleSystem::looping)
      .Add("duration", &ParticleSystem::duration)
      .Add("burstCount", &ParticleSystem::burstCount).Range(0, 100000)
      .Add("rate", &ParticleSystem::rate).Range(0)
      .Add("maxParticles", &ParticleSystem::maxParticles).Range(0, 100000)
      .Add("lifetime", &ParticleSystem::lifetime)
      .Add("speed", &ParticleSystem::speed)
      .Add("size", &ParticleSystem::size)
      .Add("sizeOverLife", &ParticleSystem::sizeOverLife)
      .Add("colorOverLife", &ParticleSystem::colorOverLife)
      .Add("startColors", &ParticleSystem::startColors)
      .Add("gravity", &ParticleSystem::gravity)
      .Add("drag", &ParticleSystem::drag)
      .Add("shape", &ParticleSystem::shape)
      .Add("radius", &ParticleSystem::radius)
      .Add("coneAngle", &ParticleSystem::coneAngle)
      .Add("spin", &ParticleSystem::spin)
      .Add("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Add("material", &ParticleSystem::material);
}

// An xorshift generator. The low 24 bits convert to float exactly, and the result includes both 0
// and 1, so callers that scale it to an index must allow for the upper end.
float ParticleSystem::Random01() {
  // A generator of its own: effects must not shift the game's random sequence.
  randomState_ ^= randomState_ << 13;
  randomState_ ^= randomState_ >> 17;
  randomState_ ^= randomState_ << 5;
  return static_cast<float>(randomState_ & 0xffffffu) / static_cast<float>(0xffffffu);
}

// Reserving up to the cap means Emit does not reallocate in mid-game unless maxParticles is raised
// afterwards.
void ParticleSystem::MakeRoom() { particles_.reserve(static_cast<size_t>(std::max(0, maxParticles))); }

void ParticleSystem::MakeRoomBelow(SceneObject& root) {
  std::vector<ParticleSystem*> effects;
  root.GetComponentsInChildren<ParticleSystem>(effects, true);
  for (ParticleSystem* effect : effects) effect->MakeRoom();
}

void ParticleSystem::OnCreate() {
  maxParticles = std::max(0, maxParticles);
  MakeRoom();
  // Each system takes the next seed, so effects created together differ, while the same order of
  // creation gives the same sequences.
  randomState_ = 0x9e3779b9u ^ (gNextSeed++ * 2654435761u);
  // Zero would stay zero through every xorshift step and make Random01 return 0 for ever.
  if (randomState_ == 0) randomState_ = 1;
}

void ParticleSystem::OnEnable() {
  Systems().Add(this, slot_);
  if (playOnEnable) Restart();
}

void ParticleSystem::OnDisable() {
  Systems().Remove(slot_);
  // Clearing as well keeps old particles from reappearing when the object is enabled again.
  Stop(true);
}

ParticleSystem::~ParticleSystem() { Systems().Remove(slot_); }

const std::vector<ParticleSystem*>& ParticleSystem::ActiveSystems() { return Systems().Items(); }

// Starts a new cycle without removing living particles, which still count against the cap: with 90
// alive, a cap of 100 and a burst of 30, only 10 appear. Restart clears first to leave room.
void ParticleSystem::Play() {
  emitting_ = true;
  cycleTime_ = 0.0f;
  rateAccumulator_ = 0.0f;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Restart() {
  Clear();
  Play();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && particles_.size() < static_cast<size_t>(std::max(0, maxParticles)); ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
  const auto between = [this](const Vec2& range) { return range.x + (range.y - range.x) * Random01(); };
  // A uniform direction on the sphere, then folded into the shape.
  const float z = Random01() * 2.0f - 1.0f;
  // A uniform height combined with a uniform angle spreads directions evenly over the sphere; two
  // uniform angles would crowd them at the poles.
  const float a = Random01() * 2.0f * math::kPi;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  Vec3 dir{r * std::cos(a), z, r * std::sin(a)};
  if (shape == EmitShape::Hemisphere) {
    dir.y = std::abs(dir.y);
  } else if (shape == EmitShape::Cone) {
    // coneAngle is measured from the +Y axis to the cone's side. At 60 degrees cosMax is 0.5, so
    // cy is drawn from 0.5 to 1, which again covers the cap evenly.
    const float cosMax = std::cos(math::Clamp(coneAngle, 0.0f, 180.0f) * math::kDegToRad);
    const float cy = 1.0f - Random01() * (1.0f - cosMax);
    const float s = std::sqrt(std::max(0.0f, 1.0f - cy * cy));
    dir = {s * std::cos(a), cy, s * std::sin(a)};
  }
  const SceneObject& o = Owner();
  const Vec3 worldDir = o.Rotation() * dir;
  Particle p;
  p.position = o.Position() + worldDir * (radius * Random01());
  p.velocity = worldDir * between(speed);
  // The lower bound keeps age / lifetime in CurrentSize and CurrentColor from dividing by zero.
  p.lifetime = std::max(0.01f, between(lifetime));
  p.startSize = between(size);
  // Random01 can return exactly 1, which would give index 4 in a list of four colours; the min
  // brings it back to 3.
  p.startColor = startColors.empty() ? ColorRGBA::White()
                                     : startColors[std::min(startColors.size() - 1,
                                                            static_cast<size_t>(Random01() * startColors.size()))];
  p.rotation = Random01() * 360.0f;
  p.rotationSpeed = between(spin) * (Random01() < 0.5f ? -1.0f : 1.0f);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  const Vec3 accel{0.0f, -9.81f * gravity, 0.0f};
  // Clamped so that strong drag over a long step stops a particle instead of reversing it: drag 3
  // with dt 0.5 would otherwise give -0.5.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  // The living move down over the dead in place; a particle copied onto itself would cost a
  // stalled load per particle (the copy reads back what it has just written).
  size_t alive = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + accel * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.rotationSpeed * dt;
    if (alive != i) particles_[alive] = p;
    ++alive;
  }
  // Dropping the dead before emitting frees their places under the cap for this step's new
  // particles, which are first moved in the next step.
  particles_.resize(alive);
  if (!emitting_) return;
  cycleTime_ += dt;
  if (rate > 0.0f) {
    // The fraction is carried over so that low rates hold at any frame rate: rate 30 with dt 0.05
    // adds 1.5, emitting 1 now and 2 on the next step. Particles refused by the cap are not made
    // up later.
    rateAccumulator_ += rate * dt;
    const int count = static_cast<int>(rateAccumulator_);
    rateAccumulator_ -= static_cast<float>(count);
    Emit(count);
  }
  if (cycleTime_ >= duration) {
    if (looping) {
      // Keeps the overshoot, so 2.1 with a duration of 2 continues at 0.1. A step spanning several
      // cycles still gives one burst, and the lower bound avoids a NaN from fmod with zero.
      cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
      Emit(burstCount);
    } else {
      // Only emission ends; living particles go on moving until their lifetime runs out.
      emitting_ = false;
    }
  }
}

void ParticleSystem::OnUpdate() { Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

float ParticleSystem::CurrentSize(const Particle& p) const {
  return p.startSize * SampleKeys(sizeOverLife, p.age / p.lifetime, 1.0f);
}

ColorRGBA ParticleSystem::CurrentColor(const Particle& p) const {
  const ColorRGBA over = SampleKeys(colorOverLife, p.age / p.lifetime, ColorRGBA::White());
  return {p.startColor.r * over.r, p.startColor.g * over.g, p.startColor.b * over.b, p.startColor.a * over.a};
}

const Material& ParticleSystem::DrawMaterial() const {
  if (material.value != nullptr) {
    // A pointer written straight into the field is not tracked by materialSet_ and is used as it
    // is. One given to SetMaterial is used only while it is alive, then the default particle
    // material takes over.
    if (materialSet_.RawPointer() != material.value) return *material.value;
    if (const Object* alive = materialSet_.GetObject()) return *static_cast<const Material*>(alive);
  }
  return RenderAssets::DefaultParticleMaterial();
}

void ParticleSystem::SetMaterial(const Material* m) {
  material.value = m;
  materialSet_.Reset(const_cast<Material*>(m));
}

}  // namespace rs
