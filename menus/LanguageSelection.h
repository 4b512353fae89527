// LanguageSelection: the language pop-up of the start screen and the level map.
//
// A dimmed full-window background with a box, a close button and a grid of eleven language buttons
// (three columns; ids 9 and 10 in the last row). Every item calls Button_TouchMethod with itself
// and its tag tells which it is: 0 to 10 a language, 1000 the background, 1001 close. The
// background item covers the whole window, so while the pop-up is showing no tap reaches the screen
// below.
//
// Picking a language stores it ("IsLocalAppLanguage" true, "MyMultiLanguageID" the id), tells the
// host and, 0.3 s later, leads to a new start screen. Closing moves the pop-up far outside the
// window, where it stays until its screen is replaced. The opener adds the pop-up on top of its
// screen and keeps it in `multi` (start screen) or `multi1` (level map); the pop-up clears that
// pointer when it is destroyed.
#pragma once

#include <array>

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

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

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
};
