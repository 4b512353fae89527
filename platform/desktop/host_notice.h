// The desktop player has no host shell: the calls the game makes to the host (showMore,
// call_multilang, ...) show as short notices on standard error instead.
#pragma once

#include <string>

namespace desktop {

// "[host] showMore", or "[host] call_multilang 19" when there is an argument.
std::string formatHostNotice(const char* call, const std::string& arg);

// Writes the notice to standard error. Engine thread.
void desktopHostNotice(const char* call, const std::string& arg = {});

}  // namespace desktop
