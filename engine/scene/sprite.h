// Sprites: an image file shown at the node's content size (the image's size).
#pragma once

#include <string>
#include <string_view>

#include "engine/render/quad_sink.h"
#include "engine/scene/node.h"
#include "engine/texture/texture.h"

namespace engine {

class Sprite : public Node {
 public:
  // A missing image is logged once and shows a placeholder of a fixed size.
  static Ptr<Sprite> create(std::string_view file);
  static Ptr<Sprite> create();
  static Ptr<Sprite> createWithFrame(ImageFrame frame, std::string name);

  // Swaps the image by file name; the content size becomes the new image's size.
  void setTexture(std::string_view file);
  // Allocation-free when the name fits the capacity the sprite already has.
  void setDisplayFrame(const ImageFrame& frame, std::string_view name);
  const std::string& getImageName() const { return imageName_; }
  const ImageFrame& getFrame() const { return frame_; }

  void setFlipX(bool flip) { flipX_ = flip; }
  void setFlipY(bool flip) { flipY_ = flip; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }

  const char* typeName() const override { return "Sprite"; }
  void draw(QuadSink& sink, const AffineTransform& nodeToWorld) override;
  void describeFields(FieldSink& out) const override;

 protected:
  Sprite() { setAnchorPoint({0.5f, 0.5f}); }

 private:
  ImageFrame frame_;
  std::string imageName_;
  BlendFunc blend_;
  bool flipX_ = false, flipY_ = false;
};

// Emits a quad for `rect` (content space) with the frame's texture rectangle, tinted by
// color/opacity; shared by sprites, menu items and progress bars.
void emitImageQuad(QuadSink& sink, const AffineTransform& toWorld, const ImageFrame& frame,
                   Rect contentRect, Rect textureRectPx, Color3B color, uint8_t opacity,
                   BlendFunc blend, bool flipX = false, bool flipY = false);

}  // namespace engine
