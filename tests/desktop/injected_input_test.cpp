/*
 * Runs the text of an input session through parseInjectedInput and checks its two outcomes: a list
 * of events, or an error that names the line and leaves the list empty. One test reads a good
 * session and looks at frames, kinds and payloads. The other walks a table of bad sessions, each
 * paired with the start of its message.
 */
#include "platform/desktop/injected_input.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

namespace {

using desktop::InjectedEvent;
using Kind = InjectedEvent::Kind;

TEST(InjectedInputTest, ReadsEveryEventWithItsFrame) {
  desktop::InjectedInput in = desktop::parseInjectedInput(
      "# a session\n"
      "10 mouse-down 512 384\r\n"
      "10 mouse-move 520.5 390\n"
      "\n"
      "12 mouse-up 520 390\n"
      "20 finger-down 7 0.25 0.75\n"
      "21 finger-move 7 0.3 0.7\n"
      "22 finger-up 7 0.3 0.7\n"
      "30 key-down Left Shift\n"
      "31 key-up F9\n"
      "40 window focus-lost\n"
      "41 window restored\n"
      "50 quit\n");
  ASSERT_EQ(in.error, "");
  // The text has 13 lines; the comment and the blank line give no event, which leaves 11.
  ASSERT_EQ(in.events.size(), 11u);
  EXPECT_EQ(in.events[0].frame, 10);
  EXPECT_EQ(in.events[0].kind, Kind::MouseDown);
  EXPECT_EQ(in.events[1].x, 520.5f);
  EXPECT_EQ(in.events[3].kind, Kind::FingerDown);
  EXPECT_EQ(in.events[3].finger, 7);
  EXPECT_EQ(in.events[3].y, 0.75f);
  EXPECT_EQ(in.events[6].key, SDLK_LSHIFT);
  EXPECT_EQ(in.events[7].key, SDLK_F9);
  EXPECT_EQ(in.events[8].window, InjectedEvent::WindowChange::FocusLost);
  EXPECT_EQ(in.events[10].kind, Kind::Quit);
  EXPECT_EQ(in.events[10].line, 13);
}

TEST(InjectedInputTest, ABadLineIsNamedAndNothingIsInjected) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"5 mouse-down 1 2\nx mouse-up 1 2\n", "line 2: 'x' is not a frame number"},
      {"0 quit\n", "line 1: '0' is not a frame number"},
      {"9 quit\n5 quit\n", "line 2: frame 5 comes after frame 9"},
      {"1 jump\n", "line 1: unknown event 'jump'"},
      {"1 mouse-down 1\n", "line 1: mouse-down: needs X Y"},
      {"1 mouse-move 1 2 3\n", "line 1: mouse-move: needs X Y"},
      {"1 finger-down a 0.1 0.2\n", "line 1: finger-down: needs a finger number"},
      {"1 key-down NoSuchKey\n", "line 1: key-down: no key named 'NoSuchKey'"},
      {"1 key-up\n", "line 1: key-up: no key named ''"},
      {"1 window sideways\n", "line 1: window: expected minimized"},
      {"1 quit now\n", "line 1: quit: takes no argument"},
  };
  for (const Case& c : cases) {
    desktop::InjectedInput in = desktop::parseInjectedInput(c.text);
    // rfind from position 0 matches at the very start or not at all, so this is a prefix test. The
    // window message may go on after "expected minimized".
    EXPECT_EQ(in.error.rfind(c.error, 0), 0u) << c.text << " gave " << in.error;
    EXPECT_TRUE(in.events.empty()) << c.text;
  }
}

}  // namespace
