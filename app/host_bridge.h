// The operations the game asks of the host application shell. Each platform installs its own
// implementation: the JNI bridge calls the host's static Java methods, the headless runner records
// `host` events, the desktop player prints notices.
#pragma once

#include <string>

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  // The host method names: "showMore", "hideMore", "mainScreenTrue", "mainScreenFalse",
  // "call_multilang" (with the id as decimal text), "getInstance" (the start screen's back key),
  // "showInterstitialAd".
  virtual void call(const std::string& method, const std::string& arg = {}) = 0;
};

// The installed bridge, or null (then the calls do nothing).
HostBridge* hostBridge();
void setHostBridge(HostBridge* bridge);

void ZYMPromotion_ShowMoreButton();
void ZYMPromotion_HideMoreButton();
void ZYMPromotion_ShowHomeScreenPopup(bool show);
void My_LanguageCodeIs(int id);
void ShowFullScreenAd();
// The start screen's back key with no pop-up open.
void Host_BackKey();
