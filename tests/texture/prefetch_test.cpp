// Pictures decoded ahead of their first draw: the cache starts the decode on the platform's
// background work as soon as an image is asked for, pixels() waits for it, and what comes out is
// what a decode on first use gives (pixels, visible bounds, the log line of a broken file).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/services/services.h"
#include "engine/texture/png.h"
#include "engine/texture/texture.h"
#include "engine/texture/texture_cache.h"
#include "shared/temp_dir.h"
#include "tests/fixtures/log_capture.h"

using namespace engine;

namespace {

// Background work that runs only when told to, or when its job is waited for.
class HeldWork final : public BackgroundWork {
 public:
  class HeldJob final : public Job {
   public:
    explicit HeldJob(std::function<void()> w) : work(std::move(w)) {}
    bool finished() const override { return ran; }
    void wait() override {
      ++waits;
      runNow();
    }
    void runNow() {
      if (ran) return;
      ran = true;
      work();
    }
    std::function<void()> work;
    bool ran = false;
    int waits = 0;
  };
  std::shared_ptr<Job> run(std::function<void()> work) override {
    jobs.push_back(std::make_shared<HeldJob>(std::move(work)));
    return jobs.back();
  }
  std::vector<std::shared_ptr<HeldJob>> jobs;
};

TEST(VisiblePixelBounds, AreTheSmallestRectangleOutsideWhichAllIsTransparent) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> visible;  // pixels with alpha, in a 6 x 5 image
    Texture::PixelBounds want;
  } cases[] = {
      {"none", {}, {0, 0, 0, 0}},
      {"one", {{3, 2}}, {3, 2, 1, 1}},
      {"corners", {{0, 0}, {5, 4}}, {0, 0, 6, 5}},
      {"spread", {{4, 1}, {1, 3}, {2, 2}}, {1, 1, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> px(6 * 5 * 4, 0);
    for (auto [x, y] : c.visible) px[size_t(y * 6 + x) * 4 + 3] = 1;
    EXPECT_EQ(visiblePixelBounds(6, 5, px.data()), c.want);
    EXPECT_EQ(Texture::fromPixels(6, 5, px, "given")->visibleBounds(), c.want);
  }
}

class PrefetchTest : public testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = assetRoot();
    setAssetRoot(dir.path());
    TextureCache::instance().removeAll();
  }
  void TearDown() override {
    services().work = nullptr;
    TextureCache::instance().removeAll();
    setAssetRoot(previousRoot_);
  }
  // An 8 x 6 image, transparent but for a block at columns 2..4, rows 1..3.
  void writeBlock(const std::string& name) {
    std::vector<uint8_t> px(8 * 6 * 4, 0);
    for (int y = 1; y <= 3; ++y)
      for (int x = 2; x <= 4; ++x) {
        uint8_t* p = &px[size_t(y * 8 + x) * 4];
        p[0] = uint8_t(50 * x), p[1] = uint8_t(60 * y), p[2] = 7, p[3] = 128;
      }
    ASSERT_TRUE(writePngFile(dir.file(name), 8, 6, px.data()));
  }
  pmtest::TempDir dir;
  pmtest::LogCapture logs;

 private:
  std::string previousRoot_;
};

TEST_F(PrefetchTest, TheDecodeStartsWhenTheImageIsAskedForAndGivesTheSamePixels) {
  writeBlock("block.png");
  const std::vector<uint8_t> lazy = TextureCache::instance().textureForFile("block.png")->pixels();
  TextureCache::instance().removeAll();

  HeldWork work;
  services().work = &work;
  Ptr<Texture> t = TextureCache::instance().textureForFile("block.png");
  ASSERT_EQ(work.jobs.size(), 1u);
  EXPECT_TRUE(t->prefetching());
  EXPECT_FALSE(t->pixelsReady());
  EXPECT_FALSE(t->visibleBoundsKnown());
  work.jobs[0]->runNow();
  EXPECT_TRUE(t->pixelsReady());
  EXPECT_EQ(t->pixels(), lazy);
  EXPECT_EQ(work.jobs[0]->waits, 1);
  EXPECT_EQ(t->visibleBounds(), (Texture::PixelBounds{2, 1, 3, 3}));
  // The same image again starts nothing new.
  TextureCache::instance().textureForFile("block.png");
  EXPECT_EQ(work.jobs.size(), 1u);
}

TEST_F(PrefetchTest, PixelsWaitForADecodeNotYetRunAndABrokenFileIsLoggedOnce) {
  writeBlock("block.png");
  // A PNG header of a 8 x 6 image followed by nothing: the size is known, the decode fails.
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(dir.file("block.png"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  bytes.resize(40);
  std::ofstream(dir.file("cut.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

  HeldWork work;
  services().work = &work;
  Ptr<Texture> good = TextureCache::instance().textureForFile("block.png");
  Ptr<Texture> cut = TextureCache::instance().textureForFile("cut.png");
  ASSERT_EQ(work.jobs.size(), 2u);
  EXPECT_EQ(good->pixels().size(), size_t(8 * 6 * 4));  // waited for: run on this thread
  EXPECT_TRUE(work.jobs[0]->ran);
  EXPECT_FALSE(work.jobs[1]->ran);
  EXPECT_EQ(cut->pixels(), std::vector<uint8_t>(8 * 6 * 4, 0));
  EXPECT_EQ(logs.count("image could not be decoded: cut.png"), 1u);
  EXPECT_EQ(cut->visibleBounds(), Texture::PixelBounds{});
}

TEST_F(PrefetchTest, AReleasedImageLetsItsDecodeFinishAndADecodedOneIsHandedOutOnce) {
  writeBlock("a.png");
  writeBlock("b.png");
  HeldWork work;
  services().work = &work;
  { Ptr<Texture> a = TextureCache::instance().textureForFile("a.png"); }
  Ptr<Texture> b = TextureCache::instance().textureForFile("b.png");
  TextureCache::instance().releaseUnusedImages();  // a.png goes, its decode still queued
  EXPECT_TRUE(TextureCache::instance().takeDecodedAhead().empty());
  for (auto& job : work.jobs) job->runNow();
  std::vector<WeakPtr<Texture>> ready = TextureCache::instance().takeDecodedAhead();
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].get(), b.get());
  EXPECT_TRUE(TextureCache::instance().takeDecodedAhead().empty());
}

TEST_F(PrefetchTest, WithoutBackgroundWorkNothingIsDecodedBeforeItIsNeeded) {
  writeBlock("block.png");
  Ptr<Texture> t = TextureCache::instance().textureForFile("block.png");
  EXPECT_FALSE(t->prefetching());
  EXPECT_FALSE(t->pixelsLoaded());
  EXPECT_FALSE(t->pixelsReady());
  EXPECT_EQ(t->pixels().size(), size_t(8 * 6 * 4));
  EXPECT_EQ(t->visibleBounds(), (Texture::PixelBounds{2, 1, 3, 3}));
}

// --- decoding ahead of a screen ---

TEST_F(PrefetchTest, ImagesAheadAreDecodedAndKeptWhileTheSetIsHeld) {
  writeBlock("a.png");
  writeBlock("b.png");
  HeldWork work;
  services().work = &work;
  TextureCache& cache = TextureCache::instance();
  Ptr<Texture> shown = cache.textureForFile("b.png");  // already asked for: held, not decoded again
  {
    ImagesAhead ahead = cache.decodeAhead({"a.png", "b.png", "missing.png"});
    EXPECT_EQ(ahead.size(), 2u);
    ASSERT_EQ(work.jobs.size(), 2u);  // b.png's own decode and a.png's
    EXPECT_EQ(cache.releaseUnusedImages(), 0u);
    work.jobs[1]->runNow();
    // The screen that shows a.png finds it decoded, and the missing one is logged only now.
    Ptr<Texture> a = cache.textureForFile("a.png");
    EXPECT_TRUE(a->pixelsReady());
    EXPECT_EQ(work.jobs.size(), 2u);
    EXPECT_EQ(logs.count("image not found"), 0u);
    cache.frameForFile("missing.png");
    EXPECT_EQ(logs.count("image not found: missing.png"), 1u);
  }
  // Let go: a.png goes with the set, b.png stays with what shows it.
  EXPECT_EQ(cache.releaseUnusedImages(), 1u);
  EXPECT_EQ(cache.size(), 2u);  // b.png and the missing one, which stays known
}

TEST_F(PrefetchTest, WithoutBackgroundWorkNothingIsLookedUpAhead) {
  writeBlock("a.png");
  EXPECT_TRUE(TextureCache::instance().decodeAhead({"a.png"}).empty());
  EXPECT_EQ(TextureCache::instance().size(), 0u);
}

}  // namespace
