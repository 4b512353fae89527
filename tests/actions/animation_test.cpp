#include <cmath>
#include <string>
#include <vector>

#include "action_fixture.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

class AnimationTest : public actiontest::ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    // The images of these tests do not exist; the cache's "not found" lines are not of interest.
    previousSink = setLogSink([](std::string_view) {});
  }
  void TearDown() override {
    setLogSink(previousSink);
    ActionTest::TearDown();
  }
  Ptr<Sprite> sprite(const char* image) {
    Ptr<Sprite> s = Sprite::create(image);
    scene->addChild(s);
    return s;
  }
  LogSink previousSink;
};

const std::vector<std::string> kFire = {"fire01.png", "fire02.png", "fire03.png"};

TEST_F(AnimationTest, FrameIIsShownFromIDelays) {
  Ptr<Sprite> s = sprite("fire00.png");
  Ptr<Animate> a = animate(kFire, 0.1f);
  EXPECT_NEAR(a->duration(), 0.3, 1e-6);
  s->runAction(a);
  const int last = 1 + int(std::ceil(0.3 / actiontest::kDt));
  for (int f = 1; f <= last + 3; ++f) {
    frames(1);
    double t = timeAfter(f);
    size_t i = std::min<size_t>(2, size_t(std::floor(t / double(0.1f) + 1e-6)));
    ASSERT_EQ(s->getImageName(), kFire[i]) << "frame " << f;
  }
  // Without restoring, the last frame stays.
  EXPECT_EQ(s->getImageName(), "fire03.png");
  EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, RestoresTheOriginalImageAtTheEnd) {
  Ptr<Sprite> s = sprite("eye_open.png");
  s->runAction(animate({"eye_closed.png", "eye_half.png"}, 0.05f, true));
  frames(1);
  EXPECT_EQ(s->getImageName(), "eye_closed.png");
  frames(3);
  EXPECT_EQ(s->getImageName(), "eye_half.png");
  frames(3);
  EXPECT_EQ(s->getImageName(), "eye_open.png");
  EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, StoppedAnimationPutsTheImageBackToo) {
  Ptr<Sprite> s = sprite("eye_open.png");
  s->runAction(animate({"eye_closed.png", "eye_half.png"}, 0.5f, true));
  frames(5);
  EXPECT_EQ(s->getImageName(), "eye_closed.png");
  s->stopAllActions();
  EXPECT_EQ(s->getImageName(), "eye_open.png");
}

TEST_F(AnimationTest, LoopsForeverWithoutLosingFrames) {
  // The fire: five frames at 0.1 s, forever; every frame shows for exactly six 1/60 s frames.
  std::vector<std::string> files;
  for (int i = 1; i <= 5; ++i) files.push_back("main_fire0" + std::to_string(i) + ".png");
  Ptr<Sprite> s = sprite("main_fire01.png");
  s->runAction(forever(animate(files, 0.1f)));
  std::vector<std::string> shown;
  for (int f = 0; f < 60 * 20; ++f) {
    frames(1);
    shown.push_back(s->getImageName());
  }
  for (size_t f = 0; f < shown.size(); ++f) {
    ASSERT_EQ(shown[f], files[(f / 6) % 5]) << "frame " << f;
  }
}

TEST_F(AnimationTest, BlinkLoopWithARestoredImage) {
  // [wait 1 s; frames closed, open, closed, open at 0.1 s], forever, the sprite's own image back
  // at the end of each round.
  Ptr<Sprite> face = sprite("face.png");
  face->runAction(forever(
      seq(delay(1.0f), animate({"closed.png", "face.png", "closed.png", "face.png"}, 0.1f, true))));
  int closedFrames = 0;
  for (int f = 0; f < 60 * 7; ++f) {  // five rounds of 1.4 s
    frames(1);
    if (face->getImageName() == "closed.png") ++closedFrames;
  }
  EXPECT_EQ(closedFrames, 5 * 2 * 6);
  EXPECT_EQ(face->getImageName(), "face.png");
}

TEST_F(AnimationTest, AnimationsBuiltFrameByFrame) {
  Ptr<Animation> animation = Animation::create(0.2f);
  animation->addFrameWithFile("a.png");
  animation->addFrameWithFile("b.png");
  EXPECT_EQ(animation->frameCount(), 2u);
  EXPECT_EQ(animation->frameName(1), "b.png");
  EXPECT_NEAR(animation->duration(), 0.4, 1e-6);
  EXPECT_FALSE(animation->getRestoreOriginalFrame());
  EXPECT_FALSE(Animate::create(nullptr));

  // On a node that is no sprite, an animation only takes its time.
  Ptr<Node> n = node();
  n->runAction(animate(animation));
  frames(1 + int(std::ceil(0.4 / actiontest::kDt)));
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, EmptyAnimationEndsAtOnce) {
  Ptr<Sprite> s = sprite("still.png");
  s->runAction(animate(std::vector<std::string>{}, 0.1f, true));
  frames(1);
  EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(s->getImageName(), "still.png");
}

}  // namespace
