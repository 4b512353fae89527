/*
 * Checks the text conversion between UTF-8 and UTF-16 and the clock that gives each frame its time
 * step. The conversions run over tables of named cases, valid and malformed, and then over a round
 * trip through a wide range of code points. The clock tests pass in made-up time points, so they
 * need no waiting and give the same result on any machine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "platform/android/frame_clock.h"
#include "platform/android/utf16.h"

namespace {

using android_platform::FrameClock;
using android_platform::utf16ToUtf8;
using android_platform::utf8ToUtf16;

// The name becomes part of the test's name, so it has to be unique in its table and made of
// letters, digits or underscores.
struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

class Utf8ToUtf16Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, Converts) {
  EXPECT_EQ(utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

// A malformed sequence becomes one U+FFFD and decoding goes on at the next usable byte: E4 B8
// followed by 'z' gives one mark and keeps the 'z'. Overlong forms, encoded surrogates and values
// past U+10FFFF count as one sequence each. Strings with a NUL are built with an explicit length,
// as they would otherwise end there, and "Fran\xC3\xA7" is split from "ais" because the 'a' would
// be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16Test,
    ::testing::Values(Utf8Case{"Empty", "", u""}, Utf8Case{"Ascii", "showMore 19", u"showMore 19"},
                      Utf8Case{"EmbeddedNul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                      Utf8Case{"TwoAndThreeBytes",
                               "Fran\xC3\xA7"
                               "ais \xE4\xB8\xAD",
                               u"Fran\u00E7ais \u4E2D"},
                      Utf8Case{"BeyondTheBmpBecomesAPair", "\xF0\x9F\x90\x91", u"\U0001F411"},
                      Utf8Case{"StrayContinuation", "a\x80z", u"a\uFFFDz"},
                      Utf8Case{"CutShortThenAscii", "\xE4\xB8z", u"\uFFFDz"},
                      Utf8Case{"CutShortAtTheEnd", "ok\xF0\x9F\x90", u"ok\uFFFD"},
                      Utf8Case{"Overlong", "\xC0\xAF", u"\uFFFD"},
                      Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD"},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD"},
                      Utf8Case{"NeverUsedByte", "\xFFx", u"\uFFFDx"}),
    [](const auto& c) { return std::string(c.param.name); });

struct Utf16Case {
  const char* name;
  std::u16string utf16;
  std::string utf8;
};

class Utf16ToUtf8Test : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8Test, Converts) {
  EXPECT_EQ(utf16ToUtf8(GetParam().utf16), GetParam().utf8);
}

// Each surrogate without its partner becomes its own U+FFFD (EF BF BD), so a low one before a high
// one gives two. These inputs are built from numbers because a string literal cannot name a lone
// surrogate. NUL stays a single zero byte, not the two-byte form of Java's modified UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ToUtf8Test,
    ::testing::Values(
        Utf16Case{"Ascii", u"89", "89"},
        Utf16Case{"EmbeddedNulStaysOneByte", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        Utf16Case{"Pair", u"\U0001F411!", "\xF0\x9F\x90\x91!"},
        Utf16Case{"LoneHigh", std::u16string{0xD83D, u'x'}, "\xEF\xBF\xBDx"},
        Utf16Case{"LoneHighAtTheEnd", std::u16string{u'x', 0xD83D}, "x\xEF\xBF\xBD"},
        Utf16Case{"LoneLow", std::u16string{0xDC11}, "\xEF\xBF\xBD"},
        Utf16Case{"LowBeforeHigh", std::u16string{0xDC11, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Utf16RoundTrip, EveryScalarValueSurvives) {
  // Takes each value below 0x800, which covers the one- and two-byte forms except NUL, then steps
  // by 97 to keep the run short while still passing through the three- and four-byte ranges.
  for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 97)) {
    // Surrogates are not characters by themselves and would come back as U+FFFD.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::u16string units;
    if (c < 0x10000) {
      units.push_back(static_cast<char16_t>(c));
    } else {
      // The pair is worked out here independently of the code under test. For 0x1F411 the offset
      // is 0xF411: its upper bits 0x3D give 0xD83D and its lower ten bits 0x011 give 0xDC11.
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    ASSERT_EQ(utf8ToUtf16(utf16ToUtf8(units)), units) << "U+" << std::hex << uint32_t(c);
  }
}

// --- the frame clock ---

using std::chrono::milliseconds;

// Each step is the difference from the previous call: 20 - 0, then 36 - 20 = 16 ms. The 5000 ms
// gap is cut to kMaxStep and the rest is not made up later, since the same time again gives 0. A
// time before the last one gives 0 as well.
TEST(FrameClock, RealClockStepsByTheTimeBetweenFramesCutAtTheLimit) {
  FrameClock clock;
  const FrameClock::Clock::time_point t0{};
  clock.start(t0);
  EXPECT_FLOAT_EQ(clock.nextStep(t0 + milliseconds(20)), 0.020f) << "the first frame: since start";
  EXPECT_FLOAT_EQ(clock.nextStep(t0 + milliseconds(36)), 0.016f);
  EXPECT_FLOAT_EQ(clock.nextStep(t0 + milliseconds(5036)), float(FrameClock::kMaxStep))
      << "a stall is cut";
  EXPECT_FLOAT_EQ(clock.nextStep(t0 + milliseconds(5036)), 0.0f);
  EXPECT_FLOAT_EQ(clock.nextStep(t0 + milliseconds(5000)), 0.0f) << "never backwards";
}

// With no earlier time to subtract, the first step is 0 and not the 900 ms since the epoch.
TEST(FrameClock, WithoutAStartTheFirstFrameTakesNoTime) {
  FrameClock clock;
  EXPECT_FLOAT_EQ(clock.nextStep(FrameClock::Clock::time_point{} + milliseconds(900)), 0.0f);
}

// The clock keeps noting the frame times while the fixed step is in use. After the switch back the
// step is therefore 3040 - 3000 = 40 ms, not the whole time since start.
TEST(FrameClock, FixedStepReplacesTheRealClockUntilItIsZero) {
  FrameClock clock;
  const FrameClock::Clock::time_point t0{};
  clock.start(t0);
  clock.setFixedStep(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(clock.nextStep(t0 + milliseconds(3000)), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(clock.nextStep(t0 + milliseconds(3000)), 1.0f / 60.0f);
  clock.setFixedStep(0);
  EXPECT_FLOAT_EQ(clock.nextStep(t0 + milliseconds(3040)), 0.040f)
      << "the real clock goes on from the last frame";
}

TEST(FrameClock, ABadFixedStepMeansTheRealClock) {
  for (float bad :
       {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    FrameClock clock;
    // A good value is set first, so the check shows that a bad one clears it rather than being
    // ignored.
    clock.setFixedStep(0.5f);
    clock.setFixedStep(bad);
    EXPECT_EQ(clock.fixedStep(), 0.0f) << bad;
  }
}

}  // namespace
