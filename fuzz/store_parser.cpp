// Fuzzes the settings file parser: any bytes must parse without a crash, and whatever it keeps must
// survive being written and read again unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/store_file.h"

namespace {

bool sameValue(const engine::StoreValue& a, const engine::StoreValue& b) {
  const float* fa = std::get_if<float>(&a);
  const float* fb = std::get_if<float>(&b);
  if (fa && fb && std::isnan(*fa)) return std::isnan(*fb);
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::StoreFileContents first = engine::parseStoreFile(text);
  if (first.badEntries > 0 && first.firstProblem.empty()) std::abort();

  // Everything kept came from valid JSON text, so it must come back exactly.
  engine::StoreFileContents second = engine::parseStoreFile(engine::formatStoreFile(first.values));
  if (second.badEntries != 0 || second.values.size() != first.values.size()) std::abort();
  for (auto a = first.values.begin(), b = second.values.begin(); a != first.values.end();
       ++a, ++b) {
    if (a->first != b->first || !sameValue(a->second, b->second)) std::abort();
  }
  return 0;
}
