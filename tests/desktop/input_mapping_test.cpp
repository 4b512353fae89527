/*
 * Drives an input mapper with raw mouse, finger, key and window steps and checks the engine events
 * it gives back. The mapper appends its results to a list the caller owns; describe() turns that
 * list into text, so one comparison covers the order of events, the points grouped in each and
 * their touch ids. take() empties the list between stages, while the mapper keeps its own state,
 * such as touches that are down and mirror keys that are held. Expected points are in drawable
 * pixels, clamped to the surface.
 */
#include "platform/common/input_mapping.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using engine::TouchPhase;
using platform::InputMapper;
using platform::KeyRole;
using platform::SurfaceMetrics;
using WindowChange = platform::InputMapper::WindowChange;

// One event as text, e.g. "began 1@10,20 2@1014,748", "back", "background".
std::string describe(const InputEvent& e) {
  // Kinds other than Touch return at once, so their points never reach the text.
  std::ostringstream s;
  switch (e.kind) {
    case InputEvent::Kind::BackKey:
      return "back";
    case InputEvent::Kind::EnterBackground:
      return "background";
    case InputEvent::Kind::EnterForeground:
      return "foreground";
    case InputEvent::Kind::Touch:
      break;
  }
  // Indexed by the phase's numeric value, so the words must stay in the order of the TouchPhase
  // enumerators; a phase added there needs a word here.
  const char* phase[] = {"began", "moved", "ended", "cancelled"};
  s << phase[static_cast<int>(e.phase)];
  // All points of one event share a line, which lets a test tell a pair moving together from two
  // separate events. Rounding hides fractions: 0.1 of 1024 is 102.4 and reads as 102.
  for (const auto& p : e.points)
    s << ' ' << p.id << '@' << std::lround(p.view.x) << ',' << std::lround(p.view.y);
  return s.str();
}

std::vector<std::string> describe(const platform::InputMapper::Events& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(describe(e));
  return out;
}

using Lines = std::vector<std::string>;

// Each test gets a new fixture, hence a mapper with nothing down and no key held. Tests that set
// no surface rely on its starting size, 1024x768 in both window and drawable.
class InputMapperTest : public ::testing::Test {
 protected:
  // Everything the last steps produced, then forgets it.
  Lines take() {
    Lines lines = describe(events);
    // The mapper only adds to the list, so without this the next comparison would see the old
    // events again.
    events.clear();
    return lines;
  }
  platform::InputMapper mapper;
  platform::InputMapper::Events events;
};

TEST_F(InputMapperTest, MouseIsTouchOneThroughPressDragRelease) {
  mapper.mouseMoved(5, 5, events);  // no button: no finger
  EXPECT_TRUE(take().empty());
  mapper.mouseDown(100, 200, events);
  mapper.mouseMoved(110, 190, events);
  mapper.mouseMoved(110, 190, events);  // same point again: nothing new
  mapper.mouseUp(120, 180, events);
  mapper.mouseMoved(130, 170, events);  // after release: nothing
  EXPECT_EQ(take(), (Lines{"began 1@100,200", "moved 1@110,190", "ended 1@120,180"}));
  EXPECT_TRUE(mapper.activeTouchIds().empty());
}

TEST_F(InputMapperTest, SecondPressWithoutReleaseDoesNotStartAnotherTouch) {
  mapper.mouseDown(10, 10, events);
  // The second press is dropped whole: it neither begins touch 2 nor moves touch 1 to 20,20.
  mapper.mouseDown(20, 20, events);
  EXPECT_EQ(take(), (Lines{"began 1@10,10"}));
  EXPECT_EQ(mapper.activeTouchIds(), (std::vector<int>{1}));
}

TEST_F(InputMapperTest, WindowPointsScaleToTheDrawableAndAreClamped) {
  struct Case {
    // Window width and height come first, then the drawable's width and height.
    platform::SurfaceMetrics surface;
    float x, y;
    const char* began;
  };
  // Points are scaled by drawable over window, then clamped. In the last row the factor is 2, so
  // 900 becomes 1800 and is held to 1600, while -1 becomes 0. The far edge itself is allowed: 768,
  // not 767.
  const Case cases[] = {
      {{1024, 768, 1024, 768}, 512, 384, "began 1@512,384"},
      {{512, 384, 1024, 768}, 100, 50, "began 1@200,100"},  // high-density screen
      {{1024, 768, 1024, 768}, -30, 900, "began 1@0,768"},  // outside (captured mouse)
      {{800, 600, 1600, 1200}, 900, -1, "began 1@1600,0"},
  };
  for (const Case& c : cases) {
    // A new mapper for each row, because the button is never released here and a second press on
    // the same one would be ignored.
    platform::InputMapper m;
    platform::InputMapper::Events out;
    m.setSurface(c.surface);
    m.mouseDown(c.x, c.y, out);
    EXPECT_EQ(describe(out), (Lines{c.began})) << c.x << "," << c.y;
  }
}

TEST_F(InputMapperTest, MirrorKeyHeldAtPressGivesPinchPairMirroredAboutCentre) {
  mapper.setSurface({1024, 768, 1024, 768});
  // The second finger stands at the surface size minus the first: 1024-400 = 624 and 768-300 =
  // 468. With the key held before the press, both fingers begin, move and end in one event each.
  mapper.mirrorKey(SDLK_LCTRL, true, events);
  EXPECT_TRUE(take().empty());  // no button: nothing to mirror yet
  mapper.mouseDown(400, 300, events);
  mapper.mouseMoved(300, 250, events);
  mapper.mouseUp(200, 200, events);
  EXPECT_EQ(take(), (Lines{"began 1@400,300 2@624,468", "moved 1@300,250 2@724,518",
                           "ended 1@200,200 2@824,568"}));
}

TEST_F(InputMapperTest, MirrorKeyDuringDragAddsAndRemovesSecondFinger) {
  mapper.mouseDown(100, 100, events);
  // Pressed in mid-drag, the key adds finger 2 in an event of its own, at the mirror of the last
  // mouse point: 1024-100 = 924, 768-100 = 668.
  mapper.mirrorKey(SDLK_LSHIFT, true, events);
  mapper.mirrorKey(SDLK_RSHIFT, true, events);   // a second mirror key changes nothing
  mapper.mirrorKey(SDLK_LSHIFT, false, events);  // one still held
  mapper.mouseMoved(120, 100, events);
  // Only the release of the last held key lifts finger 2. It ends where it last was, 1024-120 =
  // 904, and finger 1 drags on alone.
  mapper.mirrorKey(SDLK_RSHIFT, false, events);
  mapper.mouseMoved(130, 100, events);
  mapper.mouseUp(130, 100, events);
  EXPECT_EQ(take(), (Lines{"began 1@100,100", "began 2@924,668", "moved 1@120,100 2@904,668",
                           "ended 2@904,668", "moved 1@130,100", "ended 1@130,100"}));
}

TEST_F(InputMapperTest, KeysThatAreNotMirrorKeysDoNotMirror) {
  mapper.mouseDown(100, 100, events);
  // Right Ctrl differs from left Ctrl here, although both Shift keys mirror.
  mapper.mirrorKey(SDLK_RCTRL, true, events);
  mapper.mirrorKey(SDLK_a, true, events);
  EXPECT_FALSE(mapper.mirrorHeld());
  EXPECT_EQ(take(), (Lines{"began 1@100,100"}));
}

TEST_F(InputMapperTest, FingersGetLowestFreeIdsAndNormalisedPointsScaleToDrawable) {
  mapper.setSurface({512, 384, 1024, 768});
  // Finger ids from the device are arbitrary 64-bit values: one does not fit in 32 bits and one is
  // negative. They must be used as keys, never as the small touch ids sent on.
  const int64_t a = 7000000001, b = -3, c = 42;
  // Finger positions are fractions of the surface, so the window's size plays no part: 0.5 gives
  // 512 of the 1024 drawable pixels.
  mapper.fingerDown(a, 0.5f, 0.5f, events);
  mapper.fingerDown(b, 0.25f, 0.75f, events);
  mapper.fingerDown(a, 0.9f, 0.9f, events);  // already down: ignored
  mapper.fingerMoved(b, 0.25f, 0.5f, events);
  mapper.fingerMoved(c, 0.1f, 0.1f, events);  // never went down: ignored
  mapper.fingerUp(a, 0.5f, 0.5f, events);
  mapper.fingerDown(c, 1.5f, -0.5f, events);  // takes the freed id 1; clamped to the surface
  mapper.fingerUp(c, 1.0f, 0.0f, events);
  mapper.fingerUp(b, 0.25f, 0.5f, events);
  mapper.fingerUp(b, 0.25f, 0.5f, events);  // already up
  EXPECT_EQ(take(),
            (Lines{"began 1@512,384", "began 2@256,576", "moved 2@256,384", "ended 1@512,384",
                   "began 1@1024,0", "ended 1@1024,0", "ended 2@256,384"}));
}

TEST_F(InputMapperTest, MouseAndFingersShareTheIdSpace) {
  mapper.fingerDown(9, 0.1f, 0.1f, events);
  mapper.mirrorKey(SDLK_LCTRL, true, events);
  mapper.mouseDown(10, 10, events);
  // The finger holds 1, so the mouse takes 2 and its mirror 3; the mouse's id is not fixed at 1.
  EXPECT_EQ(mapper.activeTouchIds(), (std::vector<int>{1, 2, 3}));
  mapper.fingerUp(9, 0.1f, 0.1f, events);
  // Id 1 is free again and is given out at once, though 2 and 3 are still down.
  mapper.fingerDown(10, 0.2f, 0.2f, events);
  EXPECT_EQ(take(), (Lines{"began 1@102,77", "began 2@10,10 3@1014,758", "ended 1@102,77",
                           "began 1@205,154"}));
}

TEST_F(InputMapperTest, LifecycleReportsOnlyChangesBetweenBackgroundAndForeground) {
  struct Case {
    std::vector<WindowChange> changes;
    Lines expected;
  };
  // Being minimized and being unfocused both count as background, and either one is enough. In the
  // first row the focus loss adds nothing to the minimizing, and only the focus gain, with both
  // conditions over, gives "foreground". The last row shows that a repeated Minimized is not
  // counted: one Restored undoes two.
  const Case cases[] = {
      {{WindowChange::Minimized, WindowChange::FocusLost, WindowChange::Restored,
        WindowChange::FocusGained},
       {"background", "foreground"}},
      {{WindowChange::FocusLost, WindowChange::FocusGained}, {"background", "foreground"}},
      // Restored while still unfocused: still in the background.
      {{WindowChange::Minimized, WindowChange::FocusLost, WindowChange::Restored}, {"background"}},
      {{WindowChange::FocusGained, WindowChange::Restored}, {}},  // already in the foreground
      {{WindowChange::Minimized, WindowChange::Minimized, WindowChange::Restored},
       {"background", "foreground"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    platform::InputMapper m;
    platform::InputMapper::Events out;
    for (WindowChange c : cases[i].changes) m.windowChanged(c, out);
    EXPECT_EQ(describe(out), cases[i].expected) << "case " << i;
  }
}

TEST_F(InputMapperTest, GoingToBackgroundCancelsTouchesFirstAndForgetsHeldKeys) {
  mapper.mirrorKey(SDLK_LSHIFT, true, events);
  mapper.mouseDown(100, 100, events);
  mapper.fingerDown(5, 0.5f, 0.5f, events);
  mapper.mouseMoved(110, 100, events);
  take();
  // All touches are cancelled in a single event at their last points, ahead of "background", so no
  // finger is left down while the game is away.
  mapper.windowChanged(WindowChange::FocusLost, events);
  EXPECT_EQ(take(), (Lines{"cancelled 1@110,100 2@914,668 3@512,384", "background"}));
  EXPECT_TRUE(mapper.activeTouchIds().empty());
  EXPECT_FALSE(mapper.mirrorHeld());  // its release happened in another window
  // The button's release after coming back ends nothing.
  mapper.windowChanged(WindowChange::FocusGained, events);
  mapper.mouseUp(110, 100, events);
  mapper.fingerUp(5, 0.5f, 0.5f, events);
  EXPECT_EQ(take(), (Lines{"foreground"}));
}

TEST_F(InputMapperTest, CancelAllWithNothingDownSendsNothing) {
  // An empty list is expected, not a cancelled event without points.
  mapper.cancelAll(events);
  EXPECT_TRUE(take().empty());
}

TEST_F(InputMapperTest, BackKeyIsOneBackKeyEvent) {
  mapper.backKey(events);
  EXPECT_EQ(take(), (Lines{"back"}));
}

TEST(KeyRoleTest, KeysMapToTheirRoles) {
  struct Case {
    int32_t key;
    platform::KeyRole role;
  };
  // Near neighbours are listed on purpose: Backspace goes back but Delete does not, and left Ctrl
  // mirrors but right Ctrl does not.
  const Case cases[] = {
      {SDLK_ESCAPE, platform::KeyRole::Back},    {SDLK_BACKSPACE, platform::KeyRole::Back},
      {SDLK_AC_BACK, platform::KeyRole::Back},   {SDLK_LCTRL, platform::KeyRole::Mirror},
      {SDLK_LSHIFT, platform::KeyRole::Mirror},  {SDLK_RSHIFT, platform::KeyRole::Mirror},
      {SDLK_F12, platform::KeyRole::Screenshot}, {SDLK_F9, platform::KeyRole::LoseContext},
      {SDLK_RCTRL, platform::KeyRole::None},     {SDLK_DELETE, platform::KeyRole::None},
      {SDLK_SPACE, platform::KeyRole::None},     {SDLK_RETURN, platform::KeyRole::None},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::keyRole(c.key), c.role) << "key " << c.key;
}

}  // namespace
