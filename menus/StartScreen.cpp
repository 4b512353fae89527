/*
 * Builds the title screen inside one container layer, plays its intro as timed actions and handles
 * taps by testing sprite boxes. init creates the container first, then the pictures, zoom,
 * scenery, title and buttons, each step relying on what came before. ZoomEnabled later hands the
 * container to the player and starts the nudges. A tap on play or language starts decoding
 * pictures and runs PlayCall or MultiCall after a short delay. The sound switch, language and open
 * pop-up are globals shared with other screens.
 */
#include "menus/StartScreen.h"

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/host_bridge.h"
#include "app/language.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/services/services.h"
#include "menus/LanguageSelection.h"
#include "menus/LevelScreen.h"
#include "menus/screen_images.h"

using namespace engine;

namespace {

constexpr const char* kBackPicture = "main_ipad_bg02.png";
constexpr const char* kMiddlePicture = "main_ipad_bg03.png";
constexpr const char* kFrontPicture = "main_ipad_bg01.png";
constexpr const char* kShine = "avilableLevelShines.plist";
constexpr const char* kCloud = "Cloud_Particle.plist";
constexpr const char* kBoat = "main_boat01.png";
constexpr const char* kCharacter = "main_character.png";
constexpr const char* kFence = "main_fensing.png";
constexpr const char* kLanguageButton = "main_multi-lang.png";
constexpr const char* kPlayButton = "main_play.png";
// The sound button is built with this pair of pictures; a tap replaces them with the main_ pair
// below.
constexpr const char* kSoundOnAtStart = "Setting_soundon.png";
constexpr const char* kSoundOffAtStart = "Setting_soundoff.png";
constexpr const char* kSoundOn = "main_soundon.png";
constexpr const char* kSoundOff = "main_soundoff.png";

constexpr const char* kTitleVoice = "pellow marn.mp3";
constexpr const char* kBirds = "birds sea lake Ambiebce.mp3";
constexpr const char* kPlayClick = "1. play button.mp3";
constexpr const char* kPopupSound = "3. Next popUP.mp3";
constexpr const char* kButtonClick = "2. play other button.mp3";

const std::vector<std::string> kFireFrames = {
    "main_fire01.png", "main_fire02.png", "main_fire03.png", "main_fire04.png", "main_fire05.png"};
// Five frames of 0.1 s make one loop of the fire last 0.5 s.
constexpr float kFireFrameSeconds = 0.1f;

// Design points of the art, in the container.
constexpr Vec2 kPictureAt{512, 0};
constexpr Vec2 kCloudsAt[] = {{1300, 900}, {1300, 1300}};
constexpr Vec2 kBoatAt{-100, 342};
// From x = -100 the boat reaches x = 1100 in 20 s, so a round trip takes 40 s.
constexpr float kBoatTrip = 1200;
constexpr float kBoatTripSeconds = 20;
constexpr Vec2 kFireAt{524, 365};
constexpr Vec2 kCharacterAt{530, 189};
constexpr Vec2 kFenceAt{527, 60};
constexpr Vec2 kTitleAt{540, 682};
constexpr Vec2 kTitleEnd{513, 1150};
constexpr Vec2 kLanguageButtonAt{100, 1300};
constexpr Vec2 kPlayButtonAt{512, 1000};
// Positions are in the container, which the intro lowers by 680 units. The button's end height of
// 850 therefore shows at 170 on the screen.
constexpr Vec2 kPlayButtonEnd{512, 850};
constexpr Vec2 kSoundButtonAt{312, 850};

// The timeline, seconds after the build.
constexpr float kZoomEnabledAt = 4.0f;
constexpr float kTitleArrivesAt = 4.0f;
constexpr float kPlayButtonArrivesAt = 4.5f;
constexpr float kArrivalSeconds = 2.0f;
// The pan is over at 2.5 + 1.0 = 3.5 s, before kZoomEnabledAt. Keep that order, or the pan and the
// player's drag would move the container at the same time.
constexpr float kPanAt = 2.5f;
constexpr float kPanSeconds = 1.0f;
// Shorter than the 0.6 s press animation, so the next step begins while the button is still
// springing back.
constexpr float kCallDelay = 0.3f;

// A uniform fraction in [0, 1): a random value times 2^-32.
float randomFraction() {
  return static_cast<float>(static_cast<double>(randomU32()) / 4294967296.0);
}

}  // namespace

bool StartScreen::init() {
  if (!XTLayer::init()) return false;

  scaffold::sendScreenHit(this, kAnalyticsName);
  Current_View = kCurrentView;
  setKeypadEnabled(true);
  setTouchEnabled(true);
  // Paired with the call passing false in PlayCall, made just before the screen is left.
  ZYMPromotion_ShowHomeScreenPopup(true);
  ZYMPromotion_ShowMoreButton();
  Current_Level = 1;

  Find_Language();
  First_Scroll = false;

  // Comes before the Create_ steps because they put their sprites in it. What has to stay still
  // during the pan and zoom, such as the language pop-up, is added to the screen itself.
  container_ = addChild(Layer::create());

  Create_Pictures();
  Create_Zoom();
  Create_Scenery();
  Create_Title();

  const auto [sx, sy, b] = scaffold::screenScale();
  container_->runAction(seq(delay(kPanAt), moveBy(kPanSeconds, Vec2(0, kIntroPan * sy))));

  Create_Buttons();

  // Each interval is drawn once and then repeats unchanged. The two shines draw separately, so
  // they usually drift apart instead of flashing together.
  schedule(&StartScreen::shineParticle, 3.0f + randomFraction());
  schedule(&StartScreen::shineParticle1, 3.0f + randomFraction());
  schedule(&StartScreen::birdSound, 10.0f + 4.0f * randomFraction());
  return true;
}

void StartScreen::Find_Language() {
  // Read before the lookup, so the log tells whether a choice was stored beforehand. It affects
  // only the log line, not the id.
  const bool stored = language::hasStoredChoice();
  LanguageID = language::screenLanguageId();
  if (stored) {
    log("LanguageID IsLocalAppLanguage true %d", LanguageID);
  } else {
    log("LanguageID IsLocalAppLanguage false %d", LanguageID);
  }
}

Vec2 StartScreen::Shine_Point() {
  // Fractions of 0.5 and 0.5 give the point (500, 850).
  const float x = 1000.0f * randomFraction();
  const float y = 300.0f + 1100.0f * randomFraction();
  return scaffold::designPoint(x, y);
}

void StartScreen::Create_Pictures() {
  const scaffold::ScreenScale f = scaffold::screenScale();
  auto picture = [&](const char* file) {
    Sprite* sprite = container_->addChild(Sprite::create(file));
    // The anchor at the bottom centre makes each picture stand on y = 0 and extend upwards when
    // scaled.
    sprite->setAnchorPoint({0.5f, 0.0f});
    sprite->setPosition(scaffold::designPoint(kPictureAt.x, kPictureAt.y));
    sprite->setScale(f.sx, f.sy);
    return sprite;
  };
  auto particles = [&](const char* file, Vec2 at) {
    ParticleSystem* system = container_->addChild(ParticleSystem::create(file));
    // Grouped particles travel with their system, so shines and clouds follow the container when
    // it pans.
    system->setPositionType(PositionType::Grouped);
    system->setPosition(at);
    system->setScale(f.sx, f.sy);
    return system;
  };

  // No z is passed, so the order of adding is the drawing order: shines and clouds lie over the
  // back picture and behind the middle and front ones.
  backPicture_ = picture(kBackPicture);
  shineA_ = particles(kShine, Shine_Point());
  // Both shines start silent; shineParticle and shineParticle1 restart them at a new point after 3
  // to 4 s.
  shineA_->stopSystem();
  shineB_ = particles(kShine, Shine_Point());
  shineB_->stopSystem();
  for (Vec2 at : kCloudsAt) particles(kCloud, scaffold::designPoint(at.x, at.y));
  middlePicture_ = picture(kMiddlePicture);
  frontPicture_ = picture(kFrontPicture);
}

void StartScreen::Create_Zoom() {
  const auto [sx, sy, b] = scaffold::screenScale();
  const Size win = Director::instance().getWinSize();
  Ptr<EXZoomController1> zoom = EXZoomController1::controllerWithNode(container_);
  if (!zoom) {
    log("StartScreen: no zoom controller");
    return;
  }
  zoom->setWindowRect(Rect(0, 0, win.width, win.height));
  // Needs the back picture from Create_Pictures. Its size is multiplied by the screen scale
  // because the content size is unscaled.
  const Size picture = backPicture_->getContentSize();
  zoom->setBoundingRect(Rect(0, 0, picture.width * sx, picture.height * sy));
  // Asked for only after both rectangles are set, since the limit concerns how the picture fits
  // the window.
  zoom->zoomOutLimit = zoom->getOptimalZoomOutLimit();
  zoom_ = addChild(zoom);
  // Touch stays off until ZoomEnabled, so a drag cannot disturb the intro pan.
  zoom_->setTouchEnabled(false);
  // More than zooming hangs on this call: ZoomEnabled also plays the title voice, grows the sound
  // button and schedules the nudges.
  scheduleOnce(&StartScreen::ZoomEnabled, kZoomEnabledAt);
}

void StartScreen::Create_Scenery() {
  const auto [sx, sy, b] = scaffold::screenScale();

  boat_ = container_->addChild(Sprite::create(kBoat));
  boat_->setAnchorPoint({0.5f, 0.0f});
  boat_->setPosition(scaffold::designPoint(kBoatAt.x, kBoatAt.y));
  boat_->setScale(sx, sy);
  // The two relative moves cancel out, so the boat returns to its starting point on each round and
  // does not drift.
  boat_->runAction(forever(seq(moveBy(kBoatTripSeconds, Vec2(kBoatTrip * sx, 0)),
                               moveBy(kBoatTripSeconds, Vec2(-kBoatTrip * sx, 0)))));

  fire_ = container_->addChild(Sprite::create(kFireFrames.front()));
  fire_->setPosition(scaffold::designPoint(kFireAt.x, kFireAt.y));
  fire_->setScale(sx, sy);
  fire_->runAction(forever(animate(kFireFrames, kFireFrameSeconds)));

  character_ = container_->addChild(Sprite::create(kCharacter));
  character_->setPosition(scaffold::designPoint(kCharacterAt.x, kCharacterAt.y));
  character_->setScale(sx, sy);

  fence_ = container_->addChild(Sprite::create(kFence));
  fence_->setPosition(scaffold::designPoint(kFenceAt.x, kFenceAt.y));
  fence_->setScale(sx, sy);
}

void StartScreen::Create_Title() {
  const auto [sx, sy, b] = scaffold::screenScale();
  // The English picture is a placeholder until the language id is known a few lines below.
  title_ = container_->addChild(Sprite::create(language::titleImageOf(language::kEnglish)));
  title_->setPosition(scaffold::designPoint(kTitleAt.x, kTitleAt.y));
  title_->setScale(0);

  Find_Language();
  My_LanguageCodeIs(LanguageID);
  // A stored id outside the game's languages shows the English title.
  title_->setTexture(language::titleImageOf(LanguageID));

  title_->runAction(
      seq(delay(kTitleArrivesAt),
          spawn(elasticOut(scaleTo(kArrivalSeconds, b), 1.0f),
                elasticOut(moveTo(kArrivalSeconds, scaffold::designPoint(kTitleEnd.x, kTitleEnd.y)),
                           0.3f))));
}

void StartScreen::Create_Buttons() {
  const auto [sx, sy, b] = scaffold::screenScale();

  languageButton_ = container_->addChild(Sprite::create(kLanguageButton));
  languageButton_->setPosition(scaffold::designPoint(kLanguageButtonAt.x, kLanguageButtonAt.y));
  languageButton_->setScale(sx, 1.2f * sy);
  // This pulse never ends, so the button always has a running action. For that reason its tap test
  // cannot use the idle check that guards the title and the play button.
  languageButton_->runAction(
      forever(seq(scaleTo(0.2f, 1.1f * sx, 1.2f * sy), scaleTo(0.2f, sx, 1.2f * sy))));

  playButton_ = container_->addChild(Sprite::create(kPlayButton));
  playButton_->setPosition(scaffold::designPoint(kPlayButtonAt.x, kPlayButtonAt.y));
  playButton_->setScale(0);
  // The initial delay counts as a running action too, so the button ignores taps from the build
  // until 4.5 + 2.0 = 6.5 s.
  playButton_->runAction(seq(
      delay(kPlayButtonArrivesAt),
      spawn(elasticOut(scaleTo(kArrivalSeconds, sx, 1.2f * sy), 1.0f),
            elasticOut(
                moveTo(kArrivalSeconds, scaffold::designPoint(kPlayButtonEnd.x, kPlayButtonEnd.y)),
                0.3f))));

  soundButton_ =
      container_->addChild(Sprite::create(status_sound == 1 ? kSoundOnAtStart : kSoundOffAtStart));
  soundButton_->setPosition(scaffold::designPoint(kSoundButtonAt.x, kSoundButtonAt.y));
  // At scale 0 the button has no area to tap until ZoomEnabled grows it.
  soundButton_->setScale(0);
}

// --- scheduled members ---

void StartScreen::ZoomEnabled() {
  const auto [sx, sy, b] = scaffold::screenScale();
  if (AudioEngine* audio = services().audio) audio->playEffect(kTitleVoice);
  if (zoom_) zoom_->setTouchEnabled(true);
  // Grows wide and flat in 0.5 s, then springs to full height in 0.1 s. It is done long before the
  // first nudge, at least 3 s away.
  soundButton_->runAction(seq(scaleTo(0.5f, sx, 0.4f * sy), backOut(scaleTo(0.1f, sx, 1.2f * sy))));
  // A fraction of 0.25 gives a nudge every 3.25 s, the first about 7.25 s after the build.
  schedule(&StartScreen::NiceEffect, 3.0f + randomFraction());
}

void StartScreen::NiceEffect() {
  const auto [sx, sy, b] = scaffold::screenScale();
  // Both nudges are relative moves out and back, so the buttons end where they began. The play
  // button's takes 1.0 s, during which it counts as busy and ignores taps.
  soundButton_->runAction(
      seq(moveBy(0.5f, Vec2(50 * sx, 0)), elasticOut(moveBy(0.1f, Vec2(-50 * sx, 0)))));
  playButton_->runAction(
      seq(moveBy(0.5f, Vec2(0, -50 * sy)), elasticOut(moveBy(0.5f, Vec2(0, 50 * sy)))));
}

void StartScreen::shineParticle() {
  // Moved before the restart, so the new shine begins at the new point.
  shineA_->setPosition(Shine_Point());
  shineA_->resetSystem();
}

void StartScreen::shineParticle1() {
  shineB_->setPosition(Shine_Point());
  shineB_->resetSystem();
}

void StartScreen::birdSound() {
  if (AudioEngine* audio = services().audio) audio->playEffect(kBirds);
}

void StartScreen::PlayCall() {
  ZYMPromotion_ShowHomeScreenPopup(false);
  scaffold::leaveTo("LevelScreen", [] { return LevelScreen::scene(); });
}

void StartScreen::MultiCall() {
  Ptr<LanguageSelection> popup = LanguageSelection::create();
  if (!popup) return;
  // multi remembers the newest pop-up for keyBackClicked. If creation fails, it keeps its earlier
  // value.
  multi = popup.get();
  addChild(popup, kLanguagePopupZ);
}

// --- touches and keys ---

void StartScreen::Press_Button(Sprite* button) {
  const auto [sx, sy, b] = scaffold::screenScale();
  // Ends at the scale the buttons were built for, (sx, 1.2 sy), so repeated presses do not change
  // their size.
  button->runAction(seq(scaleTo(0.1f, sx, 0.4f * sy), backOut(scaleTo(0.5f, sx, 1.2f * sy))));
}

void StartScreen::Keep_Touch(const TouchSet& touches) {
  // Callers check that the set is not empty before coming here.
  lastTouch_ = scaffold::touchPoint(touches);
  scaffold::logTouchPoint(lastTouch_);
}

void StartScreen::xtTouchesBegan(const TouchSet& touches, Event*) {
  if (touches.empty()) return;
  lastTouch_ = scaffold::touchPoint(touches);
  // The sprites' boxes are in container space, so the point is converted to match them wherever
  // the container has been panned or zoomed. With sy = 1 and the container at y = -680, a touch at
  // height 170 becomes 850, the play button's centre.
  const Vec2 p = container_->convertToNodeSpace(lastTouch_);
  AudioEngine* audio = services().audio;

  // The four tests are separate, not an else chain, so a touch inside two overlapping boxes
  // triggers both.
  if (title_->getNumberOfRunningActions() == 0 && title_->boundingBox().containsPoint(p)) {
    const auto [sx, sy, b] = scaffold::screenScale();
    if (audio) audio->playEffect(kTitleVoice);
    title_->runAction(backInOut(jumpBy(1.0f, Vec2(0, 0), 30 * sy, 1)));
  }
  if (playButton_->getNumberOfRunningActions() == 0 &&
      playButton_->boundingBox().containsPoint(p)) {
    if (audio) {
      // Other effects are silenced first, so the click itself is not cut off.
      audio->stopAllEffects();
      audio->playEffect(kPlayClick);
    }
    // Starts an action at once, which blocks a second tap for 0.6 s; PlayCall is due after 0.3 s.
    Press_Button(playButton_);
    // Decoding starts at the tap, to use the delay before PlayCall; the member keeps the result
    // beyond this handler.
    mapAhead_ = TextureCache::instance().decodeAhead(screenImages("LevelScreen"));
    runAction(seq(delay(kCallDelay), call(this, &StartScreen::PlayCall)));
  }
  if (languageButton_->boundingBox().containsPoint(p)) {
    if (audio) audio->playEffect(kPopupSound);
    popupAhead_ = TextureCache::instance().decodeAhead(LanguageSelection::images());
    runAction(seq(delay(kCallDelay), call(this, &StartScreen::MultiCall)));
  }
  if (soundButton_->boundingBox().containsPoint(p)) {
    if (audio) audio->playEffect(kButtonClick);
    Press_Button(soundButton_);
    // Any value other than 1 counts as off. The music keeps running at volume 0, so switching on
    // again does not restart it.
    if (status_sound == 1) {
      soundButton_->setTexture(kSoundOff);
      if (audio) audio->setBackgroundMusicVolume(kMusicOffVolume);
      status_sound = 0;
    } else {
      soundButton_->setTexture(kSoundOn);
      if (audio) audio->setBackgroundMusicVolume(kMusicOnVolume);
      status_sound = 1;
    }
  }
  scaffold::logTouchPoint(lastTouch_);
}

void StartScreen::xtTouchesMoved(const TouchSet& touches, Event*) {
  if (!touches.empty()) Keep_Touch(touches);
}

void StartScreen::xtTouchesEnded(const TouchSet& touches, Event*) {
  if (!touches.empty()) Keep_Touch(touches);
}

void StartScreen::keyBackClicked() {
  // The flag decides where the key goes, while multi only names the layer to remove. With the flag
  // set and no pop-up recorded, the key still clears the flag and brings the home screen promotion
  // back.
  if (multi_lang_open) {
    ZYMPromotion_ShowMoreButton();
    multi_lang_open = false;
    if (multi) removeChild(multi);
    ZYMPromotion_ShowHomeScreenPopup(true);
  } else {
    Host_BackKey();
  }
}
