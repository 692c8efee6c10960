/*
 * Checks the life of a particle effect: bursts, ageing, restarts, limits, loops, curves, time
 * scale and allocations. Activating the object starts the effect, and frames run by the engine, or
 * a direct Simulate call, move it on. Fixed lifetimes and frame steps make the particle counts
 * exact. The allocation tests read a shared counter before and after, so whatever may allocate has
 * to happen before the first reading.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/AllocationCounter.h"
#include "support/RenderFixture.h"

namespace rs {
namespace {

using test::RenderFixture;

class ParticleSystemTest : public RenderFixture {
 protected:
  // Settings go in while the object is inactive because activation fires the burst at once. The
  // setup function runs after the defaults here and can override them.
  ParticleSystem* MakeSystem(const std::function<void(ParticleSystem&)>& setup = {}) {
    SceneObject* o = GetScene().CreateObject("sparkle");
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->burstCount = 12;
    ps->lifetime = {0.5f, 0.5f};
    if (setup) setup(*ps);
    o->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, BurstsWhenActivatedAndDiesAfterItsLifetime) {
  ParticleSystem* ps = MakeSystem();
  EXPECT_EQ(ps->ParticleCount(), 12u);
  EXPECT_TRUE(ps->IsPlaying());
  GetEngine().RunFrames(20, 0.02);  // 0.4 s
  EXPECT_EQ(ps->ParticleCount(), 12u);
  GetEngine().RunFrames(6, 0.02);   // past 0.5 s
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_TRUE(ps->IsPlaying()) << "the one-second cycle still runs";
  // Brings the total to 56 frames of 0.02 s, or 1.12 s, which is past the cycle's end.
  GetEngine().RunFrames(30, 0.02);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, ReactivatingRestartsTheEffect) {
  // A pooled effect is reused by deactivating and activating it at its new place.
  ParticleSystem* ps = MakeSystem();
  GetEngine().RunFrames(10, 0.02);
  ps->Owner().SetActive(false);
  // Deactivating removes the live particles straight away, without a frame being run.
  EXPECT_EQ(ps->ParticleCount(), 0u);
  ps->Owner().SetPosition({5, 0, 0});
  ps->Owner().SetActive(true);
  ASSERT_EQ(ps->ParticleCount(), 12u);
  for (const Particle& p : ps->Particles()) {
    // No frame has run since activation, so an age above zero would mean a particle left from the
    // earlier run.
    EXPECT_EQ(p.age, 0.0f);
    EXPECT_LE(glm::distance(p.position, Vec3{5, 0, 0}), ps->radius + 1e-5f);
  }
}

TEST_F(ParticleSystemTest, RestartWhilePlayingStartsOver) {
  ParticleSystem* ps = MakeSystem();
  GetEngine().RunFrames(5, 0.02);
  ps->Emit(3);
  // Emit adds to the live particles, 12 + 3, whereas Restart clears them and bursts afresh.
  EXPECT_EQ(ps->ParticleCount(), 15u);
  ps->Restart();
  EXPECT_EQ(ps->ParticleCount(), 12u);
  // With true the effect ends at once; a plain Stop lets live particles run out.
  ps->Stop(true);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, NeverExceedsItsMaximum) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
    p.maxParticles = 10;
    p.rate = 1000.0f;
    p.looping = true;
  });
  // The burst of 12 is cut to the limit of 10, and the steady rate then keeps pushing against a
  // full system.
  EXPECT_EQ(ps->ParticleCount(), 10u);
  GetEngine().RunFrames(5);
  EXPECT_EQ(ps->ParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, LoopingBurstsEveryCycleUntilStopped) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
    p.looping = true;
    p.duration = 0.2f;
    p.burstCount = 4;
    p.lifetime = {1.0f, 1.0f};
  });
  GetEngine().RunFrames(11, 0.02);  // 0.22 s: the second burst has come
  EXPECT_EQ(ps->ParticleCount(), 8u);
  ps->Stop();
  // The total is now 0.62 s. Bursts at 0.4 and 0.6 would have raised the count if emission had
  // gone on, while the one-second lifetime keeps the first eight alive.
  GetEngine().RunFrames(20, 0.02);
  EXPECT_EQ(ps->ParticleCount(), 8u) << "stopping ends emission, live particles run on";
  EXPECT_FALSE(ps->IsEmitting());
}

TEST_F(ParticleSystemTest, OverLifeCurvesAndGravity) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
    p.burstCount = 1;
    p.size = {2.0f, 2.0f};
    p.speed = {0.0f, 0.0f};
    p.radius = 0.0f;
    p.gravity = 1.0f;
    p.lifetime = {1.0f, 1.0f};
    p.sizeOverLife = {1.0f, 0.0f};
    p.colorOverLife = {ColorRGBA{1, 0, 0, 1}, ColorRGBA{0, 0, 1, 0}};
    p.startColors = {ColorRGBA{1, 1, 1, 1}};
  });
  // Stops at half the lifetime, where the size factor is 0.5, so 2 * 0.5 = 1, and the colour is
  // midway from opaque red to clear blue. Zero speed and radius leave gravity as the only motion:
  // at 9.81 the fall is 0.5 * 9.81 * 0.25, about 1.23.
  ps->Simulate(0.5f);
  ASSERT_EQ(ps->ParticleCount(), 1u);
  const Particle& p = ps->Particles()[0];
  EXPECT_NEAR(ps->CurrentSize(p), 1.0f, 1e-4f);
  const ColorRGBA c = ps->CurrentColor(p);
  EXPECT_NEAR(c.r, 0.5f, 1e-4f);
  EXPECT_NEAR(c.b, 0.5f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
  EXPECT_LT(p.position.y, -1.0f) << "falls under gravity";
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesUnlessUnscaled) {
  ParticleSystem* scaled = MakeSystem();
  ParticleSystem* unscaled = MakeSystem([](ParticleSystem& p) { p.useUnscaledTime = true; });
  Time::SetTimeScale(0.0f);
  GetEngine().RunFrames(40, 0.02);
  // The scale is global, so it is put back for the tests that follow. The 40 frames covered 0.8 s
  // of unscaled time, more than the 0.5 s lifetime.
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(scaled->ParticleCount(), 12u);
  EXPECT_EQ(unscaled->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, PlayingAllocatesNothing) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) { p.rate = 50.0f; });
  GetEngine().RunFrames(5);
  // Read after a first activation and five frames, so that buffers made on first use are not
  // counted.
  const uint64_t before = AllocationCounter::Count();
  for (int i = 0; i < 20; ++i) {
    ps->Owner().SetActive(false);
    ps->Owner().SetActive(true);
    GetEngine().RunFrame(1.0 / 60.0);
  }
  EXPECT_EQ(AllocationCounter::Count(), before);
}

TEST_F(ParticleSystemTest, AnEffectGivenRoomBeforeItsFirstShowAllocatesNothingThen) {
  MakeSystem();  // the first effect of a run sets up the list of active ones
  SceneObject* pooled = GetScene().CreateObject("pooled");
  pooled->SetActive(false);
  auto* ps = pooled->AddComponent<ParticleSystem>();
  ps->maxParticles = 40;
  // Reserves for the effects under this object while it is still inactive, so its first activation
  // finds the storage ready.
  ParticleSystem::MakeRoomBelow(*pooled);
  const uint64_t before = AllocationCounter::Count();
  pooled->SetActive(true);
  GetEngine().RunFrame(1.0 / 60.0);
  EXPECT_EQ(AllocationCounter::Count(), before);
  // The burst count was left at its default here, and all 20 fit under the maximum of 40.
  EXPECT_EQ(ps->ParticleCount(), 20u);
}

}  // namespace
}  // namespace rs
