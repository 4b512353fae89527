// Feeds arbitrary bytes to the particle description parser, then runs and draws a system made from
// whatever it accepted, so that absurd values meet the simulation too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/log.h"
#include "engine/particles/particle_config.h"
#include "engine/particles/particle_system.h"
#include "engine/render/quad_sink.h"
#include "engine/texture/png.h"

namespace {

class CountingSink : public engine::QuadSink {
 public:
  void addQuad(engine::Texture*, engine::BlendFunc, const engine::Quad& q) override {
    // Touch every vertex, so that the sanitizers see each value used.
    for (const auto& v : q.v) sum += v.x + v.y + v.u + v.v + v.color.a;
  }
  float sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::setLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;

  std::string error;
  engine::ParticleConfig config = engine::parseParticleConfig(data, size, &error);
  if (!config.valid && config.maxParticles != 0) __builtin_trap();
  if (!config.textureImage.empty()) {
    if (config.textureImage.size() > engine::kMaxEmbeddedImageBytes) __builtin_trap();
    engine::decodePng(config.textureImage.data(), config.textureImage.size(), &error);
    config.textureImage.clear();
  }
  // No files: the texture cache is not what this target is about.
  config.textureFileName.clear();
  if (config.maxParticles > 300) config.maxParticles = 300;

  engine::Ptr<engine::ParticleSystem> ps = engine::ParticleSystem::createWithConfig(config, "fuzz");
  const engine::PositionType types[] = {engine::PositionType::Free, engine::PositionType::Relative,
                                        engine::PositionType::Grouped};
  ps->setPositionType(types[size % 3]);
  CountingSink sink;
  const engine::AffineTransform toWorld = ps->nodeToWorldTransform();
  for (int frame = 0; frame < 8; ++frame) {
    ps->update(frame == 3 ? 0.5f : 1.0f / 60.0f);
    ps->draw(sink, toWorld);
  }
  if (ps->getParticleCount() > unsigned(config.maxParticles)) __builtin_trap();
  return 0;
}
