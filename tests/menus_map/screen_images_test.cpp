// The images decoded ahead of a screen are those it asks for while it is built: every listed
// screen is built on an empty texture cache and its images compared with its row.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/globals.h"
#include "engine/services/background_work.h"
#include "engine/services/services.h"
#include "fixtures/game_session.h"
#include "menus/LanguageSelection.h"
#include "menus/LevelScreen.h"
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

// Decodes at once on the calling thread, where the runner without a GL context offers none.
class WorkHere {
 public:
  WorkHere() { engine::services().work = &work_; }
  ~WorkHere() { engine::services().work = nullptr; }

 private:
  engine::InlineWork work_;
};

bool cached(const std::string& image) {
  return cachedImages().count(image) > 0;
}

TEST(ScreenImages, TheNextScreensPicturesAreDecodedBeforeItIsBuilt) {
  struct Case {
    const char* name;
    std::string opening;                             // script lines up to the moment to look
    std::function<engine::Vec2(engine::Node*)> tap;  // then tapped, if set
    const char* next;                                // the screen whose pictures are looked for
  } cases[] = {
      {"the splash, the start screen's", "goto SplashScreen\nwait 0.3", {}, "StartScreen"},
      {"the map, once level 3 is chosen", "goto LevelScreen\nwait 1.05",
       [](engine::Node* screen) {
         const engine::Rect box =
             static_cast<LevelScreen*>(screen)->levelButton(3)->worldBoundingBox();
         return engine::Vec2(box.midX(), box.midY());
       },
       "Phase3_Farming"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::GameSession session(1);
    WorkHere work;
    Current_Level = 3;
    First_Scroll = true;
    ASSERT_TRUE(session.run(c.opening));
    const std::vector<std::string>& next = screenImages(c.next);
    ASSERT_FALSE(next.empty());
    if (c.tap) {
      EXPECT_FALSE(cached(next.front()));
      const engine::Vec2 at =
          c.tap(platform::screenNodeOf(engine::Director::instance().getRunningScene()));
      ASSERT_TRUE(session.run("tap " + std::to_string(at.x) + " " + std::to_string(at.y)));
    }
    EXPECT_NE(session.runningScreen(), c.next);
    for (const std::string& image : next) EXPECT_TRUE(cached(image)) << image;
  }
}

}  // namespace
