// What each screen shows, for decoding it ahead: the image files a screen asks for while it is
// built, by screen class. A screen that knows which one comes next hands its row to
// TextureCache::decodeAhead while it is itself showing (the splash the start screen's, the start
// screen the map's once the play button is pressed, the map the level's once its button is).
// The rows follow the screens' own tables; a test builds every screen and compares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The images the screen of that class asks for while it is built; empty for a class not listed.
const std::vector<std::string>& screenImages(std::string_view screenClass);

// The screen classes listed.
std::vector<std::string> screensWithImages();
