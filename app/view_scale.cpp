/*
 * Turns a number sent as text into a vertical scale of the running scene. ScaleMyView checks the
 * text, parses it, converts it to a scale and rejects one out of range before it changes anything.
 * After that it sets the shared globals, anchors the scene, and animates and stores the scale if
 * it differs from the current one.
 */
#include "app/view_scale.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/services/services.h"

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr float kScaleDuration = 0.5f;
// The scales the host's banners need; anything else is junk from outside.
constexpr float kSmallestScale = 0.5f;
constexpr float kLargestScale = 1.0f;

}  // namespace

// Each step checks the length first, so an empty text or a lone "-" gives false, while " -7x"
// gives true.
bool hasViewScaleNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

int parseViewScaleNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate the magnitude in 64 bits and stop growing once it is past the int range.
  constexpr int64_t kLimit = int64_t(INT_MAX) + 1;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The magnitude passes the limit by at most one more digit, which 64 bits hold easily; further
    // digits are read but ignored.
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[i] - '0');
  }
  // The limit is 2147483648, the magnitude of INT_MIN, which cannot be negated as an int and so is
  // returned directly.
  if (negative) return magnitude >= kLimit ? INT_MIN : -static_cast<int>(magnitude);
  return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

float viewScaleFor(int number, bool bannerAtBottom) {
  // n + 1 in 64 bits, so that INT_MAX does not wrap.
  float percent = static_cast<float>(int64_t(number) + 1);
  // 89 gives 0.9 with the banner at the bottom and 0.89 with it at the top.
  const float fraction = percent / 100.0f;
  if (bannerAtBottom) return fraction;
  // The 1 % is taken off in double precision, from the float fraction.
  return static_cast<float>(static_cast<double>(fraction) - 0.01);
}

void ScaleMyView(std::string_view text) {
  if (!hasViewScaleNumber(text)) {
    // The precision bounds the read, as the view may lack a terminating null, and keeps long input
    // to 64 characters in the log.
    engine::log("ScaleMyView: \"%.*s\" is not a number; the view keeps its scale",
                static_cast<int>(std::min<size_t>(text.size(), 64)), text.data());
    return;
  }
  const int n = parseViewScaleNumber(text);
  engine::UserDefaults* store = engine::services().store;
  // Without a store the banner counts as being at the top.
  const bool bannerAtBottom = store && store->getBool("Ad_Gravity_Bottom");
  const float scale = viewScaleFor(n, bannerAtBottom);
  // Numbers 49 to 99 pass for a bottom banner and 50 to 100 for a top one.
  if (!(scale >= kSmallestScale && scale <= kLargestScale)) {
    engine::log("ScaleMyView: %d gives the scale %f, outside 0.5 to 1.0; the view keeps its scale",
                n, static_cast<double>(scale));
    return;
  }

  // Both globals are set even when there is no running scene; 89 makes ScalePixels 90.
  IsScaleWithAnimation = true;
  ScalePixels = static_cast<float>(int64_t(n) + 1);

  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (scene)
    scene->setAnchorPoint(bannerAtBottom ? engine::Vec2(0.5f, 1.0f) : engine::Vec2(0.5f, 0.0f));
  engine::log("Scale : %f", static_cast<double>(scale));

  if (!scene) {
    engine::log("ScaleMyView: no running scene to scale");
  } else if (scale != scene->getScaleY()) {
    // The old action must stop first, or two would drive the same scale. The new one then starts
    // from full height, not from where the old one had got to.
    scene->stopActionByTag(kViewScaleActionTag);
    scene->setScaleY(1.0f);
    engine::Ptr<engine::ScaleTo> shrink = engine::scaleTo(kScaleDuration, 1.0f, scale);
    shrink->setTag(kViewScaleActionTag);
    scene->runAction(shrink);
    if (store) {
      // The target is stored at once, not when the animation ends.
      store->setFloat("Scale_Ratio", scale);
      store->flush();
    }
  }
  engine::log("%d View Scale", n);
}
