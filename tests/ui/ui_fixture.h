// Shared set-up for the menu, label and progress tests: a temporary asset root with test images,
// the director at 1024 x 768, the engine log captured, and a quad sink that records what is drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/render/quad_sink.h"
#include "engine/texture/png.h"
#include "engine/texture/texture_cache.h"

namespace uitest {

struct RecordedQuad {
  engine::Texture* texture;
  engine::Quad quad;
};

class RecordingSink : public engine::QuadSink {
 public:
  void addQuad(engine::Texture* texture, engine::BlendFunc, const engine::Quad& quad) override {
    quads.push_back({texture, quad});
  }
  std::vector<RecordedQuad> quads;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pm-ui-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    engine::setAssetRoot(root_);
    engine::TextureCache::instance().removeAll();
    engine::Director& d = engine::Director::instance();
    d.reset();
    d.setFrameSize(1024, 768);
    d.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    logs_.clear();
    previousSink_ = engine::setLogSink([this](std::string_view line) { logs_.emplace_back(line); });
  }

  void TearDown() override {
    engine::Director::instance().reset();
    engine::setLogSink(previousSink_);
    engine::TextureCache::instance().removeAll();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // A fresh start inside one test, for tables whose cases each need their own scene.
  void restart() {
    TearDown();
    SetUp();
  }

  // A solid image under the asset root.
  void writeImage(const std::string& name, int w, int h, uint8_t r = 200, uint8_t g = 100,
                  uint8_t b = 50) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4)
      px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
    std::filesystem::create_directories(std::filesystem::path(root_ + "/" + name).parent_path());
    ASSERT_TRUE(engine::writePngFile(root_ + "/" + name, w, h, px.data()));
  }

  // One touch event at a design point, dispatched by the next frame.
  void touch(engine::TouchPhase phase, engine::Vec2 design, int id = 1) {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::Touch;
    e.phase = phase;
    e.points.push_back({id, engine::Director::instance().convertToUI(design)});
    engine::Director::instance().queueInput(std::move(e));
    step();
  }
  void tap(engine::Vec2 p) {
    touch(engine::TouchPhase::Began, p);
    touch(engine::TouchPhase::Ended, p);
  }
  void step() { engine::Director::instance().mainLoop(1 / 60.f); }

  int logsContaining(const std::string& text) const {
    int n = 0;
    for (const auto& l : logs_) n += l.find(text) != std::string::npos;
    return n;
  }

  std::string root_;
  std::vector<std::string> logs_;
  engine::LogSink previousSink_;
};

}  // namespace uitest
