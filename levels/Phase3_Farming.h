// Level 3, carrot farming. Four holes are dug with the shovel, sown from the seed bag, covered
// with the shovel again and watered with the can; then the four carrots are pulled into the
// basket. The stages follow each other by themselves: a per-frame check notices when a stage is
// complete and schedules the entry of the next tool, which slides in from the left while the
// previous one slides out. A hint hand shows each stage's gesture.
//
// Progress lives in the sprites themselves: a hole is dug when its hole sprite has grown to full
// size (three digs), sown when its seeds are visible, covered when its filled-hole sprite has
// grown to full size (three coverings), and its carrot is collected when the basket shows it.
#pragma once

#include <array>
#include <cstdint>

#include "app/kit/bursts.h"
#include "app/kit/drag_drop.h"
#include "app/kit/voice.h"
#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

class Phase3_Farming : public engine::Layer {
 public:
  PM_SCREEN(Phase3_Farming)

  static constexpr int kHoleCount = 4;

  // The build step.
  bool init() override;
  // The stage check, every frame.
  void update(float dt) override;

  // "lv_3lets grow some carrots.mp3", 0.5 s after the build step.
  void First_Sound();
  // The hint of the current hint stage (1 to 4); nothing for another stage.
  void Show_Hint();
  // The hand stops and goes off the screen, visible and opaque.
  void DIsable_Hint();

  // Stage entries: the previous tool slides out, the next one slides in.
  void Entery_Polythin();  // dig -> sow
  void Entry_Showel();     // sow -> cover
  void Entry_Kettle();     // cover -> water
  void Entry_basket();     // water -> carrots

  void Touch_Enable();
  void Partical_Showel();
  void Partical_Seed();
  void Sfx_Seed();
  void Sfx_Showeldig();
  void Sfx_Showelpush();
  void Vocal_Seed();
  void Vocal_Water();
  void Vocal_Carrot();
  void Vocal_CarrotCollect();
  void Sound_Appriciation();
  void reset_Vocal();
  void Navigate();

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  // A cancelled touch lets go like a lift.
  void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

 protected:
  Phase3_Farming() = default;

 private:
  // One hole and everything that happens in it.
  struct Hole {
    engine::Sprite* marker = nullptr;    // "Phase3_Elipse.png": where to dig
    engine::Sprite* hole = nullptr;      // "Khadda_In.png": grows with each dig
    engine::Sprite* heap = nullptr;      // "Khadda_Out.png": grows with each dig, shrinks back
    engine::Sprite* seeds = nullptr;     // "Phase3_Seeds.png": shown when sown
    engine::Sprite* filled = nullptr;    // "Khadda_Down.png": grows with each covering
    engine::Sprite* mound = nullptr;     // "Khadda_Up.png": grows with each covering
    engine::Sprite* carrot = nullptr;    // "Phase_3_BCarrot0N.png": sprouts, grows, is pulled
    engine::Sprite* inBasket = nullptr;  // "Phase_3_Carrot0N.png": shown when collected
  };

  // Whether a tool or a carrot is carried, and the carrying finger's touch in the set (null when
  // nothing is carried or that finger is not in the set).
  bool carrying() const;
  const engine::Touch* carrierIn(const engine::TouchSet& touches) const;

  void buildHoles();
  void buildBasket();
  // The first pick of a tool dismisses the hint and plays the drag sound.
  void firstPick(int32_t& flag, bool dragSound);
  void dig(Hole& h);
  void sow(Hole& h);
  void cover(Hole& h);
  void water(Hole& h, int32_t& watered);
  void collect(int n);

  engine::Sprite* background1_ = nullptr;
  engine::Sprite* shovel_ = nullptr;
  engine::Sprite* bag_ = nullptr;
  engine::Sprite* can_ = nullptr;
  engine::ParticleSystem* spray_ = nullptr;
  engine::ParticleSystem* smallBurst_ = nullptr;
  engine::Layer* basket_ = nullptr;
  engine::Sprite* hand_ = nullptr;
  std::array<Hole, kHoleCount> holes_{};

  // Each tool and the carrots are dragged through the kit's drag and drop; the flags say what
  // the drag does. One finger carries at a time: the one whose touch took the tool or carrot, until
  // it lifts, its touch is cancelled, or touches rest for a pour.
  kit::DragDrop shovelDrag_;
  kit::DragDrop bagDrag_;
  kit::DragDrop canDrag_;
  kit::DragDrop carrotDrag_;

  engine::Vec2 touch_;
  int32_t digging_ = 0;
  int32_t sowing_ = 0;
  int32_t covering_ = 0;
  int32_t watering_ = 0;
  uint8_t dug_ = 0;
  uint8_t sown_ = 0;
  uint8_t covered_ = 0;
  int32_t basketCalled_ = 0;
  int32_t hintStage_ = 0;
  int32_t firstDig_ = 0;
  int32_t firstSow_ = 0;
  int32_t firstCover_ = 0;
  int32_t firstWater_ = 0;
  int32_t firstCarrot_ = 0;
  std::array<int32_t, kHoleCount> watered_{};
  int32_t carrotDragged_ = 0;                          // 0, or 1..4
  std::array<int32_t, kHoleCount> carrotCollected_{};  // the last entry becomes 2 at completion
  int32_t plantsVoicePlayed_ = 0;
  kit::VoiceState voice_;
  kit::Completion completion_;
};
