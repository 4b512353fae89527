// Text labels in a TrueType font.
//
// The text is rasterised into one texture (white, coverage as alpha) whenever the text, font or
// size changes, never per frame; the node's colour tints it. The content size is the rendered
// text's size in design units (one texture pixel per unit). Like sprites, the position is where
// the anchor point sits, default anchor (0.5, 0.5).
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/sprite.h"
#include "engine/text/font.h"

namespace engine {

class Label : public Sprite {
 public:
  // fontName: an asset name such as "Zeve" (found as "Zeve", "Zeve.ttf" or "fonts/Zeve.ttf"), or
  // an absolute path. A font that is not found falls back to DejaVu Sans, with one log line.
  static Ptr<Label> create(std::string_view text, std::string_view fontName, float fontSize,
                           TextAlignment alignment = TextAlignment::Center);

  void setString(std::string_view text);
  const std::string& getString() const { return text_; }
  void setFontName(std::string_view fontName);
  const std::string& getFontName() const { return fontName_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  // How lines of a multi-line text line up with each other.
  void setHorizontalAlignment(TextAlignment alignment);
  TextAlignment getHorizontalAlignment() const { return alignment_; }

  const char* typeName() const override { return "Label"; }
  void describeFields(FieldSink& out) const override;

 protected:
  Label();

 private:
  void render();

  std::string text_;
  std::string fontName_;
  float fontSize_ = 12;
  TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace engine
