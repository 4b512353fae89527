// PM_ASSERT: on in Debug, sanitizer and fuzz builds, where a broken invariant stops the program
// with the condition and its place; off in release builds, where the condition is not evaluated.
#include <gtest/gtest.h>

#include "engine/base/assert.h"
#include "engine/base/ref.h"

namespace {

class Counted : public engine::Ref {};

#if PM_ASSERTS

TEST(AssertDeathTest, AFailedConditionAbortsNamingItAndItsPlace) {
  EXPECT_DEATH(PM_ASSERT(1 + 1 == 3),
               "assertion failed: 1 \\+ 1 == 3 \\(.*assert_test.cpp:[0-9]+\\)");
}

TEST(AssertDeathTest, AReleaseWithoutItsRetainIsCaughtBeforeTheObjectIsFreedTwice) {
  EXPECT_DEATH(
      {
        auto* object = new Counted;
        object->retain();
        object->release();  // frees it
        Counted second;
        second.release();  // never retained
      },
      "assertion failed: before > 0");
}

TEST(Assert, AHoldingConditionCostsNothingVisible) {
  int evaluated = 0;
  PM_ASSERT(++evaluated == 1);
  EXPECT_EQ(evaluated, 1);
}

#else

TEST(Assert, ReleaseBuildsDoNotEvaluateTheCondition) {
  int evaluated = 0;
  PM_ASSERT(++evaluated == 1);
  EXPECT_EQ(evaluated, 0);
}

#endif

}  // namespace
