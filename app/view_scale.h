// The host's view scaling: it shrinks the running scene vertically to make room for its banner.
//
// ScaleMyView("89") with the banner at the bottom ("Ad_Gravity_Bottom" true) anchors the running
// scene at its top centre and scales it over 0.5 s to 90 % of its height; with the banner at the
// top the scene is anchored at its bottom centre and the scale is 1 % less. The new scale is kept
// in "Scale_Ratio". A scene built later starts unscaled.
//
// Text from outside is checked first: a text with no number at its start, or a number whose scale
// falls outside 0.5 to 1.0 (the banners the host shows need no more), changes nothing and leaves a
// log line.
#pragma once

#include <string_view>

// The number at the start of the text: leading white space is skipped, then an optional sign and
// the digits that follow; the first other character ends it. No digits gives 0; a number beyond
// the range of int gives INT_MAX or INT_MIN.
int parseViewScaleNumber(std::string_view text);

// Whether the text starts with a number: white space, an optional sign, then a digit.
bool hasViewScaleNumber(std::string_view text);

// The scale that a ScaleMyView number gives, for the banner at the bottom or at the top.
float viewScaleFor(int number, bool bannerAtBottom);

// Engine thread only.
void ScaleMyView(std::string_view text);

// The tag of the scale action on the scene; a new call replaces a scaling still under way.
constexpr int kViewScaleActionTag = 0x5CA1E;
