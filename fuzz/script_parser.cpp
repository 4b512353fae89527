// libFuzzer target: the headless runner's script parser and the checks made before a run.
// Whatever the text, parsing ends with commands or one error naming a line of the text; the
// commands it returns parse again to the same commands from their own source lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/headless/script.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  headless::ParsedScript parsed = headless::parseScript(text);

  int lines = 1;
  for (char c : text) lines += c == '\n';
  int previous = 0;
  for (const headless::Command& c : parsed.commands) {
    require(c.line > previous && c.line <= lines);
    previous = c.line;
    require(c.seconds >= 0 && c.seconds <= headless::kMaxSeconds);
    for (const headless::ScriptPoint& p : c.points) {
      require(p.id >= 0);
      require(p.x >= -headless::kMaxCoordinate && p.x <= headless::kMaxCoordinate);
      require(p.y >= -headless::kMaxCoordinate && p.y <= headless::kMaxCoordinate);
    }
    headless::ParsedScript again = headless::parseScript(c.source);
    require(!again.error && again.commands.size() == 1);
    const headless::Command& d = again.commands[0];
    require(d.kind == c.kind && d.seconds == c.seconds && d.points == c.points && d.text == c.text);
  }
  if (parsed.error) {
    require(parsed.error->line > previous && parsed.error->line <= lines);
    require(parsed.error->text.rfind("line " + std::to_string(parsed.error->line) + ": ", 0) == 0);
  }

  headless::ScriptChecks checks;
  checks.render = size % 2 == 0;
  checks.knownScreen = [](std::string_view name) { return name.size() % 3 == 0; };
  if (auto error = headless::checkScript(parsed.commands, checks)) {
    require(error->line >= 1 && error->line <= lines);
  }
  return 0;
}
