// Fuzzes the host message bridge: any text, through the engine queue, must be handled without a
// crash, and a selector runs only for a message that names it.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/log.h"
#include "engine/base/task_queue.h"
#include "engine/services/message_bridge.h"

namespace {

class Target : public engine::Ref {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::setLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;

  engine::TaskQueue queue;
  engine::MessageBridge bridge(queue);
  auto live = engine::make<Target>();
  int calls = 0;
  auto count = [&](std::string_view params) {
    ++calls;
    (void)params.size();
  };
  bridge.addSelector("HelloWorldSelectors", "ChangeLabelSelector", live.get(), count);
  bridge.addSelector("Host", "A", nullptr, count);
  {
    auto gone = engine::make<Target>();
    bridge.addSelector("Gone", "B", gone.get(), count);
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  bridge.post(text);
  queue.runPending();

  // Cross-check with a plain parse: exactly the messages naming a live selector ran one.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  int expected = 0;
  if (json.is_object()) {
    auto it = json.find("calling_method_name");
    if (it != json.end() && it->is_string()) {
      const std::string& name = it->get_ref<const std::string&>();
      expected = name == "ChangeLabelSelector" || name == "A";
    }
  }
  if (calls != expected) std::abort();
  return 0;
}
