// The process-wide state the screens share. Plain variables, used on the engine thread only.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"

class LanguageSelection;
class ScrollLayer;

extern int32_t Current_Level;  // level chosen on the level map, 1 to 14
extern int32_t Current_View;   // 20: start screen built, 21: level map built
extern int32_t LanguageID;     // current language
extern int32_t status_sound;   // 1 on, 0 off: the background-music switch
extern float ScalePixels;      // vertical view scale in percent
extern bool IsScaleWithAnimation;
extern int32_t Menu_Open_Close;    // settings panel: 1 folded, 2 unfolded
extern bool multi_lang_open;       // the language pop-up is showing
extern LanguageSelection* multi;   // pop-up opened from the start screen
extern LanguageSelection* multi1;  // pop-up opened from the level map
extern bool TouchOffCheck;         // paged scroll layer: drag mode on
extern bool First_Scroll;
extern engine::Size s;  // window size kept by the paged scroll layer
extern ScrollLayer* scrollLayer;

// Back to the values at load; used by tests that start the game more than once in one process.
void resetGlobals();
