// The headless runner's device: the language is the one given on the command line, exactly as
// given, and a message box is a `messagebox` event {title, text}.
#pragma once

#include <string>

#include "engine/services/device.h"
#include "platform/common/event_log.h"

namespace platform {

class RecordingDevice : public engine::Device {
 public:
  RecordingDevice(EventLog& log, std::string language)
      : log_(log), language_(std::move(language)) {}

  void showMessageBox(const std::string& title, const std::string& text) override {
    log_.emit("messagebox", {{"title", title}, {"text", text}});
  }
  std::string deviceLanguage() const override { return language_; }

 private:
  EventLog& log_;
  std::string language_;
};

}  // namespace platform
