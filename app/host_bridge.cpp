/*
 * Forwards each host operation by name to the one installed bridge and drops it when there is
 * none. The pointer is not owned: whoever installs a bridge keeps it alive until another bridge or
 * null replaces it.
 */
#include "app/host_bridge.h"

namespace {
HostBridge* installed = nullptr;

void callHost(const char* method, const std::string& arg = {}) {
  if (installed) installed->call(method, arg);
}
}  // namespace

HostBridge* hostBridge() {
  return installed;
}
void setHostBridge(HostBridge* bridge) {
  installed = bridge;
}

void ZYMPromotion_ShowMoreButton() {
  callHost("showMore");
}
void ZYMPromotion_HideMoreButton() {
  callHost("hideMore");
}
void ZYMPromotion_ShowHomeScreenPopup(bool show) {
  callHost(show ? "mainScreenTrue" : "mainScreenFalse");
}
void My_LanguageCodeIs(int id) {
  callHost("call_multilang", std::to_string(id));
}
void ShowFullScreenAd() {
  callHost("showInterstitialAd");
}
void Host_BackKey() {
  callHost("getInstance");
}
