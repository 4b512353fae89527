// A running scene on the real director; frames of 1/60 s step the action manager.
#pragma once

#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "tests/core/engine_fixture.h"

namespace actiontest {

constexpr float kDt = 1.0f / 60.0f;

// The running scene of EngineTest; frames here step the scheduler alone and count themselves.
class ActionTest : public enginetest::EngineTest {
 protected:
  // A plain node in the running scene, so its actions step.
  engine::Ptr<engine::Node> node(engine::Vec2 position = {}) {
    engine::Ptr<engine::Node> n = engine::Node::create();
    n->setPosition(position);
    scene->addChild(n);
    return n;
  }

  // Steps n frames. An action run before the first of them is at time k · kDt after step k + 1.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      engine::Director::instance().getScheduler().update(kDt);
    }
  }
  // Elapsed action time after `n` frames (the first frame counts as time zero).
  static double timeAfter(int n) { return double(kDt) * (n - 1); }

  // Frames stepped so far; the first is frame 1.
  int frame = 0;
};

}  // namespace actiontest
