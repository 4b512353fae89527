// The storage of a particle system's particles: a structure of arrays, one run of stride() floats
// for each field, so that the per-frame loops stream through memory and vectorise.
//
// Slots [0, count) of every run hold the living particles and [count, capacity) are free: a new
// particle takes slot count, and a particle that dies is replaced by the last living one, so a
// slot is never both. The runs are padded to whole groups of eight, and the loops run over
// loopCount() slots of each; the slots past the living ones hold stale values that are never read.
// Memory is allocated when the capacity changes, never while particles come and go.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/assert.h"

namespace engine {

class ParticlePool {
 public:
  explicit ParticlePool(unsigned fields) : fields_(fields) {}

  unsigned count() const { return count_; }
  unsigned capacity() const { return capacity_; }
  bool full() const { return count_ >= capacity_; }
  // Floats in each field's run: the capacity rounded up to a multiple of eight.
  size_t stride() const { return stride_; }
  // The living particles rounded up to whole groups of eight (within the padded runs).
  size_t loopCount() const {
    PM_ASSERT(isConsistent());
    return (size_t(count_) + 7) & ~size_t(7);
  }

  float* run(unsigned field) {
    PM_ASSERT(field < fields_);
    return data_.data() + size_t(field) * stride_;
  }
  const float* run(unsigned field) const {
    PM_ASSERT(field < fields_);
    return data_.data() + size_t(field) * stride_;
  }

  // Room for `capacity` particles; the living ones are kept, up to the new capacity.
  void setCapacity(unsigned capacity) {
    const size_t stride = (size_t(capacity) + 7) & ~size_t(7);
    const unsigned keep = std::min(count_, capacity);
    if (stride != stride_) {
      std::vector<float> data(stride * fields_, 0.0f);
      for (unsigned f = 0; f < fields_; ++f)
        std::copy_n(data_.data() + f * stride_, keep, data.data() + f * stride);
      data_ = std::move(data);
      stride_ = stride;
    }
    capacity_ = capacity;
    count_ = keep;
    PM_ASSERT(isConsistent());
  }

  // The slot of a new living particle (its fields hold stale values until they are set). Only
  // while the pool is not full.
  unsigned add() {
    PM_ASSERT(count_ < capacity_);
    return count_++;
  }
  // The particle in slot `i` is gone: the last living particle moves into its slot.
  void remove(unsigned i) {
    PM_ASSERT(i < count_);
    const unsigned last = --count_;
    if (i == last) return;
    for (unsigned f = 0; f < fields_; ++f) {
      float* r = data_.data() + size_t(f) * stride_;
      r[i] = r[last];
    }
  }
  void clear() { count_ = 0; }

 private:
  bool isConsistent() const {
    return count_ <= capacity_ && capacity_ <= stride_ && stride_ % 8 == 0 &&
           data_.size() == stride_ * fields_;
  }

  unsigned fields_;
  std::vector<float> data_;
  size_t stride_ = 0;
  unsigned capacity_ = 0;
  unsigned count_ = 0;
};

}  // namespace engine
