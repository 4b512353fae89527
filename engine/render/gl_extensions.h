// What the current GL context offers beyond GL ES 2.0, from its extension string. The renderer
// asks once per context (Renderer::init).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whether GL_EXTENSIONS of the current context names `extension` (a whole name, not a prefix).
bool glHasExtension(std::string_view extension);

// Whether a space-separated extension string names `extension`.
bool extensionListHas(std::string_view list, std::string_view extension);

// Extensions reported missing whatever the GL says (tests: the fallback paths on a GL that has
// them); an empty list gives the GL's own answers again. Read at the next query.
void hideGlExtensions(std::vector<std::string> extensions);

}  // namespace engine
