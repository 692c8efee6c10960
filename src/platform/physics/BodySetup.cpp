/*
 * Carries the settings of a RigidBody component over to its Bullet body. SetMassProperties
 * switches the body between kinematic and dynamic and derives its inertia from the collider parts,
 * ApplyDamping translates drag into Bullet's damping for a given step length, and
 * ApplyVelocityLimits corrects the current velocities. Invalid mass or drag is logged and replaced
 * in the component itself.
 */
#include "platform/physics/BodySetup.h"

#include "platform/core/Log.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace rs::detail {

namespace {
constexpr float kMinMass = 1e-3f;
}  // namespace

void BodySetup::SetMassProperties(BodyState& b) {
  RigidBody& rb = *b.component;
  btRigidBody& body = *b.body;
  if (rb.isKinematic_) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    // Must follow setMassProps, which marks a body of zero mass as static; that flag is cleared
    // here in favour of the kinematic one.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
    return;
  }
  // Written as a negated comparison so that NaN is caught too.
  if (!(rb.mass_ > 0.0f) || !std::isfinite(rb.mass_)) {
    log::error("{}: RigidBody.mass must be greater than 0 (got {}); using {}", b.owner->Path(), rb.mass_, kMinMass);
    rb.mass_ = kMinMass;
  }
  const float mass = rb.mass_;
  // Share the mass among the parts by volume and add up their moments about the body's origin
  // (the centre of mass); the products of inertia are left out.
  float totalVolume = 0.0f;
  for (const ColliderState* part : b.parts) totalVolume += part->built.volume;
  btVector3 inertia(0, 0, 0);
  for (const ColliderState* part : b.parts) {
    // Parts without any volume between them share the mass equally, which avoids dividing by zero.
    const float share = totalVolume > 0.0f ? part->built.volume / totalVolume : 1.0f / static_cast<float>(b.parts.size());
    const float m = mass * share;
    const btVector3 own = BulletShapes::Inertia(*part->built.shape, m);
    const btMatrix3x3& r = part->local.getBasis();
    const btVector3& d = part->local.getOrigin();
    for (int i = 0; i < 3; ++i) {
      // Diagonal of the part's inertia after rotation into the body's axes. The next line adds the
      // parallel axis term: a part of mass 2 at (3, 0, 0) adds nothing about x and 18 about y and
      // z.
      const float rotated = r[i][0] * r[i][0] * own[0] + r[i][1] * r[i][1] * own[1] + r[i][2] * r[i][2] * own[2];
      inertia[i] += rotated + m * (d.length2() - d[i] * d[i]);
    }
  }
  // Without parts the body gets the inertia of a solid cube with sides of 1.
  if (b.parts.empty()) inertia = btVector3(mass, mass, mass) / 6.0f;
  // Bullet takes a zero moment as infinite resistance to turning about that axis, so each is kept
  // above zero.
  inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
  body.setCollisionFlags((body.getCollisionFlags() &
                          ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT)) |
                         btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  // Undoes the kinematic branch, so a body made dynamic again can fall asleep. It has to be forced
  // because setActivationState does not leave DISABLE_DEACTIVATION.
  if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  // Fast bodies sweep their motion against solids so they do not tunnel through thin track.
  float radius = 0.0f;
  btVector3 centre;
  if (!b.parts.empty()) b.parts[0]->built.shape->getBoundingSphere(centre, radius);
  // For a radius of 1, sweeping starts at 0.5 of motion in a step, with a sphere of 0.4. Without
  // parts the radius is 0, which leaves sweeping off.
  body.setCcdMotionThreshold(radius * 0.5f);
  body.setCcdSweptSphereRadius(radius * 0.4f);
}

void BodySetup::ApplyDamping(BodyState& b, float step) {
  RigidBody& rb = *b.component;
  // Drag d divides the velocity by (1 + d * dt) each step; Bullet scales by (1 - damping) ^ dt.
  auto convert = [step, &b](float& drag, const char* field) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
      log::error("{}: RigidBody.{} must be 0 or more (got {}); using 0", b.owner->Path(), field, drag);
      drag = 0.0f;
    }
    // Solves (1 - damping) ^ step = 1 / (1 + drag * step), so `step` must be above 0. Drag 2 at a
    // step of 0.02 gives a factor of 0.9615 and a damping of about 0.859.
    return 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step);
  };
  const float linear = convert(rb.drag_, "drag");
  const float angular = convert(rb.angularDrag_, "angularDrag");
  b.body->setDamping(linear, angular);
}

void BodySetup::ApplyVelocityLimits(BodyState& b) {
  const RigidBody& rb = *b.component;
  if (rb.isKinematic_) return;
  btVector3 v = b.body->getLinearVelocity();
  if (rb.freezeX_) v.setX(0.0f);
  if (rb.freezeY_) v.setY(0.0f);
  if (rb.freezeZ_) v.setZ(0.0f);
  b.body->setLinearVelocity(v);
  const btVector3 w = b.body->getAngularVelocity();
  const float limit = std::max(0.0f, rb.maxAngularVelocity_);
  // Scales the spin down but keeps its axis: 14 with a limit of 7 is halved. A negative limit
  // counts as 0 and stops the spin.
  if (w.length2() > limit * limit) b.body->setAngularVelocity(limit > 0.0f ? w * (limit / w.length()) : btVector3(0, 0, 0));
}

}  // namespace rs::detail
