/*
 * Turns a string and font settings into the sprite frame that shows them. create and the setters
 * store the fields and end in render, which replaces the whole frame, so the texture and content
 * size change together.
 */
#include "engine/text/label.h"

namespace engine {

Label::Label() {
  setAnchorPoint({0.5f, 0.5f});
}

Ptr<Label> Label::create(std::string_view text, std::string_view fontName, float fontSize,
                         TextAlignment alignment) {
  Ptr<Label> label(new Label);
  if (!label->init()) return nullptr;
  // The fields are set directly, not through the setters, so the text is rasterised once instead
  // of once per field.
  label->text_ = std::string(text);
  label->fontName_ = std::string(fontName);
  label->fontSize_ = fontSize;
  label->alignment_ = alignment;
  label->render();
  return label;
}

void Label::setString(std::string_view text) {
  if (text == text_) return;
  text_ = std::string(text);
  render();
}

void Label::setFontName(std::string_view fontName) {
  if (fontName == fontName_) return;
  fontName_ = std::string(fontName);
  render();
}

void Label::setFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  render();
}

void Label::setHorizontalAlignment(TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  render();
}

void Label::render() {
  TextBitmap bitmap = renderText(text_, fontName_, fontSize_, alignment_);
  ImageFrame frame;
  // Empty text or a font that cannot be opened gives a 0 x 0 bitmap; the frame then goes out
  // without a texture.
  if (bitmap.width > 0 && bitmap.height > 0) {
    frame.rect = Rect(0, 0, float(bitmap.width), float(bitmap.height));
    frame.size = Size(float(bitmap.width), float(bitmap.height));
    frame.texture =
        Texture::fromPixels(bitmap.width, bitmap.height, std::move(bitmap.rgba), "<label>");
  }
  setDisplayFrame(std::move(frame), {});
}

void Label::describeFields(FieldSink& out) const {
  out.text("text", text_);
}

}  // namespace engine
