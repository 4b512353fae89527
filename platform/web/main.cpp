// pellowmarn.js + pellowmarn.wasm: the game in a browser tab. index.html passes the page's URL
// parameters as arguments:
//   --seed N               the random seed (default: from the clock)
//   --lang CODE            the device language (default: the browser's)
//   --analytics off|on     whether the analytics hit is sent (default on)
//   --analytics-host HOST  the collection host (default: the standard one)
//   --events               keep the event log for the page hook
//   --autoplay             play every screen that has a play-through
//   --hold-at N            run no frame beyond frame N until the page hook releases the loop
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "platform/web/web_page.h"

int main(int argc, char** argv) {
  web::PageStart start;
  start.pageTimeAtMain = emscripten_get_now();
  start.options.seed =
      uint64_t(emscripten_get_now() * 1000.0 + emscripten_random() * 1e6) & 0xffffffffu;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--seed" && hasValue) {
      start.options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--lang" && hasValue) {
      start.options.language = argv[++i];
    } else if (arg == "--analytics" && hasValue) {
      start.options.analytics = std::string_view(argv[++i]) != "off";
    } else if (arg == "--analytics-host" && hasValue) {
      start.options.analyticsHost = argv[++i];
    } else if (arg == "--events") {
      start.keepEvents = true;
    } else if (arg == "--hold-at" && hasValue) {
      start.holdAt = std::strtoll(argv[++i], nullptr, 10);
    } else if (arg == "--autoplay") {
      start.autoplayAll = true;
    } else {
      std::fprintf(stderr, "pellowmarn: unknown page argument '%s' (ignored)\n", argv[i]);
    }
  }
  if (!web::startPage(start)) {
    std::fprintf(stderr, "pellowmarn: the game could not start on this page\n");
    return 1;
  }
  return 0;
}
