// The manifest format: rows of every kind, rejected rows, and the words of voice lines.
#include <gtest/gtest.h>

#include "assets/generator/manifest.h"

using assetgen::Kind;
using assetgen::parseManifest;

TEST(Manifest, ParsesEveryKind) {
  auto m = parseManifest(
      "# comment\n"
      "\n"
      "General_Indication Hand.png\timage\t140x170\thand:upleft\tskin\t#8fb8e8\thand\n"
      "hills.png\timage\t64x48\thills:0.55:0.29\t#abc\n"
      "View_Done_Particle.plist\tparticle\tsparkle\tstar.png\tembed=1 duration=0.2\n"
      "Ph2_you're clever.mp3\tvoice\n"
      "weldone.mp3\tvoice\twell done!\n"
      "Lv12_good job.mp3\tvoice\t-\t1.44\n"
      "tyre fix sound\teffect\tratchet\t0.6\n"
      "PM_MAIN SCREEN.mp3\tmusic\ttitle\t16\n"
      "Zeve.ttf\tfont\t/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\r\n");
  // Fatal on purpose: every check below indexes m.rows. The streamed front() runs only when the
  // assertion fails, so it is never called on an empty list.
  ASSERT_TRUE(m.errors.empty()) << m.errors.front();
  // The text has eleven lines, but the comment and the blank one yield no row.
  ASSERT_EQ(m.rows.size(), 9u);

  const auto& hand = m.rows[0];
  EXPECT_EQ(hand.name, "General_Indication Hand.png");
  EXPECT_EQ(hand.line, 3);
  EXPECT_EQ(hand.kind, Kind::Image);
  EXPECT_EQ(hand.image.width, 140);
  EXPECT_EQ(hand.image.height, 170);
  EXPECT_EQ(hand.image.look, "hand");
  // A word after the look's colon lands in variant, while the numbers in "hills:0.55:0.29" land in
  // params.
  EXPECT_EQ(hand.image.variant, "upleft");
  ASSERT_TRUE(hand.image.colour2.has_value());
  // Two hex digits per channel are scaled by 255: 0x8f is 143, so red is about 0.561.
  EXPECT_NEAR(hand.image.colour2->r, 0x8f / 255.0, 1e-6);
  EXPECT_EQ(hand.image.label, "hand");

  const auto& hills = m.rows[1];
  EXPECT_EQ(hills.image.params, (std::vector<float>{0.55f, 0.29f}));
  // With a single colour column the second colour stays unset instead of getting a default.
  EXPECT_FALSE(hills.image.colour2.has_value());
  EXPECT_NEAR(hills.image.colour.b, 12 / 15.0, 1e-6);  // "#abc": c = 12 of 15

  const auto& burst = m.rows[2];
  EXPECT_EQ(burst.kind, Kind::Particle);
  EXPECT_EQ(burst.particle.preset, "sparkle");
  EXPECT_EQ(burst.particle.texture, "star.png");
  // Overrides are split at the space and at "=", and their values stay text.
  EXPECT_EQ(burst.particle.overrides.at("embed"), "1");
  EXPECT_EQ(burst.particle.overrides.at("duration"), "0.2");

  EXPECT_EQ(m.rows[3].sound.words, "you're clever");
  EXPECT_EQ(m.rows[3].sound.seconds, 0);  // no length: the line's own
  // Words given in the third column win over the file name, which would have said "weldone".
  EXPECT_EQ(m.rows[4].sound.words, "well done!");
  EXPECT_EQ(m.rows[5].sound.words, "good job");  // "-": from the file name
  EXPECT_DOUBLE_EQ(m.rows[5].sound.seconds, 1.44);
  // The kind comes from the second column: this row's name has no extension to tell it by.
  EXPECT_EQ(m.rows[6].kind, Kind::Effect);
  EXPECT_EQ(m.rows[6].sound.recipe, "ratchet");
  EXPECT_DOUBLE_EQ(m.rows[6].sound.seconds, 0.6);
  EXPECT_EQ(m.rows[7].kind, Kind::Music);
  // This line ends in \r\n, so an exact match also proves that the carriage return is stripped
  // from the last column.
  EXPECT_EQ(m.rows[8].fontSource, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  // Compares addresses: find points into m.rows and makes no copy, so the result must not outlive
  // m.
  EXPECT_EQ(m.find("tyre fix sound"), &m.rows[6]);
  EXPECT_EQ(m.find("missing"), nullptr);
}

TEST(Manifest, RejectsBadRowsAndKeepsTheRest) {
  struct Case {
    // Holds one row without its line break, which the loop adds.
    const char* row;
    const char* error;  // part of the message
  };
  const Case cases[] = {
      {"a.png\timage\t12x\tsun\tred", "bad size"},
      {"a.png\timage\t0x10\tsun\tred", "out of range"},
      {"a.png\timage\t10x10\tsun\tnot-a-colour", "bad colour"},
      {"a.png\timage\t10x10\tsun\tred\t#12345", "bad colour2"},
      {"a.png\timage\t10x10\tsun", "image row needs"},
      {"a.png\timage\t10x10\tsun:1:x:y\tred", "bad look parameter"},
      {"a.png\tpicture\t10x10", "unknown kind"},
      {"lonely.png", "at least a name and a kind"},
      {"../up.png\timage\t10x10\tsun\tred", "bad file name"},
      {"a.plist\tparticle\tburst", "particle row needs"},
      {"a.plist\tparticle\tburst\tstar.png\tspeed", "want key=value"},
      {"a.mp3\teffect\tclick\tlong", "bad duration"},
      {"a.mp3\teffect\tclick\t-1", "bad duration"},
      {"a.mp3\tmusic\ttitle", "recipe, seconds"},
      {"a.ttf\tfont", "source path"},
      {"a.mp3\tvoice\thello\tlong", "bad duration 'long'"},
      {"a.mp3\tvoice\t-\t0.1", "a line lasts 0.3 to 60 s"},
      {"a.mp3\tvoice\thello\t2\textra", "voice row needs"},
  };
  for (const Case& c : cases) {
    std::string text =
        std::string("good.png\timage\t8x8\tsun\tyellow\n") + c.row + "\nafter.mp3\tvoice\n";
    auto m = parseManifest(text, "test.tsv");
    // Exactly one error per bad row, with no follow-up messages. It must be fatal because
    // errors[0] is read next.
    ASSERT_EQ(m.errors.size(), 1u) << c.row;
    // The second argument of parseManifest labels the messages, followed by the line number.
    EXPECT_NE(m.errors[0].find("test.tsv:2: "), std::string::npos) << m.errors[0];
    EXPECT_NE(m.errors[0].find(c.error), std::string::npos) << c.row << " -> " << m.errors[0];
    ASSERT_EQ(m.rows.size(), 2u) << c.row;
    EXPECT_EQ(m.rows[0].name, "good.png");
    EXPECT_EQ(m.rows[1].name, "after.mp3");
  }
}

TEST(Manifest, DuplicateNameKeepsTheFirstRow) {
  auto m = parseManifest("x.png\timage\t8x8\tsun\tyellow\nx.png\timage\t9x9\tsun\tred\n");
  ASSERT_EQ(m.rows.size(), 1u);
  // The two rows differ in size so that the width tells which survived: 8 is the first, 9 would be
  // the second.
  EXPECT_EQ(m.rows[0].image.width, 8);
  ASSERT_EQ(m.errors.size(), 1u);
  EXPECT_NE(m.errors[0].find("duplicate name 'x.png'"), std::string::npos);
}

TEST(Manifest, WordsFromFileNames) {
  // A level prefix matches in upper or lower case, and its digits may follow the underscore, as in
  // "lv_3lets", where the words start right after the digit. A name without an extension is kept
  // whole.
  const std::pair<const char*, const char*> cases[] = {
      {"Ph2_you're clever.mp3", "you're clever"},
      {"PH7_hmm good job.mp3", "hmm good job"},
      {"Lv12_thanks for all the help.mp3", "thanks for all the help"},
      {"lv9_collect the pieces of wood.mp3", "collect the pieces of wood"},
      {"lv_3lets grow some carrots.mp3", "lets grow some carrots"},
      {"Ph11_let's help them.mp3", "let's help them"},
      {"very good.mp3", "very good"},
      {"pellow marn.mp3", "pellow marn"},
      {"Phone_ringing.wav", "Phone ringing"},  // "Ph" without digits is no level prefix
      {"tyre fix sound", "tyre fix sound"},
  };
  for (auto [name, words] : cases) EXPECT_EQ(assetgen::wordsFromFileName(name), words) << name;
}

TEST(Manifest, PlainFileNames) {
  EXPECT_TRUE(assetgen::isPlainFileName("General_Indication Hand.png"));
  EXPECT_TRUE(assetgen::isPlainFileName("Default~ipad.png"));
  // Spaces and inner dots are allowed; the name refused below for its dot starts with one.
  EXPECT_TRUE(assetgen::isPlainFileName("1. play button.mp3"));
  EXPECT_FALSE(assetgen::isPlainFileName(""));
  EXPECT_FALSE(assetgen::isPlainFileName("dir/file.png"));
  EXPECT_FALSE(assetgen::isPlainFileName(".assetgen-index"));
  // A tab separates the manifest's columns, so it cannot be part of a name.
  EXPECT_FALSE(assetgen::isPlainFileName("tab\there"));
}
