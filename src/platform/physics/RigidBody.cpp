/*
 * Keeps a body's settings in the component and mirrors them into a Bullet body, which is there
 * only while `state_` is linked, between joining and leaving the world. Setters store the value
 * first and then pass it on, so a setting made outside the world is not lost. Velocities are read
 * from Bullet while linked and from the stored copies otherwise; forces have no stored copy and
 * need a linked body.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Log.h"
#include "platform/physics/BodySetup.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"

#include <cmath>

namespace rs {

namespace {

// Null when no world exists, as may happen at teardown. Code that has already found a linked
// `state_` uses the result unchecked: a linked record implies a living world.
detail::BulletWorld* Backend() {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr ? &world->Backend() : nullptr;
}

// A true flag means frozen and zeroes that component: (3, 4, 5) with only y set gives (3, 0, 5).
btVector3 Masked(const Vec3& v, bool x, bool y, bool z) {
  return btVector3(x ? 0.0f : v.x, y ? 0.0f : v.y, z ? 0.0f : v.z);
}

}  // namespace

void RigidBody::Describe(Fields<RigidBody>& f) {
  f.Add("mass", &RigidBody::mass_)
      .Add("drag", &RigidBody::drag_)
      .Add("angularDrag", &RigidBody::angularDrag_)
      .Add("useGravity", &RigidBody::useGravity_)
      .Add("isKinematic", &RigidBody::isKinematic_)
      .Add("freezePositionX", &RigidBody::freezeX_)
      .Add("freezePositionY", &RigidBody::freezeY_)
      .Add("freezePositionZ", &RigidBody::freezeZ_)
      .Add("maxAngularVelocity", &RigidBody::maxAngularVelocity_);
}

// A body still linked here has to leave before the component's memory goes, as RemoveBody works on
// the component itself.
RigidBody::~RigidBody() {
  if (state_) {
    if (detail::BulletWorld* world = Backend()) world->RemoveBody(*this);
  }
}

void RigidBody::OnEnable() {
  if (detail::BulletWorld* world = Backend()) world->AddBody(*this);
}

void RigidBody::OnDisable() {
  if (!state_) return;
  if (detail::BulletWorld* world = Backend()) world->RemoveBody(*this);
}

void RigidBody::SetMass(float mass) {
  // NaN fails the comparison and infinity fails isfinite; either way the old mass stays. AddForce
  // divides by this value, so zero must not get in.
  RS_CHECK(mass > 0.0f && std::isfinite(mass), return, "{}: mass must be greater than 0", Owner().Path());
  mass_ = mass;
  if (detail::BulletWorld* world = Backend()) world->RebuildBody(*this);
}

void RigidBody::SetDrag(float drag) {
  RS_CHECK(drag >= 0.0f && std::isfinite(drag), return, "{}: drag must be 0 or more", Owner().Path());
  drag_ = drag;
  if (detail::BulletWorld* world = Backend()) world->RebuildBody(*this);
}

void RigidBody::SetAngularDrag(float angularDrag) {
  RS_CHECK(angularDrag >= 0.0f && std::isfinite(angularDrag), return, "{}: angular drag must be 0 or more",
           Owner().Path());
  angularDrag_ = angularDrag;
  if (detail::BulletWorld* world = Backend()) world->RebuildBody(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (detail::BodyState* b = state_.Get()) {
    // The flag stops Bullet from handing the body the world's gravity when that changes. The
    // body's own gravity has to be set too, because Bullet goes on applying the last value
    // whatever the flag says.
    b->body->setFlags(useGravity ? b->body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                 : b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->body->setGravity(useGravity ? detail::ToBullet(Backend()->Gravity()) : btVector3(0, 0, 0));
    // A sleeping body would not react to the change until something else woke it.
    if (!isKinematic_) b->body->activate(true);
  }
}

void RigidBody::SetKinematic(bool kinematic) {
  // Setting the same mode again must not reach the lines below, which would stop a moving body.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  velocity_ = Vec3{0.0f};
  angularVelocity_ = Vec3{0.0f};
  detail::BodyState* b = state_.Get();
  if (b == nullptr) return;
  b->body->setLinearVelocity(btVector3(0, 0, 0));
  b->body->setAngularVelocity(btVector3(0, 0, 0));
  // Triangle colliders are surfaces on a kinematic body but hulls on a dynamic one: place them anew.
  Backend()->RebuildAttached(*b);
}

void RigidBody::SetFreezePosition(bool x, bool y, bool z) {
  freezeX_ = x;
  freezeY_ = y;
  freezeZ_ = z;
  if (detail::BodyState* b = state_.Get()) {
    // Bullet scales forces by this factor, so 0 blocks an axis: freezing only y gives (1, 0, 1).
    b->body->setLinearFactor(btVector3(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f));
    detail::BodySetup::ApplyVelocityLimits(*b);
  }
}

void RigidBody::SetMaxAngularVelocity(float radiansPerSecond) {
  RS_CHECK(radiansPerSecond > 0.0f, return, "{}: maximum angular velocity must be greater than 0", Owner().Path());
  maxAngularVelocity_ = radiansPerSecond;
  if (detail::BodyState* b = state_.Get()) detail::BodySetup::ApplyVelocityLimits(*b);
}

Vec3 RigidBody::Velocity() const {
  if (isKinematic_) return Vec3{0.0f};
  if (const detail::BodyState* b = state_.Get()) return detail::ToVec(b->body->getLinearVelocity());
  return velocity_;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
  if (isKinematic_) return;
  // setLinearVelocity ignores the linear factor, so frozen axes are cleared here by hand.
  velocity_ = detail::ToVec(Masked(velocity, freezeX_, freezeY_, freezeZ_));
  if (detail::BodyState* b = state_.Get()) {
    b->body->setLinearVelocity(detail::ToBullet(velocity_));
    // Setting a velocity does not wake a Bullet body; asleep, it would stay where it is.
    b->body->activate(true);
  }
}

Vec3 RigidBody::AngularVelocity() const {
  if (isKinematic_) return Vec3{0.0f};
  if (const detail::BodyState* b = state_.Get()) return detail::ToVec(b->body->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vec3& angularVelocity) {
  if (isKinematic_) return;
  angularVelocity_ = angularVelocity;
  const float speed = glm::length(angularVelocity);
  // Scales the whole vector so that the axis of rotation is kept: with a limit of 7, (0, 14, 0) is
  // multiplied by 0.5 and becomes (0, 7, 0). A zero vector never gets to the division.
  if (speed > maxAngularVelocity_) angularVelocity_ *= maxAngularVelocity_ / speed;
  if (detail::BodyState* b = state_.Get()) {
    b->body->setAngularVelocity(detail::ToBullet(angularVelocity_));
    b->body->activate(true);
  }
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  detail::BodyState* b = state_.Get();
  // Outside the world the push is dropped, not saved for later as a set velocity is.
  if (isKinematic_ || b == nullptr) return;
  btRigidBody& body = *b->body;
  const btVector3 f = detail::ToBullet(force);
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    // Bullet divides force by mass when it integrates, so multiplying by the mass first cancels it
    // out.
    case ForceMode::Acceleration: body.applyCentralForce(f * mass_); break;
    // The component's mass, not Bullet's: a mass set this frame reaches Bullet only at the next sync.
    case ForceMode::Impulse: body.setLinearVelocity(body.getLinearVelocity() + f / mass_ * body.getLinearFactor()); break;
    // Unlike an impulse, this is not divided by mass: 10 adds 10 to the speed, where an impulse of
    // 10 on a mass of 2 adds 5. The linear factor keeps frozen axes unchanged in both.
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor()); break;
  }
  body.activate(true);
}

Vec3 RigidBody::Position() const { return Owner().Position(); }

Quat RigidBody::Rotation() const { return Owner().Rotation(); }

void RigidBody::SetPosition(const Vec3& position) {
  Owner().SetPosition(position);
  // Teleport is given no pose, so the object's transform must hold the new one before the call.
  if (detail::BodyState* b = state_.Get()) Backend()->Teleport(*b);
}

void RigidBody::SetRotation(const Quat& rotation) {
  Owner().SetRotation(rotation);
  if (detail::BodyState* b = state_.Get()) Backend()->Teleport(*b);
}

bool RigidBody::IsSleeping() const {
  const detail::BodyState* b = state_.Get();
  // A body outside the world or a kinematic one counts as awake.
  return b != nullptr && !isKinematic_ && !b->body->isActive();
}

void RigidBody::WakeUp() {
  if (detail::BodyState* b = state_.Get(); b != nullptr && !isKinematic_) b->body->activate(true);
}

}  // namespace rs
