/*
 * Builds the map in init() and then runs it through timers. Two values steer it: the global
 * Current_Level, the level last chosen, and mapPage_, the page now in view, which starts from it
 * and then follows Next and Previous. Every move of the pages goes with a stretch in which the
 * buttons are off, ended by a scheduled Button_Touch_On(). A tapped level is written to
 * Current_Level, and Navigation() reads it back half a second later, so the next map also opens on
 * that page.
 */
#include "menus/LevelScreen.h"

#include <array>
#include <vector>

#include "app/globals.h"
#include "app/google_analytics.h"
#include "app/host_bridge.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/services/services.h"
#include "menus/LanguageSelection.h"
#include "menus/StartScreen.h"
#include "menus/screen_images.h"
#include "widgets/ScrollLayer.h"

using namespace engine;

namespace {

constexpr const char* kClick = "2. play other button.mp3";
constexpr const char* kSparkle = "particle_small.mp3";
constexpr const char* kBurstFile = "Particle_Task_Complete.plist";

constexpr float kOpeningTouchDelay = 5.1f;  // after the 5 s pan of the first visit
constexpr float kReturnTouchDelay = 1.0f;   // after the 1 s move of a return
constexpr float kPageTouchDelay = 1.0f;     // after a page change
constexpr float kNavigationDelay = 0.5f;
constexpr float kHomeDelay = 0.5f;
constexpr float kHomeFade = 1.0f;
constexpr float kBackKeyFade = 0.5f;
// Opacity out of 255, so about a fifth. It only shows that there is no further page: the dimmed
// button's menu is still switched on and off with the others, and NextAction() and PrevAction()
// refuse the press themselves.
constexpr uint8_t kDimmed = 50;
constexpr uint8_t kOpaque = 255;

// The first two orders count within a page, the rest within the screen layer, where the language
// pop-up has to lie above everything else.
constexpr int kLevelButtonZ = 1;
constexpr int kLevelBurstZ = 10;
constexpr int kLanguageButtonZ = 100;
constexpr int kHomeMenuZ = 100;
constexpr int kPagingMenuZ = 50;
constexpr int kLanguagePopupZ = 100000;

// Level N's button: its image and where it and its burst sit on page N (the tag is 999 + N).
struct LevelButton {
  const char* image;
  Vec2 at;
};
// Indexed by slot(level), so the order is the level order: level 1 is entry 0, at (666, 454).
constexpr std::array<LevelButton, kLevelCount> kLevelButtons = {{
    {"Lv_Level_1.png", {666, 454}},
    {"Lv_Level_2.png", {466, 476}},
    {"Lv_Level_3.png", {702, 411}},
    {"Lv_Level_4.png", {298, 318}},
    {"Lv_Level_5.png", {737, 410}},
    {"Lv_Level_6.png", {376, 369}},
    {"Lv_Level_7.png", {495, 517}},
    {"Lv_Level_8.png", {685, 401}},
    {"Lv_Level_9.png", {683, 377}},
    {"Lv_Level_10.png", {366, 371}},
    {"Lv_Level_11.png", {332, 380}},
    {"Lv_Level_12.png", {453, 527}},
    {"Lv_Level_13.png", {489, 542}},
    {"Lv_Level_14.png", {303, 343}},
}};

// The Previous and Next buttons: on a press each leans over (scale (1.05 sx, 0.95 sy), turned by
// its lean) and back.
struct PagingButton {
  const char* image;
  Vec2 menuAt;
  Vec2 anchor;
  float lean;  // degrees
};
// Each button is anchored at the edge facing the middle of the screen and leans about that edge;
// the opposite signs make the two leans mirror images.
constexpr PagingButton kNext = {"Setting_next.png", {923, 400}, {0.0f, 0.5f}, 5.0f};
constexpr PagingButton kPrevious = {"Setting_previous.png", {95, 402}, {1.0f, 0.5f}, -5.0f};

AudioEngine* audio() {
  return services().audio;
}

// Silent when there is no audio service, so callers need no check of their own.
void playEffect(const char* file) {
  if (AudioEngine* a = audio()) a->playEffect(file);
}

// A sprite at a design point, scaled by (sx, sy).
Ptr<Sprite> designSprite(const char* image, Vec2 at) {
  const auto [sx, sy, b] = scaffold::screenScale();
  Ptr<Sprite> sprite = Sprite::create(image);
  sprite->setPosition(scaffold::designPoint(at.x, at.y));
  sprite->setScale(sx, sy);
  return sprite;
}

}  // namespace

LevelScreen::~LevelScreen() {
  // The global points into this screen only while it lives (the language pop-up clears multi1
  // itself).
  if (scroll_ && scrollLayer == scroll_) scrollLayer = nullptr;
}

bool LevelScreen::init() {
  if (!Layer::init()) return false;
  const auto [sx, sy, b] = scaffold::screenScale();

  // 1. Host, sound, analytics, back key.
  ZYMPromotion_ShowHomeScreenPopup(false);
  if (AudioEngine* a = audio()) a->stopAllEffects();
  scaffold::sendScreenHit(this, "LevelScreen");
  setKeypadEnabled(true);
  ShowFullScreenAd();
  ZYMPromotion_ShowMoreButton();

  // 2.
  mapPage_ = Current_Level;
  Current_View = 21;

  // 3. The language button, a sprite hit-tested by the screen.
  Ptr<Sprite> language = Sprite::create("main_multi-lang.png");
  language->setPosition(scaffold::designPoint(100, 710));
  language->setScale(sx, 1.1f * sy);
  languageButton_ = addChild(language, kLanguageButtonZ);

  // 4. The whole map at 90 % width about the centre of the screen.
  setScaleX(0.9f);

  // 5. Sky, water and the sun.
  Ptr<Sprite> background = designSprite("Lv_bg-ipad.png", {512, 384});
  // Replaces the scale designSprite() gave. The extra width makes up for the layer's narrowing:
  // 1.1 × 0.9 = 0.99 of the window scale.
  background->setScale(1.1f * sx, sy);
  background_ = addChild(background, 1);
  Ptr<Sprite> water = designSprite("Lv_water-ipad.png", {512, 0});
  // Anchored at the middle of its lower edge, so at y 0 the water stands on the bottom of the
  // screen whatever its height.
  water->setAnchorPoint({0.5f, 0.0f});
  water->setScale(1.1f * sx, sy);
  water_ = addChild(water, 2);
  sun_ = addChild(designSprite("Lv_sun.png", {44, 716}), 2);
  // 20° a second, a full turn in 18 s.
  sun_->runAction(forever(rotateBy(1.0f, 20.0f)));

  // 6. Home.
  Ptr<MenuItemImage> home = MenuItemImage::create("Setting_home.png", "Setting_home.png", this,
                                                  &LevelScreen::Home_Action);
  home->setScale(sx, 1.1f * sy);
  Ptr<engine::Menu> homeMenu = engine::Menu::create(home);
  homeMenu->setPosition(scaffold::designPoint(849, 700));
  homeButton_ = home.get();
  homeMenu_ = addChild(homeMenu, kHomeMenuZ);

  // 7, 8. The pages, their scenery, level buttons and bursts.
  std::vector<Ptr<Layer>> pages;
  // This vector owns the pages until the scroll layer is created from it; pages_ keeps plain
  // pointers for reaching them by level. All pages exist before the first is filled.
  pages.reserve(kPageCount);
  for (int level = 1; level <= kPageCount; ++level) {
    Ptr<Layer> page = Layer::create();
    pages_[slot(level)] = page.get();
    pages.push_back(page);
  }
  for (int level = 1; level <= kPageCount; ++level) Fill_Page(level);
  Schedule_Scenery();

  // 9. The idle pulse of every level button.
  for (MenuItemImage* button : levelButtons_) {
    if (!button) continue;
    // The random part is drawn once, when the action is built, so each button keeps its own pause
    // for good (a draw of 0.5 gives 5 s) and the buttons do not pulse in step.
    button->runAction(
        forever(seq(delay(3.0f + 4.0f * randomUnit()), scaleTo(0.1f, 1.2f * b), scaleTo(0.1f, b))));
  }

  // 10. The row of pages, one window wide each.
  Ptr<ScrollLayer> scroll = ScrollLayer::create(pages, 0, Rect(0, 0, 1024 * sx, 768 * sy));
  if (scroll) {
    scroll_ = addChild(scroll, kScrollLayerZ);
    // The global is set only when the row was made; the destructor clears it again.
    scrollLayer = scroll_;
  }

  // 11. The opening move.
  Opening_Move();

  // 12. The boats.
  Create_Boat_1();
  Create_Boat_Other();

  // 13. Next and Previous.
  Create_Paging_Buttons();

  // 14. Nothing answers but Home and the back key until the opening move is over.
  Button_Touch_Off();
  // Has to follow Create_Paging_Buttons(), as Button_Touch_Off() can only reach menus that exist.
  // The timers set in Opening_Move() undo both calls, at the earliest 1 s later.
  setTouchEnabled(false);
  return true;
}

void LevelScreen::Add_Level_Button(int level) {
  const auto [sx, sy, b] = scaffold::screenScale();
  const LevelButton& entry = kLevelButtons[slot(level)];
  Ptr<MenuItemImage> button =
      MenuItemImage::create(entry.image, entry.image, this, &LevelScreen::Level_Action);
  button->setScale(b);
  // Level 3 gets tag 1002; Level_Action() turns it back into the level with the same sum.
  button->setTag(kFirstLevelTag - 1 + level);
  Ptr<engine::Menu> menu = engine::Menu::create(button);
  menu->setPosition(scaffold::designPoint(entry.at.x, entry.at.y));
  levelButtons_[slot(level)] = button.get();
  levelMenus_[slot(level)] = pages_[slot(level)]->addChild(menu, kLevelButtonZ);
}

void LevelScreen::Add_Level_Burst(int level) {
  const auto [sx, sy, b] = scaffold::screenScale();
  const LevelButton& entry = kLevelButtons[slot(level)];
  Ptr<ParticleSystem> burst = ParticleSystem::create(kBurstFile);
  // Stopped at once, so nothing shows until Level_Action() resets it. It shares the button's point
  // and lies above it on the page.
  burst->stopSystem();
  burst->setPosition(scaffold::designPoint(entry.at.x, entry.at.y));
  burst->setScale(sx, sy);
  bursts_[slot(level)] = pages_[slot(level)]->addChild(burst, kLevelBurstZ);
}

void LevelScreen::Opening_Move() {
  if (!scroll_) return;
  // First_Scroll is a global, so it outlives this screen and a return from a level takes the short
  // branch. The scroll layer's method of the same name is the slow pan.
  if (!First_Scroll) {
    First_Scroll = true;
    // The jump comes first, because the pan starts from wherever the row stands: on the first
    // visit with level 1 chosen it runs from page 14 back to page 1.
    scroll_->JumpToPage(kPageCount);
    scroll_->First_Scroll(mapPage_);
    scheduleOnce(&LevelScreen::Touch_On, kOpeningTouchDelay);
    scheduleOnce(&LevelScreen::Button_Touch_On, kOpeningTouchDelay);
  } else {
    scroll_->GoToPage(mapPage_);
    scheduleOnce(&LevelScreen::Touch_On, kReturnTouchDelay);
    scheduleOnce(&LevelScreen::Button_Touch_On, kReturnTouchDelay);
  }
  // The row itself never takes touches; pages change only through Show_Page().
  scroll_->SetTouchOff();
}

void LevelScreen::Create_Paging_Buttons() {
  const scaffold::ScreenScale scale = scaffold::screenScale();
  struct Made {
    MenuItemImage* item;
    engine::Menu* menu;
  };
  auto make = [this, scale](const PagingButton& button, void (LevelScreen::*action)(),
                            bool dimmed) {
    const float sx = scale.sx, sy = scale.sy;
    Ptr<MenuItemImage> item = MenuItemImage::create(button.image, "", this, action);
    item->setScale(sx, 1.1f * sy);
    item->setAnchorPoint(button.anchor);
    if (dimmed) item->setOpacity(kDimmed);
    Ptr<engine::Menu> menu = engine::Menu::create(item);
    menu->setPosition(scaffold::designPoint(button.menuAt.x, button.menuAt.y));
    return Made{item.get(), addChild(menu, kPagingMenuZ)};
  };
  // The map may open at either end: on page 14 Next starts dimmed, on page 1 Previous does. Later
  // changes are left to NextAction() and PrevAction().
  const Made next = make(kNext, &LevelScreen::NextAction, mapPage_ == kPageCount);
  nextButton_ = next.item;
  nextMenu_ = next.menu;
  const Made previous = make(kPrevious, &LevelScreen::PrevAction, mapPage_ == 1);
  prevButton_ = previous.item;
  prevMenu_ = previous.menu;
}

// --- choosing a level ---

void LevelScreen::Level_Action(Node* item) {
  if (!item) return;
  const int tag = item->getTag();
  int level = 0;
  // Tag 1006 matches at n = 7. A tag that belongs to no level leaves level at 0 and the tap is
  // ignored.
  for (int n = 1; n <= kLevelCount; ++n) {
    log("%d", tag);
    if (tag == kFirstLevelTag - 1 + n) {
      level = n;
      break;
    }
  }
  if (level == 0) return;

  const auto [sx, sy, b] = scaffold::screenScale();
  Current_Level = level;
  playEffect(kClick);

  MenuItemImage* button = levelButtons_[slot(level)];
  // The idle pulse waits first and pulses after; its replacement pulses first, so the tap is
  // answered at once. Both scales are absolute, so stopping in mid-pulse leaves no lasting change
  // of size.
  button->stopAllActions();
  button->runAction(
      forever(seq(scaleTo(0.1f, 1.2f * b), scaleTo(0.1f, b), delay(3.0f + 4.0f * randomUnit()))));

  bursts_[slot(level)]->resetSystem();
  playEffect(kSparkle);
  // Started here so that the decoding can use the half second before Navigation() opens the level.
  levelAhead_ = TextureCache::instance().decodeAhead(screenImages(levelClassName(level)));

  scheduleOnce(&LevelScreen::Navigation, kNavigationDelay);
}

void LevelScreen::Navigation() {
  ZYMPromotion_HideMoreButton();
  ZYMPromotion_ShowHomeScreenPopup(false);
  const int level = Current_Level;
  const char* name = levelClassName(level);
  if (!name) return;  // not a level: the map stays
  // The level is captured by value, so building the scene depends neither on this screen nor on a
  // later change of Current_Level.
  scaffold::leaveTo(name, [level] { return createLevelScene(level); });
}

// --- home, back key, language ---

void LevelScreen::Home_Action() {
  const auto [sx, sy, b] = scaffold::screenScale();
  playEffect(kClick);
  homeButton_->stopAllActions();
  // Swells evenly, then returns to the button's resting scale, which is taller than wide in
  // proportion. The 0.2 s are over well before Home_Navigate() runs.
  homeButton_->runAction(seq(scaleTo(0.1f, 1.05f * b), scaleTo(0.1f, sx, 1.1f * sy)));
  scheduleOnce(&LevelScreen::Home_Navigate, kHomeDelay);
}

void LevelScreen::Home_Navigate() {
  scaffold::leaveTo(
      "StartScreen", [] { return StartScreen::scene(); }, kHomeFade);
}

void LevelScreen::keyBackClicked() {
  // With the pop-up showing, the back key closes only that, giving the host its More button back
  // as the close button does. Here the pop-up is removed rather than parked, and its destructor
  // clears multi1. One that was closed by its own button has already cleared the flag, so then the
  // key leaves the map.
  if (multi_lang_open) {
    ZYMPromotion_ShowMoreButton();
    multi_lang_open = false;
    if (multi1) removeChild(multi1);
    return;
  }
  scaffold::leaveTo(
      "StartScreen", [] { return StartScreen::scene(); }, kBackKeyFade);
}

void LevelScreen::touchesBegan(const TouchSet& touches, Event*) {
  const auto [sx, sy, b] = scaffold::screenScale();
  // The window point is tested against the button's box in the (scaled) screen layer's space.
  const Vec2 window = scaffold::touchPoint(touches);
  // The second condition ignores taps during the button's 0.4 s animation, so a quick double tap
  // cannot open two pop-ups.
  if (languageButton_->boundingBox().containsPoint(window) &&
      languageButton_->getNumberOfRunningActions() == 0) {
    playEffect(kClick);
    languageButton_->stopAllActions();
    languageButton_->runAction(seq(scaleTo(0.2f, sx, 1.1f * sy), scaleTo(0.2f, b)));
    Ptr<LanguageSelection> popup = LanguageSelection::create();
    multi1 = popup ? addChild(popup, kLanguagePopupZ) : nullptr;
  }
  // Kept in the layer's own space, which differs from the window point because the layer is
  // narrowed to 0.9.
  lastTouch_ = scaffold::touchPointIn(this, touches);
  scaffold::logTouchPoint(lastTouch_);
}

void LevelScreen::touchesMoved(const TouchSet& touches, Event*) {
  lastTouch_ = scaffold::touchPointIn(this, touches);
  scaffold::logTouchPoint(lastTouch_);
}

void LevelScreen::touchesEnded(const TouchSet& touches, Event*) {
  lastTouch_ = scaffold::touchPointIn(this, touches);
  scaffold::logTouchPoint(lastTouch_);
}

// --- paging ---

void LevelScreen::NextAction() {
  // On the last page the press does nothing, not even a click.
  if (mapPage_ > kPageCount - 1) return;
  Press_Paging_Button(nextButton_, kNext.lean);
  // Both tests look at the page being left: from page 1 Previous lights up, and from page 13 Next
  // dims because 14 is the last. Show_Page() changes mapPage_, so it has to come after them.
  if (mapPage_ == 1) prevButton_->setOpacity(kOpaque);
  if (mapPage_ == kPageCount - 1) nextButton_->setOpacity(kDimmed);
  Show_Page(mapPage_ + 1);
}

void LevelScreen::PrevAction() {
  if (mapPage_ <= 1) return;
  Press_Paging_Button(prevButton_, kPrevious.lean);
  // The mirror of NextAction(): leaving page 14 lights Next again, leaving page 2 dims Previous.
  if (mapPage_ == kPageCount) nextButton_->setOpacity(kOpaque);
  if (mapPage_ == 2) prevButton_->setOpacity(kDimmed);
  Show_Page(mapPage_ - 1);
}

void LevelScreen::Press_Paging_Button(MenuItemImage* button, float lean) {
  const auto [sx, sy, b] = scaffold::screenScale();
  playEffect(kClick);
  // A press during a running lean still clicks but does not restart it, so the lean always starts
  // from rest and ends at the resting scale and 0°.
  if (button->getNumberOfRunningActions() != 0) return;
  button->stopAllActions();
  button->runAction(seq(spawn(scaleTo(0.2f, 1.05f * sx, 0.95f * sy), rotateTo(0.2f, lean)),
                        spawn(scaleTo(0.2f, sx, 1.1f * sy), rotateTo(0.2f, 0.0f))));
}

void LevelScreen::Show_Page(int page) {
  mapPage_ = page;
  if (scroll_) scroll_->GoToPage(mapPage_);
  // Off for as long as the page moves, so no level or paging button answers in mid-move. The 1 s
  // also outlasts the 0.4 s lean.
  Button_Touch_Off();
  scheduleOnce(&LevelScreen::Button_Touch_On, kPageTouchDelay);
}

void LevelScreen::Button_Touch_Off() {
  // Null entries are skipped, so this works for a page without a button and before the paging
  // menus exist.
  for (engine::Menu* menu : levelMenus_) {
    if (menu) menu->setTouchEnabled(false);
  }
  if (prevMenu_) prevMenu_->setTouchEnabled(false);
  if (nextMenu_) nextMenu_->setTouchEnabled(false);
}

// Switches on the dimmed button at the end of the row as well; the page checks in NextAction() and
// PrevAction() hold the limits.
void LevelScreen::Button_Touch_On() {
  for (engine::Menu* menu : levelMenus_) {
    if (menu) menu->setTouchEnabled(true);
  }
  if (prevMenu_) prevMenu_->setTouchEnabled(true);
  if (nextMenu_) nextMenu_->setTouchEnabled(true);
}

// Separate from Button_Touch_On() because only the opening move waits for it: page changes leave
// the language button answering.
void LevelScreen::Touch_On() {
  setTouchEnabled(true);
}
