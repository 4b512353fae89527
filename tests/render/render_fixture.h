// Shared set-up of the render tests: one offscreen context at a time (the renderer is
// process-wide), a temporary asset root for the PNG files a test writes, and pixel sampling in
// design coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "platform/headless/offscreen.h"

namespace rendertest {

// Makes (or reuses) the offscreen context of the given size. Null when EGL cannot run here.
headless::Offscreen* surface(
    int width, int height, headless::Offscreen::Target target = headless::Offscreen::Target::Auto);
const std::string& surfaceError();
void dropSurface();

// Writes an opaque or translucent image (straight alpha) into the test asset root.
void writeImage(const std::string& name, int width, int height,
                const std::function<engine::Color4B(int x, int y)>& pixel);

// A frame read back from the surface, sampled in design coordinates (origin bottom-left).
struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  engine::Color4B at(float designX, float designY) const;
  // Surface pixel (origin top-left).
  engine::Color4B pixel(int x, int y) const;
};

testing::AssertionResult near(engine::Color4B got, engine::Color4B want, int tolerance = 6);

class RenderTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The running scene; children are added to it by the test.
  engine::Scene* scene() const { return scene_.get(); }
  // Renders the director's frame on the current surface and reads it back.
  Frame render();
  headless::Offscreen* out_ = nullptr;
  virtual int surfaceWidth() const { return 640; }
  virtual int surfaceHeight() const { return 480; }

 private:
  engine::Ptr<engine::Scene> scene_;
};

constexpr engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

}  // namespace rendertest
