// Text between the engine (UTF-8) and Java (UTF-16).
//
// JNI's own "UTF" functions use modified UTF-8 (NUL as two bytes, characters beyond U+FFFF as two
// encoded surrogates) and may abort the VM on bytes that are not valid UTF-8, so the bridge
// converts through UTF-16 itself. Malformed input never fails: each bad sequence (a stray or
// truncated byte, an overlong form, a surrogate code point, a value beyond U+10FFFF in UTF-8; an
// unpaired surrogate in UTF-16) becomes U+FFFD and the conversion carries on after it.
#pragma once

#include <string>
#include <string_view>

namespace android_platform {

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace android_platform
