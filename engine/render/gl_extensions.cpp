/*
 * Answers extension queries by searching the current context's extension string for a whole name.
 * A process-wide hidden list is consulted first and overrides what GL reports.
 */
#include "engine/render/gl_extensions.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& hidden() {
  // Never deleted, so it stays usable while other statics are destroyed at exit.
  static std::vector<std::string>* names = new std::vector<std::string>;
  return *names;
}
}  // namespace

bool extensionListHas(std::string_view list, std::string_view extension) {
  if (extension.empty()) return false;
  // A hit inside a longer name does not end the search: for "GL_a" in "GL_ab GL_a", the hit at 0
  // fails on the following 'b' and the one at 6 matches.
  for (size_t at = list.find(extension); at != std::string_view::npos;
       at = list.find(extension, at + 1)) {
    const size_t end = at + extension.size();
    if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) return true;
  }
  return false;
}

bool glHasExtension(std::string_view extension) {
  const std::vector<std::string>& off = hidden();
  if (std::find(off.begin(), off.end(), extension) != off.end()) return false;
  const GLubyte* list = glGetString(GL_EXTENSIONS);
  return list && extensionListHas(reinterpret_cast<const char*>(list), extension);
}

void hideGlExtensions(std::vector<std::string> extensions) {
  hidden() = std::move(extensions);
}

}  // namespace engine
