/*
 * Keeps one offscreen GL surface for the whole process and hands it out again while its size and
 * target fit, so a new context is made only when these change. A fixture test starts with an
 * emptied texture cache and a reset director running a new scene. Images go into the directory
 * that is also the engine's asset root, so a test can load them by the bare name it wrote. Drawing
 * copies the surface's pixels into a frame, which is sampled after the call.
 */
#include "render_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/files.h"
#include "engine/core/director.h"
#include "engine/render/renderer.h"
#include "engine/texture/png.h"
#include "engine/texture/texture_cache.h"

namespace rendertest {

namespace {
std::unique_ptr<headless::Offscreen> current;
std::string lastError;

// The process id in the name keeps test processes running side by side out of each other's files.
// The directory is made once, on the first call.
const std::string& assetDir() {
  static const std::string dir = [] {
    std::string d =
        (std::filesystem::temp_directory_path() / ("pm-render-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}
}  // namespace

headless::Offscreen* surface(int width, int height, headless::Offscreen::Target target) {
  using Target = headless::Offscreen::Target;
  if (current && current->width() == width && current->height() == height &&
      (target == Target::Auto || current->target() == target)) {
    current->makeCurrent();
    return current.get();
  }
  // Released first, because plain assignment would create the new context while the old one still
  // exists. After a failure current stays null, so the next call tries again.
  current.reset();
  current = headless::Offscreen::create(width, height, &lastError, target);
  return current.get();
}

const std::string& surfaceError() {
  return lastError;
}
void dropSurface() {
  current.reset();
}

void writeImage(const std::string& name, int width, int height,
                const std::function<engine::Color4B(int x, int y)>& pixel) {
  std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      engine::Color4B c = pixel(x, y);
      uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  // A failed assertion here leaves only this function: the test is marked failed but goes on.
  ASSERT_TRUE(engine::writePngFile(assetDir() + "/" + name, width, height, px.data())) << name;
}

engine::Color4B Frame::pixel(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Flips y and scales: on a 640x480 surface (512, 384) gives pixel (320, 240). Design y 0 gives row
// 480, which pixel() clamps to 479.
engine::Color4B Frame::at(float designX, float designY) const {
  // Exact fit: design space covers the whole surface.
  return pixel(int(designX * float(width) / 1024.0f),
               int((768.0f - designY) * float(height) / 768.0f));
}

testing::AssertionResult near(engine::Color4B got, engine::Color4B want, int tolerance) {
  // The tolerance is inclusive: with 6, 249 passes for 255 and 248 does not.
  auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
    return testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
           << "), want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
           << int(want.a) << ") +-" << tolerance;
  return testing::AssertionSuccess();
}

void RenderTest::SetUp() {
  out_ = surface(surfaceWidth(), surfaceHeight());
  // The skip returns from SetUp, but TearDown still runs, so it must not use out_.
  if (!out_) GTEST_SKIP() << "no offscreen GL context on this machine: " << surfaceError();
  engine::setAssetRoot(assetDir());
  engine::TextureCache::instance().removeAll();
  engine::TextureCache::instance().setAtlasEnabled(true);
  engine::Director::instance().reset();
  scene_ = engine::Scene::create();
  engine::Director::instance().runWithScene(scene_);
}

void RenderTest::TearDown() {
  engine::Director::instance().reset();
  scene_ = nullptr;
  engine::TextureCache::instance().removeAll();
}

Frame RenderTest::render() {
  Frame f;
  out_->renderFrame();
  f.width = out_->width();
  f.height = out_->height();
  f.rgba = out_->readPixels();
  EXPECT_EQ(f.rgba.size(), size_t(f.width) * size_t(f.height) * 4);
  // The size check above does not stop the test, so an empty read-back is filled with zeros to
  // keep pixel() inside the vector.
  if (f.rgba.empty()) f.rgba.assign(size_t(f.width) * size_t(f.height) * 4, 0);
  return f;
}

}  // namespace rendertest
