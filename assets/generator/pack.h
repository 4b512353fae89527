// Writing the asset pack: every row of the manifest becomes one file in the output directory, and
// an opaque background picture also its ETC1 companion (assets/generator/etc1.h).
// Rows are generated in parallel; each file depends only on its row (and the generator), so the
// same manifest always gives the same bytes. An index of row fingerprints lets a later run skip
// files that are up to date and remove files whose rows are gone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/generator/manifest.h"

namespace assetgen {

struct GenerateOptions {
  std::string outDir;
  int jobs = 2;
  // Part of every fingerprint: a different generator regenerates everything.
  std::string generatorId;
  // When not empty: voice lines spoken by Festival are kept here, by their words, length and
  // voice settings, so that a rebuilt generator does not speak them again.
  std::string cacheDir;
  bool force = false;                           // regenerate even when up to date
  std::vector<std::string> only;                // when not empty: just these rows, nothing removed
  std::function<void(const std::string&)> log;  // one line per event; may be empty
};

struct GenerateReport {
  int generated = 0;
  int upToDate = 0;
  int failed = 0;
  int removed = 0;
  uint64_t packBytes = 0;  // size of all files of the manifest (and their ETC1 companions)
  std::vector<std::string> errors;
};

// Bytes of one file of the pack, generated in memory (images, particle files, the font) or
// through the outside tools (sounds; `workDir` must exist; `cacheDir`, when not empty, keeps the
// spoken voice lines). Throws std::exception with the reason.
std::vector<uint8_t> generateFile(const Row& row, const Manifest& manifest,
                                  const std::string& workDir, const std::string& cacheDir = {});

GenerateReport generatePack(const Manifest& manifest, const GenerateOptions& options);

// Name of the fingerprint index inside the output directory.
inline constexpr const char* kIndexFileName = ".assetgen-index";

uint64_t fingerprint(std::string_view data, uint64_t seed = 1469598103934665603ull);

}  // namespace assetgen
