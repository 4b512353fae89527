// assetgen: writes the asset pack described by the manifest.
//
//   assetgen --manifest assets/manifest.tsv --out build/assets [--jobs N] [--force] [--verbose]
//            [--only NAME]... [--cache DIR]
//   assetgen [--manifest assets/manifest.tsv] --sheet FILE [--jobs N] [--only PREFIX]...
//
// --cache keeps the voice lines spoken by Festival in DIR, so that a rebuilt generator takes them
// from there instead of speaking them again.
// --sheet writes a contact sheet instead of the pack: one PNG with every image and its name.
//
// Exit status 0 when every row was written (or was up to date), 1 when a row is malformed or
// could not be generated (the other rows are still written), 2 for bad arguments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/generator/pack.h"
#include "assets/generator/sheet.h"

namespace {

// Fingerprint of this program's own bytes: a rebuilt generator regenerates the pack.
std::string generatorIdentity() {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::to_string(assetgen::fingerprint(bytes));
}

int usage(const char* why) {
  std::fprintf(
      stderr,
      "assetgen: %s\nusage: assetgen --manifest FILE --out DIR [--jobs N] [--force] "
      "[--verbose] [--only NAME]... [--cache DIR]\n       assetgen [--manifest FILE] --sheet FILE "
      "[--jobs N]\n",
      why);
  return 2;
}

// The sheet of the manifest's images, or of those whose names start with one of `prefixes`.
int writeSheet(const std::string& manifestPath, const std::string& sheetPath, int jobs,
               const std::vector<std::string>& prefixes) {
  auto manifest = assetgen::loadManifest(manifestPath);
  if (!manifest) {
    std::fprintf(stderr, "assetgen: cannot read %s\n", manifestPath.c_str());
    return 1;
  }
  for (const std::string& e : manifest->errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
  if (!prefixes.empty()) {
    std::erase_if(manifest->rows, [&](const assetgen::Row& row) {
      return std::none_of(prefixes.begin(), prefixes.end(),
                          [&](const std::string& p) { return row.name.starts_with(p); });
    });
  }
  std::vector<std::string> errors;
  assetgen::SheetOptions options;
  options.jobs = jobs;
  std::vector<uint8_t> png =
      assetgen::encodePng(assetgen::contactSheet(*manifest, options, &errors));
  for (const std::string& e : errors) std::fprintf(stderr, "assetgen: error: %s\n", e.c_str());
  std::ofstream out(sheetPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", sheetPath.c_str());
    return 1;
  }
  std::printf("assetgen: contact sheet of %s in %s\n", manifestPath.c_str(), sheetPath.c_str());
  return manifest->errors.empty() && errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string manifestPath, sheetPath;
  assetgen::GenerateOptions options;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--manifest" || arg == "--out" || arg == "--jobs" || arg == "--only" ||
        arg == "--sheet" || arg == "--cache") {
      const char* v = value();
      if (!v) return usage(("missing value after " + arg).c_str());
      if (arg == "--manifest")
        manifestPath = v;
      else if (arg == "--out")
        options.outDir = v;
      else if (arg == "--sheet")
        sheetPath = v;
      else if (arg == "--cache")
        options.cacheDir = v;
      else if (arg == "--only")
        options.only.push_back(v);
      else
        options.jobs = std::atoi(v);
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--verbose") {
      verbose = true;
    } else {
      return usage(("unknown argument " + arg).c_str());
    }
  }
  if (options.jobs < 1) return usage("--jobs must be at least 1");
  if (!sheetPath.empty()) {
    if (manifestPath.empty()) manifestPath = PM_DEFAULT_MANIFEST;
    return writeSheet(manifestPath, sheetPath, options.jobs, options.only);
  }
  if (manifestPath.empty() || options.outDir.empty())
    return usage("--manifest and --out are required");

  auto start = std::chrono::steady_clock::now();
  auto manifest = assetgen::loadManifest(manifestPath);
  if (!manifest) {
    std::fprintf(stderr, "assetgen: cannot read %s\n", manifestPath.c_str());
    return 1;
  }
  for (const std::string& e : manifest->errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());

  options.generatorId = generatorIdentity();
  if (verbose)
    options.log = [](const std::string& line) {
      std::fprintf(stderr, "assetgen: %s\n", line.c_str());
    };
  assetgen::GenerateReport report = assetgen::generatePack(*manifest, options);
  for (const std::string& e : report.errors)
    std::fprintf(stderr, "assetgen: error: %s\n", e.c_str());

  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "assetgen: %zu files in %s: %d written, %d up to date, %d failed, %d removed; %.1f MiB; %.1f "
      "s\n",
      manifest->rows.size(), options.outDir.c_str(), report.generated, report.upToDate,
      report.failed, report.removed, report.packBytes / (1024.0 * 1024.0), seconds);
  return manifest->errors.empty() && report.errors.empty() ? 0 : 1;
}
