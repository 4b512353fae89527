/*
 * Pins down how a device language code becomes a table index, then a game language id, then an
 * image name. Two int ranges are in play and easy to mix up: table indices run from 0 to 54, game
 * ids from 0 to 10. The first tests call the mapping functions directly; the last group uses the
 * app fixture to vary the device language and the stored choice.
 */
#include "app/language.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "app_fixture.h"

namespace {

// The two numbers differ for the same code: "fr" is entry 19 of the table but game language 1.
struct CodeCase {
  const char* code;
  int deviceIndex;
  int gameId;
};

class DeviceCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(DeviceCodeTest, MapsToTableIndexAndGameLanguage) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(language::deviceIndexOf(c.code), c.deviceIndex) << c.code;
  EXPECT_EQ(language::gameIdOfDeviceCode(c.code), c.gameId) << c.code;
}

// A code in the table keeps its own index even without a game language, so "it" gives 25 and 10. A
// code outside it takes the index of "en", so "xx" gives 13 and 10.
INSTANTIATE_TEST_SUITE_P(Codes, DeviceCodeTest,
                         ::testing::Values(
                             // The eleven game languages.
                             CodeCase{"zh", 54, 0}, CodeCase{"fr", 19, 1}, CodeCase{"de", 10, 2},
                             CodeCase{"es", 15, 3}, CodeCase{"ru", 41, 4}, CodeCase{"ko", 29, 5},
                             CodeCase{"ja", 26, 6}, CodeCase{"nl", 34, 7}, CodeCase{"ar", 2, 8},
                             CodeCase{"hi", 21, 9}, CodeCase{"en", 13, 10},
                             // In the table but without a language of their own.
                             CodeCase{"ad", 0, 10}, CodeCase{"it", 25, 10}, CodeCase{"px", 39, 10},
                             CodeCase{"vi", 53, 10}, CodeCase{"em", 12, 10},
                             // Not in the table: exact comparison only.
                             CodeCase{"xx", 13, 10}, CodeCase{"", 13, 10}, CodeCase{"FR", 13, 10},
                             CodeCase{"fr_CA", 13, 10}, CodeCase{"f", 13, 10},
                             CodeCase{"fr ", 13, 10}));

TEST(DeviceTable, HoldsFiftyFiveDistinctTwoLetterCodes) {
  std::set<std::string> seen;
  for (const char* code : language::kDeviceCodes) {
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(std::string(code).size(), 2u) << code;
    // insert reports false in `second` when the code is already in the set, which catches
    // duplicates.
    EXPECT_TRUE(seen.insert(code).second) << "twice: " << code;
  }
  EXPECT_EQ(seen.size(), 55u);
  // Ties the constant to the table: a code inserted before "en" would shift the entry and fail
  // here.
  EXPECT_STREQ(language::kDeviceCodes[language::kDeviceIndexEnglish], "en");
}

TEST(DeviceIndex, IndicesOutsideTheTableAreEnglish) {
  // -1 and 55 lie just past either end of the table.
  for (int index : {-1, 55, 1000, INT_MIN, INT_MAX}) {
    EXPECT_EQ(language::gameIdOfDeviceIndex(index), language::kEnglish) << index;
  }
}

TEST(TitleImage, OneImagePerLanguageAndEnglishForForeignIds) {
  // Ordered by game id, as in the code cases above (0 is "zh", 10 is "en"). The loop indexes it up
  // to kGameLanguageCount, so a new language needs an entry here too.
  const char* expected[] = {"main_Chinese.png",  "main_French.png",  "main_German.png",
                            "main_Spanish.png",  "main_Russian.png", "main_Korian.png",
                            "main_Japanese.png", "main_Dutch.png",   "main_Arabic.png",
                            "main_Hindi.png",    "main_English.png"};
  for (int id = 0; id < language::kGameLanguageCount; ++id) {
    EXPECT_STREQ(language::titleImageOf(id), expected[id]) << id;
  }
  // 13 and 54 are valid table indices but not game ids, so passing the wrong kind of number here
  // gives the English image.
  for (int id : {-1, 11, 13, 54, INT_MIN, INT_MAX}) {
    EXPECT_STREQ(language::titleImageOf(id), "main_English.png") << id;
  }
}

TEST(ButtonImage, NamesTheLanguageNumber) {
  EXPECT_EQ(language::buttonImageOf(0), "Language_0.png");
  EXPECT_EQ(language::buttonImageOf(10), "Language_10.png");
}

class CurrentLanguageTest : public apptest::AppTest {};

TEST_F(CurrentLanguageTest, DeviceLanguageUntilAChoiceIsStored) {
  setDeviceLanguage("ko");
  EXPECT_FALSE(language::hasStoredChoice());
  EXPECT_EQ(language::startupLanguageId(), 29);  // the table index itself
  EXPECT_EQ(language::screenLanguageId(), 5);    // the game language

  store.setInt("MyMultiLanguageID", 2);
  EXPECT_EQ(language::screenLanguageId(), 5) << "an id without the flag is not a choice";

  // With the flag set, both functions return the stored game id. Without it startupLanguageId
  // returns a table index, so the meaning of its result depends on this flag.
  store.setBool("IsLocalAppLanguage", true);
  EXPECT_EQ(language::startupLanguageId(), 2);
  EXPECT_EQ(language::screenLanguageId(), 2);
}

TEST_F(CurrentLanguageTest, NoDeviceCountsAsEnglish) {
  // The missing device yields an empty code, which is treated like a code outside the table: index
  // 13, game id 10.
  engine::services().device = nullptr;
  EXPECT_EQ(language::deviceLanguageCode(), "");
  EXPECT_EQ(language::startupLanguageId(), 13);
  EXPECT_EQ(language::screenLanguageId(), 10);
}

}  // namespace
