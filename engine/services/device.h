// What the game asks of the device itself: a native message box and the device's language.
#pragma once

#include <string>

namespace engine {

class Device {
 public:
  Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  virtual ~Device() = default;

  // Shows a native box with one OK button. Returns at once: the frame loop never waits for it.
  virtual void showMessageBox(const std::string& title, const std::string& text) = 0;
  // The device's language code as the system reports it, normally two lower-case letters ("fr").
  virtual std::string deviceLanguage() const = 0;
};

}  // namespace engine
