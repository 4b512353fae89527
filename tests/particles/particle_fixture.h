// Helpers for particle tests: description files written into a temporary asset root, a running
// scene on the real director stepped frame by frame, and a sink that keeps the quads drawn.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/particles/particle_system.h"
#include "engine/render/quad_sink.h"
#include "engine/scene/scene.h"
#include "engine/texture/texture_cache.h"
#include "shared/temp_dir.h"
#include "tests/core/engine_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace particletest {

// The body of a description file: key -> the value element ("<real>1.5</real>"), written in key
// order. Starts as a small burst: 60 particles of 0.5 s for 0.1 s, still, white, 10 units wide.
class Plist {
 public:
  // The rate follows from these values: 60 particles / 0.5 s of life = 120 a second. Keys not set
  // here, such as speed, stay out of the file and are left to the loader's defaults. An end size
  // of -1 keeps the start size.
  Plist() {
    integer("maxParticles", 60);
    real("duration", 0.1);
    integer("emitterType", 0);
    real("particleLifespan", 0.5);
    real("startParticleSize", 10);
    real("finishParticleSize", -1);
    real("startColorAlpha", 1);
    real("finishColorAlpha", 1);
    integer("blendFuncSource", 770);
    integer("blendFuncDestination", 771);
  }
  // Returns itself so that calls chain; setting a key again replaces its element, which is how
  // tests override the defaults.
  Plist& real(const std::string& key, double v) {
    values_[key] = "<real>" + number(v) + "</real>";
    return *this;
  }
  Plist& integer(const std::string& key, long long v) {
    values_[key] = "<integer>" + std::to_string(v) + "</integer>";
    return *this;
  }
  // The value goes in without XML escaping, so a caller has to escape & and < itself.
  Plist& string(const std::string& key, const std::string& v) {
    values_[key] = "<string>" + v + "</string>";
    return *this;
  }
  // Takes the element as it stands, which lets a test write a wrong type or a number such as NaN
  // that real() is not meant for.
  Plist& raw(const std::string& key, const std::string& element) {
    values_[key] = element;
    return *this;
  }
  Plist& erase(const std::string& key) {
    values_.erase(key);
    return *this;
  }
  std::string text() const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // The map is sorted, so the same settings give the same bytes whatever the order of the calls.
    for (const auto& [key, element] : values_)
      out += "\t<key>" + key + "</key>\n\t" + element + "\n";
    return out + "</dict>\n</plist>\n";
  }

 private:
  // Nine significant digits are enough to bring a float back exactly, and 0.1 is still written as
  // "0.1".
  static std::string number(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
  }
  std::map<std::string, std::string> values_;
};

// Packs three bytes into 24 bits and writes them as four 6-bit digits. The single byte 0x4D gives
// the digits 19 and 16 and then padding: "TQ==". Empty input gives an empty string.
inline std::string base64(const std::vector<uint8_t>& data) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < data.size(); i += 3) {
    uint32_t n = uint32_t(data[i]) << 16;
    // Bytes past the end stay zero in n; the digits made up wholly of such bits become '=' below.
    if (i + 1 < data.size()) n |= uint32_t(data[i + 1]) << 8;
    if (i + 2 < data.size()) n |= data[i + 2];
    out += table[(n >> 18) & 63];
    out += table[(n >> 12) & 63];
    out += i + 1 < data.size() ? table[(n >> 6) & 63] : '=';
    out += i + 2 < data.size() ? table[n & 63] : '=';
  }
  return out;
}

// zlib (windowBits 15) or gzip (windowBits 31) stream of `data`.
inline std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& data, int windowBits) {
  z_stream z{};
  // The zeroed stream selects zlib's own allocators. Adding 16 to windowBits asks for a gzip
  // wrapper instead of a zlib one.
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound is the worst case for a single call, so one deflate with Z_FINISH must reach the
  // end of the stream; the surplus is cut off afterwards.
  std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())) + 64);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Keeps every quad drawn.
class QuadCollector : public engine::QuadSink {
 public:
  struct Item {
    engine::Texture* texture;
    engine::BlendFunc blend;
    engine::Quad quad;
  };
  void addQuad(engine::Texture* texture, engine::BlendFunc blend, const engine::Quad& q) override {
    // The quad is copied but the texture is a bare pointer, so an item must not be used for its
    // texture once the texture's owner lets go.
    items.push_back({texture, blend, q});
  }
  // The mean of the four corners, which spin and size leave unchanged; motion tests can therefore
  // read a particle's position from it.
  static engine::Vec2 centre(const engine::Quad& q) {
    float x = 0, y = 0;
    for (const auto& v : q.v) x += v.x, y += v.y;
    return {x / 4, y / 4};
  }
  // Side length along the bottom edge.
  static float width(const engine::Quad& q) {
    // Measures the edge as a vector and not by x alone, so the result also holds for a spun quad.
    return engine::Vec2(q.v[1].x - q.v[0].x, q.v[1].y - q.v[0].y).length();
  }
  std::vector<Item> items;
};

// The running scene of EngineTest, with a directory of its own as the asset root.
class ParticleTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    previousRoot_ = engine::assetRoot();
    engine::setAssetRoot(dir.path());
    engine::TextureCache::instance().removeAll();
    engine::seedRandom(1);
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::TextureCache::instance().removeAll();
    engine::setAssetRoot(previousRoot_);
  }

  void write(const std::string& name, const std::string& content) {
    std::string path = dir.file(name);
    if (size_t slash = path.rfind('/'); slash != std::string::npos)
      std::filesystem::create_directories(path.substr(0, slash));
    // The unnamed stream closes at the end of this statement, so the content is on disk before a
    // system is created from it.
    std::ofstream(path, std::ios::binary) << content;
  }
  void write(const std::string& name, const Plist& plist) { write(name, plist.text()); }

  // A system made from `plist` (written as `name`) and added to the scene.
  engine::ParticleSystem* add(const Plist& plist, const std::string& name = "test.plist") {
    write(name, plist);
    // The local Ptr ends with this function and the scene keeps the system alive. The returned
    // pointer may dangle once the system is removed from the scene.
    engine::Ptr<engine::ParticleSystem> ps = engine::ParticleSystem::create(name);
    return scene->addChild(ps);
  }

  // Steps the scheduler by a fixed 1/60 s, so results do not depend on how fast the test machine
  // is.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().getScheduler().update(1.0f / 60.0f);
  }
  // Rounds to the nearest whole frame: 1.25 s is 75 frames, and a product that lands just under a
  // whole number does not lose one.
  void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

  // Visits the scene without advancing time, so drawing twice in a row shows the same moment.
  std::vector<QuadCollector::Item> draw() {
    QuadCollector sink;
    engine::Director::instance().visitScene(sink);
    return sink.items;
  }

  pmtest::TempDir dir;
  pmtest::LogCapture logs;

 private:
  std::string previousRoot_;
};

}  // namespace particletest
