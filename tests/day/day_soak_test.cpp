// Whole days played one after another in one process: a day leaves nothing behind that the next
// one adds to (images, atlas pages, GL textures, decoded pixels, engine objects, resident memory),
// and once the game is torn down no engine object is left alive.
//
// A day starts on the level map, whose play-through opens the fourteen levels in turn, and each
// level's play-through plays it back to the map. Every 15th frame is drawn on the offscreen
// context, so that each screen's images are decoded, uploaded and released as on a device.
//
// The number of days is PM_SOAK_DAYS (default 2: the least that shows growth); CI gives the
// sanitizer build ten.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/ref.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_atlas.h"
#include "engine/texture/texture_cache.h"
#include "menus/level_table.h"
#include "platform/headless/offscreen.h"
#include "tests/fixtures/game_session.h"

#if defined(__SANITIZE_ADDRESS__)
#define PM_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PM_UNDER_ASAN 1
#endif
#endif

namespace {

int soakDays() {
  if (const char* v = std::getenv("PM_SOAK_DAYS")) {
    const int days = std::atoi(v);
    if (days >= 2) return days;
  }
  return 2;
}

constexpr double kMiB = 1024.0 * 1024.0;

double residentMiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * 4096.0 / kMiB;
}

double peakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

// What the days played so far have left behind.
struct DayEnd {
  size_t images = 0, pages = 0;
  int glTextures = 0;
  double glMiB = 0, decodedMiB = 0, residentMiB = 0, peakMiB = 0;
  long liveObjects = 0;
};

// Whether a picture's decode ahead of its first draw is still running on a worker thread.
bool decodesUnderWay() {
  bool underWay = false;
  engine::TextureCache::instance().forEachTexture(
      [&](engine::Texture& t) { underWay = underWay || (t.prefetching() && !t.pixelsReady()); });
  return underWay;
}

DayEnd dayEnd() {
  DayEnd e;
  e.images = engine::TextureCache::instance().size();
  e.pages = engine::TextureAtlas::instance().pageCount();
  e.glTextures = engine::Renderer::instance().residentTextures();
  e.glMiB = double(engine::Renderer::instance().residentTextureBytes()) / kMiB;
  size_t decoded = 0;
  engine::TextureCache::instance().forEachTexture(
      [&](engine::Texture& t) { decoded += t.pixelBytes(); });
  e.decodedMiB = double(decoded) / kMiB;
  e.residentMiB = residentMiB();
  e.peakMiB = peakResidentMiB();
  e.liveObjects = engine::Ref::liveObjects();
  return e;
}

TEST(WholeDaySoak, DaysInOneProcessDoNotGrowAndLeaveNoEngineObjectAlive) {
  const int days = soakDays();
  engine::TextureCache::instance().removeAll();
  const long before = engine::Ref::liveObjects();
  std::vector<DayEnd> reads;
  {
    pmtest::GameSession session(20261224, {}, true);
    ASSERT_TRUE(session.started) << session.runner->lastError();
    headless::Offscreen* gl = session.runner->offscreen();
    ASSERT_NE(gl, nullptr);
    int64_t frame = 0;
    session.runner->afterFrame = [&] {
      if (++frame % 15 != 0) return;
      gl->renderFrame();
      gl->finishFrame();
    };
    ASSERT_TRUE(session.run("goto LevelScreen"));
    // Read when the map has just opened level 1 and its first frame is drawn: the map's images
    // are released by then, and what is in GL is that frame's.
    auto openLevel1AndRead = [&] {
      // Level 1's pictures are decoded ahead on worker threads and uploaded a few a frame, so
      // what is in GL at a given frame depends on the threads' timing. Let every decode under way
      // finish and the renderer upload what it takes ahead, so that each day is read alike.
      for (int waited = 0; waited < 10000 && decodesUnderWay(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      for (int i = 0; i < 30; ++i) {
        gl->renderFrame();
        gl->finishFrame();
      }
      reads.push_back(dayEnd());
      const DayEnd& e = reads.back();
      std::printf(
          "after %zu days: %zu images, %zu atlas pages, %d GL textures (%.1f MiB), %.1f MiB "
          "decoded, %ld engine objects, resident %.1f MiB, peak %.1f MiB\n",
          reads.size() - 1, e.images, e.pages, e.glTextures, e.glMiB, e.decodedMiB, e.liveObjects,
          e.residentMiB, e.peakMiB);
    };
    for (int day = 1; day <= days + 1; ++day) {
      SCOPED_TRACE("day " + std::to_string(day));
      session.events.clear();  // the test's own record of the day, not the game's
      for (int level = 1; level <= kLevelCount; ++level) {
        SCOPED_TRACE(levelClassName(level));
        const size_t opened = session.mark();
        ASSERT_TRUE(session.run("autoplay"));
        ASSERT_EQ(session.scenes(opened), std::vector<std::string>{levelClassName(level)});
        if (level == 1) openLevel1AndRead();
        if (day > days) break;
        const size_t played = session.mark();
        ASSERT_TRUE(session.run("autoplay"));
        ASSERT_EQ(session.scenes(played), std::vector<std::string>{"LevelScreen"});
      }
    }
    session.runner->afterFrame = nullptr;
  }
  ASSERT_EQ(int(reads.size()), days + 1);
  // Against the first day's end (the read before it is of a game that has not played yet).
  for (int day = 2; day <= days; ++day) {
    SCOPED_TRACE("after day " + std::to_string(day) + " against after day 1");
    const DayEnd &first = reads[1], &later = reads[size_t(day)];
    EXPECT_LE(later.images, first.images);
    EXPECT_LE(later.pages, first.pages);
    EXPECT_LE(later.glTextures, first.glTextures);
    EXPECT_LE(later.glMiB, first.glMiB);
    EXPECT_LE(later.decodedMiB, first.decodedMiB);
    EXPECT_LE(later.liveObjects, first.liveObjects);
#if !defined(PM_UNDER_ASAN)
    // The allocator and the GL driver keep some memory back; a day may not add more than that.
    EXPECT_LE(later.residentMiB, first.residentMiB + 8);
    // The peak is the process's highest moment so far. Where it falls moves with the worker
    // threads: while the next screen's pictures are decoded ahead, both screens' may be held, and a
    // later day may meet a worse interleaving than the first (seen: +8.1 MiB on one day under load,
    // resident unchanged). A leak shows in the resident figure above; the peak may not rise by more
    // than one screen's pictures.
    EXPECT_LE(later.peakMiB, first.peakMiB + 16);
#endif
  }
  engine::TextureCache::instance().removeAll();
  EXPECT_EQ(engine::Ref::liveObjects(), before) << "engine objects outlived the game";
  EXPECT_EQ(engine::Ref::liveObjects(), 0);
}

}  // namespace
