// Particle systems: a node that emits, moves and draws small textured squares, configured from an
// emitter description file (engine/particles/particle_config.h).
//
// Life cycle. A new system is active: it emits maxParticles / life particles per second for
// `duration` seconds (or for ever when the duration is negative), then stops by itself; the living
// particles go on until their life ends. stopSystem() stops emission the same way at once;
// resetSystem() starts over from the beginning (living particles are dropped, the elapsed time is
// 0, the system is active again; a system without room for particles stays inactive). With
// auto-remove on, a system with a duration that has stopped and has no particles left removes
// itself from its parent.
//
// Position types say what living particles follow when the system or its parents move:
//   Free     they stay where they were emitted in the world;
//   Relative they move with the system's parent, not with the system itself;
//   Grouped  they move (and turn and scale) with the system.
// Free is the default. Set the type before the system runs: particles already alive keep the
// origin they were emitted with, in the space of the type at that time. The file's emitter
// position (sourcePositionx/y) becomes the node's initial position.
//
// Blending. Textures hold premultiplied alpha and particle colours are premultiplied when drawn,
// so a file's source factor SRC_ALPHA is drawn as ONE:
//   file (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) -> drawn (ONE, ONE_MINUS_SRC_ALPHA)  normal
//   file (SRC_ALPHA, ONE)                 -> drawn (ONE, ONE)                  additive
// and every other pair is drawn as written.
//
// The simulation runs in update(), scheduled while the node is in the running scene; random
// variances come from the process-wide seeded stream (engine/base/random.h), so a run with a given
// seed is repeatable. Particle storage is allocated when the capacity is set, never per frame.
// The node has no content size; particles are drawn around its position, sized in its units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/particle_config.h"
#include "engine/particles/particle_pool.h"
#include "engine/render/quad_sink.h"
#include "engine/scene/node.h"
#include "engine/texture/texture.h"

namespace engine {

enum class PositionType { Free, Relative, Grouped };

class ParticleSystem : public Node {
 public:
  static constexpr float kDurationInfinity = kParticleDurationInfinity;
  static constexpr float kStartSizeEqualToEndSize = kParticleStartSizeEqualToEndSize;

  // Loads a description file by its asset name. A missing or unusable file gives an empty,
  // inactive system (and one log line); never null.
  static Ptr<ParticleSystem> create(std::string_view file);
  // A system from a description already in memory; `name` is what dumps show as its image.
  static Ptr<ParticleSystem> createWithConfig(const ParticleConfig& config, std::string name = {});

  // --- life cycle ---
  void stopSystem();
  void resetSystem();
  bool isActive() const { return active_; }
  bool isFull() const { return pool_.full(); }
  unsigned getParticleCount() const { return pool_.count(); }
  // Seconds of emission since the start (or the last reset).
  float getElapsed() const { return elapsed_; }
  void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }

  void setPositionType(PositionType type) { positionType_ = type; }
  PositionType getPositionType() const { return positionType_; }

  // --- emitter settings (NaN and infinity are taken as 0) ---
  // The capacity: living particles beyond it are dropped. 0..kMaxParticleCount.
  void setTotalParticles(int count);
  int getTotalParticles() const { return settings_.maxParticles; }
  // Particles per second (not changed by the capacity or the life).
  void setEmissionRate(float perSecond);
  float getEmissionRate() const { return emissionRate_; }
  // Seconds of emission; kDurationInfinity (any negative value) for no end.
  void setDuration(float seconds);
  float getDuration() const { return settings_.duration; }
  void setLife(float seconds);
  float getLife() const { return settings_.life; }
  void setLifeVar(float seconds) { settings_.lifeVariance = sanitizeParticleValue(seconds); }
  float getLifeVar() const { return settings_.lifeVariance; }
  void setStartSize(float size) { settings_.startSize = sanitizeParticleValue(size); }
  float getStartSize() const { return settings_.startSize; }
  void setStartSizeVar(float size) { settings_.startSizeVariance = sanitizeParticleValue(size); }
  float getStartSizeVar() const { return settings_.startSizeVariance; }
  // kStartSizeEqualToEndSize keeps each particle at its start size.
  void setEndSize(float size) { settings_.endSize = sanitizeParticleValue(size); }
  float getEndSize() const { return settings_.endSize; }
  void setEndSizeVar(float size) { settings_.endSizeVariance = sanitizeParticleValue(size); }
  float getEndSizeVar() const { return settings_.endSizeVariance; }
  void setAngle(float degrees) { settings_.angle = sanitizeParticleValue(degrees); }
  float getAngle() const { return settings_.angle; }
  void setAngleVar(float degrees) { settings_.angleVariance = sanitizeParticleValue(degrees); }
  float getAngleVar() const { return settings_.angleVariance; }
  void setPosVar(Vec2 spread);
  Vec2 getPosVar() const { return settings_.sourcePositionVariance; }
  void setStartColor(Color4F c);
  Color4F getStartColor() const { return settings_.startColor; }
  void setStartColorVar(Color4F c);
  Color4F getStartColorVar() const { return settings_.startColorVariance; }
  void setEndColor(Color4F c);
  Color4F getEndColor() const { return settings_.endColor; }
  void setEndColorVar(Color4F c);
  Color4F getEndColorVar() const { return settings_.endColorVariance; }
  void setStartSpin(float degrees) { settings_.startSpin = sanitizeParticleValue(degrees); }
  float getStartSpin() const { return settings_.startSpin; }
  void setEndSpin(float degrees) { settings_.endSpin = sanitizeParticleValue(degrees); }
  float getEndSpin() const { return settings_.endSpin; }

  void setEmitterMode(EmitterMode mode) { settings_.emitterMode = mode; }
  EmitterMode getEmitterMode() const { return settings_.emitterMode; }
  // Gravity mode.
  void setGravity(Vec2 g);
  Vec2 getGravity() const { return settings_.gravity; }
  void setSpeed(float speed) { settings_.speed = sanitizeParticleValue(speed); }
  float getSpeed() const { return settings_.speed; }
  void setSpeedVar(float speed) { settings_.speedVariance = sanitizeParticleValue(speed); }
  float getSpeedVar() const { return settings_.speedVariance; }
  void setRadialAccel(float a) { settings_.radialAccel = sanitizeParticleValue(a); }
  float getRadialAccel() const { return settings_.radialAccel; }
  void setTangentialAccel(float a) { settings_.tangentialAccel = sanitizeParticleValue(a); }
  float getTangentialAccel() const { return settings_.tangentialAccel; }
  // Radius mode.
  void setStartRadius(float r) { settings_.maxRadius = sanitizeParticleValue(r); }
  float getStartRadius() const { return settings_.maxRadius; }
  void setEndRadius(float r) { settings_.minRadius = sanitizeParticleValue(r); }
  float getEndRadius() const { return settings_.minRadius; }
  void setRotatePerSecond(float degrees) {
    settings_.rotatePerSecond = sanitizeParticleValue(degrees);
  }
  float getRotatePerSecond() const { return settings_.rotatePerSecond; }

  // The settings as they are now (the file's, changed by the setters).
  const ParticleConfig& getSettings() const { return settings_; }

  // --- look ---
  // By asset name, through the texture cache (a missing image shows the cache's placeholder).
  void setTexture(std::string_view file);
  // A whole texture; null draws plain coloured squares.
  void setTexture(const Ptr<Texture>& texture);
  Texture* getTexture() const { return frame_.texture.get(); }
  // The texture and the image's rectangle on it (an atlas page holds many images).
  const ImageFrame& getTextureFrame() const { return frame_; }
  // The blend the particles are drawn with (already mapped for premultiplied alpha).
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }
  // The description file the system was made from.
  const std::string& getFileName() const { return fileName_; }

  // --- node ---
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(QuadSink& sink, const AffineTransform& nodeToWorld) override;
  const char* typeName() const override { return "ParticleSystem"; }
  void describeFields(FieldSink& out) const override;

  // A file's blend factors as drawn with premultiplied alpha (see the top of this file).
  static BlendFunc drawnBlend(uint32_t fileSource, uint32_t fileDestination);

 protected:
  ParticleSystem();

 private:
  // The fields of a particle, each one run of the pool (engine/particles/particle_pool.h).
  enum Field : unsigned {
    kOriginX,  // the emitter's centre at emission, in the space of the position type
    kOriginY,
    kPosX,  // offset from the origin, in node units
    kPosY,
    kVelX,  // gravity mode: velocity; radius mode: the centre of the circle (the spread)
    kVelY,
    kRadialAccel,
    kTangentialAccel,
    kAngle,  // radius mode, radians
    kAngularSpeed,
    kRadius,
    kRadiusSpeed,
    kRed,
    kGreen,
    kBlue,
    kAlpha,
    kRedSpeed,
    kGreenSpeed,
    kBlueSpeed,
    kAlphaSpeed,
    kSize,
    kSizeSpeed,
    kSpin,  // degrees, clockwise
    kSpinSpeed,
    kLife,
    kFieldCount
  };
  float* field(Field f) { return pool_.run(f); }
  const float* field(Field f) const { return pool_.run(f); }
  // Drops the particles whose life has run out, filling their places from the end.
  void removeDead();

  void applyConfig(const ParticleConfig& config);
  void loadTexture(const ParticleConfig& config);
  unsigned capacity() const { return pool_.capacity(); }
  // The emitter's centre in the space the position type keeps origins in.
  Vec2 emitterOrigin() const;
  void emit(Vec2 origin);
  void stepGravity(float dt);
  void stepRadius(float dt);
  // Colour, size, spin and life, in both modes.
  void stepCommon(float dt);

  ParticleConfig settings_;
  std::string fileName_;
  float emissionRate_ = 0;
  float emitCounter_ = 0;
  float elapsed_ = 0;
  bool active_ = false;
  bool autoRemove_ = false;
  PositionType positionType_ = PositionType::Free;
  BlendFunc blend_;
  ImageFrame frame_;

  ParticlePool pool_{kFieldCount};
};

}  // namespace engine
