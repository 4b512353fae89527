// A running scene on the real director, stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/scene/scene.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
 protected:
  // The window (and design size, exact fit) of the run; 1024 x 768 unless a fixture asks for
  // another.
  explicit EngineTest(engine::Size window = {1024, 768}) : window_(window) {}

  void SetUp() override {
    engine::Director& d = engine::Director::instance();
    d.reset();
    d.setFrameSize(window_.width, window_.height);
    d.setDesignResolutionSize(window_.width, window_.height, engine::ResolutionPolicy::ExactFit);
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

 private:
  engine::Size window_;
};

}  // namespace enginetest
