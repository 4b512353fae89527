// build/pellowmarn: the desktop player. `pellowmarn --help` lists the options.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/host_bridge.h"
#include "engine/base/files.h"
#include "engine/base/large_blocks.h"
#include "engine/base/log.h"
#include "engine/core/application.h"
#include "examples/examples.h"
#include "game/game_install.h"
#include "platform/common/event_log.h"
#include "platform/desktop/desktop_host_bridge.h"
#include "platform/desktop/desktop_player.h"
#include "platform/desktop/options.h"

namespace {

// The game's host calls show as notices on standard error and, with --events, as `host` events
// {call, arg}, as the headless runner writes them.
class SessionHostBridge : public HostBridge {
 public:
  void attach(platform::EventLog* events) { events_ = events; }
  void call(const std::string& method, const std::string& arg) override {
    if (events_) {
      nlohmann::json fields = {{"call", method}};
      if (!arg.empty()) fields["arg"] = arg;
      events_->emit("host", std::move(fields));
    }
    notices_.call(method, arg);
  }

 private:
  platform::EventLog* events_ = nullptr;
  desktop::DesktopHostBridge notices_;
};

// The application the player runs: the game, or the example that --example names. Called by the
// renderer-init entry, after the services are in place (the device reports the --lang language,
// the random stream has the seed).
std::unique_ptr<engine::Application> makeApplication(const desktop::PlayerOptions& options,
                                                     platform::EventLog* events) {
  if (!options.example.empty()) {
    const examples::Example* example = examples::find(options.example);
    return example ? example->make() : nullptr;
  }
  static SessionHostBridge bridge;  // lives for the whole process, like the host
  bridge.attach(events);
  setHostBridge(&bridge);
  installGame();
  return createGameApp({options.analyticsHost, options.analytics});
}

desktop::SettingsFile readSettings(const std::string& path, bool mustExist) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (mustExist)
      engine::log("desktop: settings file %s not found; using the defaults", path.c_str());
    return {};
  }
  auto bytes = engine::readFileBytes(path);
  if (!bytes) {
    engine::log("desktop: cannot read the settings file %s; using the defaults", path.c_str());
    return {};
  }
  std::vector<std::string> problems;
  desktop::SettingsFile file = desktop::parseSettingsFile(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path,
      &problems);
  for (const std::string& p : problems) engine::log("desktop: %s", p.c_str());
  return file;
}

uint64_t clockSeed() {
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // Short enough to type again with --seed.
  return static_cast<uint64_t>(us.count()) & 0xffffffffu;
}

}  // namespace

int main(int argc, char** argv) {
  const auto processStart = std::chrono::steady_clock::now();
  engine::keepLargeBlocksMapped();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<desktop::CommandLine> cl = desktop::parseCommandLine(args, &error);
  if (!cl) {
    std::fprintf(stderr, "pellowmarn: %s\n", error.c_str());
    return 2;
  }
  if (cl->help) {
    std::fputs(desktop::usageText().c_str(), stdout);
    return 0;
  }
  if (!cl->example.empty() && !examples::find(cl->example)) {
    std::fprintf(stderr, "pellowmarn: --example: no example '%s' (there are %s)\n",
                 cl->example.c_str(), examples::namesList().c_str());
    return 2;
  }
  desktop::Environment env = desktop::Environment::fromProcess(argc > 0 ? argv[0] : nullptr);
  desktop::SettingsFile settings =
      readSettings(desktop::settingsFilePath(*cl, env), cl->configFile.has_value());
  desktop::PlayerOptions options = desktop::resolveOptions(*cl, settings, env, clockSeed());
  return desktop::runDesktopPlayer(options, makeApplication, processStart);
}
