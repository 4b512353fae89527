#include "platform/headless/game_host.h"

#include "app/host_bridge.h"
#include "game/game_install.h"

namespace headless {
namespace {

// The host application shell of a headless run: it does nothing but note what it was asked.
class RecordingHostBridge : public HostBridge {
 public:
  void attach(platform::EventLog* log) { log_ = log; }

  void call(const std::string& method, const std::string& arg) override {
    if (!log_) return;
    nlohmann::json fields = {{"call", method}};
    if (!arg.empty()) fields["arg"] = arg;
    log_->emit("host", std::move(fields));
  }

 private:
  platform::EventLog* log_ = nullptr;
};

}  // namespace

Program gameProgram() {
  static RecordingHostBridge bridge;  // lives for the whole process, like the host
  Program program;
  program.application = [](const RunnerOptions& options) {
    return createGameApp({options.analyticsHost, options.analytics});
  };
  program.registerScreens = [] { installGame(); };
  program.connectEvents = [](platform::EventLog* log) {
    bridge.attach(log);
    setHostBridge(log ? &bridge : nullptr);
  };
  return program;
}

}  // namespace headless
