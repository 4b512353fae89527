// The game's host bridge on the desktop: there is no host shell, so every call shows as a short
// notice on standard error ("[host] showMore", "[host] call_multilang 19").
#pragma once

#include <string>

#include "app/host_bridge.h"

namespace desktop {

class DesktopHostBridge : public HostBridge {
 public:
  void call(const std::string& method, const std::string& arg) override;
};

}  // namespace desktop
