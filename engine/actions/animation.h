// Frame animation: a list of images shown one after the other on a sprite.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/action.h"
#include "engine/base/ref.h"
#include "engine/texture/texture.h"

namespace engine {

class Sprite;

// The frames of an animation (looked up through the texture cache when added), the time each is
// shown, and whether the sprite gets its own image back when the animation ends.
class Animation : public Ref {
 public:
  static Ptr<Animation> create(float delayPerUnit = 0, bool restoreOriginalFrame = false);
  static Ptr<Animation> createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                        bool restoreOriginalFrame = false);

  void addFrameWithFile(std::string_view file);
  void addFrame(ImageFrame frame, std::string name);

  size_t frameCount() const { return frames_.size(); }
  const ImageFrame& frame(size_t i) const { return frames_[i]; }
  const std::string& frameName(size_t i) const { return names_[i]; }

  float getDelayPerUnit() const { return delay_; }
  void setDelayPerUnit(float delay) { delay_ = delay < 0 ? 0 : delay; }
  bool getRestoreOriginalFrame() const { return restore_; }
  void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
  // frames × delay.
  double duration() const { return double(delay_) * double(frames_.size()); }

 protected:
  Animation(float delay, bool restore) : delay_(delay < 0 ? 0 : delay), restore_(restore) {}
  std::vector<ImageFrame> frames_;
  std::vector<std::string> names_;
  float delay_;
  bool restore_;
};

// Shows the animation's frames on a sprite: frame i from i · delay on; the last one stays to the
// end unless the original image is restored, which happens when the action stops. On a target that
// is not a sprite it only takes its time.
class Animate : public ActionInterval {
 public:
  // Null for a null animation. The duration is fixed here: frames added later are not shown.
  static Ptr<Animate> create(Ptr<Animation> animation);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  Animation* getAnimation() const { return animation_.get(); }

 protected:
  explicit Animate(Ptr<Animation> animation);
  Ptr<Animation> animation_;
  size_t frames_;
  Sprite* sprite_ = nullptr;
  long shown_ = -1;  // index of the frame last set, -1 before the first
  ImageFrame originalFrame_;
  std::string originalName_;
};

inline Ptr<Animate> animate(Ptr<Animation> animation) {
  return Animate::create(std::move(animation));
}
// animate({"fire01.png", "fire02.png"}, 0.1f): a new animation of these image files.
inline Ptr<Animate> animate(const std::vector<std::string>& files, float delayPerUnit,
                            bool restoreOriginalFrame = false) {
  return Animate::create(Animation::createWithFiles(files, delayPerUnit, restoreOriginalFrame));
}

}  // namespace engine
