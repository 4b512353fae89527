/*
 * Builds the language pop-up as a layer of one-item menus and acts on the tap that reaches it.
 * init() claims the touches, lays out background, close button and language grid, and each item
 * reports to Button_TouchMethod, which closes the pop-up or records the language and schedules
 * navigation(). A closed pop-up is moved, not removed, so it remains a child of its screen. The
 * global multi_lang_open and the member showing_ are set and cleared together here; onExit() uses
 * showing_ to tell whether the global is still this pop-up's to clear.
 */
#include "menus/LanguageSelection.h"

#include <string>

#include "app/globals.h"
#include "app/host_bridge.h"
#include "app/language.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "engine/services/services.h"
#include "menus/StartScreen.h"

using namespace engine;

namespace {

constexpr const char* kBackground = "PopUp_Bg.png";
constexpr const char* kBox = "PopUp_Box.png";
constexpr const char* kClose = "PopUp_Close.png";
constexpr const char* kClick = "2. play other button.mp3";
constexpr const char* kStoredChoiceKey = "IsLocalAppLanguage";
constexpr const char* kStoredIdKey = "MyMultiLanguageID";

// The close button's menu, design units.
constexpr Vec2 kCloseAt{815, 715};
// The grid of language buttons: the column by id mod 3, the row by id div 3.
constexpr float kColumnX[] = {310, 510, 710};
// Four rows of three give 12 places for the 11 ids, so id 11 would still fit; a thirteenth button
// would index past both arrays.
constexpr float kRowY[] = {640, 490, 320, 170};

}  // namespace

// Three fixed images and one per language, 14 in all; an image added in init() belongs here too,
// or it is not decoded ahead.
std::vector<std::string> LanguageSelection::images() {
  std::vector<std::string> files = {kBackground, kBox, kClose};
  for (int id = 0; id < kLanguageCount; ++id) files.push_back(language::buttonImageOf(id));
  return files;
}

// Each pointer is compared with this first: a closed pop-up lives on while parked, and by the time
// it is destroyed the pointer may already hold a newer one.
LanguageSelection::~LanguageSelection() {
  if (multi == this) multi = nullptr;
  if (multi1 == this) multi1 = nullptr;
}

bool LanguageSelection::init() {
  if (!Layer::init()) return false;

  multi_lang_open = true;
  showing_ = true;
  ZYMPromotion_HideMoreButton();
  ZYMPromotion_ShowHomeScreenPopup(false);
  // Mode, priority and swallowing are set before touches are enabled, so the layer starts
  // listening with all three in place.
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);

  const Size win = Director::instance().getWinSize();
  width_ = win.width;
  height_ = win.height;
  // Design units are 1024 by 768: in a 2048 by 1536 window both factors are 2, and the close
  // button at (815, 715) lands at (1630, 1430).
  sx_ = width_ / 1024.0f;
  sy_ = height_ / 768.0f;

  auto item = [this](const std::string& image, int tag, float scaleX, float scaleY) {
    Ptr<MenuItemImage> made =
        MenuItemImage::create(image, image, this, &LanguageSelection::Button_TouchMethod);
    made->setScale(scaleX, scaleY);
    made->setTag(tag);
    return made;
  };
  auto menuAt = [this](const Ptr<MenuItemImage>& made, Vec2 at) {
    Menu* menu = addChild(Menu::create(made));
    menu->setTouchPriority(kTouchPriority);
    menu->setPosition(at);
    return menu;
  };

  // Added before the other menus so that the close and language buttons are drawn over it. The box
  // is a child of the item, so it is placed in the item's unscaled content size and takes its
  // scale from it.
  Ptr<MenuItemImage> background = item(kBackground, kBackgroundTag, sx_, sy_);
  backgroundItem_ = background.get();
  const Size itemSize = backgroundItem_->getContentSize();
  Sprite* box = backgroundItem_->addChild(Sprite::create(kBox));
  box->setPosition(itemSize.width / 2, itemSize.height / 2);
  backgroundMenu_ = menuAt(background, Vec2(width_ / 2, height_ / 2));

  Ptr<MenuItemImage> close = item(kClose, kCloseTag, 0.85f * sx_, 1.1f * sy_);
  closeItem_ = close.get();
  closeMenu_ = menuAt(close, Vec2(kCloseAt.x * sx_, kCloseAt.y * sy_));

  for (int id = 0; id < kLanguageCount; ++id) {
    Ptr<MenuItemImage> button = item(language::buttonImageOf(id), id, 0.45f * sx_, 0.6f * sy_);
    languageItems_[slot(id)] = button.get();
    // Id 7 gives column 7 mod 3 = 1 and row 7 div 3 = 2, so the design point (510, 320); id 10
    // gives (510, 170).
    const Vec2 at(kColumnX[id % 3] * sx_, kRowY[id / 3] * sy_);
    languageMenus_[slot(id)] = menuAt(button, at);
  }
  return true;
}

void LanguageSelection::Button_TouchMethod(Node* item) {
  if (!item) return;
  const int tag = item->getTag();
  AudioEngine* audio = services().audio;

  if (tag == kCloseTag) {
    if (audio) audio->playEffect(kClick);
    ZYMPromotion_ShowMoreButton();
    // The map opens this pop-up too, so the home-screen pop-up returns only if the current view is
    // the start screen.
    if (Current_View == StartScreen::kCurrentView) ZYMPromotion_ShowHomeScreenPopup(true);
    multi_lang_open = false;
    showing_ = false;
    // Parking moves the background's box along with the layer, so touchBegan() no longer matches
    // any tap in the window and the screen below gets its touches back.
    setPosition(kParked);
  } else if (tag >= 0 && tag < kLanguageCount) {
    if (audio) audio->playEffect(kClick);
    multi_lang_open = false;
    showing_ = false;
    // The choice takes effect for this run and reaches the host before the store is tried, so it
    // holds even without a store; only keeping it needs one.
    LanguageID = tag;
    My_LanguageCodeIs(tag);
    if (UserDefaults* store = services().store) {
      store->setBool(kStoredChoiceKey, true);
      store->flush();
      store->setInt(kStoredIdKey, tag);
      store->flush();
    } else {
      log("LanguageSelection: no settings store; the choice is not kept");
    }
    scheduleOnce(&LanguageSelection::navigation, kNavigationDelay);
  }
  // The background (tag 1000) takes the tap and does nothing with it.
}

// The pop-up is parked first, so it is out of the picture while the new start screen comes in.
void LanguageSelection::navigation() {
  setPosition(kParked);
  scaffold::leaveTo("StartScreen", [] { return StartScreen::scene(); });
}

bool LanguageSelection::touchBegan(Touch* touch, Event*) {
  if (!touch || !backgroundItem_) return false;
  // View coordinates are converted to GL coordinates, the space worldBoundingBox() is compared in.
  const Vec2 at = Director::instance().convertToGL(touch->getLocationInView());
  if (!backgroundItem_->worldBoundingBox().containsPoint(at)) return false;
  // Returning true claims the touch, and with swallowing on it goes no further; returning false
  // lets it pass on to the screen below.
  lastTouch_ = at;
  return true;
}

void LanguageSelection::touchMoved(Touch* touch, Event*) {
  lastTouch_ = Director::instance().convertToGL(touch->getLocationInView());
}

void LanguageSelection::touchEnded(Touch* touch, Event*) {
  lastTouch_ = Director::instance().convertToGL(touch->getLocationInView());
  log("X==%f ,%f", static_cast<double>(lastTouch_.x), static_cast<double>(lastTouch_.y));
}

void LanguageSelection::touchCancelled(Touch* touch, Event*) {
  lastTouch_ = Director::instance().convertToGL(touch->getLocationInView());
}

void LanguageSelection::onExit() {
  // Gone from the screen, whichever way: no pop-up is showing any more.
  if (showing_) multi_lang_open = false;
  // After a close or a choice showing_ is already false, so leaving the screen does not touch a
  // multi_lang_open that a later pop-up has set.
  showing_ = false;
  Layer::onExit();
}
