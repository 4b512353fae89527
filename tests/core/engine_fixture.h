// A running scene on the real director, stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/scene/scene.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director& d = engine::Director::instance();
    d.reset();
    d.setFrameSize(1024, 768);
    d.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    scene = engine::Scene::create();
    d.runWithScene(scene);
  }
  void TearDown() override {
    engine::Director::instance().reset();
    scene = nullptr;
  }
  // Advances n frames of 1/60 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
  }
  void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

  engine::Ptr<engine::Scene> scene;
};

}  // namespace enginetest
