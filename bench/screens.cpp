// Every screen of the game at its busiest moment, as a player sees it: one frame's update and its
// render submission on the offscreen GL ES 2 context, the draw calls, and the texture memory the
// screen draws with.
//
// A screen is reached as a player reaches it: the game starts as the host starts it (splash,
// start screen, language pop-up), or the runner opens the screen and a level's play-through plays
// it. Each screen is run twice with the same seed, which gives the same frames:
//
//   1. without drawing, the whole span of the screen, counting for every frame what moves and what
//      is drawn (running actions plus quads); the busiest window of kWindow frames is where that
//      sum is largest;
//   2. with drawing, up to that window (every frame before it drawn, the script's as well, so
//      that the screen's images are uploaded as they would have been), then every frame of the
//      window: the update (the director's main loop) and the submission (the renderer's frame:
//      traversal, batching, vertex upload, draw calls) each timed on their own. The rasteriser
//      then finishes the frame outside the timed region.
//
// Counters: median and 99th percentile of update, submission and their sum in microseconds, the
// worst frame of the window (total_max_us), the overdraw (the screen area the quads cover over
// the screen's area: median and largest, and the largest for the quads untrimmed, and for them
// trimmed but with the hidden ones counted) (and
// the median of the engine's own share of the submission, the scene's traversal, visit_med_us), the
// largest number of draw calls in a frame of the window, the textures (atlas pages or images of
// their own) the busiest frame drew with and their size in GL, every texture resident in GL, and
// the image pixels kept decoded in memory. The manual time of an iteration is one frame's update
// plus submission.
//
//   build/bench_screens [--benchmark_filter=Phase6]
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/core/director.h"
#include "engine/render/quad_cull.h"
#include "engine/render/quad_sink.h"
#include "engine/render/quad_trim.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/texture/texture_cache.h"
#include "game/game_install.h"
#include "menus/level_table.h"
#include "platform/common/event_log.h"
#include "platform/headless/offscreen.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kWindow = 240;  // frames measured: 4 s

// How a screen is reached and what is then run: either its play-through (to the end of the
// screen) or `idleSeconds` of frames without input.
struct ScreenCase {
  std::string name;
  std::string prelude;  // script lines run from the start of the game
  bool playThrough = false;
  double idleSeconds = 0;

  int64_t frames() const {
    return playThrough ? headless::framesIn(headless::Runner::kAutoplayLimitSeconds)
                       : headless::framesIn(idleSeconds);
  }
  int64_t window() const { return std::min(kWindow, frames()); }
};

std::vector<ScreenCase> screenCases() {
  std::vector<ScreenCase> cases = {
      {.name = "SplashScreen", .prelude = "", .idleSeconds = 1.95},
      // Built at 2.0 s; the intro ends when the play button has arrived at 8.5 s.
      {.name = "StartScreen", .prelude = "wait 2.05", .idleSeconds = 8},
      {.name = "LanguagePopup", .prelude = "at 9\ntap 100 620", .idleSeconds = 4},
      // The first visit pans across every page.
      {.name = "LevelScreen", .prelude = "goto LevelScreen", .idleSeconds = 8},
      {.name = "SettingsPanel",
       .prelude = "goto Phase1_Wakeup\nwait 2\ntap 975 700",
       .idleSeconds = 4},
  };
  for (int level = 1; level <= kLevelCount; ++level) {
    const std::string name = levelClassName(level);
    cases.push_back({.name = name, .prelude = "goto " + name, .playThrough = true});
  }
  return cases;
}

// The game on the headless runner, as the host starts it, with the recording services.
class Session {
 public:
  explicit Session(bool render) {
    resetGlobals();
    engine::TextureCache::instance().removeAll();
    installGame();
    headless::RunnerOptions options;
    options.seed = 1;
    options.assetsDir = PM_BUILD_DIR "/assets";
    options.render = render;
    runner = std::make_unique<headless::Runner>(
        options, events, [] { return createGameApp({.analyticsHost = "", .analytics = true}); });
    started = runner->start();
  }
  ~Session() {
    runner->finish();
    resetGlobals();
  }
  bool run(const std::string& script) {
    headless::ParsedScript parsed = headless::parseScript(script);
    if (parsed.error) return false;
    for (const headless::Command& c : parsed.commands)
      if (!runner->execute(c)) return false;
    return true;
  }
  // One frame of the screen: a step of its play-through, or a frame without input. False once the
  // play-through has handed the screen over.
  bool step(const ScreenCase& screen) {
    if (!screen.playThrough) {
      runner->runFrames(1);
      return true;
    }
    return runner->autoplayFrames(1) && !runner->autoplayFinished();
  }

  platform::EventLog events;
  std::unique_ptr<headless::Runner> runner;
  bool started = false;
};

// Counts the quads of a frame without drawing them.
class CountingSink final : public engine::QuadSink {
 public:
  void addQuad(engine::Texture*, engine::BlendFunc, const engine::Quad&) override { ++quads; }
  long quads = 0;
};

// The area of a quad (a parallelogram, corners bottom-left, bottom-right, top-left, top-right)
// that lies on the screen, in design units.
double areaOnScreen(const engine::Quad& q, double w, double h) {
  std::vector<engine::Vec2> poly = {
      {q.v[0].x, q.v[0].y}, {q.v[1].x, q.v[1].y}, {q.v[3].x, q.v[3].y}, {q.v[2].x, q.v[2].y}};
  // Clipped against each edge of the screen in turn.
  const auto clip = [&](auto inside, auto cross) {
    std::vector<engine::Vec2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const engine::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(cross(a, b));
    }
    poly = std::move(out);
  };
  const auto atX = [](engine::Vec2 a, engine::Vec2 b, float x) {
    return engine::Vec2(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
  };
  const auto atY = [](engine::Vec2 a, engine::Vec2 b, float y) {
    return engine::Vec2(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y);
  };
  const float fw = float(w), fh = float(h);
  clip([](engine::Vec2 p) { return p.x >= 0; },
       [&](engine::Vec2 a, engine::Vec2 b) { return atX(a, b, 0); });
  clip([&](engine::Vec2 p) { return p.x <= fw; },
       [&](engine::Vec2 a, engine::Vec2 b) { return atX(a, b, fw); });
  clip([](engine::Vec2 p) { return p.y >= 0; },
       [&](engine::Vec2 a, engine::Vec2 b) { return atY(a, b, 0); });
  clip([&](engine::Vec2 p) { return p.y <= fh; },
       [&](engine::Vec2 a, engine::Vec2 b) { return atY(a, b, fh); });
  double twice = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const engine::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    twice += double(a.x) * b.y - double(b.x) * a.y;
  }
  return std::abs(twice) / 2;
}

// Overdraw: the screen area the frame's quads cover, over the screen's area, for the quads as
// the renderer draws them (trimmed to their images' visible pixels, those hidden under a later
// opaque quad left out), as they were emitted, and trimmed but not culled.
class CoverageSink final : public engine::QuadSink {
 public:
  void addQuad(engine::Texture* texture, engine::BlendFunc blend, const engine::Quad& q) override {
    const engine::Size s = engine::Director::instance().getWinSize();
    untrimmed += areaOnScreen(q, s.width, s.height);
    engine::Quad trimmed = q;
    if (texture) {
      if (!texture->visibleBoundsKnown()) texture->pixels();
      if (!engine::trimToVisible(*texture, blend, trimmed)) return;
    }
    if (engine::Occluder o; engine::occluderOf(texture, blend, trimmed, s.width, s.height, o)) {
      o.index = int(quads_.size());
      occluders_.push_back(o);
    }
    quads_.push_back(trimmed);
    // As the renderer decides it: the image's own texture and the surface a pixel a unit (the
    // bench's surface is the design size), so that a picture drawn a texel to a pixel may be cut.
    cuttable_.push_back(texture && engine::drawsTexelPerPixel(trimmed, texture->pixelsWide(),
                                                              texture->pixelsHigh(), 1, 1));
  }
  // Sums the areas once the frame's quads are all in.
  void finish() {
    const engine::Size s = engine::Director::instance().getWinSize();
    for (const engine::Quad& q : quads_) unculled += areaOnScreen(q, s.width, s.height);
    engine::cullHidden(quads_, cuttable_, occluders_, s.width, s.height, seen_, sources_);
    for (const engine::Quad& q : seen_) drawn += areaOnScreen(q, s.width, s.height);
  }
  double drawn = 0, untrimmed = 0, unculled = 0;

 private:
  std::vector<engine::Quad> quads_;
  std::vector<engine::Occluder> occluders_;
  std::vector<engine::Quad> seen_;
  std::vector<int> sources_;
  std::vector<uint8_t> cuttable_;
};

long runningActions(const engine::Node* node) {
  long n = node->getNumberOfRunningActions();
  for (const auto& child : node->getChildren()) n += runningActions(child.get());
  return n;
}

long busyness() {
  engine::Director& d = engine::Director::instance();
  CountingSink sink;
  d.visitScene(sink);
  engine::Node* root = d.getDrawnRoot();
  return sink.quads + (root ? runningActions(root) : 0);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = p * double(v.size() - 1);
  const size_t lo = size_t(at);
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

size_t decodedImageBytes() {
  size_t bytes = 0;
  engine::TextureCache::instance().forEachTexture(
      [&](engine::Texture& t) { bytes += t.pixelBytes(); });
  return bytes;
}

constexpr double kMiB = 1024.0 * 1024.0;

void BM_Screen(benchmark::State& state, const ScreenCase& screen) {
  // Pass 1: where is the screen busiest?
  std::vector<long> load;
  {
    Session s(false);
    if (!s.started || !s.run(screen.prelude)) {
      state.SkipWithError("the screen cannot be reached");
      return;
    }
    for (int64_t f = 0; f < screen.frames() && s.step(screen); ++f) load.push_back(busyness());
  }
  const int64_t window = screen.window();
  if (int64_t(load.size()) < window) {
    state.SkipWithError("the screen was over before a window of frames");
    return;
  }
  int64_t start = 0;
  long best = -1, sum = 0;
  for (int64_t f = 0; f < int64_t(load.size()); ++f) {
    sum += load[size_t(f)];
    if (f >= window) sum -= load[size_t(f - window)];
    if (f + 1 >= window && sum > best) best = sum, start = f + 1 - window;
  }

  // Pass 2: the same frames again, the window timed.
  // Every frame before the window is drawn, as a device draws it, so that the window finds the
  // pictures decoded and uploaded as a player's frames would have left them.
  Session s(true);
  headless::Offscreen* gl = s.runner->offscreen();
  if (gl) {
    s.runner->afterFrame = [gl] {
      gl->renderFrame();
      gl->finishFrame();
    };
  }
  if (!s.started || !gl || !s.run(screen.prelude)) {
    state.SkipWithError("no offscreen context, or the screen cannot be reached");
    return;
  }
  for (int64_t f = 0; f < start; ++f) s.step(screen);
  engine::Renderer& renderer = engine::Renderer::instance();
  Clock::time_point updateStart;
  Clock::duration update{};
  s.runner->beforeFrame = [&] { updateStart = Clock::now(); };
  s.runner->afterFrame = [&] { update = Clock::now() - updateStart; };

  std::vector<double> updates, submits, totals, visits, overdraws, untrimmedOverdraws,
      unculledOverdraws;
  int maxDrawCalls = 0, busiestDrawCalls = 0, textures = 0;
  size_t textureBytes = 0;
  long busiest = -1;
  int64_t frame = start;
  for (auto _ : state) {
    s.step(screen);
    const Clock::time_point t0 = Clock::now();
    gl->renderFrame();
    const Clock::duration submit = Clock::now() - t0;
    gl->finishFrame();
    // The engine's own part of the submission: the traversal into a sink that only counts.
    CountingSink counting;
    const Clock::time_point v0 = Clock::now();
    engine::Director::instance().visitScene(counting);
    visits.push_back(microseconds(Clock::now() - v0));
    CoverageSink coverage;
    engine::Director::instance().visitScene(coverage);
    coverage.finish();
    const engine::Size win = engine::Director::instance().getWinSize();
    overdraws.push_back(coverage.drawn / (double(win.width) * win.height));
    untrimmedOverdraws.push_back(coverage.untrimmed / (double(win.width) * win.height));
    unculledOverdraws.push_back(coverage.unculled / (double(win.width) * win.height));
    updates.push_back(microseconds(update));
    submits.push_back(microseconds(submit));
    totals.push_back(microseconds(update + submit));
    state.SetIterationTime(std::chrono::duration<double>(update + submit).count());
    maxDrawCalls = std::max(maxDrawCalls, renderer.drawCallsLastFrame());
    if (frame < int64_t(load.size()) && load[size_t(frame)] > busiest) {
      busiest = load[size_t(frame)];
      busiestDrawCalls = renderer.drawCallsLastFrame();
      textures = renderer.texturesLastFrame();
      textureBytes = renderer.textureBytesLastFrame();
    }
    ++frame;
  }
  state.counters["update_med_us"] = percentile(updates, 0.5);
  state.counters["update_p99_us"] = percentile(updates, 0.99);
  state.counters["submit_med_us"] = percentile(submits, 0.5);
  state.counters["submit_p99_us"] = percentile(submits, 0.99);
  state.counters["visit_med_us"] = percentile(visits, 0.5);
  state.counters["total_med_us"] = percentile(totals, 0.5);
  state.counters["total_p99_us"] = percentile(totals, 0.99);
  state.counters["total_max_us"] = percentile(totals, 1.0);
  state.counters["overdraw_med"] = percentile(overdraws, 0.5);
  state.counters["overdraw_max"] = percentile(overdraws, 1.0);
  state.counters["untrimmed_overdraw_max"] = percentile(untrimmedOverdraws, 1.0);
  state.counters["unculled_overdraw_max"] = percentile(unculledOverdraws, 1.0);
  state.counters["draws_max"] = maxDrawCalls;
  state.counters["draws_busiest"] = busiestDrawCalls;
  state.counters["textures"] = textures;
  state.counters["texture_MiB"] = double(textureBytes) / kMiB;
  state.counters["resident_MiB"] = double(renderer.residentTextureBytes()) / kMiB;
  state.counters["decoded_MiB"] = double(decodedImageBytes()) / kMiB;
  state.counters["window_start_s"] = double(start) / 60.0;
  s.runner->beforeFrame = nullptr;
  s.runner->afterFrame = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Each screen is measured once over its window: a window is a stretch of play, one frame an
  // iteration.
  static const std::vector<ScreenCase> cases = screenCases();
  for (const ScreenCase& c : cases) {
    benchmark::RegisterBenchmark(("BM_Screen/" + c.name).c_str(), BM_Screen, c)
        ->Iterations(c.window())
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
