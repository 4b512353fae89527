// The aimed input itself: where its fingers come down, that it leaves none down, and that it plays
// every kind of touch it promises. Looked at on level 12, whose screen holds many small pictures
// (pieces, sacks, the truck) and the settings button.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "platform/headless/script.h"
#include "tests/fixtures/aimed_input.h"
#include "tests/fixtures/game_session.h"

namespace {

using headless::CommandKind;

class AimedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.started) << session.runner->lastError();
    // The settings panel unfolded: the gear, the way to the map and the sound switch show.
    ASSERT_TRUE(session.run("goto Phase12_Car\nwait 8\ntap 975 700\nwait 1.5"));
    view.look(engine::Director::instance().getRunningScene());
    ASSERT_NE(view.findButton("Setting_level-menu.png"), nullptr);
    ASSERT_NE(view.findButton("Setting_soundon.png"), nullptr);
  }

  // The commands of `gestures` gestures, each parsed on its own.
  std::vector<std::vector<headless::Command>> gestures(pmtest::AimedInput& input, int gestures) {
    std::vector<std::vector<headless::Command>> out;
    for (int i = 0; i < gestures; ++i) {
      headless::ParsedScript parsed = headless::parseScript(input.next(view));
      EXPECT_FALSE(parsed.error) << parsed.error->text;
      out.push_back(std::move(parsed.commands));
    }
    return out;
  }

  // On a picture that is not scenery, seen on top there.
  bool onAPicture(double x, double y) const {
    const autoplay::Shown* top = view.topmostAt({float(x), float(y)});
    return top && top->box.size.width * top->box.size.height < 0.3 * 1024 * 768;
  }
  // The image of the button whose box holds the point, or empty.
  std::string buttonAt(double x, double y) const {
    for (const autoplay::Shown& b : view.buttons())
      if (autoplay::ScreenView::isThere(b) && b.box.containsPoint({float(x), float(y)}))
        return std::string(b.image);
    return "";
  }

  pmtest::GameSession session{3};
  autoplay::ScreenView view;
};

TEST_F(AimedInputTest, MostFingersComeDownOnAPictureSomeOnButtonsNoneOnTheWayOut) {
  pmtest::AimedInput input(11);
  int downs = 0, onPictures = 0, onButtons = 0;
  for (const auto& gesture : gestures(input, 400))
    for (const headless::Command& c : gesture) {
      if (c.kind != CommandKind::Down) continue;
      for (const headless::ScriptPoint& p : c.points) {
        const std::string button = buttonAt(p.x, p.y);
        EXPECT_NE(button, "Setting_level-menu.png") << "a finger came down on the way to the map";
        if (!button.empty()) {
          ++onButtons;
          continue;
        }
        ++downs;
        onPictures += onAPicture(p.x, p.y);
      }
    }
  ASSERT_GT(downs, 300);
  // 85 parts of 100 are aimed; the others fall anywhere and may hit a picture too.
  EXPECT_GT(onPictures, downs * 8 / 10) << onPictures << " of " << downs;
  // 3 parts of 100 of the gestures press the gear or the sound switch.
  EXPECT_GT(onButtons, 0);
  EXPECT_LT(onButtons, downs / 10);
}

TEST_F(AimedInputTest, EveryFingerIsLiftedOrCancelledWithinItsGesture) {
  pmtest::AimedInputMix mix;
  mix.firstFinger = 5;
  pmtest::AimedInput input(12, mix);
  for (const auto& gesture : gestures(input, 300)) {
    std::map<int, bool> down;
    for (const headless::Command& c : gesture) {
      for (const headless::ScriptPoint& p : c.points) {
        EXPECT_GE(p.id, 5) << "a finger the mix did not give";
        if (c.kind == CommandKind::Down) {
          EXPECT_FALSE(down[p.id]) << "touch " << p.id << " came down twice";
          down[p.id] = true;
        } else if (c.kind == CommandKind::Up || c.kind == CommandKind::Cancel) {
          EXPECT_TRUE(down[p.id]) << "touch " << p.id << " ended without coming down";
          down[p.id] = false;
        } else if (c.kind == CommandKind::Move) {
          EXPECT_TRUE(down[p.id]) << "touch " << p.id << " moved without being down";
        }
      }
    }
    for (const auto& [id, isDown] : down) EXPECT_FALSE(isDown) << "touch " << id << " left down";
  }
}

// Two fingers at once, a finger that ends beyond the screen's edge, cancelled touches and trips to
// the background all come up; the back key and lost GL contexts only when the mix asks.
TEST_F(AimedInputTest, PlaysEveryKindOfTouchItPromises) {
  pmtest::AimedInput input(13);
  bool twoDown = false, offTheEdge = false, cancelled = false, background = false, back = false,
       glLost = false;
  for (const auto& gesture : gestures(input, 400)) {
    std::map<int, bool> down;
    for (const headless::Command& c : gesture) {
      cancelled |= c.kind == CommandKind::Cancel;
      background |= c.kind == CommandKind::Background;
      back |= c.kind == CommandKind::Back;
      glLost |= c.kind == CommandKind::GlLost;
      for (const headless::ScriptPoint& p : c.points) {
        if (c.kind == CommandKind::Down) down[p.id] = true;
        if (c.kind == CommandKind::Up || c.kind == CommandKind::Cancel) {
          offTheEdge |= p.x < 0 || p.x > 1024 || p.y < 0 || p.y > 768;
          down[p.id] = false;
        }
        int fingers = 0;
        for (const auto& [id, isDown] : down) fingers += isDown;
        twoDown |= fingers >= 2;
      }
    }
  }
  EXPECT_TRUE(twoDown);
  EXPECT_TRUE(offTheEdge);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(background);
  EXPECT_FALSE(back);
  EXPECT_FALSE(glLost);

  pmtest::AimedInputMix wild;
  wild.backKeys = 50;
  wild.glLost = 50;
  wild.drags = wild.edgeDrags = wild.twoFingers = wild.cancels = wild.trips = 0;
  pmtest::AimedInput monkey(14, wild);
  back = glLost = false;
  for (const auto& gesture : gestures(monkey, 40))
    for (const headless::Command& c : gesture) {
      back |= c.kind == CommandKind::Back;
      glLost |= c.kind == CommandKind::GlLost;
    }
  EXPECT_TRUE(back);
  EXPECT_TRUE(glLost);
}

}  // namespace
