// The images decoded ahead of a screen are those it asks for while it is built: every listed
// screen is built on an empty texture cache and its images compared with its row.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fixtures/game_session.h"
#include "menus/LanguageSelection.h"
#include "menus/screen_images.h"

namespace {

std::set<std::string> cachedImages() {
  std::set<std::string> names;
  engine::TextureCache::instance().forEachTexture([&](engine::Texture& t) {
    if (t.name() != "<missing>") names.insert(t.name());
  });
  return names;
}

// The row as it should read, to paste into menus/screen_images.cpp.
std::string rowOf(const std::string& screen, const std::set<std::string>& images) {
  std::string row = "{\"" + screen + "\", {";
  for (const std::string& image : images) row += "\"" + image + "\", ";
  return row + "}},";
}

TEST(ScreenImages, AreWhatEachScreenAsksForWhileItIsBuilt) {
  const std::vector<std::string> screens = screensWithImages();
  ASSERT_FALSE(screens.empty());
  for (const std::string& screen : screens) {
    SCOPED_TRACE(screen);
    pmtest::GameSession session(1);
    engine::TextureCache::instance().removeAll();
    ASSERT_TRUE(session.run("goto " + screen));
    const std::set<std::string> built = cachedImages();
    const std::vector<std::string>& row = screenImages(screen);
    EXPECT_EQ(std::set<std::string>(row.begin(), row.end()), built) << rowOf(screen, built);
  }
  EXPECT_TRUE(screenImages("NoSuchScreen").empty());
}

TEST(ScreenImages, OfTheLanguagePopUpAreWhatItAsksFor) {
  pmtest::GameSession session(1);
  ASSERT_TRUE(session.run("goto StartScreen"));
  engine::TextureCache::instance().removeAll();
  ASSERT_TRUE(LanguageSelection::create());
  const std::vector<std::string> listed = LanguageSelection::images();
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), cachedImages());
}

}  // namespace
