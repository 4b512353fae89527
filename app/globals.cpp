/*
 * Defines the shared screen state and its start values. resetGlobals repeats each initialiser by
 * hand, so a variable added or a start value changed here must be changed in both places.
 */
#include "app/globals.h"

int32_t Current_Level = 1;
int32_t Current_View = -1;
int32_t LanguageID = 13;
int32_t status_sound = 1;
float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;
int32_t Menu_Open_Close = 0;
bool multi_lang_open = false;
LanguageSelection* multi = nullptr;
LanguageSelection* multi1 = nullptr;
bool TouchOffCheck = false;
bool First_Scroll = false;
engine::Size s;
ScrollLayer* scrollLayer = nullptr;

void resetGlobals() {
  Current_Level = 1;
  Current_View = -1;
  LanguageID = 13;
  status_sound = 1;
  ScalePixels = 100.0f;
  IsScaleWithAnimation = false;
  Menu_Open_Close = 0;
  multi_lang_open = false;
  // Only the pointers are cleared; the pop-ups they pointed to are not destroyed here.
  multi = nullptr;
  multi1 = nullptr;
  TouchOffCheck = false;
  First_Scroll = false;
  s = {};
  scrollLayer = nullptr;
}
