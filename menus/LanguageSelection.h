// LanguageSelection: the language pop-up of the start screen and the level map.
//
// A dimmed full-window background with a box, a close button and a grid of eleven language buttons
// (three columns; ids 9 and 10 in the last row). Every item calls Button_TouchMethod with itself
// and its tag tells which it is: 0 to 10 a language, 1000 the background, 1001 close. The
// background item covers the whole window, and the pop-up takes every touch that lands on it,
// however many fingers: its buttons serve the first finger on them, and the pop-up layer itself,
// served right after its buttons and before anything of the screen below, claims every touch on
// the background that no button took. So while the pop-up is showing no touch reaches the screen
// below.
//
// `multi_lang_open` means that a pop-up is showing: the close button and a language choice clear
// it, and so does the pop-up's leaving the screen, whichever way it goes (the opener's back key, or
// the whole screen being replaced beneath it).
//
// Picking a language stores it ("IsLocalAppLanguage" true, "MyMultiLanguageID" the id), tells the
// host and, 0.3 s later, leads to a new start screen. Closing moves the pop-up far outside the
// window, where it stays until its screen is replaced. The opener adds the pop-up on top of its
// screen and keeps it in `multi` (start screen) or `multi1` (level map); the pop-up clears that
// pointer when it is destroyed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"

class LanguageSelection : public engine::Layer {
 public:
  PM_SCREEN(LanguageSelection)
  bool init() override;
  ~LanguageSelection() override;

  static constexpr int kBackgroundTag = 1000;
  static constexpr int kCloseTag = 1001;
  static constexpr int kLanguageCount = 11;
  // Where a closed pop-up is put.
  static constexpr engine::Vec2 kParked{564654592.0f, 56456456.0f};
  static constexpr float kNavigationDelay = 0.3f;

  void Button_TouchMethod(engine::Node* item);
  // A new start screen, whichever screen opened the pop-up.
  void navigation();
  // The images the pop-up shows, for decoding them ahead of it.
  static std::vector<std::string> images();

  // The touches that land on the pop-up and that none of its buttons took.
  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;
  void touchCancelled(engine::Touch* touch, engine::Event* event) override;
  void onExit() override;

  // Ahead of every menu of the screen below.
  static constexpr int kTouchPriority = engine::kMenuTouchPriority - 1;

  // --- what tests and tools read ---
  engine::MenuItemImage* backgroundItem() const { return backgroundItem_; }
  engine::Menu* backgroundMenu() const { return backgroundMenu_; }
  engine::MenuItemImage* closeItem() const { return closeItem_; }
  engine::Menu* closeMenu() const { return closeMenu_; }
  engine::MenuItemImage* languageItem(int id) const { return languageItems_[slot(id)]; }
  engine::Menu* languageMenu(int id) const { return languageMenus_[slot(id)]; }
  engine::Vec2 lastTouchPoint() const { return lastTouch_; }

 protected:
  LanguageSelection() = default;

 private:
  static size_t slot(int id) { return static_cast<size_t>(id); }

  float width_ = 0;
  float height_ = 0;
  float sx_ = 0;
  float sy_ = 0;
  engine::MenuItemImage* backgroundItem_ = nullptr;
  engine::Menu* backgroundMenu_ = nullptr;
  engine::MenuItemImage* closeItem_ = nullptr;
  engine::Menu* closeMenu_ = nullptr;
  std::array<engine::MenuItemImage*, kLanguageCount> languageItems_{};
  std::array<engine::Menu*, kLanguageCount> languageMenus_{};
  engine::Vec2 lastTouch_;
  bool showing_ = false;  // built and neither closed nor gone
};
