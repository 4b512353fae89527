// The game's languages: the device language table, the mapping from a device index to a game
// language id, and the start screen's title image of each game language.
//
// Game language ids run from 0 (Chinese) to 10 (English). The device table holds 55 two-letter
// codes matched by exact comparison: "FR" or "fr_CA" match nothing and count as English.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace language {

constexpr int kDeviceCodeCount = 55;
// The index of "en" in the device table: what an unknown device code gives.
constexpr int kDeviceIndexEnglish = 13;

constexpr int kGameLanguageCount = 11;
constexpr int kChinese = 0;
constexpr int kFrench = 1;
constexpr int kGerman = 2;
constexpr int kSpanish = 3;
constexpr int kRussian = 4;
constexpr int kKorean = 5;
constexpr int kJapanese = 6;
constexpr int kDutch = 7;
constexpr int kArabic = 8;
constexpr int kHindi = 9;
constexpr int kEnglish = 10;

// The device language codes, index 0 to 54.
extern const std::array<const char*, kDeviceCodeCount> kDeviceCodes;

// Index of the code in the device table (the first match), or kDeviceIndexEnglish.
int deviceIndexOf(std::string_view code);

// The game language of a device table index; every index without a language of its own, and every
// index outside the table, is English.
int gameIdOfDeviceIndex(int deviceIndex);

// deviceIndexOf and gameIdOfDeviceIndex in one step.
int gameIdOfDeviceCode(std::string_view code);

// The start screen's title picture of a game language; an id outside 0 to 10 (only possible
// through a foreign value in the store) gives the English one.
const char* titleImageOf(int gameId);

// The language pop-up's button image of a game language: "Language_<id>.png".
std::string buttonImageOf(int gameId);

// --- the current language, from the store and the device ---

// The device's language code, or "" when the platform gave no device.
std::string deviceLanguageCode();

// What start-up uses: the stored choice when "IsLocalAppLanguage" is set, otherwise the device
// table index itself (0 to 54, 13 when not in the table).
int startupLanguageId();

// What the start screen uses: the stored choice when "IsLocalAppLanguage" is set, otherwise the
// game language of the device (0 to 10).
int screenLanguageId();

// True when the player has picked a language ("IsLocalAppLanguage").
bool hasStoredChoice();

}  // namespace language
