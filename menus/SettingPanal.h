// SettingPanal: the overlay in the top right corner of every level. A gear button unfolds two more
// buttons, one back to the level map and one that switches the music; the panel also takes the
// device back key inside a level (a fade to the level map) and the host's resume message.
//
// The fold state lives in the global Menu_Open_Close (1 folded, 2 unfolded); every new panel starts
// folded. The two extra buttons sit on the screen all the time, but while folded their scale is 0
// and their menus take no touch; unfolding lets them answer 1.0 s after the tap, when their appear
// animation is over, and folding stops them at once.
#pragma once

#include "app/screen.h"
#include "engine/base/geometry.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"

class SettingPanal : public engine::Layer {
 public:
  PM_SCREEN(SettingPanal)
  bool init() override;

  // The gear: unfold when folded, fold when unfolded.
  void Setting();
  // Back to the level map at once.
  void Menu();
  // The music switch.
  void Sound();
  // Switch the touch handling of the level-menu and sound menus on or off.
  void fun_settingTouchOn();
  void fun_settingTouchOff();
  // The host's resume message: the level and every child of it run again.
  void ChangeLabelSelector();

  // Back to the level map through a 0.5 s fade.
  void keyBackClicked() override;

  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

  engine::MenuItemImage* settingButton() const { return settingButton_; }
  engine::MenuItemImage* levelMenuButton() const { return levelMenuButton_; }
  engine::MenuItemImage* soundButton() const { return soundButton_; }
  engine::Menu* settingMenu() const { return settingMenu_; }
  engine::Menu* levelMenuMenu() const { return levelMenuMenu_; }
  engine::Menu* soundMenu() const { return soundMenu_; }

 protected:
  SettingPanal() = default;

 private:
  engine::MenuItemImage* settingButton_ = nullptr;
  engine::Menu* settingMenu_ = nullptr;
  engine::MenuItemImage* levelMenuButton_ = nullptr;
  engine::Menu* levelMenuMenu_ = nullptr;
  engine::MenuItemImage* soundButton_ = nullptr;
  engine::Menu* soundMenu_ = nullptr;
  engine::Vec2 lastTouch_;
};
