// LevelScreen: the level map. A sky, water and a turning sun behind a row of fourteen pages, one
// small farm landscape per level with the level's button, paged by a Previous and a Next button
// (the pages never follow the finger). Tapping a level button keeps the level in Current_Level and
// opens it half a second later; Home and the back key lead to the start screen, the language
// button opens the language pop-up.
//
// The map opens on the page of Current_Level: the first visit after the start screen shows the
// last page and pans back over 5 s; a return from a level moves there from page 1 in 1 s. The
// level buttons, Previous, Next and the language button answer only once that move is over, and
// each page change switches the buttons off again for 1 s. Home and the back key work at once.
//
// The scenery of the pages (idle animations) and the four boats on the water are built by the
// members in LevelScreenScenery.cpp.
#pragma once

#include <array>

#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture_cache.h"
#include "menus/level_table.h"

class ScrollLayer;

class LevelScreen : public engine::Layer {
 public:
  PM_SCREEN(LevelScreen)
  bool init() override;
  ~LevelScreen() override;

  static constexpr int kPageCount = kLevelCount;
  static constexpr int kFirstLevelTag = 1000;  // level N's button has tag 999 + N
  static constexpr int kScrollLayerZ = 3;

  // --- menus and timers ---
  void Level_Action(engine::Node* item);
  void Navigation();
  void Home_Action();
  void Home_Navigate();
  void PrevAction();
  void NextAction();
  // The fourteen level menus and the Previous and Next menus (not Home).
  void Button_Touch_Off();
  void Button_Touch_On();
  // The screen layer's own touches: the language button.
  void Touch_On();

  void keyBackClicked() override;
  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

  // --- scenery ---
  void Create_Boat_1();
  void Create_Boat_Other();
  void Lv3_Char_Breath();
  void Lv3_Char_hand_Move();
  void Lv7_Char1_Breath();
  void Lv7_Char1_hand_Move();
  void Lv7_Char2_Breath();
  void Lv7_Char2_hand_Move();
  void Lv5_PigAction();

  // --- what tests and tools read ---
  int mapPage() const { return mapPage_; }
  ScrollLayer* scroll() const { return scroll_; }
  engine::Layer* page(int level) const { return pages_[slot(level)]; }
  engine::MenuItemImage* levelButton(int level) const { return levelButtons_[slot(level)]; }
  engine::Menu* levelMenu(int level) const { return levelMenus_[slot(level)]; }
  engine::ParticleSystem* levelBurst(int level) const { return bursts_[slot(level)]; }
  engine::MenuItemImage* homeButton() const { return homeButton_; }
  engine::MenuItemImage* nextButton() const { return nextButton_; }
  engine::MenuItemImage* prevButton() const { return prevButton_; }
  engine::Menu* nextMenu() const { return nextMenu_; }
  engine::Menu* prevMenu() const { return prevMenu_; }
  engine::Sprite* languageButton() const { return languageButton_; }
  // Boat 1 to 4's container.
  engine::Node* boat(int n) const { return boats_[static_cast<size_t>(n - 1)]; }

  // A farmer of the pages: 0 on page 3, 1 and 2 on page 7. The page-3 farmer has no face.
  struct Farmer {
    engine::Sprite* body = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* handL = nullptr;
    engine::Sprite* handR = nullptr;
  };
  static constexpr int kFarmerCount = 3;
  const Farmer& farmer(int i) const { return farmers_[static_cast<size_t>(i)]; }
  engine::Sprite* pig() const { return pig_; }
  engine::ParticleSystem* pigBubbles() const { return pigBubbles_; }

 protected:
  LevelScreen() = default;

 private:
  static size_t slot(int level) { return static_cast<size_t>(level - 1); }

  // Step 8 of the build: page N's landscape, with its level button and burst where they belong.
  void Fill_Page(int level);
  void Add_Level_Button(int level);
  void Add_Level_Burst(int level);
  // Step 11: the opening move and when the buttons start to answer.
  void Opening_Move();
  void Create_Paging_Buttons();
  // A paging press: the click and the button's lean; then the move to the page.
  void Press_Paging_Button(engine::MenuItemImage* button, float lean);
  void Show_Page(int page);

  void Farmer_Breath(int farmer);
  void Farmer_Hand_Move(int farmer);
  void Schedule_Scenery();
  void Create_Boat(int boat);

  std::array<engine::Layer*, kPageCount> pages_{};
  std::array<engine::MenuItemImage*, kPageCount> levelButtons_{};
  std::array<engine::Menu*, kPageCount> levelMenus_{};
  std::array<engine::ParticleSystem*, kPageCount> bursts_{};
  engine::MenuItemImage* homeButton_ = nullptr;
  engine::Menu* homeMenu_ = nullptr;
  engine::MenuItemImage* nextButton_ = nullptr;
  engine::Menu* nextMenu_ = nullptr;
  engine::MenuItemImage* prevButton_ = nullptr;
  engine::Menu* prevMenu_ = nullptr;
  engine::Sprite* languageButton_ = nullptr;
  int mapPage_ = 0;
  engine::Vec2 lastTouch_;
  engine::Sprite* background_ = nullptr;
  engine::Sprite* water_ = nullptr;
  engine::Sprite* sun_ = nullptr;
  ScrollLayer* scroll_ = nullptr;

  std::array<Farmer, kFarmerCount> farmers_{};
  engine::Sprite* pig_ = nullptr;
  engine::ParticleSystem* pigBubbles_ = nullptr;
  std::array<engine::Node*, 4> boats_{};
  engine::Sprite* rower_ = nullptr;
  engine::Sprite* flag_ = nullptr;
  engine::ImagesAhead levelAhead_;  // the chosen level's pictures, decoded during the wait
};
