/*
 * Takes the player's language from the environment at construction and shows messages without
 * blocking the caller.
 */
#include "platform/common/desktop_platform.h"

#include <SDL.h>

#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/base/log.h"

namespace platform {
namespace {

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

DesktopDevice::DesktopDevice() : language_(languageFromLocale(std::getenv("LANG"))) {}

std::string DesktopDevice::languageFromLocale(const char* locale) {
  // The checks stop at the first failure, so a short string is not read past its end: "C" fails at
  // locale[1].
  if (!locale || !isAsciiLetter(locale[0]) || !isAsciiLetter(locale[1])) return "en";
  char after = locale[2];
  if (after != '\0' && after != '_' && after != '.' && after != '@' && after != '-') return "en";
  return std::string(locale, 2);
}

void DesktopDevice::showMessageBox(const std::string& title, const std::string& text) {
  engine::log("MessageBox: %s: %s", title.c_str(), text.c_str());
  // Detached: a box the player never closes must not hold up the exit of the program.
  std::thread([title, text] {
    // Shared by all the box threads, so a second box waits here until the first is closed.
    static std::mutex oneAtATime;
    std::lock_guard lock(oneAtATime);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
  }).detach();
}

}  // namespace platform
