/*
 * Shows an image frame as one tinted quad. The ways of setting an image meet in setDisplayFrame(),
 * which keeps frame, name and content size in step. At each draw, emitImageQuad() turns a content
 * rectangle and a texture rectangle in pixels into four vertices; progress bars use it too, with
 * partial rectangles.
 */
#include "engine/scene/sprite.h"

#include "engine/texture/texture_cache.h"

namespace engine {

Ptr<Sprite> Sprite::create() {
  Ptr<Sprite> s(new Sprite);
  return s->init() ? s : nullptr;
}

Ptr<Sprite> Sprite::create(std::string_view file) {
  Ptr<Sprite> s = create();
  if (s) s->setTexture(file);
  return s;
}

Ptr<Sprite> Sprite::createWithFrame(ImageFrame frame, std::string name) {
  Ptr<Sprite> s = create();
  if (s) s->setDisplayFrame(frame, name);
  return s;
}

void Sprite::setTexture(std::string_view file) {
  setDisplayFrame(TextureCache::instance().frameForFile(file), file);
}

void Sprite::setDisplayFrame(const ImageFrame& frame, std::string_view name) {
  frame_ = frame;
  imageName_.assign(name);
  setContentSize(frame_.size);
}

void emitImageQuad(QuadSink& sink, const AffineTransform& toWorld, const ImageFrame& frame, Rect r,
                   Rect tex, Color3B color, uint8_t opacity, BlendFunc blend, bool flipX,
                   bool flipY) {
  Texture* t = frame.texture.get();
  float tw = t ? float(t->pixelsWide()) : 1.0f;
  float th = t ? float(t->pixelsHigh()) : 1.0f;
  float u0 = tex.minX() / tw, u1 = tex.maxX() / tw;
  // Texture rows run top to bottom; content y runs up.
  float v0 = tex.maxY() / th, v1 = tex.minY() / th;
  // Swapping the ends mirrors the image inside an unchanged rectangle. Pixels 64 to 128 of a
  // 256-wide texture give 0.25 and 0.5, or 0.5 and 0.25 when flipped.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  Color4B c{uint8_t(color.r * opacity / 255), uint8_t(color.g * opacity / 255),
            uint8_t(color.b * opacity / 255), opacity};
  Quad q;
  const Vec2 corners[4] = {
      {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
  // Indexed like corners: bottom-left, bottom-right, top-left, top-right. The three arrays must
  // keep the same order.
  const float us[4] = {u0, u1, u0, u1};
  const float vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    Vec2 p = toWorld.apply(corners[i]);
    q.v[i] = {p.x, p.y, us[i], vs[i], c};
  }
  sink.addQuad(t, blend, q);
}

void Sprite::draw(QuadSink& sink, const AffineTransform& toWorld) {
  if (!frame_.texture || getOpacity() == 0) return;
  Size s = getContentSize();
  // The whole frame is stretched over the current content size, which may have been changed since
  // the frame was set.
  emitImageQuad(sink, toWorld, frame_, Rect(0, 0, s.width, s.height), frame_.rect, getColor(),
                getOpacity(), blend_, flipX_, flipY_);
}

void Sprite::describeFields(FieldSink& out) const {
  out.text("image", imageName_);
}

}  // namespace engine
