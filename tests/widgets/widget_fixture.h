// Shared set-up for the widget tests: a running scene at 1024 x 768, the engine log captured, the
// globals at their load values, and touches sent as the platform sends them (view coordinates,
// dispatched by the next frame).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "tests/fixtures/log_capture.h"

namespace widgettest {

constexpr float kFrame = 1 / 60.f;

class WidgetTest : public ::testing::Test {
 protected:
  struct Finger {
    int id;
    engine::Vec2 at;  // design point, origin bottom-left
  };

  void SetUp() override { start(1024, 768); }
  void TearDown() override {
    engine::Director::instance().reset();
    engine::Director::instance().setFrameSize(1024, 768);
    resetGlobals();
    logs_.reset();
  }
  // A fresh scene on a surface of the given size (design size stays 1024 x 768).
  void start(float frameWidth, float frameHeight) {
    engine::Director& d = engine::Director::instance();
    d.reset();
    d.setFrameSize(frameWidth, frameHeight);
    d.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    resetGlobals();
    logs_ = std::make_unique<pmtest::LogCapture>();
    scene_ = engine::Scene::create();
    d.runWithScene(scene_);
  }
  void restart() {
    TearDown();
    SetUp();
  }

  // Queues one touch event; it is dispatched by the next frame.
  void queue(engine::TouchPhase phase, std::initializer_list<Finger> fingers) {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::Touch;
    e.phase = phase;
    for (const Finger& f : fingers)
      e.points.push_back({f.id, engine::Director::instance().convertToUI(f.at)});
    engine::Director::instance().queueInput(std::move(e));
  }
  // One touch event and the frame that dispatches it.
  void send(engine::TouchPhase phase, std::initializer_list<Finger> fingers) {
    queue(phase, fingers);
    step();
  }
  void down(engine::Vec2 p, int id = 1) { send(engine::TouchPhase::Began, {{id, p}}); }
  void move(engine::Vec2 p, int id = 1) { send(engine::TouchPhase::Moved, {{id, p}}); }
  void up(engine::Vec2 p, int id = 1) { send(engine::TouchPhase::Ended, {{id, p}}); }

  // One finger: down, one move per frame along the line, up at `to` `frames` frames after the down.
  void stroke(engine::Vec2 from, engine::Vec2 to, int frames) {
    down(from);
    for (int k = 1; k < frames; ++k) {
      const float f = float(k) / float(frames);
      move(from + (to - from) * f);
    }
    up(to);
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(kFrame);
  }
  void wait(float seconds) { step(int(std::lround(seconds * 60))); }

  engine::Ptr<engine::Scene> scene_;
  std::unique_ptr<pmtest::LogCapture> logs_;
};

}  // namespace widgettest
