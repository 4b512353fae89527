/*
 * Turns the device's language code into a game language id in two lookups, code to device table
 * index and index to game id, with English as the result of a miss in either. A choice kept in the
 * store takes precedence over the device and is passed on without a range check, so titleImageOf
 * does its own.
 */
#include "app/language.h"

#include <cstdio>

#include "engine/services/services.h"

namespace language {

// The positions matter: kGameLanguages and kDeviceIndexEnglish refer to codes by index, so a code
// inserted in the middle would shift the languages behind it.
const std::array<const char*, kDeviceCodeCount> kDeviceCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
    "eo", "es", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka",
    "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
    "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"};

namespace {

struct GameLanguage {
  int deviceIndex;  // the device table index that maps to this language
  const char* title;
};

// By game language id.
constexpr std::array<GameLanguage, kGameLanguageCount> kGameLanguages = {{
    {54, "main_Chinese.png"},
    {19, "main_French.png"},
    {10, "main_German.png"},
    {15, "main_Spanish.png"},
    {41, "main_Russian.png"},
    {29, "main_Korian.png"},
    {26, "main_Japanese.png"},
    {34, "main_Dutch.png"},
    {2, "main_Arabic.png"},
    {21, "main_Hindi.png"},
    {kDeviceIndexEnglish, "main_English.png"},
}};

constexpr const char* kStoredChoiceKey = "IsLocalAppLanguage";
constexpr const char* kStoredIdKey = "MyMultiLanguageID";

}  // namespace

int deviceIndexOf(std::string_view code) {
  for (int i = 0; i < kDeviceCodeCount; ++i) {
    if (code == kDeviceCodes[static_cast<size_t>(i)]) return i;
  }
  return kDeviceIndexEnglish;
}

int gameIdOfDeviceIndex(int deviceIndex) {
  // English is left out of the search because it is the fallback anyway: index 19 ("fr") gives 1,
  // index 0 ("ad") runs through and gives 10.
  for (int id = 0; id < kEnglish; ++id) {
    if (kGameLanguages[static_cast<size_t>(id)].deviceIndex == deviceIndex) return id;
  }
  return kEnglish;
}

int gameIdOfDeviceCode(std::string_view code) {
  return gameIdOfDeviceIndex(deviceIndexOf(code));
}

const char* titleImageOf(int gameId) {
  if (gameId < 0 || gameId >= kGameLanguageCount) return kGameLanguages[kEnglish].title;
  return kGameLanguages[static_cast<size_t>(gameId)].title;
}

std::string buttonImageOf(int gameId) {
  char name[32];
  std::snprintf(name, sizeof name, "Language_%d.png", gameId);
  return name;
}

std::string deviceLanguageCode() {
  engine::Device* device = engine::services().device;
  return device ? device->deviceLanguage() : std::string();
}

bool hasStoredChoice() {
  engine::UserDefaults* store = engine::services().store;
  return store && store->getBool(kStoredChoiceKey);
}

int startupLanguageId() {
  // hasStoredChoice() is true only when a store exists, so the pointer needs no test of its own
  // here.
  if (hasStoredChoice()) return engine::services().store->getInt(kStoredIdKey);
  // This is a device table index, not a game id: for "fr" it is 19, where screenLanguageId() gives
  // 1.
  return deviceIndexOf(deviceLanguageCode());
}

int screenLanguageId() {
  if (hasStoredChoice()) return engine::services().store->getInt(kStoredIdKey);
  return gameIdOfDeviceCode(deviceLanguageCode());
}

}  // namespace language
