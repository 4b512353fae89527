// The text form of the user-defaults store: JSON Lines, one entry per line,
//
//   {"key":"MyMultiLanguageID","type":"int","value":3}
//   {"key":"Scale_Ratio","type":"float","value":0.9}
//
// with type "bool", "int" (32-bit), "float" or "string". A float that is not finite is written as
// the string "nan", "inf" or "-inf". Lines are independent: a damaged line loses only its own
// entry, and reading carries on with the next line. Blank lines are skipped; a later entry for the
// same key replaces an earlier one; unknown members of an entry are ignored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/services/user_defaults.h"

namespace engine {

struct StoreFileContents {
  StoreMap values;
  size_t badEntries = 0;
  std::string firstProblem;  // "line 3: ...", empty when every line was valid
};

StoreFileContents parseStoreFile(std::string_view text);
std::string formatStoreFile(const StoreMap& values);

}  // namespace engine
