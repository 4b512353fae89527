// The device services of the desktop player: SDL's native message box and the language of the
// user's locale.
#pragma once

#include <string>

#include "engine/services/device.h"

namespace platform {

class DesktopDevice : public engine::Device {
 public:
  // Reads LANG once.
  DesktopDevice();

  // The box is shown on a thread of its own, one box after the other, so the frame loop never
  // waits for the player to close it. The message is also written to the engine log.
  void showMessageBox(const std::string& title, const std::string& text) override;
  std::string deviceLanguage() const override { return language_; }

  // The language of a locale name such as "fr_FR.UTF-8": its first two letters, when they are the
  // whole language part (followed by the end, '_', '.', '@' or '-'); otherwise "en" (null, "", "C",
  // "POSIX", three-letter codes).
  static std::string languageFromLocale(const char* locale);

 private:
  std::string language_;
};

}  // namespace platform
