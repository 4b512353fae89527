// Level 9, wood cutting. A log lies in the middle with a saw resting on it; a basket on the left
// shows how many pieces of wood are still wanted (3, 4 or 5, drawn at random). Dragging the saw
// back and forth over the log makes it sink into the wood step by step; after 201 strokes a
// piece falls off and tumbles onto the ground. Each piece dragged into the basket counts the
// number down; at zero the level goes back to the level map.
//
// Cut pieces are tagged from 10000 up in the order they are cut; a piece in the basket takes the
// tag 1000000 and can no longer be picked. Touches rest for 1 s after a cut and for 0.5 s after a
// piece lands in the basket. The finger that took the saw or a piece holds it alone until it
// lifts or is cancelled; other fingers take nothing.
#pragma once

#include <cstdint>

#include "app/kit/bursts.h"
#include "app/kit/drag_drop.h"
#include "app/kit/voice.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/text/label.h"

class Phase9_Wood : public engine::Layer {
 public:
  PM_SCREEN(Phase9_Wood)

  static constexpr int kFirstPieceTag = 10000;
  static constexpr int kInBasketTag = 1000000;
  static constexpr int kStrokesPerCut = 200;  // the cut comes with the next stroke
  static constexpr int kMaxCuts = 5;

  enum class DragMode : uint8_t { None = 0, Saw = 1, Piece = 2 };

  // The build step.
  bool init() override;

  // The basket's back and front and the label of the pieces wanted.
  void Create_Basket();
  void First_Sound();
  // The sawing hint over the log.
  void First_Indication();
  void Sound_Appriciation();
  void reset_Vocal();
  // The jigsaw sound (looped) and both sawdust particles.
  void Wood_Particle_Show();
  void Wood_Particle_Hide();
  // Every 0.5 s while the saw is held: the sawing effects stop when the saw has been still.
  void Timer();
  void Touch_On();
  void particle_Small();
  // The piece that has just landed in the basket goes behind its front and counts down.
  void Change_Wood_Order();
  void particle_Big();
  void Navigate();

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

  int32_t strokeCount() const { return strokeCount_; }
  DragMode dragMode() const { return dragMode_; }

 protected:
  Phase9_Wood() = default;

 private:
  void sawStroke(float x);
  void cut(float x);
  void startBasketHint(float x);
  void dropIntoBasket(engine::Node* piece);
  engine::Node* currentPiece() const { return getChildByTag(currentPieceTag_); }

  engine::Sprite* basketBack_ = nullptr;
  engine::Sprite* basketFront_ = nullptr;
  engine::Label* countLabel_ = nullptr;
  engine::Sprite* log_ = nullptr;
  engine::Sprite* cutPart_ = nullptr;
  engine::Sprite* woodEnd_ = nullptr;
  engine::Sprite* saw_ = nullptr;
  engine::ParticleSystem* sawdust1_ = nullptr;
  engine::ParticleSystem* sawdust2_ = nullptr;
  engine::ParticleSystem* smallBurst_ = nullptr;
  engine::ParticleSystem* completionBurst_ = nullptr;
  engine::Sprite* hand_ = nullptr;

  engine::Vec2 touch_;
  int32_t piecesWanted_ = 0;
  int32_t nextTag_ = 0;
  int32_t strokeCount_ = 0;
  int32_t cutsDone_ = 0;
  bool sawingEffectsOn_ = false;
  int32_t idleTicks_ = 0;
  DragMode dragMode_ = DragMode::None;
  int32_t currentPieceTag_ = 0;
  bool basketHintShown_ = false;
  bool sawTaken_ = false;  // the saw has been taken once: the sawing hint is not needed
  kit::Finger finger_;     // the finger holding the saw or a piece
  uint32_t jigsawSoundId_ = 0;
  kit::VoiceState voice_;
  kit::Completion completion_;
};
