/*
 * Builds a fold-out row of three buttons over a level and runs it from the shared globals
 * Menu_Open_Close and status_sound. init creates the items from kLayout and ties them to Setting,
 * Menu and Sound. Setting picks a FoldMove, runs foldAction on each button and schedules the touch
 * switch of the two extra menus, so the actions move the pictures while the scheduler decides when
 * they answer. Menu and the back key leave for the level map, and a host message reaches
 * ChangeLabelSelector, which wakes the level.
 */
#include "menus/SettingPanal.h"

#include <array>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/host_bridge.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/services/services.h"

using namespace engine;

namespace {

constexpr const char* kClick = "2. play other button.mp3";
constexpr const char* kSelectorGroup = "HelloWorldSelectors";
constexpr const char* kResumeSelector = "ChangeLabelSelector";
constexpr const char* kSoundOnImage = "Setting_soundon.png";
constexpr const char* kSoundOffImage = "Setting_soundoff.png";
constexpr float kMusicOnVolume = 0.3f;
constexpr float kBackKeyFade = 0.5f;
constexpr const char* kLevelMap = "LevelScreen";
// Has to stay longer than the slowest unfold. The sound button needs 0.2 + 0.3 + 0.2 = 0.7 s, so
// touch comes on 0.3 s after it is in place.
constexpr float kTouchOnDelay = 1.0f;

constexpr int kFolded = 1;
constexpr int kUnfolded = 2;

// The three buttons, in the order the fold moves list them.
enum Button { kSettingButton, kLevelMenuButton, kSoundButton, kButtonCount };

struct ButtonLayout {
  const char* image;
  Vec2 position;  // of the menu, design units
  int z;          // in the panel
  bool touchAtStart;
  float scaleX, scaleY;  // of the item at start, in units of (sx, sy)
};
// Indexed by Button, as are the arrays in FoldMove and the handler list in init. Reordering the
// rows here alone would pair a picture with another button's action and timing.
constexpr std::array<ButtonLayout, kButtonCount> kLayout = {{
    {"Setting_setting.png", {975, 700}, 499, true, 0.9f, 1.1f},
    {"Setting_level-menu.png", {875, 700}, 502, false, 0.0f, 0.0f},
    {kSoundOnImage, {775, 700}, 503, false, 0.0f, 0.0f},
}};

// Unfolding and folding: each button waits its delay, turns half way while it flattens to
// (sx, 0.05 sy), then turns the other half while it springs to its end scale and hops three times
// in place; its rotation is then set back to 0.
struct FoldMove {
  std::array<float, kButtonCount> delay;
  float turn;                                 // degrees of each half turn
  std::array<float, kButtonCount> endScaleX;  // in units of sx; the end scale y is 1.1 sy
};
constexpr FoldMove kUnfold = {{0.0f, 0.1f, 0.2f}, 180.0f, {0.9f, 0.9f, 0.9f}};
// An end scale x of 0 leaves the two extra buttons without width, even though their y scale still
// ends at 1.1 sy. The level-menu button finishes last, at 0.3 + 0.3 + 0.2 = 0.8 s.
constexpr FoldMove kFold = {{0.0f, 0.3f, 0.2f}, -180.0f, {0.9f, 0.0f, 0.0f}};

Ptr<Action> foldAction(const FoldMove& move, int button) {
  const auto [sx, sy, b] = scaffold::screenScale();
  const size_t i = static_cast<size_t>(button);
  // When unfolding, button 1 waits until 0.1 s, is flat at 0.4 s and done at 0.6 s. The two half
  // turns add up to a full circle, so a button that began at 0 already looks upright when the last
  // step resets its angle.
  return seq(delay(move.delay[i]), spawn(rotateBy(0.3f, move.turn), scaleTo(0.3f, sx, 0.05f * sy)),
             spawn(backInOut(scaleTo(0.2f, move.endScaleX[i] * sx, 1.1f * sy)),
                   jumpBy(0.2f, Vec2(0, 0), 10.0f, 3), rotateBy(0.2f, move.turn)),
             call([](Node* node) { node->setRotation(0); }));
}

// The audio service may be null; the sound is then skipped and the caller carries on.
void playEffect(const char* file) {
  if (AudioEngine* audio = services().audio) audio->playEffect(file);
}

void setMusicVolume(float volume) {
  if (AudioEngine* audio = services().audio) audio->setBackgroundMusicVolume(volume);
}

}  // namespace

bool SettingPanal::init() {
  if (!Layer::init()) return false;
  const auto [sx, sy, b] = scaffold::screenScale();

  setKeypadEnabled(true);
  setTouchEnabled(true);

  if (MessageBridge* bridge = services().bridge) {
    // The group is emptied before this panel registers, so a selector left there by an earlier
    // panel does not stay beside the new one. The callback captures this panel by raw pointer.
    bridge->removeGroup(kSelectorGroup);
    bridge->addSelector(kSelectorGroup, kResumeSelector, this,
                        [this](std::string_view) { ChangeLabelSelector(); });
  }

  Menu_Open_Close = kFolded;

  using Handler = void (SettingPanal::*)();
  // Same order as the Button enum, because the loop below pairs kActions[i] with kLayout[i].
  constexpr std::array<Handler, kButtonCount> kActions = {
      &SettingPanal::Setting, &SettingPanal::Menu, &SettingPanal::Sound};
  std::array<MenuItemImage*, kButtonCount> items{};
  std::array<engine::Menu*, kButtonCount> menus{};
  for (size_t i = 0; i < kButtonCount; ++i) {
    const ButtonLayout& layout = kLayout[i];
    Ptr<MenuItemImage> item = MenuItemImage::create(layout.image, "", this, kActions[i]);
    item->setScale(layout.scaleX * sx, layout.scaleY * sy);
    // The engine:: prefix is needed here: inside this class the plain name Menu means the method.
    Ptr<engine::Menu> menu = engine::Menu::create(item);
    menu->setPosition(scaffold::designPoint(layout.position.x, layout.position.y));
    menu->setTouchEnabled(layout.touchAtStart);
    items[i] = item.get();
    // Only raw pointers are kept past the loop. The scene tree has to hold the menus and items for
    // as long as the panel uses them.
    menus[i] = addChild(menu, layout.z);
  }
  settingButton_ = items[kSettingButton];
  levelMenuButton_ = items[kLevelMenuButton];
  soundButton_ = items[kSoundButton];
  settingMenu_ = menus[kSettingButton];
  levelMenuMenu_ = menus[kLevelMenuButton];
  soundMenu_ = menus[kSoundButton];

  // kLayout starts the button with the sound-on picture, so a switch that is already off has to be
  // shown here.
  if (status_sound == 0) soundButton_->setNormalImage(kSoundOffImage);
  return true;
}

void SettingPanal::Setting() {
  const std::array<MenuItemImage*, kButtonCount> buttons = {settingButton_, levelMenuButton_,
                                                            soundButton_};
  if (Menu_Open_Close == kFolded) {
    playEffect(kClick);
    Menu_Open_Close = kUnfolded;
    // Drops what is left of this button's fold, the longest of the three. Otherwise a quick second
    // tap would let the old shrink to zero width run on against the unfolding.
    levelMenuButton_->stopAllActions();
    for (int i = 0; i < kButtonCount; ++i) buttons[size_t(i)]->runAction(foldAction(kUnfold, i));
    // Clearing a pending call first makes the full delay count from this tap.
    unschedule(&SettingPanal::fun_settingTouchOn);
    scheduleOnce(&SettingPanal::fun_settingTouchOn, kTouchOnDelay);
  } else if (Menu_Open_Close == kUnfolded) {
    playEffect(kClick);
    Menu_Open_Close = kFolded;
    for (int i = 0; i < kButtonCount; ++i) buttons[size_t(i)]->runAction(foldAction(kFold, i));
    // A fold within 1.0 s of the unfold finds the enabling call still pending. Left in place, it
    // would turn touch on for buttons that are already folded.
    unschedule(&SettingPanal::fun_settingTouchOn);
    unschedule(&SettingPanal::fun_settingTouchOff);
    scheduleOnce(&SettingPanal::fun_settingTouchOff, 0.0f);
  }
}

void SettingPanal::Menu() {
  ZYMPromotion_ShowMoreButton();
  // Effects are stopped before the click is played; the other way round the click would be cut off
  // too.
  if (AudioEngine* audio = services().audio) audio->stopAllEffects();
  playEffect(kClick);
  Menu_Open_Close = kFolded;
  scaffold::leaveTo(kLevelMap, [] { return scaffold::sceneOf(kLevelMap); });
}

void SettingPanal::Sound() {
  // Only 1 counts as on. Switching off sets the volume to 0 and does not stop the track, so
  // switching on again just raises the volume.
  if (status_sound == 1) {
    status_sound = 0;
    soundButton_->setNormalImage(kSoundOffImage);
    setMusicVolume(0.0f);
  } else {
    status_sound = 1;
    soundButton_->setNormalImage(kSoundOnImage);
    setMusicVolume(kMusicOnVolume);
  }
  // Tested after the flip, so the click is heard when switching on and not when switching off.
  if (status_sound == 1) playEffect(kClick);
}

void SettingPanal::fun_settingTouchOn() {
  levelMenuMenu_->setTouchEnabled(true);
  soundMenu_->setTouchEnabled(true);
}

void SettingPanal::fun_settingTouchOff() {
  levelMenuMenu_->setTouchEnabled(false);
  soundMenu_->setTouchEnabled(false);
}

void SettingPanal::ChangeLabelSelector() {
  Node* level = getParent();
  // Without a parent there is no level to wake, and the effects are not resumed either.
  if (!level) return;
  level->resumeSchedulerAndActions();
  if (AudioEngine* audio = services().audio) audio->resumeAllEffects();
  // The copied list holds a reference to each child, so the loop stays valid even if a resumed
  // node changes the level's children. The panel is itself one of them.
  const std::vector<Ptr<Node>> children = level->getChildren();
  for (const Ptr<Node>& child : children) child->resumeSchedulerAndActions();
}

// Unlike Menu, this plays no click and leaves the fold state alone; init of the next panel sets it
// to folded.
void SettingPanal::keyBackClicked() {
  scaffold::leaveTo(
      kLevelMap, [] { return scaffold::sceneOf(kLevelMap); }, kBackKeyFade);
}

void SettingPanal::touchesBegan(const TouchSet& touches, Event*) {
  lastTouch_ = scaffold::touchPoint(touches);
}

void SettingPanal::touchesMoved(const TouchSet& touches, Event*) {
  lastTouch_ = scaffold::touchPoint(touches);
}

void SettingPanal::touchesEnded(const TouchSet& touches, Event*) {
  lastTouch_ = scaffold::touchPoint(touches);
}
