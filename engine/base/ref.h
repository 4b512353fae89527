// Intrusive reference counting for every engine object.
//
// Objects derive from Ref and are held by Ptr<T>. A parent node holds its children, an action holds
// its inner actions, a request holds its completion target. Ptr converts to a plain T* only from an
// lvalue, so `Sprite* s = Sprite::create(...)` (which would free the sprite at once) does not
// compile; keep the Ptr, or take the plain pointer that addChild returns.
#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

#include "engine/base/assert.h"

namespace engine {

class WeakFlag;

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain() const {
    [[maybe_unused]] const int before = refs_.fetch_add(1, std::memory_order_relaxed);
    PM_ASSERT(before >= 0);
  }
  void release() const {
    const int before = refs_.fetch_sub(1, std::memory_order_acq_rel);
    PM_ASSERT(before > 0);  // a release without its retain, or of a destroyed object
    if (before == 1) delete this;
  }
  int referenceCount() const { return refs_.load(std::memory_order_relaxed); }

  // Number of engine objects alive in the process; leak tests compare it before and after.
  static long liveObjects() { return live_.load(std::memory_order_relaxed); }

  // The flag that turns false when this object is destroyed (made on first use); see WeakPtr.
  WeakFlag* weakFlag() const;

 protected:
  Ref() { live_.fetch_add(1, std::memory_order_relaxed); }
  virtual ~Ref();

 private:
  mutable std::atomic<int> refs_{0};
  mutable WeakFlag* weak_ = nullptr;
  static inline std::atomic<long> live_{0};
};

// Shared between an object and its weak pointers; outlives the object while weak pointers exist.
// Not counted as an engine object.
class WeakFlag {
 public:
  bool alive() const { return alive_.load(std::memory_order_acquire); }
  void retain() { refs_.fetch_add(1, std::memory_order_relaxed); }
  void release() {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 private:
  friend class Ref;
  std::atomic<int> refs_{1};  // the object's own reference
  std::atomic<bool> alive_{true};
};

inline WeakFlag* Ref::weakFlag() const {
  if (!weak_) weak_ = new WeakFlag;
  return weak_;
}
inline Ref::~Ref() {
  if (weak_) {
    weak_->alive_.store(false, std::memory_order_release);
    weak_->release();
  }
  live_.fetch_sub(1, std::memory_order_relaxed);
}

template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* p) : p_(p) {
    if (p_) p_->retain();
  }
  Ptr(const Ptr& o) : Ptr(o.p_) {}
  Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  Ptr(const Ptr<U>& o) : Ptr(o.get()) {}
  template <class U>
  Ptr(Ptr<U>&& o) noexcept : p_(o.leak()) {}
  ~Ptr() {
    if (p_) p_->release();
  }
  Ptr& operator=(Ptr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  operator T*() const& { return p_; }
  operator T*() const&& = delete;  // a temporary Ptr would free the object right away

  // Gives up ownership without releasing; used by the converting move.
  T* leak() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

// Observes an object without keeping it alive. get() is null once the object is destroyed. Use it
// on the thread that owns the object.
template <class T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(T* p) : p_(p), flag_(p ? p->weakFlag() : nullptr) {
    if (flag_) flag_->retain();
  }
  WeakPtr(const WeakPtr& o) : p_(o.p_), flag_(o.flag_) {
    if (flag_) flag_->retain();
  }
  WeakPtr& operator=(WeakPtr o) noexcept {
    std::swap(p_, o.p_);
    std::swap(flag_, o.flag_);
    return *this;
  }
  ~WeakPtr() {
    if (flag_) flag_->release();
  }
  T* get() const { return flag_ && flag_->alive() ? p_ : nullptr; }
  Ptr<T> lock() const { return Ptr<T>(get()); }
  bool expired() const { return get() == nullptr; }

 private:
  T* p_ = nullptr;
  WeakFlag* flag_ = nullptr;
};

// Allocates a new object and returns the owning pointer.
template <class T, class... Args>
Ptr<T> make(Args&&... args) {
  return Ptr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace engine
