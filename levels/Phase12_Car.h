// Phase12_Car: level 12, loading the truck. Five sacks of produce stand along the bottom of the
// screen: wool, milk bottles, mangoes, eggs and carrots. A truck drives in from the right and
// stops; its cargo bed shows the sack of one kind, drawn at random, and the number on its plate
// tells how many pieces of that kind it wants. The child drags pieces from the ground into the
// truck; each drop counts the number down. At zero the truck drives off to the left with its load
// and comes back for another kind. Each kind is asked for once; after the fifth departure the
// completion burst plays and the level map follows.
//
// Kinds are numbered 1 wool, 2 milk, 3 mango, 4 egg, 5 carrot. Any piece can be picked up, but
// only a piece of the wanted kind drops, and only while the truck still wants some. The finger that
// took a piece carries it alone until it lifts or is cancelled; other fingers take nothing
// meanwhile. Touches are off while the truck drives (from the last drop of a trip until it has
// stopped again); a piece still held when they go off is put back home, and each arrival sends
// every unloaded piece that is away from home back home.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/kit/kit.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/text/label.h"

class Phase12_Car : public engine::Layer {
 public:
  PM_SCREEN(Phase12_Car)
  bool init() override;

  static constexpr int kKinds = 5;
  static constexpr int kEggSlots = 3;
  enum Kind : int32_t { None = 0, Wool = 1, Milk = 2, Mango = 3, Egg = 4, Carrot = 5 };
  enum TruckPhase : int32_t { Standing = 0, Arriving = 1, Leaving = 2 };

  // Seconds of the truck's drives and of the waits around them.
  static constexpr float kDriveSeconds = 7.0f;
  static constexpr float kStopAfterLeaving = 6.0f;
  static constexpr float kNextTripAfter = 7.2f;
  static constexpr float kHintAfterStop = 0.5f;
  static constexpr float kLeaveAfterLastDrop = 1.0f;
  static constexpr float kCompletionAfterLastTrip = 1.0f;

  // --- members the level schedules and calls ---
  // The five ground sacks with their pieces.
  void Create_All_Buckets();
  // The truck node: smoke, body, wheels, the five cargo sprites, the egg slots and the plate.
  void Create_Truck();
  // A new trip: the truck drives in and a kind not asked for before is drawn.
  void Truck_Call();
  // The truck stands: touches on; after an arrival the hint for the wanted kind follows.
  void Truck_Stop();
  // The truck leaves with its load.
  void Truck_Out();
  void Indication_Wool();
  void Indication_Milk();
  void Indication_Mango();
  void Indication_Egg();
  void Indication_Carrot();

  // --- kit members ---
  void First_Sound();
  void Sound_Appriciation();
  void Reset_Vocal();
  void particle_Small();
  void particle_Big();
  // All sound effects stop, then the level map replaces the level.
  void Navigate();

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

  // --- what tests read ---
  engine::Layer* truck() const { return truck_; }
  const std::array<engine::Sprite*, 2>& wheels() const { return wheels_; }
  engine::ParticleSystem* smoke() const { return smoke_; }
  engine::Label* numberLabel() const { return numberLabel_; }
  // The kind's cargo front (its drop target) and back (null where there is none) in the truck.
  engine::Sprite* cargoFront(int kind) const { return cargoFronts_[size_t(kind - 1)]; }
  engine::Sprite* cargoBack(int kind) const { return cargoBacks_[size_t(kind - 1)]; }
  engine::Sprite* eggSlot(int i) const { return eggSlots_[size_t(i)]; }
  int pieceCount(int kind) const;
  engine::Sprite* piece(int kind, int index) const;
  bool isLoaded(int kind, int index) const;
  engine::Sprite* hintHand() const { return hintHand_; }
  int currentKind() const { return currentKind_; }
  int wantedCount() const { return wanted_; }
  int dragMode() const { return dragMode_; }
  int truckPhase() const { return truckPhase_; }
  const std::array<int32_t, kKinds>& doneKinds() const { return doneKinds_; }
  bool eggSlotFilled(int i) const { return eggSlotFilled_[size_t(i)] != 0; }

 protected:
  Phase12_Car() = default;

 private:
  struct Pieces {
    std::vector<engine::Ptr<engine::Sprite>> sprites;  // retained: they change parents
    std::vector<int32_t> loaded;
  };
  void drive(engine::Vec2 from, engine::Vec2 to);
  void stopDriving();
  void showWanted();
  // The sprite a dragged piece of the kind drops on, or null: the cargo front, or for an egg the
  // first free slot it meets.
  engine::Sprite* dropTarget(int kind, const engine::Sprite* piece, int* eggSlot) const;
  void loadPiece(int eggSlot);
  engine::Vec2 landingPlace(int kind, int eggSlot) const;
  // Where the piece stands on the ground, in points.
  engine::Vec2 pieceHome(int kind, int index) const;
  // A piece still held goes back home at once, at its ground z-order.
  void returnDraggedPiece();
  // Every piece not in the truck that is away from home, or not at its ground z-order, goes back
  // there at once: a truck that arrives finds the ground as it was.
  void returnStrayPieces();
  // Whether the hint hand should show the way now: not while a piece is carried.
  bool hintWanted() const;
  // The kind and index of a candidate of the drag.
  std::pair<int, int> pieceOf(int dragIndex) const;

  std::array<Pieces, kKinds> pieces_;
  kit::DragDrop drag_;
  std::array<engine::Sprite*, kKinds> groundFronts_{};
  std::array<engine::Sprite*, kKinds> cargoFronts_{};
  std::array<engine::Sprite*, kKinds> cargoBacks_{};
  std::array<engine::Sprite*, kEggSlots> eggSlots_{};
  std::array<engine::Sprite*, 2> wheels_{};
  engine::Layer* truck_ = nullptr;
  engine::Sprite* truckBody_ = nullptr;
  engine::ParticleSystem* smoke_ = nullptr;
  engine::Sprite* numberPlate_ = nullptr;
  engine::Label* numberLabel_ = nullptr;
  engine::Sprite* hintHand_ = nullptr;
  engine::ParticleSystem* smallBurst_ = nullptr;
  engine::ParticleSystem* completionBurst_ = nullptr;

  engine::Vec2 touch_;
  int32_t dragMode_ = None;
  int32_t currentPiece_ = 0;
  std::array<int32_t, kKinds> doneKinds_{};
  int32_t currentKind_ = None;
  int32_t wanted_ = 0;
  std::array<int32_t, kEggSlots> eggSlotFilled_{};
  int32_t truckPhase_ = Standing;
  uint32_t engineSoundId_ = 0;
  kit::VoiceState voice_;
  kit::Completion completion_;
};
