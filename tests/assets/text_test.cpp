// The text on the art: every language's own name in its own script, shaped (Arabic joined and
// right to left, Devanagari's vowel signs and conjuncts in place) and drawn with a font that has
// its glyphs; the title banner and the language button of every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "asset_checks.h"
#include "assets/generator/looks.h"
#include "assets/generator/manifest.h"
#include "assets/generator/sheet.h"
#include "assets/generator/text.h"

namespace {

struct LanguageName {
  const char* tag;
  const char* name;
  const char* fontFile;  // part of the font's file name its glyphs come from
  const char* banner;
  int button;
};

const LanguageName kLanguages[] = {
    {"zh", "中文", "NotoSansCJK", "main_Chinese.png", 0},
    {"fr", "Français", "NotoSans-", "main_French.png", 1},
    {"de", "Deutsch", "NotoSans-", "main_German.png", 2},
    {"es", "Español", "NotoSans-", "main_Spanish.png", 3},
    {"ru", "Русский", "NotoSans-", "main_Russian.png", 4},
    {"ko", "한국어", "NotoSansCJK", "main_Korian.png", 5},
    {"ja", "日本語", "NotoSansCJK", "main_Japanese.png", 6},
    {"nl", "Nederlands", "NotoSans-", "main_Dutch.png", 7},
    {"ar", "العربية", "NotoSansArabic", "main_Arabic.png", 8},
    {"hi", "हिन्दी", "NotoSansDevanagari", "main_Hindi.png", 9},
    {"en", "English", "NotoSans-", "main_English.png", 10},
};

std::vector<uint32_t> ids(const std::vector<assetgen::PlacedGlyph>& glyphs) {
  std::vector<uint32_t> out;
  for (const auto& g : glyphs) out.push_back(g.glyph);
  return out;
}

TEST(Text, EveryLanguageNameHasAllItsGlyphsInAFontOfItsScript) {
  for (const LanguageName& l : kLanguages) {
    SCOPED_TRACE(l.name);
    auto glyphs = assetgen::shapeLine(l.name, 48, l.tag);
    ASSERT_FALSE(glyphs.empty());
    for (const auto& g : glyphs) {
      EXPECT_NE(g.glyph, 0u) << "missing-glyph box at byte " << g.cluster;
      EXPECT_NE(g.font.find(l.fontFile), std::string::npos) << g.font;
    }
    // Drawn, the name leaves ink.
    assetgen::Canvas canvas(400, 100);
    assetgen::drawText(canvas, l.name, 48, 10, 70, {0, 0, 0, 1}, 1.0f, l.tag);
    int inked = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 400; ++x) inked += canvas.pixel(x, y).a > 0.5f;
    EXPECT_GT(inked, 150);
  }
}

TEST(Text, ChineseJapaneseAndKoreanUseTheFaceOfTheirLanguage) {
  auto face = [](const char* text, const char* tag) {
    return assetgen::shapeLine(text, 32, tag).front().font;
  };
  EXPECT_NE(face("日本語", "ja"), face("日本語", "zh"));
  EXPECT_EQ(face("中文", "zh"), face("日本語", "zh"));
  EXPECT_NE(face("한국어", "ko"), face("中文", "zh"));
}

TEST(Text, ArabicJoinsAndRunsRightToLeft) {
  const std::string name = "العربية";
  auto shaped = assetgen::shapeLine(name, 48, "ar");
  auto plain = assetgen::unshapedGlyphs(name, "ar");
  ASSERT_FALSE(shaped.empty());
  // Joined: the letters take their connected forms, not the isolated ones the characters map to.
  std::vector<uint32_t> plainIds = ids(plain);
  std::vector<uint32_t> visual = ids(shaped);
  EXPECT_NE(visual, plainIds);
  std::reverse(plainIds.begin(), plainIds.end());
  EXPECT_NE(visual, plainIds) << "only reversed, not joined";
  // Right to left: the glyph at the left end shows the last character, the one at the right
  // end the first.
  EXPECT_EQ(shaped.back().cluster, 0u);
  EXPECT_GT(shaped.front().cluster, shaped.back().cluster);
  for (size_t i = 1; i < shaped.size(); ++i) {
    EXPECT_LE(shaped[i].cluster, shaped[i - 1].cluster);
    EXPECT_GE(shaped[i].x, shaped[i - 1].x);
  }
}

TEST(Text, DevanagariPutsTheVowelSignFirstAndJoinsTheConjunct) {
  const std::string name = "हिन्दी";  // ह ि न ् द ी
  auto shaped = assetgen::shapeLine(name, 48, "hi");
  auto plain = assetgen::unshapedGlyphs(name, "hi");
  ASSERT_EQ(plain.size(), 6u);
  ASSERT_FALSE(shaped.empty());
  // The i sign is written after its consonant but stands before it.
  EXPECT_NE(shaped.front().glyph, plain[0].glyph);
  EXPECT_EQ(shaped.front().cluster, 0u);
  // न्द: the virama does not show as a sign of its own; the consonants join.
  const uint32_t virama = plain[3].glyph;
  for (const auto& g : shaped) EXPECT_NE(g.glyph, virama);
  EXPECT_LT(shaped.size(), plain.size());
}

TEST(Text, TheFontOfALatinLineCanBeSwitched) {
  const std::string before = assetgen::labelFontPath();
  EXPECT_FALSE(assetgen::setLabelFont("/nonexistent/font.ttf"));
  ASSERT_TRUE(assetgen::setLabelFont(before));
  EXPECT_EQ(assetgen::shapeLine("Pellow", 20).front().font, before);
}

// The rows of the pack's own manifest.
const assetgen::ImageSpec* imageRow(const assetgen::Manifest& m, const std::string& name) {
  for (const auto& row : m.rows)
    if (row.name == name && row.kind == assetgen::Kind::Image) return &row.image;
  return nullptr;
}

// Dark text pixels inside a box of the image.
int darkPixels(const assetcheck::Pixels& px, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  int dark = 0;
  for (uint32_t y = y0; y < y1; ++y)
    for (uint32_t x = x0; x < x1; ++x) dark += px.at(x, y)[0] < 80 && px.at(x, y)[3] > 200;
  return dark;
}

TEST(Text, EveryTitleBannerAndLanguageButtonShowsTheOwnName) {
  auto manifest = assetgen::loadManifest(PM_SOURCE_DIR "/assets/manifest.tsv");
  ASSERT_TRUE(manifest);
  std::vector<std::vector<uint8_t>> banners;
  for (const LanguageName& l : kLanguages) {
    SCOPED_TRACE(l.banner);
    const assetgen::ImageSpec* banner = imageRow(*manifest, l.banner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->label, std::string("Pellow Marn|") + l.name);
    EXPECT_EQ(banner->variant, l.tag);
    const assetgen::ImageSpec* button =
        imageRow(*manifest, "Language_" + std::to_string(l.button) + ".png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label, l.name);
    EXPECT_EQ(button->variant, l.tag);

    // The plaque under the ribbon carries the name: it is inked, and no two banners look alike.
    banners.push_back(assetgen::encodePng(assetgen::renderImage(*banner)));
    auto px = assetcheck::decodePng(banners.back());
    ASSERT_EQ(px.width, uint32_t(banner->width));
    const uint32_t w = px.width, h = px.height;
    EXPECT_GT(darkPixels(px, w / 3, h * 60 / 100, w * 2 / 3, h * 92 / 100), 150);
    auto tile = assetcheck::decodePng(assetgen::encodePng(assetgen::renderImage(*button)));
    EXPECT_GT(
        darkPixels(tile, tile.width / 7, tile.height / 5, tile.width * 6 / 7, tile.height * 4 / 5),
        400);
  }
  for (size_t i = 0; i < banners.size(); ++i)
    for (size_t j = i + 1; j < banners.size(); ++j) EXPECT_NE(banners[i], banners[j]) << i << j;
}

}  // namespace

namespace {

TEST(Sheet, EveryImageGetsACellAndAFailureStaysInItsOwn) {
  auto m = assetgen::parseManifest(
      "a.png\timage\t300x100\troundrect\t#a8dc8a\n"
      "b.png\timage\t40x40\tbutton:banana\tred\n"
      "c.mp3\tvoice\n"
      "d.png\timage\t40x80\tellipse\tblue\n");
  ASSERT_TRUE(m.errors.empty());
  assetgen::SheetOptions options;
  options.cell = 60;
  options.columns = 2;
  std::vector<std::string> errors;
  assetgen::Canvas sheet = assetgen::contactSheet(m, options, &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("b.png: ", 0), 0u) << errors[0];
  // Three images in two columns: two lines of cells, each with its name under it.
  EXPECT_GT(sheet.height(), 2 * 60 + 2 * 20);
  EXPECT_LT(sheet.height(), 3 * (60 + 20));
  // The wide image is scaled down to the cell: green across the cell's whole width.
  int green = 0;
  for (int x = 0; x < 80; ++x) {
    assetgen::Rgba p = sheet.pixel(x, 8 + 30);
    green += p.g > p.r + 0.1f && p.g > p.b + 0.1f;
  }
  EXPECT_GT(green, 50);
}

}  // namespace

namespace {

TEST(Captions, OnlyTheTextLooksDrawTheirLabel) {
  const std::vector<std::string> textLooks = {"badge",  "banner", "farmsplash",
                                              "splash", "tile",   "title"};
  for (const std::string& look : assetgen::knownLooks()) {
    SCOPED_TRACE(look);
    assetgen::ImageSpec spec;
    spec.width = 120;
    spec.height = 80;
    spec.look = look;
    spec.colour = {0.6f, 0.8f, 0.9f, 1};
    if (look == "button") spec.variant = "play";
    if (look == "arrow") spec.variant = "left";
    const auto plain = assetgen::encodePng(assetgen::renderImage(spec));
    spec.label = "Farmer";
    const bool text = std::find(textLooks.begin(), textLooks.end(), look) != textLooks.end();
    EXPECT_EQ(assetgen::encodePng(assetgen::renderImage(spec)) != plain, text);
  }
}

}  // namespace
