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
#include "support/aimed_input.h"
#include "support/game_session.h"

namespace {

using headless::CommandKind;

class AimedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.started) << session.runner->lastError();
    ASSERT_TRUE(session.run("goto Phase12_Car\nwait 8"));
    view.look(engine::Director::instance().getRunningScene());
    ASSERT_FALSE(view.buttons().empty()) << "the level shows its settings button";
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
  bool onAButton(double x, double y) const {
    for (const autoplay::Shown& b : view.buttons())
      if (b.box.containsPoint({float(x), float(y)})) return true;
    return false;
  }

  pmtest::GameSession session{3};
  autoplay::ScreenView view;
};

TEST_F(AimedInputTest, MostFingersComeDownOnAPictureAndNoneOnAButton) {
  pmtest::AimedInput input(11);
  int downs = 0, onPictures = 0;
  for (const auto& gesture : gestures(input, 400))
    for (const headless::Command& c : gesture) {
      if (c.kind != CommandKind::Down) continue;
      for (const headless::ScriptPoint& p : c.points) {
        ++downs;
        onPictures += onAPicture(p.x, p.y);
        EXPECT_FALSE(onAButton(p.x, p.y))
            << "a finger came down on a button at " << p.x << ", " << p.y;
      }
    }
  ASSERT_GT(downs, 300);
  // 85 parts of 100 are aimed; the others fall anywhere and may hit a picture too.
  EXPECT_GT(onPictures, downs * 8 / 10) << onPictures << " of " << downs;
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
