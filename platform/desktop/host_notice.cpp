/*
 * Builds a one-line notice for a host call and writes it to standard error, flushed at once.
 */
#include "platform/desktop/host_notice.h"

#include <cstdio>

namespace desktop {

std::string formatHostNotice(const char* call, const std::string& arg) {
  std::string line = "[host] ";
  // Appending a null pointer to a std::string is undefined, hence the "?".
  line += call ? call : "?";
  if (!arg.empty()) {
    line += ' ';
    line += arg;
  }
  return line;
}

void desktopHostNotice(const char* call, const std::string& arg) {
  std::string line = formatHostNotice(call, arg);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace desktop
