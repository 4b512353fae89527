/*
 * Rasterises short texts with real fonts and checks the resulting label from its measured size
 * down to its pixels and the quad it draws. Most expectations are ratios or ranges, since exact
 * glyph sizes depend on the font. Fonts come from the fallback path or are copied under the test's
 * asset root, and must be in place before the first label that names them, because a resolved name
 * is remembered until the font cache is cleared.
 */
#include "engine/text/label.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/common/scene_dump.h"
#include "ui_fixture.h"

using engine::Label;
using engine::Ptr;
using engine::Size;
using engine::TextAlignment;

namespace {

// The font cache outlives a single test, so it is emptied on both sides: no test sees a font
// resolved under another test's asset root, and none leaves one behind.
class LabelTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::clearFontCache();
  }
  void TearDown() override {
    engine::clearFontCache();
    UiTest::TearDown();
  }
  // Installs a copy of the fallback font, so an installed font can be told from the fallback by
  // its path alone. copy_file throws when the target exists, so a relative name can be installed
  // once per asset root.
  void installFont(const std::string& relative) {
    std::filesystem::path dst = root_ + "/" + relative;
    std::filesystem::create_directories(dst.parent_path());
    std::filesystem::copy_file(engine::kFallbackFontPath, dst);
  }
  static Size sizeOf(const char* text, float fontSize = 40) {
    return Label::create(text, engine::kFallbackFontPath, fontSize)->getContentSize();
  }
};

TEST_F(LabelTest, ContentSizeGrowsWithTheText) {
  const char* growing[] = {"1", "12", "123", "123 45", "Hello, farm"};
  float lastWidth = 0;
  for (const char* text : growing) {
    SCOPED_TRACE(text);
    Size s = sizeOf(text);
    EXPECT_GT(s.width, lastWidth);
    EXPECT_EQ(s.height, sizeOf("1").height);  // one line: one height
    lastWidth = s.width;
  }
  EXPECT_GT(sizeOf("1").height, 30);  // about the font size

  Size two = sizeOf("12\n34"), one = sizeOf("12");
  // The widest line sets the width, and "12" and "34" differ by a few pixels at most.
  EXPECT_NEAR(two.width, one.width, 3);
  // Less than a full factor of 2, as line spacing need not equal the height of a single line.
  EXPECT_GT(two.height, 1.7f * one.height);

  Size big = sizeOf("5", 60), small = sizeOf("5", 30);
  // Twice the font size gives about twice the height; the slack of 0.25 absorbs rounding to whole
  // pixels.
  EXPECT_NEAR(big.height / small.height, 2.0f, 0.25f);

  EXPECT_EQ(sizeOf(""), Size(0, 0));
}

TEST_F(LabelTest, FontNameIsFoundUnderTheAssetRootOrFallsBackWithOneLogLine) {
  // A bare name matches a .ttf in the root or in fonts/, or a file without extension. A name that
  // already ends in .ttf is matched in the root only: "Other.ttf" falls back although
  // fonts/Other.ttf exists.
  const struct {
    const char* installedAs;  // under the asset root; null for none
    const char* name;
    bool fallsBack;
  } cases[] = {
      {"Zeve.ttf", "Zeve", false}, {"fonts/Fancy.ttf", "Fancy", false},
      {"Plain", "Plain", false},   {"Whole.ttf", "Whole.ttf", false},
      {nullptr, "Nowhere", true},  {"fonts/Other.ttf", "Other.ttf", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log counts below are per case, so each case needs a fresh log and an asset root without
    // the previous font.
    restart();
    if (c.installedAs) installFont(c.installedAs);
    Ptr<Label> label = Label::create("5", c.name, 60);
    EXPECT_GT(label->getContentSize().width, 0);  // drawn either way
    EXPECT_EQ(logsContaining("font not found"), c.fallsBack ? 1 : 0);
    EXPECT_EQ(logsContaining(c.name), c.fallsBack ? 1 : 0);
    // installedAs is null only in a case that falls back, so it is never appended as a null
    // pointer.
    std::string expected =
        c.fallsBack ? std::string(engine::kFallbackFontPath) : root_ + "/" + c.installedAs;
    EXPECT_EQ(engine::resolveFontPath(c.name), expected);
    // The same name again is not logged again.
    label->setString("55");
    // Another size needs new glyphs, but the failed lookup of the name must not be reported again.
    Label::create("6", c.name, 30);
    EXPECT_EQ(logsContaining("font not found"), c.fallsBack ? 1 : 0);
  }
}

TEST_F(LabelTest, UnreadableFontFileIsLoggedAndDrawsNothing) {
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // label opens the file.
  std::ofstream(root_ + "/Broken.ttf") << "not a font at all";
  Ptr<Label> label = Label::create("5", "Broken", 40);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getContentSize(), Size(0, 0));
  EXPECT_EQ(logsContaining("font could not be opened"), 1);
  uitest::RecordingSink sink;
  label->visit(sink, engine::AffineTransform::identity());
  EXPECT_TRUE(sink.quads.empty());
}

TEST_F(LabelTest, TextureIsPremultipliedWhiteCoverage) {
  Ptr<Label> label = Label::create("Zz8", engine::kFallbackFontPath, 48);
  engine::Texture* tex = label->getFrame().texture.get();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->size(), label->getContentSize());
  const std::vector<uint8_t>& px = tex->pixels();
  size_t inked = 0, solid = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    // White scaled by its coverage has four equal channels: half coverage is 128, 128, 128, 128,
    // where straight alpha would give 255, 255, 255, 128.
    ASSERT_TRUE(px[i] == px[i + 3] && px[i + 1] == px[i + 3] && px[i + 2] == px[i + 3]) << i;
    inked += px[i + 3] > 0;
    solid += px[i + 3] == 255;
  }
  size_t pixels = px.size() / 4;
  EXPECT_GT(solid, 0u);
  // At least a twentieth of the pixels must carry ink, which rules out a nearly empty texture.
  EXPECT_GT(inked, pixels / 20);
  EXPECT_LT(inked, pixels);  // there is space between the glyphs
}

TEST_F(LabelTest, RerasterisesOnlyWhenTheTextChanges) {
  Ptr<Label> label = Label::create("5", engine::kFallbackFontPath, 40);
  engine::Texture* first = label->getFrame().texture.get();
  label->setString("5");
  EXPECT_EQ(label->getFrame().texture.get(), first);
  label->setString("4");
  EXPECT_EQ(label->getString(), "4");
  EXPECT_NE(label->getFrame().texture.get(), first);
  float width = label->getContentSize().width;
  label->setFontSize(80);
  // Double the font size should double the width; 1.5 leaves room for rounding and margins.
  EXPECT_GT(label->getContentSize().width, 1.5f * width);
  label->setString("");
  EXPECT_EQ(label->getContentSize(), Size(0, 0));
  EXPECT_EQ(label->getFrame().texture.get(), nullptr);
}

TEST_F(LabelTest, DrawsOneTintedQuadOfItsSizeAboutItsAnchor) {
  const struct {
    engine::Color3B color;
    uint8_t opacity;
    engine::Color4B expected;  // premultiplied vertex colour
  } cases[] = {
      {{255, 255, 255}, 255, {255, 255, 255, 255}},
      {{0, 0, 0}, 255, {0, 0, 0, 255}},
      {{255, 0, 0}, 128, {128, 0, 0, 128}},
  };
  for (const auto& c : cases) {
    Ptr<Label> label = Label::create("5", engine::kFallbackFontPath, 30);
    label->setPosition(396, 218);
    label->setColor(c.color);
    label->setOpacity(c.opacity);
    uitest::RecordingSink sink;
    label->visit(sink, engine::AffineTransform::identity());
    ASSERT_EQ(sink.quads.size(), 1u);
    const engine::Quad& q = sink.quads[0].quad;
    Size s = label->getContentSize();
    // v[0] is the lower left corner and v[3] the upper right. With the anchor in the middle each
    // lies half the size from the position.
    EXPECT_FLOAT_EQ(q.v[0].x, 396 - s.width / 2);
    EXPECT_FLOAT_EQ(q.v[0].y, 218 - s.height / 2);
    EXPECT_FLOAT_EQ(q.v[3].x, 396 + s.width / 2);
    EXPECT_FLOAT_EQ(q.v[3].y, 218 + s.height / 2);
    for (const auto& v : q.v) EXPECT_EQ(v.color, c.expected);
    EXPECT_EQ(sink.quads[0].texture, label->getFrame().texture.get());
  }
}

// Columns of the first and last inked pixel in the rows [y0, y1).
std::pair<int, int> inkColumns(engine::Texture& tex, int y0, int y1) {
  // Only alpha counts as ink. Without any in the given rows the result is {width, -1}, so first >
  // last marks an empty range.
  const auto& px = tex.pixels();
  int w = tex.pixelsWide(), lo = w, hi = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < w; ++x)
      if (px[(size_t(y) * w + x) * 4 + 3] > 0) lo = std::min(lo, x), hi = std::max(hi, x);
  return {lo, hi};
}

TEST_F(LabelTest, LinesAlignWithinTheWidestLine) {
  for (TextAlignment align : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
    Ptr<Label> label = Label::create("1\n11111", engine::kFallbackFontPath, 40, align);
    engine::Texture& tex = *label->getFrame().texture;
    int w = tex.pixelsWide(), h = tex.pixelsHigh();
    // Row 0 is the top of the texture, so the upper half holds the single "1", roughly a fifth as
    // wide as the line below it.
    auto [lo, hi] = inkColumns(tex, 0, h / 2);  // the short top line
    int mid = (lo + hi) / 2;
    switch (align) {
      case TextAlignment::Left:
        EXPECT_LT(hi, w / 3);
        break;
      case TextAlignment::Center:
        EXPECT_NEAR(mid, w / 2, w / 10);
        break;
      case TextAlignment::Right:
        EXPECT_GT(lo, 2 * w / 3);
        break;
    }
  }
}

TEST_F(LabelTest, Utf8IsDecodedAndMalformedBytesShowAReplacement) {
  // Valid input first: c3 a9 gives 3 * 64 + 41 = 0xe9. A malformed sequence yields one replacement
  // however many bytes it has, and the plain byte after it survives. The rejected ones would
  // otherwise decode to 0x2f, 0xd800 and 0x110000.
  const struct {
    const char* bytes;
    std::u32string expected;
  } cases[] = {
      {"a\xc3\xa9", U"a\u00e9"},
      {"\xe2\x82\xac", U"\u20ac"},
      {"\xf0\x9f\x98\x80", U"\U0001F600"},
      {"\xff", U"\ufffd"},
      {"\xe2\x82", U"\ufffd"},          // cut short at the end
      {"\xe2\x82x", U"\ufffdx"},        // cut short before a plain byte
      {"\xc0\xaf", U"\ufffd"},          // overlong
      {"\xed\xa0\x80", U"\ufffd"},      // a surrogate
      {"\xf4\x90\x80\x80", U"\ufffd"},  // beyond U+10FFFF
      {"\x80z", U"\ufffdz"},            // a stray continuation byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(engine::decodeUtf8(c.bytes), c.expected);
  }
  // The space also ends the hex escape, which would otherwise take the 5 as another digit.
  EXPECT_GT(sizeOf("\xff\xfe 5").width, sizeOf("5").width);
}

TEST_F(LabelTest, DumpShowsTheText) {
  Ptr<Label> label = Label::create("5", engine::kFallbackFontPath, 60);
  label->setString("3");
  nlohmann::json j;
  j = platform::ownFields(*label);
  EXPECT_STREQ(label->typeName(), "Label");
  // The whole object is compared, so a further field in the dump fails here too.
  EXPECT_EQ(j, nlohmann::json({{"text", "3"}}));
  EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

}  // namespace
