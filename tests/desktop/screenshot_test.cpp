/*
 * Checks three small helpers of the desktop player: choosing a free screenshot name, turning
 * pixels read from GL into an image, and wording a host notice. The name helper learns what exists
 * through a callback, so no disk is needed.
 */
#include "platform/desktop/screenshot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/desktop/host_notice.h"

namespace {

TEST(ScreenshotNameTest, TakesTheFirstNumberNotInUse) {
  std::set<std::string> taken;
  // Captures the set by reference, so the new contents assigned below are seen by the second call.
  auto exists = [&](const std::string& name) { return taken.count(name) > 0; };
  EXPECT_EQ(desktop::nextScreenshotName(exists), "pellowmarn-1.png");
  taken = {"pellowmarn-1.png", "pellowmarn-2.png", "pellowmarn-4.png"};
  // The gap at 3 is filled even though 4 is taken; counting the files or going past the highest
  // number would give another name.
  EXPECT_EQ(desktop::nextScreenshotName(exists), "pellowmarn-3.png");
}

// A width x height image whose pixel (x, y) (y counted from the bottom, as GL reads) is
// {x, y, x + y, alpha}.
std::vector<uint8_t> glRows(int width, int height, uint8_t alpha) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rgba.insert(rgba.end(), {uint8_t(x), uint8_t(y), uint8_t(x + y), alpha});
  return rgba;
}

TEST(ReadbackTest, FlipsRowsTopFirstAndMakesEveryPixelOpaque) {
  // Odd heights have a middle row that stays in place, and height 1 has nothing to swap.
  for (int height : {1, 2, 3, 4}) {
    const int width = 3;
    std::vector<uint8_t> image = glRows(width, height, 17);
    desktop::readbackToImage(image, width, height);
    for (int row = 0; row < height; ++row) {
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = &image[(size_t(row) * width + x) * 4];
        // Image row 0 must hold the top GL row: with height 4, rows 0 to 3 come from y 3 to 0.
        int glY = height - 1 - row;
        EXPECT_EQ(p[0], x);
        EXPECT_EQ(p[1], glY) << "height " << height << " row " << row;
        EXPECT_EQ(p[2], x + glY);
        EXPECT_EQ(p[3], 255);
      }
    }
  }
}

TEST(HostNoticeTest, NamesTheCallAndItsArgument) {
  EXPECT_EQ(desktop::formatHostNotice("showMore", ""), "[host] showMore");
  EXPECT_EQ(desktop::formatHostNotice("call_multilang", "19"), "[host] call_multilang 19");
  EXPECT_EQ(desktop::formatHostNotice(nullptr, ""), "[host] ?");
}

}  // namespace
