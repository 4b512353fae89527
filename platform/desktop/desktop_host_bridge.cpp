/*
 * Passes each host call, method and argument unchanged, to the notice printer.
 */
#include "platform/desktop/desktop_host_bridge.h"

#include "platform/desktop/host_notice.h"

namespace desktop {

void DesktopHostBridge::call(const std::string& method, const std::string& arg) {
  desktopHostNotice(method.c_str(), arg);
}

}  // namespace desktop
