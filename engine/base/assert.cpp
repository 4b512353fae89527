/*
 * Reports a failed assertion, then aborts the process.
 */
#include "engine/base/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/log.h"

namespace engine {

void assertionFailed(const char* condition, const char* file, int line) {
  const std::string text = std::string("assertion failed: ") + condition + " (" + file + ":" +
                           std::to_string(line) + ")";
  // Written and flushed ahead of logLine, so the text is out before a custom sink runs.
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  logLine(text);
  std::abort();
}

}  // namespace engine
