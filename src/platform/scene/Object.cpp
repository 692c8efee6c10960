#include "platform/scene/Object.h"

#include <vector>

namespace rs {

namespace {
struct Slots {
  std::vector<uint32_t> generation{1};  // slot 0 is never handed out, so a default id is none
  std::vector<uint32_t> freeList;
  uint32_t live = 0;
};
Slots& GetSlots() {
  static Slots slots;
  return slots;
}

ObjectId Acquire() {
  Slots& s = GetSlots();
  ++s.live;
  if (!s.freeList.empty()) {
    const uint32_t slot = s.freeList.back();
    s.freeList.pop_back();
    return {slot, s.generation[slot]};
  }
  s.generation.push_back(1);
  // Room for every slot to be free at once: objects destroyed in play (pickups, particles of a
  // level) never grow the list.
  if (s.freeList.capacity() < s.generation.capacity()) s.freeList.reserve(s.generation.capacity());
  return {static_cast<uint32_t>(s.generation.size() - 1), 1};
}

void Release(ObjectId id) {
  Slots& s = GetSlots();
  --s.live;
  ++s.generation[id.slot];
  s.freeList.push_back(id.slot);
}
}  // namespace

Object::Object() : id_(Acquire()) { PublishGenerations(); }
Object::Object(const Object&) : id_(Acquire()) { PublishGenerations(); }
Object& Object::operator=(const Object&) { return *this; }
Object::~Object() { Release(id_); }

void Object::PublishGenerations() {
  const Slots& s = GetSlots();
  generations_ = s.generation.data();
  generationCount_ = static_cast<uint32_t>(s.generation.size());
}

uint32_t Object::LiveCount() { return GetSlots().live; }

}  // namespace rs
