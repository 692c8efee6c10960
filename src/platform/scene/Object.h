#pragma once
#include <cstdint>

namespace rs {

/// Identity of an engine object: a slot and the generation that lived in it. A destroyed object's
/// slot gets a new generation, so stale ids never resolve.
struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

/// Base of scene objects and components: gives each a process-wide id that handles check.
/// Copying an object gives the copy a fresh id. Main thread only.
class Object {
 public:
  Object();
  Object(const Object&);
  Object& operator=(const Object&);
  virtual ~Object();

  ObjectId Id() const { return id_; }

  /// True while the object with this id has not been deleted.
  static bool IsAlive(ObjectId id) {
    return id.slot != 0 && id.slot < generationCount_ && generations_[id.slot] == id.generation;
  }
  /// Asks the memory for what IsAlive(id) reads, for a loop that checks many ids soon.
  static void PrefetchAlive(ObjectId id) {
    if (id.slot < generationCount_) __builtin_prefetch(generations_ + id.slot);
  }
  /// Objects alive right now (for leak checks in tests).
  static uint32_t LiveCount();

 private:
  static void PublishGenerations();

  ObjectId id_;
  // The generation of every slot, as the id table in Object.cpp holds it (republished whenever
  // that table grows): every handle checks it, so the check is inline.
  static inline const uint32_t* generations_ = nullptr;
  static inline uint32_t generationCount_ = 0;
};

/// A weak handle to an engine object of type T: reads as none once the object is gone.
/// Cheap to copy; never dangles. Holding a handle does not keep the object alive.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* object) { Reset(object); }

  /// The object, or nullptr once it has been destroyed (or if never set).
  Object* GetObject() const { return ptr_ != nullptr && Object::IsAlive(id_) ? ptr_ : nullptr; }
  void Reset(Object* object = nullptr) {
    ptr_ = object;
    id_ = object != nullptr ? object->Id() : ObjectId{};
  }
  explicit operator bool() const { return GetObject() != nullptr; }
  /// The pointer as stored, alive or not; only for remapping copies.
  Object* RawPointer() const { return ptr_; }

 private:
  Object* ptr_ = nullptr;
  ObjectId id_{};
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(T* object) : RefBase(object) {}  // NOLINT: implicit from pointer reads well at call sites
  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  Ref& operator=(T* object) {
    Reset(object);
    return *this;
  }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
};

}  // namespace rs
