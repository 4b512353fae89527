/*
 * Turns a particle description into a running emitter and its living particles into quads. Both
 * factories pass the description through applyConfig(), which sizes the pool and sets the starting
 * state, and then normally through loadTexture(), which fills the frame that draw() reads. On each
 * tick update() emits into free slots, advances whole runs of the pool for the current emitter
 * mode and then compacts out the dead. An emitted particle carries its own rates of change, so
 * most setters only affect particles emitted later. draw() changes nothing and combines each
 * stored origin with an offset; it must agree with emitterOrigin() on the space of that origin.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/particles/particle_math.h"
#include "engine/texture/png.h"
#include "engine/texture/texture_cache.h"

namespace engine {
namespace {

using particles_detail::addConstant;
using particles_detail::addScaled;
using particles_detail::Float4;
using particles_detail::load4;
using particles_detail::sinCos;
using particles_detail::store4;

constexpr uint32_t kGlOne = 1;
constexpr uint32_t kGlSrcAlpha = 0x0302;

// NaN gives 0.
inline float clamp01(float v) {
  // NaN fails v > 0 and so lands on 0; a version that tested v < 0 first would let it past that
  // test.
  return v > 0 ? (v < 1 ? v : 1) : 0;
}

// Values outside 0..1 are kept here, because emit() clamps only after adding the variance.
Color4F sanitizeColor(Color4F c) {
  return {sanitizeParticleValue(c.r), sanitizeParticleValue(c.g), sanitizeParticleValue(c.b),
          sanitizeParticleValue(c.a)};
}

// FNV-1a: each byte is xored in before the multiplication, which wraps modulo 2^64. loadTexture()
// uses the result as part of a cache key.
uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ULL;
  return h;
}

// Images embedded in description files, decoded once while some system still shows them.
std::unordered_map<std::string, WeakPtr<Texture>>& embeddedTextures() {
  // The map is never deleted, so it stays usable during static destruction. Its weak entries do
  // not keep a texture alive; an expired entry stays until the same key is decoded again.
  static auto* map = new std::unordered_map<std::string, WeakPtr<Texture>>;
  return *map;
}

}  // namespace

ParticleSystem::ParticleSystem() {
  setAnchorPoint({0.5f, 0.5f});
}

Ptr<ParticleSystem> ParticleSystem::create(std::string_view file) {
  Ptr<ParticleSystem> ps(new ParticleSystem);
  if (!ps->init()) return nullptr;
  ps->fileName_ = std::string(file);
  std::optional<std::vector<uint8_t>> bytes = readAsset(file);
  // The default description is still applied, so that pool, blend and position are set up as for
  // any other system.
  if (!bytes) {
    log("particle file not found: %s", ps->fileName_.c_str());
    ps->applyConfig(ParticleConfig{});
    return ps;
  }
  std::string problems;
  ParticleConfig config = parseParticleConfig(bytes->data(), bytes->size(), &problems);
  // A valid description can still come with problems: those are logged and the system is used. An
  // invalid one is applied too, but its texture is not loaded.
  if (!config.valid) {
    log("particle file %s cannot be used (%s); it stays empty", ps->fileName_.c_str(),
        problems.c_str());
  } else if (!problems.empty()) {
    log("particle file %s: %s", ps->fileName_.c_str(), problems.c_str());
  }
  ps->applyConfig(config);
  if (config.valid) ps->loadTexture(config);
  return ps;
}

Ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                     std::string name) {
  Ptr<ParticleSystem> ps(new ParticleSystem);
  if (!ps->init()) return nullptr;
  // The name does more than label dumps: loadTexture() searches its directory part for the image
  // and uses it in the key for embedded images.
  ps->fileName_ = std::move(name);
  ps->applyConfig(config);
  ps->loadTexture(config);
  return ps;
}

// The order matters: the limits are applied to settings_ before the pool and the emission rate are
// derived from them, and active_ is set last because capacity() reads the pool. The rate is
// derived only here, so later changes to life or capacity leave it alone.
void ParticleSystem::applyConfig(const ParticleConfig& config) {
  settings_ = config;
  // The encoded image is not kept for the system's lifetime, which is why loadTexture() takes the
  // caller's config instead of settings_. clear() alone would keep the buffer allocated.
  settings_.textureImage.clear();
  settings_.textureImage.shrink_to_fit();
  settings_.maxParticles = std::clamp(settings_.maxParticles, 0, kMaxParticleCount);
  settings_.life = std::max(0.0f, sanitizeParticleValue(settings_.life));
  // The negated test also turns NaN into an endless duration.
  if (!(settings_.duration >= 0)) settings_.duration = kDurationInfinity;
  pool_.clear();
  pool_.setCapacity(unsigned(settings_.maxParticles));
  emissionRate_ = settings_.emissionRate();
  blend_ = drawnBlend(settings_.blendSource, settings_.blendDestination);
  setPosition(settings_.sourcePosition);
  elapsed_ = 0;
  emitCounter_ = 0;
  active_ = capacity() > 0;
}

// Tries the embedded image first, then the named file, and otherwise leaves the system untextured.
// An embedded image that fails to decode falls through to the file name.
void ParticleSystem::loadTexture(const ParticleConfig& config) {
  const std::string& imageName =
      config.textureFileName.empty() ? fileName_ : config.textureFileName;
  if (!config.textureImage.empty()) {
    // Systems made from the same file share one decoded texture. Name and byte count stand beside
    // the hash, so equal hashes alone do not make two images match.
    std::string key = fileName_ + '\n' + std::to_string(config.textureImage.size()) + '\n' +
                      std::to_string(fnv1a(config.textureImage));
    // A first request creates an empty entry here, whose lock() fails, so the image is decoded and
    // the entry filled below.
    WeakPtr<Texture>& slot = embeddedTextures()[key];
    if (Ptr<Texture> known = slot.lock()) {
      setTexture(known);
      return;
    }
    std::string why;
    if (std::optional<Image> img =
            decodePng(config.textureImage.data(), config.textureImage.size(), &why)) {
      Ptr<Texture> texture =
          Texture::fromPixels(img->width, img->height, std::move(img->rgba), imageName);
      // The entry is only weak; the strong reference that keeps the texture alive is the one
      // setTexture() stores in frame_.
      slot = WeakPtr<Texture>(texture.get());
      setTexture(texture);
      return;
    }
    log("particle file %s: the embedded image cannot be decoded (%s)", fileName_.c_str(),
        why.c_str());
  }
  if (config.textureFileName.empty()) {
    setTexture(Ptr<Texture>());
    return;
  }
  // The image is looked up beside the description file first, then under the asset root.
  std::string name = config.textureFileName;
  // With "fx/fire.plist" and "spark.png" this tries "fx/spark.png" and keeps "spark.png" if that
  // does not exist. A description name without a slash has no directory to try.
  if (size_t slash = fileName_.rfind('/'); slash != std::string::npos) {
    std::string sibling = fileName_.substr(0, slash + 1) + name;
    if (assetExists(sibling)) name = std::move(sibling);
  }
  setTexture(name);
}

// Keeping source alpha as the factor would apply alpha twice: white at alpha 0.5 would contribute
// 0.25 instead of 0.5.
BlendFunc ParticleSystem::drawnBlend(uint32_t fileSource, uint32_t fileDestination) {
  // Colours are multiplied by their alpha before they reach the blender.
  return {fileSource == kGlSrcAlpha ? kGlOne : fileSource, fileDestination};
}

// --- life cycle ---

void ParticleSystem::stopSystem() {
  // The pool is left alone, and update() keeps stepping it while inactive, so living particles
  // finish their lives. The fraction of a particle still owed is dropped.
  active_ = false;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  active_ = capacity() > 0;
  elapsed_ = 0;
  emitCounter_ = 0;
  pool_.clear();
}

// --- settings ---

void ParticleSystem::setTotalParticles(int count) {
  // Shrinking keeps the lowest slots, which are not necessarily the oldest particles. A capacity
  // of 0 also deactivates the system, and raising it again does not restart emission; that takes
  // resetSystem().
  settings_.maxParticles = std::clamp(count, 0, kMaxParticleCount);
  pool_.setCapacity(unsigned(settings_.maxParticles));
  if (capacity() == 0) active_ = false;
}

void ParticleSystem::setEmissionRate(float perSecond) {
  // A rate of 0 pauses emission, but the elapsed time still runs towards the duration.
  emissionRate_ = std::max(0.0f, sanitizeParticleValue(perSecond));
}

void ParticleSystem::setDuration(float seconds) {
  // Infinity becomes 0 here, not endless: only a negative value means no end. A duration of 0
  // still emits during one update().
  seconds = sanitizeParticleValue(seconds);
  settings_.duration = seconds < 0 ? kDurationInfinity : seconds;
}

void ParticleSystem::setLife(float seconds) {
  settings_.life = std::max(0.0f, sanitizeParticleValue(seconds));
}

void ParticleSystem::setPosVar(Vec2 spread) {
  settings_.sourcePositionVariance = {sanitizeParticleValue(spread.x),
                                      sanitizeParticleValue(spread.y)};
}

void ParticleSystem::setGravity(Vec2 g) {
  settings_.gravity = {sanitizeParticleValue(g.x), sanitizeParticleValue(g.y)};
}

void ParticleSystem::setStartColor(Color4F c) {
  settings_.startColor = sanitizeColor(c);
}
void ParticleSystem::setStartColorVar(Color4F c) {
  settings_.startColorVariance = sanitizeColor(c);
}
void ParticleSystem::setEndColor(Color4F c) {
  settings_.endColor = sanitizeColor(c);
}
void ParticleSystem::setEndColorVar(Color4F c) {
  settings_.endColorVariance = sanitizeColor(c);
}

void ParticleSystem::setTexture(std::string_view file) {
  frame_ = TextureCache::instance().frameForFile(file);
}

void ParticleSystem::setTexture(const Ptr<Texture>& texture) {
  frame_ = ImageFrame{};
  frame_.texture = texture;
  if (texture) {
    // The rectangle is in pixels; draw() divides it by the texture size, so a whole texture spans
    // 0..1.
    frame_.rect = Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh()));
    frame_.size = frame_.rect.size;
  }
}

// --- simulation ---

void ParticleSystem::onEnter() {
  Node::onEnter();
  // Updates are scheduled only between onEnter() and onExit(), so a system taken out of the scene
  // keeps its particles and elapsed time and resumes from there.
  scheduleUpdate();
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

// Each case must match the originToWorld chosen in draw(). Mapping (0, 0) gives the node's own
// origin in the world or in its parent; grouped particles store zero and get the whole node
// transform when drawn.
Vec2 ParticleSystem::emitterOrigin() const {
  switch (positionType_) {
    case PositionType::Free:
      return nodeToWorldTransform().apply(Vec2());
    case PositionType::Relative:
      return nodeToParentTransform().apply(Vec2());
    case PositionType::Grouped:
      break;
  }
  return Vec2();
}

void ParticleSystem::emit(Vec2 origin) {
  const ParticleConfig& c = settings_;
  // The pool must have room. The slot holds a former particle's values, so every field the current
  // mode reads has to be set below; fields used only by the other mode stay stale.
  const unsigned i = pool_.add();
  auto set = [this, i](Field f, float v) { field(f)[i] = v; };
  // The order of the random draws is part of a run's repeatability.
  const float life = std::max(0.0f, c.life + c.lifeVariance * randomMinus1To1());
  // A life near 0 gets zero rates instead of a huge or infinite quotient. A particle with life 0
  // is removed in the same update() that emitted it.
  const float inv = life > 1e-6f ? 1.0f / life : 0.0f;
  set(kLife, life);
  const float spreadX = c.sourcePositionVariance.x * randomMinus1To1();
  const float spreadY = c.sourcePositionVariance.y * randomMinus1To1();
  set(kOriginX, origin.x);
  set(kOriginY, origin.y);

  // Both ends are clamped before the speed is taken: a start of 1.2 counts as 1, and fading from
  // there to 0 over 2 seconds gives -0.5 per second.
  auto channel = [](float value, float variance) {
    return clamp01(value + variance * randomMinus1To1());
  };
  // Braces guarantee left-to-right evaluation, so the draws happen in the order r, g, b, a.
  // Function-call arguments would not promise that.
  const Color4F start{channel(c.startColor.r, c.startColorVariance.r),
                      channel(c.startColor.g, c.startColorVariance.g),
                      channel(c.startColor.b, c.startColorVariance.b),
                      channel(c.startColor.a, c.startColorVariance.a)};
  const Color4F end{
      channel(c.endColor.r, c.endColorVariance.r), channel(c.endColor.g, c.endColorVariance.g),
      channel(c.endColor.b, c.endColorVariance.b), channel(c.endColor.a, c.endColorVariance.a)};
  set(kRed, start.r);
  set(kGreen, start.g);
  set(kBlue, start.b);
  set(kAlpha, start.a);
  set(kRedSpeed, (end.r - start.r) * inv);
  set(kGreenSpeed, (end.g - start.g) * inv);
  set(kBlueSpeed, (end.b - start.b) * inv);
  set(kAlphaSpeed, (end.a - start.a) * inv);

  const float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * randomMinus1To1());
  // With the "equal" marker the size speed is 0 and no random number is drawn for the end size,
  // which shifts the draws that follow.
  float endSize = startSize;
  if (c.endSize != kStartSizeEqualToEndSize)
    endSize = std::max(0.0f, c.endSize + c.endSizeVariance * randomMinus1To1());
  set(kSize, startSize);
  set(kSizeSpeed, (endSize - startSize) * inv);

  const float startSpin = c.startSpin + c.startSpinVariance * randomMinus1To1();
  const float endSpin = c.endSpin + c.endSpinVariance * randomMinus1To1();
  set(kSpin, startSpin);
  set(kSpinSpeed, (endSpin - startSpin) * inv);

  const float angle = degreesToRadians(c.angle + c.angleVariance * randomMinus1To1());
  const auto dir = sinCos(angle);
  if (c.emitterMode == EmitterMode::Gravity) {
    const float speed = c.speed + c.speedVariance * randomMinus1To1();
    set(kVelX, dir.c * speed);
    set(kVelY, dir.s * speed);
    set(kRadialAccel, c.radialAccel + c.radialAccelVariance * randomMinus1To1());
    set(kTangentialAccel, c.tangentialAccel + c.tangentialAccelVariance * randomMinus1To1());
    set(kPosX, spreadX);
    set(kPosY, spreadY);
  } else {
    // The radius runs from here to minRadius over the life: from 100 to 20 in 2 seconds is -40 per
    // second.
    const float radius = c.maxRadius + c.maxRadiusVariance * randomMinus1To1();
    set(kRadius, radius);
    set(kRadiusSpeed, (c.minRadius - radius) * inv);
    set(kAngle, angle);
    set(kAngularSpeed,
        degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVariance * randomMinus1To1()));
    set(kVelX, spreadX);  // the centre of the circle
    set(kVelY, spreadY);
    set(kPosX, spreadX + dir.c * radius);
    set(kPosY, spreadY + dir.s * radius);
  }
}

// The steps run over whole groups of eight (the runs are padded to that; the slots past the living
// particles hold stale values that are never read), four lanes at a time. Particles whose life ran
// out are moved once, by removeDead().

void ParticleSystem::stepGravity(float dt) {
  const size_t n = pool_.loopCount();
  float* px = field(kPosX);
  float* py = field(kPosY);
  float* vx = field(kVelX);
  float* vy = field(kVelY);
  const float gx = settings_.gravity.x, gy = settings_.gravity.y;
  const ParticleConfig& c = settings_;
  // The choice looks at the current settings, not at the stored values: once all four are 0,
  // particles emitted with an acceleration stop feeling it too.
  if (c.radialAccel != 0 || c.radialAccelVariance != 0 || c.tangentialAccel != 0 ||
      c.tangentialAccelVariance != 0) {
    const float* radial = field(kRadialAccel);
    const float* tangential = field(kTangentialAccel);
    for (size_t i = 0; i < n; ++i) {
      const float x = px[i], y = py[i];
      const float length2 = x * x + y * y;
      // Unit vector away from the emitter (none at the emitter itself).
      const float inv = length2 > 0 ? 1.0f / std::sqrt(length2) : 0.0f;
      const float rx = x * inv, ry = y * inv;
      // The tangential direction (-ry, rx) is the outward one turned a quarter counterclockwise:
      // at outward (1, 0), a tangential value of 10 accelerates by (0, 10).
      vx[i] += (gx + rx * radial[i] - ry * tangential[i]) * dt;
      vy[i] += (gy + ry * radial[i] + rx * tangential[i]) * dt;
    }
  } else {
    addConstant(vx, gx * dt, n);
    addConstant(vy, gy * dt, n);
  }
  // Positions use the velocity just updated: from rest, gravity -100 and dt 0.1 give velocity -10
  // and a move of -1 in the same step.
  addScaled(px, vx, dt, n);
  addScaled(py, vy, dt, n);
}

void ParticleSystem::stepRadius(float dt) {
  const size_t n = pool_.loopCount();
  float* px = field(kPosX);
  float* py = field(kPosY);
  const float* cx = field(kVelX);
  const float* cy = field(kVelY);
  float* angle = field(kAngle);
  float* radius = field(kRadius);
  addScaled(angle, field(kAngularSpeed), dt, n);
  addScaled(radius, field(kRadiusSpeed), dt, n);
  // Positions are recomputed from centre, angle and radius instead of accumulated, so angle and
  // radius must be advanced first. Centre (10, 0), radius 50 and a quarter turn give (10, 50).
  for (size_t i = 0; i < n; i += 4) {
    Float4 s, c;
    sinCos(load4(angle + i), s, c);
    const Float4 r = load4(radius + i);
    store4(px + i, load4(cx + i) + c * r);
    store4(py + i, load4(cy + i) + s * r);
  }
}

void ParticleSystem::stepCommon(float dt) {
  const size_t n = pool_.loopCount();
  // Relies on the four colours and their four speeds standing in the same order in Field. Values
  // may drift outside 0..1; draw() clamps them.
  for (unsigned channel = 0; channel < 4; ++channel)
    addScaled(field(Field(kRed + channel)), field(Field(kRedSpeed + channel)), dt, n);
  // A size may go below 0: it only shrinks further, and such particles are not drawn.
  addScaled(field(kSize), field(kSizeSpeed), dt, n);
  addScaled(field(kSpin), field(kSpinSpeed), dt, n);
  addConstant(field(kLife), -dt, n);
}

void ParticleSystem::removeDead() {
  const float* life = field(kLife);
  // After a removal the index stays put, because the last particle now sits in this slot and is
  // still untested. With lives {1, -1, 2}, slot 1 receives the 2 and is checked again. The life
  // pointer stays valid since remove() never reallocates.
  for (unsigned i = 0; i < pool_.count();) {
    if (life[i] > 0)
      ++i;
    else
      pool_.remove(i);
  }
}

void ParticleSystem::update(float dt) {
  // Rejects NaN as well as zero and negative steps.
  if (!(dt > 0)) return;
  if (active_) {
    // While the pool is full the counter does not grow, so a long full spell does not end in a
    // burst.
    if (emissionRate_ > 0 && !pool_.full()) {
      // The fraction carries over: at 10 per second and dt 0.25 the counter reaches 2.5, two
      // particles come out and 0.5 stays; the next step reaches 3 and emits three.
      emitCounter_ += dt * emissionRate_;
      if (emitCounter_ >= 1) {
        const Vec2 origin = emitterOrigin();
        while (!pool_.full() && emitCounter_ >= 1) {
          emit(origin);
          emitCounter_ -= 1;
        }
      }
    }
    elapsed_ += dt;
    // Checked after emission, so the step that passes the end still emits its share.
    if (settings_.duration >= 0 && elapsed_ > settings_.duration) stopSystem();
  }
  // Runs for inactive systems too, and new particles already take a full step of dt in the update
  // that emitted them.
  if (pool_.count() > 0) {
    if (settings_.emitterMode == EmitterMode::Gravity)
      stepGravity(dt);
    else
      stepRadius(dt);
    stepCommon(dt);
    removeDead();
  }
  // An endless system never removes itself, even after stopSystem(). This comes last because the
  // node may be destroyed when self goes out of scope.
  if (autoRemove_ && !active_ && pool_.count() == 0 && settings_.duration >= 0 && getParent()) {
    // The parent may hold the last reference: keep this node alive until the call returns.
    Ptr<Node> self(this);
    removeFromParent(true);
  }
}

// --- drawing ---

void ParticleSystem::draw(QuadSink& sink, const AffineTransform& toWorld) {
  const unsigned count = pool_.count();
  if (count == 0) return;
  // For relative particles, toWorld is the parent's transform times nodeToParent, so multiplying
  // by the inverse of the latter leaves the parent's transform alone.
  AffineTransform originToWorld;  // identity: free particles keep world origins
  if (positionType_ == PositionType::Grouped)
    originToWorld = toWorld;
  else if (positionType_ == PositionType::Relative)
    originToWorld = toWorld * nodeToParentTransform().inverse();

  Texture* texture = frame_.texture.get();
  float u0 = 0, u1 = 1, v0 = 1, v1 = 0;
  if (texture) {
    const float tw = float(texture->pixelsWide()), th = float(texture->pixelsHigh());
    const Rect& r = frame_.rect;
    // On a texture 256 pixels wide, an image from x 64 to 128 gets u from 0.25 to 0.5.
    u0 = r.minX() / tw, u1 = r.maxX() / tw;
    // Texture rows run top to bottom; y runs up.
    v0 = r.maxY() / th, v1 = r.minY() / th;
  }
  // The linear part of the node's transform sizes and turns the squares.
  const auto linear = [&toWorld](float x, float y) {
    // The translation is left out because these are offsets; originToWorld supplies the position
    // once.
    return Vec2(toWorld.a * x + toWorld.c * y, toWorld.b * x + toWorld.d * y);
  };
  Quad q;
  const float *ox = field(kOriginX), *oy = field(kOriginY);
  const float *px = field(kPosX), *py = field(kPosY);
  const float *red = field(kRed), *green = field(kGreen), *blue = field(kBlue);
  const float *alphas = field(kAlpha), *sizes = field(kSize), *spins = field(kSpin);
  for (unsigned i = 0; i < count; ++i) {
    const float alpha = clamp01(alphas[i]);
    // The negated test skips NaN sizes along with zero and negative ones. At alpha 0 the
    // premultiplied colour would be 0 too.
    if (!(sizes[i] > 0) || alpha <= 0) continue;
    const float a255 = alpha * 255.0f;
    // Premultiplies and rounds to nearest: red 1 at alpha 0.5 gives 127.5 + 0.5, stored as 128.
    // The clamps keep each value within a byte.
    const Color4B color{uint8_t(clamp01(red[i]) * a255 + 0.5f),
                        uint8_t(clamp01(green[i]) * a255 + 0.5f),
                        uint8_t(clamp01(blue[i]) * a255 + 0.5f), uint8_t(a255 + 0.5f)};
    // The offset goes through the node's current turn and scale in every position type, so these
    // also affect free particles already in flight.
    const Vec2 centre = originToWorld.apply(Vec2(ox[i], oy[i])) + linear(px[i], py[i]);
    const float h = sizes[i] * 0.5f;
    Vec2 ax = linear(h, 0), ay = linear(0, h);
    if (spins[i] != 0) {
      // Clockwise: +x turns towards -y.
      const auto turn = sinCos(degreesToRadians(spins[i]));
      // At a spin of 90 degrees cs is about 0 and sn is h, so the square's right-hand axis points
      // down.
      const float cs = turn.c * h, sn = turn.s * h;
      ax = linear(cs, -sn);
      ay = linear(sn, cs);
    }
    const Vec2 bl = centre - ax - ay, br = centre + ax - ay;
    const Vec2 tl = centre - ax + ay, tr = centre + ax + ay;
    // The bottom corners take v0, the lower edge of the image, which keeps it upright.
    q.v[0] = {bl.x, bl.y, u0, v0, color};
    q.v[1] = {br.x, br.y, u1, v0, color};
    q.v[2] = {tl.x, tl.y, u0, v1, color};
    q.v[3] = {tr.x, tr.y, u1, v1, color};
    // Quads go out in slot order, which removals reshuffle, so overlap does not follow age.
    sink.addQuad(texture, blend_, q);
  }
}

void ParticleSystem::describeFields(FieldSink& out) const {
  // This is the description's name, not that of the texture in use.
  out.text("image", fileName_);
  out.flag("active", active_);
  out.integer("particles", int64_t(pool_.count()));
}

}  // namespace engine
