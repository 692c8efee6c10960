/*
 * Stores named parameters as floats tagged with a kind. The declared list is copied into `values_`
 * once, on creation or at the first write, whichever comes first; until then reads fall back on
 * the declared defaults. The setters all go through Write, which raises `changes_` when a value
 * really differs.
 */
#include "platform/render/Animator.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

#include <cmath>

namespace rs {

void AnimatorParameter::Describe(Fields<AnimatorParameter>& f) {
  f.Add("name", &AnimatorParameter::name)
      .Add("kind", &AnimatorParameter::kind)
      .Add("default", &AnimatorParameter::defaultValue);
}

void Animator::Describe(Fields<Animator>& f) {
  f.Add("parameters", &Animator::parameters)
      .Add("playbackSpeed", &Animator::playbackSpeed)
      .Add("useUnscaledTime", &Animator::useUnscaledTime);
}

void Animator::OnCreate() { EnsureDeclared(); }

void Animator::EnsureDeclared() {
  if (declared_) return;
  declared_ = true;
  // The extra four leave room for undeclared names before the vector has to grow.
  values_.reserve(parameters.size() + 4);
  for (const AnimatorParameter& p : parameters) {
    // With a duplicate name the first declaration wins, as it does in the getters' fallback
    // search.
    if (Find(p.name) == nullptr) values_.push_back({p.name, p.kind, p.defaultValue});
  }
}

// The pointer is good only until `values_` next grows, so don't hold it across a Write.
const Animator::Value* Animator::Find(std::string_view name) const {
  for (const Value& v : values_) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

void Animator::Write(std::string_view name, AnimatorParameterKind kind, float value) {
  EnsureDeclared();
  if (Value* v = const_cast<Value*>(Find(name))) {
    if (v->kind != kind) {
      log::warn("animator on {}: parameter \"{}\" is written as another type than declared", Owner().Path(), name);
      v->kind = kind;
    }
    // Writing an equal value is not a change, even if the kind was just switched: true over an
    // integer 1 compares 1.0 with 1.0.
    if (v->value != value) {
      v->value = value;
      ++changes_;
    }
    return;
  }
  log::debug("animator on {}: parameter \"{}\" was not declared; declaring it", Owner().Path(), name);
  values_.push_back({std::string(name), kind, value});
  // A new name counts as a change even when its value is 0.
  ++changes_;
}

void Animator::SetInteger(std::string_view name, int value) {
  // A float holds integers exactly up to 16777216 in magnitude; larger ones may be rounded.
  Write(name, AnimatorParameterKind::Int, static_cast<float>(value));
}

int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name);
  if (v == nullptr) {
    for (const AnimatorParameter& p : parameters) {
      if (p.name == name) return static_cast<int>(std::lround(p.defaultValue));
    }
    return 0;
  }
  // Rounds to nearest, halves away from zero: a stored 2.5 reads as 3, and -2.5 as -3.
  return static_cast<int>(std::lround(v->value));
}

void Animator::SetFloat(std::string_view name, float value) { Write(name, AnimatorParameterKind::Float, value); }

float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name);
  if (v == nullptr) {
    for (const AnimatorParameter& p : parameters) {
      if (p.name == name) return p.defaultValue;
    }
    return 0.0f;
  }
  return v->value;
}

void Animator::SetBool(std::string_view name, bool value) {
  Write(name, AnimatorParameterKind::Bool, value ? 1.0f : 0.0f);
}

// Works on a parameter of another kind too: 0.2 reads as true, and an unknown name as false.
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }

bool Animator::HasParameter(std::string_view name) const {
  if (Find(name) != nullptr) return true;
  for (const AnimatorParameter& p : parameters) {
    if (p.name == name) return true;
  }
  return false;
}

}  // namespace rs
