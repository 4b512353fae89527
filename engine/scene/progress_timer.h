// A progress indicator that shows part of a sprite's image.
//
// Bar: the visible part grows from the midpoint (in the image's unit square, (0, 0) bottom-left)
// along each axis whose bar change rate is 1; along an axis with rate 0 the image is shown whole
// (rates in between grow from a partial extent). So midpoint (0, 0) with rate (1, 0) is a bar
// filling from left to right, midpoint (1, 0) with rate (0, 1) one filling from the bottom up.
// Reverse direction mirrors the midpoint along the growing axes (the bar fills from the other
// side).
//
// Radial: a sweep about the midpoint, clockwise from twelve o'clock (counter-clockwise when
// reversed), emitted as triangles (quads whose last two corners coincide).
//
// The node's content size is the sprite's; the node's colour and opacity tint the image.
#pragma once

#include <string_view>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace engine {

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node {
 public:
  static Ptr<ProgressTimer> create(const Ptr<Sprite>& sprite);
  static Ptr<ProgressTimer> create(std::string_view imageFile);

  void setSprite(const Ptr<Sprite>& sprite);
  Sprite* getSprite() const { return sprite_.get(); }

  void setType(ProgressTimerType type) { type_ = type; }
  ProgressTimerType getType() const { return type_; }
  // 0 to 100; values outside are clamped.
  void setPercentage(float percent);
  float getPercentage() const { return percentage_; }
  // Both clamped to 0..1 on each axis.
  void setMidpoint(Vec2 midpoint);
  Vec2 getMidpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 rate);
  Vec2 getBarChangeRate() const { return rate_; }
  void setReverseDirection(bool reverse) { reverse_ = reverse; }
  bool isReverseDirection() const { return reverse_; }

  // The part of the image a bar shows, in the unit square (y up).
  Rect barRegion() const;

  const char* typeName() const override { return "ProgressTimer"; }
  void draw(QuadSink& sink, const AffineTransform& nodeToWorld) override;
  void describeFields(FieldSink& out) const override;

 protected:
  ProgressTimer();

 private:
  void drawBar(QuadSink& sink, const AffineTransform& toWorld);
  void drawRadial(QuadSink& sink, const AffineTransform& toWorld);

  Ptr<Sprite> sprite_;
  ProgressTimerType type_ = ProgressTimerType::Radial;
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
  bool reverse_ = false;
};

}  // namespace engine
