// Render submission cost on the offscreen context (Mesa's software rasteriser on CI).
//
// Times only the CPU work of handing a frame to GL: scene traversal, batching, the vertex upload
// and the draw calls. The GPU (or llvmpipe's rasteriser threads) then finishes the frame outside
// the timed region. Each figure is the median of repetitions of per-frame times.
//
//   BM_LevelMapTraversal  a scene shaped like the level map, visited into a counting sink (no GL)
//   BM_LevelMapSubmit     the same scene through the GL renderer, with atlas pages (atlas:1) and
//                         with a texture per image (atlas:0)
//   BM_Sprites/ours/N     N moving, rotating, tinted sprites from one atlas page, our renderer
//   BM_Sprites/sdl/N      the same sprites through SDL2's own "opengles2" renderer on SDL's
//                         offscreen video driver (loaded at run time; skipped when unavailable)
//
// At the end the program prints the SDL / ours ratio of the sprite benchmarks' medians.
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_atlas.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/texture/png.h"
#include "engine/texture/texture_cache.h"
#include "platform/headless/offscreen.h"

namespace {

using Clock = std::chrono::steady_clock;
// Both renderers draw to a surface of this size, and the movers start and bounce within it, so the
// two sprite benchmarks cover the same area.
constexpr int kWidth = 1024, kHeight = 768;
// The count is fixed so that each repetition replays the same frames from frame 0 on. A count
// chosen by the library would change how far the map scrolls and the sprites drift.
constexpr int kFrames = 200;

// Creation is tried once, on the first call. A failure is kept as null too, so callers must test
// the result before using it.
headless::Offscreen* offscreen() {
  static std::unique_ptr<headless::Offscreen> out = [] {
    std::string error;
    auto o = headless::Offscreen::create(kWidth, kHeight, &error);
    if (!o) std::fprintf(stderr, "no offscreen context: %s\n", error.c_str());
    return o;
  }();
  return out.get();
}

// The first call also creates the directory and makes it the engine's asset root, so some callers
// use it for that effect alone. The process id in the name keeps concurrent runs apart.
const std::string& assetDir() {
  static const std::string dir = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("pm-bench-render-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    engine::setAssetRoot(d.string());
    return d.string();
  }();
  return dir;
}

void writeImage(const std::string& name, int w, int h, uint32_t seed) {
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
      // The sums wrap modulo 256: with seed 1 and x = 300, red is 337 - 256 = 81. Different seeds
      // give images with different colours.
      p[0] = uint8_t(seed * 37 + x), p[1] = uint8_t(seed * 91 + y), p[2] = uint8_t(seed * 13);
      // Round shapes with soft edges, like the game's art.
      float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      // Distance is measured in fractions of the image, so a non-square image gets an ellipse.
      // Alpha is 0 from distance 0.5 outwards and reaches 255 at about 0.37 (0.1275 * 2000 = 255).
      // The clamp must come before the cast, because converting an out-of-range float to uint8_t
      // is undefined.
      p[3] = uint8_t(std::clamp((0.5f - std::sqrt(dx * dx + dy * dy)) * 2000.0f, 0.0f, 255.0f));
    }
  engine::writePngFile(assetDir() + "/" + name, w, h, px.data());
}

// A node that draws a few dozen small additive quads each frame, like a particle burst.
class Sparks : public engine::Node {
 public:
  static engine::Ptr<Sparks> create(engine::Ptr<engine::Texture> tex) {
    engine::Ptr<Sparks> s(new Sparks);
    s->tex_ = std::move(tex);
    return s;
  }
  // Emits 40 quads on a ring of radii 20 to 79; i = 17 gives 119 % 60 = 59, so r = 79. Only each
  // centre goes through toWorld. The corner offsets are added afterwards, so scaling or rotating
  // the node moves the sparks but leaves them 12 x 12 and upright.
  void draw(engine::QuadSink& sink, const engine::AffineTransform& toWorld) override {
    // The animation advances per draw and not by time, so an additional visit of the scene in a
    // frame would turn the ring by another 0.05 radians.
    ++frame_;
    for (int i = 0; i < 40; ++i) {
      float a = float(i) * 0.7f + float(frame_) * 0.05f, r = 20.0f + float((i * 7) % 60);
      engine::Vec2 c = toWorld.apply({std::cos(a) * r, std::sin(a) * r});
      engine::Quad q;
      // Corner order is left-bottom, right-bottom, left-top, right-top. Bit 0 of k is then the u
      // coordinate and bit 1 is v: k = 2 gives (0, 1).
      const float corners[4][2] = {{-6, -6}, {6, -6}, {-6, 6}, {6, 6}};
      for (int k = 0; k < 4; ++k)
        q.v[k] = {c.x + corners[k][0],
                  c.y + corners[k][1],
                  float(k & 1),
                  float(k >> 1),
                  {200, 150, 60, 200}};
      sink.addQuad(tex_.get(), engine::BlendFunc::additive(), q);
    }
  }

 private:
  engine::Ptr<engine::Texture> tex_;
  int frame_ = 0;
};

// About 150 sprites on one or two atlas pages in a scrolling layer, a fixed frame (settings and
// home buttons) and three spark emitters.
struct LevelMap {
  engine::Ptr<engine::Scene> scene;
  // Not owned: the layer is a child of scene, which this struct keeps alive.
  engine::Layer* scroll = nullptr;

  // Leaves the director running the finished scene. Old textures are dropped and the atlas mode is
  // set before any sprite is created, so that the images load afresh under the requested mode.
  explicit LevelMap(bool atlas = true) {
    assetDir();
    auto& cache = engine::TextureCache::instance();
    cache.removeAll();
    cache.setAtlasEnabled(atlas);
    engine::Director::instance().reset();
    scene = engine::Scene::create();
    writeImage("map_bg.png", 1024, 768, 1);
    scene->addChild(engine::Sprite::create("map_bg.png"))->setPosition(512, 384);
    scroll = scene->addChild(engine::Layer::create());
    // The fixed seed gives the atlas and non-atlas runs the same layout. Sizes, positions and
    // angles share one generator, so adding or moving a call to rng changes everything after it.
    std::mt19937 rng(3);
    for (int i = 0; i < 140; ++i) {
      // 140 sprites share 60 images: i = 75 uses map_item15 again. The first 60 passes write each
      // file just before the sprite that loads it, and later passes find it written.
      std::string name = "map_item" + std::to_string(i % 60) + ".png";
      if (i < 60) writeImage(name, 40 + int(rng() % 120), 40 + int(rng() % 100), uint32_t(i));
      auto* s = scroll->addChild(engine::Sprite::create(name));
      // Positions span four screen widths, so part of the layer is off screen at any scroll
      // offset.
      s->setPosition(float(rng() % 4096), float(rng() % 700) + 30);
      s->setRotation(float(rng() % 20) - 10.0f);
    }
    for (int i = 0; i < 10; ++i) {
      std::string name = "map_button" + std::to_string(i) + ".png";
      writeImage(name, 90, 90, uint32_t(100 + i));
      // These are added to the scene and not to the scrolling layer, so they stay in place, at x =
      // 60 to 960.
      scene->addChild(engine::Sprite::create(name))->setPosition(60.0f + float(i) * 100, 700);
    }
    // One 16 x 16 texture with every channel at 180, built in memory and shared by the three
    // emitters.
    std::vector<uint8_t> spark(16 * 16 * 4, 180);
    auto tex = engine::Texture::fromPixels(16, 16, std::move(spark), "spark");
    for (int i = 0; i < 3; ++i)
      scene->addChild(Sparks::create(tex))->setPosition(200.0f + 300 * i, 300);
    engine::Director::instance().runWithScene(scene);
  }
  // Takes the scene off the director before emptying the cache, then turns the atlas back on,
  // because the sprite benchmark that may follow does not set the mode itself.
  ~LevelMap() {
    engine::Director::instance().reset();
    engine::TextureCache::instance().removeAll();
    engine::TextureCache::instance().setAtlasEnabled(true);
  }
  // Scrolls 10 units per frame and jumps back to 0 after frame 299. A run of kFrames ends at
  // -1990, before the jump.
  void step(int frame) { scroll->setPosition(-float(frame % 300) * 10.0f, 0); }
};

class CountingSink : public engine::QuadSink {
 public:
  void addQuad(engine::Texture*, engine::BlendFunc, const engine::Quad& q) override {
    ++quads;
    // Reading a corner makes the sink depend on the computed vertices. The traversal benchmark
    // passes the sum to DoNotOptimize so that this work is kept.
    x += q.v[3].x;
  }
  long quads = 0;
  float x = 0;
};

void BM_LevelMapTraversal(benchmark::State& state) {
  LevelMap map;
  CountingSink sink;
  int frame = 0;
  for (auto _ : state) {
    map.step(frame++);
    engine::Director::instance().visitScene(sink);
    benchmark::DoNotOptimize(sink.x);
  }
  // The sink adds up over all iterations, so the total is divided to give quads per frame.
  state.counters["quads"] = double(sink.quads) / double(state.iterations());
}

void BM_LevelMapSubmit(benchmark::State& state) {
  if (!offscreen()) return state.SkipWithError("no offscreen GL context");
  // The current context is shared state, and the SDL benchmark makes its own context current.
  offscreen()->makeCurrent();
  LevelMap map(state.range(0) != 0);
  auto& r = engine::Renderer::instance();
  int frame = 0;
  r.render();  // first frame uploads the pages
  // Waits for the warm-up frame, so that its uploads do not run on into the first timed frame.
  glFinish();
  for (auto _ : state) {
    map.step(frame++);
    // The scroll step is left out of the time here, whereas the sprite benchmarks include moving
    // their sprites.
    auto t0 = Clock::now();
    r.render();
    auto t1 = Clock::now();
    // Drains the queue each frame; otherwise unfinished work could slow or block the next timed
    // render.
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["draw_calls"] = r.drawCallsLastFrame();
  state.counters["quads"] = r.quadsLastFrame();
  state.counters["pages"] = double(engine::TextureAtlas::instance().pageCount());
}

// --- N sprites, ours and SDL's ---

struct Mover {
  // Position is in design units with y up, velocity in units per frame, and angle and spin in
  // degrees.
  float x, y, vx, vy, angle, spin;
  uint8_t r, g, b, a;
  int image;
};

constexpr int kImages = 8;

// The same seed on each call gives both renderers identical sprites, and with moveAll identical
// frames.
std::vector<Mover> makeMovers(int n) {
  std::mt19937 rng(11);
  std::vector<Mover> m(static_cast<size_t>(n));
  for (Mover& s : m) {
    // A braced list is evaluated left to right, so the order of the fields fixes which random
    // number each gets. The casts to int come before the subtractions because rng() is unsigned
    // and would wrap below zero. Velocities run from -100/60 to 99/60, spin from -3 to 3.
    s = {float(rng() % kWidth),
         float(rng() % kHeight),
         float(int(rng() % 200) - 100) / 60,
         float(int(rng() % 200) - 100) / 60,
         float(rng() % 360),
         float(int(rng() % 7) - 3),
         uint8_t(128 + rng() % 128),
         uint8_t(128 + rng() % 128),
         uint8_t(128 + rng() % 128),
         uint8_t(160 + rng() % 96),
         int(rng() % kImages)};
  }
  return m;
}

// A sprite may overshoot an edge by one step before it turns: x = 1023.5 with vx = 1 goes to
// 1024.5, vx becomes -1, and the next frame is back at 1023.5.
void moveAll(std::vector<Mover>& movers) {
  for (Mover& s : movers) {
    s.x += s.vx, s.y += s.vy, s.angle += s.spin;
    if (s.x < 0 || s.x > kWidth) s.vx = -s.vx;
    if (s.y < 0 || s.y > kHeight) s.vy = -s.vy;
  }
}

std::string spriteImage(int i) {
  return "sprite" + std::to_string(i) + ".png";
}

// Sizes run from 24 x 24 for image 0 to 80 x 52 for image 7.
void writeSpriteImages() {
  for (int i = 0; i < kImages; ++i)
    writeImage(spriteImage(i), 24 + 8 * i, 24 + 4 * i, uint32_t(7 + i));
}

// Filled by RatioReporter while the benchmarks run and read by main afterwards.
std::map<std::string, double>& medians() {
  static std::map<std::string, double> m;
  return m;
}

void BM_SpritesOurs(benchmark::State& state) {
  if (!offscreen()) return state.SkipWithError("no offscreen GL context");
  offscreen()->makeCurrent();
  assetDir();
  engine::TextureCache::instance().removeAll();
  engine::Director::instance().reset();
  writeSpriteImages();
  auto movers = makeMovers(int(state.range(0)));
  auto scene = engine::Scene::create();
  // nodes[i] shows movers[i]. The pointers are not owned; the scene holds the sprites.
  std::vector<engine::Sprite*> nodes;
  for (const Mover& m : movers)
    nodes.push_back(scene->addChild(engine::Sprite::create(spriteImage(m.image))));
  engine::Director::instance().runWithScene(scene);
  auto& r = engine::Renderer::instance();
  for (auto _ : state) {
    // Moving the sprites and setting their state is timed as well, matching the SDL loop, so both
    // figures run from the mover data to a submitted frame.
    auto t0 = Clock::now();
    moveAll(movers);
    for (size_t i = 0; i < movers.size(); ++i) {
      const Mover& m = movers[i];
      nodes[i]->setPosition(m.x, m.y);
      nodes[i]->setRotation(m.angle);
      nodes[i]->setColor({m.r, m.g, m.b});
      nodes[i]->setOpacity(m.a);
    }
    r.render();
    auto t1 = Clock::now();
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["draw_calls"] = r.drawCallsLastFrame();
  engine::Director::instance().reset();
  engine::TextureCache::instance().removeAll();
}

// SDL2, loaded at run time so that the benchmark builds without linking it.
struct Sdl {
  // clang-format off
#define PM_SDL_FUNCTIONS(X)                                                               \
  X(SDL_Init)                                                                             \
  X(SDL_GetError)                                                                         \
  X(SDL_SetHint)                                                                          \
  X(SDL_CreateWindow)                                                                     \
  X(SDL_CreateRenderer)                                                                   \
  X(SDL_GetRendererInfo)                                                                  \
  X(SDL_CreateTexture)                                                                    \
  X(SDL_UpdateTexture)                                                                    \
  X(SDL_SetTextureBlendMode)                                                              \
  X(SDL_SetTextureColorMod)                                                               \
  X(SDL_SetTextureAlphaMod)                                                               \
  X(SDL_RenderClear)                                                                      \
  X(SDL_SetRenderDrawColor)                                                               \
  X(SDL_RenderCopyExF)                                                                    \
  X(SDL_RenderFlush)                                                                      \
  X(SDL_RenderReadPixels)                                                                 \
  X(SDL_GL_MakeCurrent)                                                                   \
  X(SDL_GetCurrentVideoDriver)
  // clang-format on
#define PM_SDL_MEMBER(name) decltype(&::name) name = nullptr;
  // Declares one function pointer per listed name, typed from the SDL header. Within this struct a
  // plain SDL_Init(...) therefore calls the member and not the global function, which is why
  // nothing needs linking.
  PM_SDL_FUNCTIONS(PM_SDL_MEMBER)
#undef PM_SDL_MEMBER
  SDL_Window* window = nullptr;
  // Stays null unless the whole setup succeeded; callers test it and report error otherwise.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* atlas = nullptr;
  std::string error;

  static Sdl& instance() {
    static Sdl sdl;
    return sdl;
  }

 private:
  Sdl() {
    // The handle is left open because the loaded pointers are valid only while the library stays
    // mapped.
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      error = "libSDL2-2.0.so.0 not found";
      return;
    }
#define PM_SDL_LOAD(name)                                        \
  name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
  if (!name) {                                                   \
    error = "SDL2 lacks " #name;                                 \
    return;                                                      \
  }
    PM_SDL_FUNCTIONS(PM_SDL_LOAD)
#undef PM_SDL_LOAD
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Hints have to be in place before SDL_CreateRenderer, which reads them.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // Naming a driver turns SDL's batching off unless it is asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL_Init: ") + SDL_GetError();
      return;
    }
    window =
        SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
      error = std::string("SDL_CreateWindow: ") + SDL_GetError();
      return;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // The driver hint is only a preference and index -1 lets SDL choose, so the name is checked to
    // keep another backend's times from being reported as opengles2.
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string(info.name) != "opengles2") {
      error = std::string("no opengles2 SDL renderer: ") + SDL_GetError();
      // Null is what tells the benchmark to skip, so a renderer of the wrong kind is dropped here.
      renderer = nullptr;
      return;
    }
    std::fprintf(stderr, "SDL video driver %s, renderer %s\n", SDL_GetCurrentVideoDriver(),
                 info.name);
  }
};

void BM_SpritesSdl(benchmark::State& state) {
  Sdl& sdl = Sdl::instance();
  if (!sdl.renderer) return state.SkipWithError(sdl.error.c_str());
  // Our context may be current; let SDL make its own current again.
  sdl.SDL_GL_MakeCurrent(sdl.window, nullptr);
  assetDir();
  writeSpriteImages();
  auto& cache = engine::TextureCache::instance();
  cache.removeAll();
  // The same images at the same places of one 2048 x 2048 texture as our atlas page.
  std::vector<SDL_Rect> rects;
  // Zeroed, so the areas between images are transparent.
  std::vector<uint8_t> page(size_t(2048) * 2048 * 4, 0);
  for (int i = 0; i < kImages; ++i) {
    // The frame gives the image's place on the atlas page, while textureForFile supplies its
    // pixels. The rows are then copied one by one because the page is wider than the image.
    engine::ImageFrame f = cache.frameForFile(spriteImage(i));
    auto own = cache.textureForFile(spriteImage(i));
    const auto& px = own->pixels();
    SDL_Rect rc{int(f.rect.minX()), int(f.rect.minY()), own->pixelsWide(), own->pixelsHigh()};
    for (int y = 0; y < rc.h; ++y)
      std::memcpy(&page[(size_t(rc.y + y) * 2048 + size_t(rc.x)) * 4],
                  &px[size_t(y) * size_t(rc.w) * 4], size_t(rc.w) * 4);
    rects.push_back(rc);
  }
  // Only the first run uploads the page; later runs reuse it. Their rects are computed anew, so
  // this relies on the cache placing the same images, loaded in the same order, at the same spots.
  if (!sdl.atlas) {
    sdl.atlas = sdl.SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ABGR8888,
                                      SDL_TEXTUREACCESS_STATIC, 2048, 2048);
    if (!sdl.atlas) return state.SkipWithError("SDL_CreateTexture failed");
    sdl.SDL_UpdateTexture(sdl.atlas, nullptr, page.data(), 2048 * 4);
    sdl.SDL_SetTextureBlendMode(sdl.atlas, SDL_BLENDMODE_BLEND);
  }
  auto movers = makeMovers(int(state.range(0)));
  uint32_t probe = 0;
  SDL_Rect one{0, 0, 1, 1};
  for (auto _ : state) {
    auto t0 = Clock::now();
    moveAll(movers);
    sdl.SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    sdl.SDL_RenderClear(sdl.renderer);
    for (const Mover& m : movers) {
      // For a 24 x 24 image at (100, 700), dst starts at x = 100 - 12 = 88 and y = 768 - 700 - 12
      // = 56.
      const SDL_Rect& src = rects[size_t(m.image)];
      // SDL's y runs down: flip the design y.
      SDL_FRect dst{m.x - src.w * 0.5f, float(kHeight) - m.y - src.h * 0.5f, float(src.w),
                    float(src.h)};
      // Colour and alpha modulation are state of the shared texture and are taken up when a copy
      // is queued, so they must be set before each copy.
      sdl.SDL_SetTextureColorMod(sdl.atlas, m.r, m.g, m.b);
      sdl.SDL_SetTextureAlphaMod(sdl.atlas, m.a);
      // The null centre makes SDL rotate about the middle of dst.
      sdl.SDL_RenderCopyExF(sdl.renderer, sdl.atlas, &src, &dst, m.angle, nullptr, SDL_FLIP_NONE);
    }
    // With batching on, the copies are only queued. Without this flush the GL calls would be
    // issued by the read below, outside the timed region.
    sdl.SDL_RenderFlush(sdl.renderer);
    auto t1 = Clock::now();
    sdl.SDL_RenderReadPixels(sdl.renderer, &one, SDL_PIXELFORMAT_ABGR8888, &probe, 4);  // finish
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  benchmark::DoNotOptimize(probe);
  cache.removeAll();
}

// Without manual time the whole loop body counts, so the scroll step is part of this figure.
BENCHMARK(BM_LevelMapTraversal)
    ->Iterations(kFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelMapSubmit)
    ->ArgName("atlas")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesOurs)
    ->Name("BM_Sprites/ours")
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(kFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesSdl)
    ->Name("BM_Sprites/sdl")
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(kFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Keeps the medians of the sprite runs for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Repetitions arrive as aggregate runs (mean, median and so on); only the median is kept,
    // under its full benchmark name.
    for (const Run& r : runs)
      if (r.aggregate_name == "median") medians()[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  engine::setLogSink([](std::string_view) {});  // "image not found" and the like are not news here
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Returns the first median whose name starts with the prefix, or 0 when that benchmark was
  // filtered out or skipped.
  auto median = [](const std::string& prefix) {
    for (const auto& [name, value] : medians())
      if (name.rfind(prefix, 0) == 0) return value;
    return 0.0;
  };
  // These must match the Arg values of both sprite benchmarks. The slash added after the number
  // keeps 500 from matching a name such as 5000.
  for (const char* n : {"500", "2000"}) {
    double ours = median(std::string("BM_Sprites/ours/") + n + "/");
    double sdl = median(std::string("BM_Sprites/sdl/") + n + "/");
    // Both medians are needed, which also rules out dividing by zero. With SDL at 300 and ours at
    // 200 microseconds it prints 1.50, so above 1 ours is cheaper.
    if (ours > 0 && sdl > 0)
      std::printf("sprites %s: SDL2 opengles2 / ours, CPU time per frame = %.2f\n", n, sdl / ours);
  }
  benchmark::Shutdown();
  return 0;
}
