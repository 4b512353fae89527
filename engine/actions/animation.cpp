/*
 * Turns a list of images into a timed change of a sprite's picture. An Animation collects images
 * and their names in two parallel vectors, and an Animate reads its duration and frame count once,
 * at construction. startWithTarget() has to come before update(): it finds the sprite, forgets the
 * last shown index and may save the present image, which stop() puts back.
 */
#include "engine/actions/animation.h"

#include <cmath>

#include "engine/scene/sprite.h"
#include "engine/texture/texture_cache.h"

namespace engine {

Ptr<Animation> Animation::create(float delayPerUnit, bool restoreOriginalFrame) {
  return Ptr<Animation>(new Animation(delayPerUnit, restoreOriginalFrame));
}

Ptr<Animation> Animation::createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                          bool restoreOriginalFrame) {
  Ptr<Animation> a = create(delayPerUnit, restoreOriginalFrame);
  a->frames_.reserve(files.size());
  a->names_.reserve(files.size());
  for (const std::string& f : files) a->addFrameWithFile(f);
  return a;
}

void Animation::addFrameWithFile(std::string_view file) {
  addFrame(TextureCache::instance().frameForFile(file), std::string(file));
}

void Animation::addFrame(ImageFrame frame, std::string name) {
  frames_.push_back(std::move(frame));
  names_.push_back(std::move(name));
}

// The base is built first, so the duration is read before the pointer is moved; frames_ then reads
// from the member, which is declared ahead of it.
Animate::Animate(Ptr<Animation> animation)
    : ActionInterval(animation->duration()),
      animation_(std::move(animation)),
      frames_(animation_->frameCount()) {}

Ptr<Animate> Animate::create(Ptr<Animation> animation) {
  if (!animation) return nullptr;
  return Ptr<Animate>(new Animate(std::move(animation)));
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  shown_ = -1;
  if (sprite_ && animation_->getRestoreOriginalFrame()) {
    // Assignment keeps the string's storage from round to round.
    originalFrame_ = sprite_->getFrame();
    originalName_ = sprite_->getImageName();
  }
}

void Animate::stop() {
  // A stop before the first update has changed nothing, so nothing is put back.
  if (sprite_ && target_ && animation_->getRestoreOriginalFrame() && shown_ >= 0)
    sprite_->setDisplayFrame(originalFrame_, originalName_);
  sprite_ = nullptr;
  ActionInterval::stop();
}

void Animate::update(double t) {
  if (!sprite_ || !target_ || frames_ == 0) return;
  // Frame i covers [i / n, (i + 1) / n); the last one also t = 1 and beyond.
  double pos = t * double(frames_);
  // The small addition saves exact boundaries from rounding: with 100 frames, t = 0.29 gives
  // 28.999999999999996, which must count as frame 29.
  long i = pos <= 0 ? 0 : static_cast<long>(std::floor(pos + 1e-9));
  if (i >= long(frames_)) i = long(frames_) - 1;
  if (i == shown_) return;
  shown_ = i;
  sprite_->setDisplayFrame(animation_->frame(size_t(i)), animation_->frameName(size_t(i)));
}

}  // namespace engine
