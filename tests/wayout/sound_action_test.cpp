// A sound standing in an action sequence of a screen that is being left is not started, while
// the same sequence on the screen that comes in plays it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "tests/fixtures/game_session.h"
#include "widgets/SoundAction.h"

namespace {

engine::Ptr<engine::Scene> sceneSaying(const std::string& file) {
  engine::Ptr<engine::Scene> scene = engine::Scene::create();
  engine::Layer* layer = scene->addChild(engine::Layer::create());
  layer->runAction(engine::seq(engine::delay(0.2f), SoundAction::create(file, 1.0f)));
  return scene;
}

TEST(SoundActionOnTheWayOut, TheLeavingScreenStartsNoSoundTheIncomingOneDoes) {
  struct Case {
    const char* name;
    float fade;
  } cases[] = {{"plain", 0.0f}, {"fade", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::GameSession session(1);
    ASSERT_TRUE(session.started);
    engine::Director& d = engine::Director::instance();
    d.replaceScene(sceneSaying("old.mp3"));
    session.frames(6);  // 0.1 s: the old screen's sound is 0.1 s away
    engine::Ptr<engine::Scene> next = sceneSaying("new.mp3");
    if (c.fade > 0)
      d.replaceScene(engine::TransitionFade::create(c.fade, next));
    else
      d.replaceScene(next);
    session.frames(60);
    EXPECT_EQ(session.played(), std::vector<std::string>{"new.mp3"});
  }
}

}  // namespace
