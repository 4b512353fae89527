/*
 * Brings an output directory in line with the manifest, regenerating only what changed.
 * generatePack hashes each selected row with its other inputs, compares the result with the index
 * of the previous run and queues the rows that differ. Worker threads generate those into
 * temporary files and rename them into place, while a mutex guards the shared report and new
 * index. Once all threads have joined, a full run deletes files whose rows are gone, and then the
 * index is written. Helpers report failure by throwing, and the worker turns that into an error
 * line for the one row.
 */
#include "assets/generator/pack.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "assets/generator/audio.h"
#include "assets/generator/etc1.h"
#include "assets/generator/looks.h"
#include "assets/generator/particles.h"
#include "assets/generator/text.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// Closing before the test flushes the buffer, so an error that shows only then, such as a full
// disk, is noticed as well.
void writeFile(const fs::path& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The reference points into the manifest, which must outlive its use.
const Row& textureRow(const Row& row, const Manifest& manifest) {
  const Row* texture = manifest.find(row.particle.texture);
  if (!texture || texture->kind != Kind::Image) {
    throw std::runtime_error("texture '" + row.particle.texture +
                             "' is not an image of the manifest");
  }
  return *texture;
}

// What a file is made from besides the generator: its row and, for some kinds, more.
std::string fingerprintSource(const Row& row, const Manifest& manifest) {
  std::string source = row.text;
  // An embedded texture is part of the particle file's own bytes, so a change to the texture's row
  // must regenerate this file too. A missing texture is passed over here and reported by
  // textureRow.
  if (row.kind == Kind::Particle && particleEmbedsTexture(row.particle)) {
    if (const Row* t = manifest.find(row.particle.texture)) source += "\n" + t->text;
  }
  if (row.kind == Kind::Font) {
    std::error_code ec;
    // With an error code, file_size returns the largest value instead of throwing; a missing font
    // then fails in readFile, where the error is tied to its row.
    source += "\n" + std::to_string(fs::file_size(row.fontSource, ec));
  }
  // Text is drawn with the installed fonts: a picture with a label is redrawn when they change.
  if (row.kind == Kind::Image && !row.image.label.empty()) source += "\n" + textFontsIdentity();
  return source;
}

// Each line is hash, tab, name. A missing index gives an empty map, which makes every selected row
// count as out of date.
std::map<std::string, std::string> readIndex(const fs::path& path) {
  std::map<std::string, std::string> index;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    size_t tab = line.find('\t');
    if (tab != std::string::npos) index[line.substr(tab + 1)] = line.substr(0, tab);
  }
  return index;
}

// Sixteen digits with leading zeros plus the terminating null fill the 17 bytes.
std::string hex(uint64_t v) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
  return buffer;
}

}  // namespace

// This is 64-bit FNV-1a: xor first, then multiply, with overflow wrapping. Passing one result as
// the next seed chains inputs, and empty data returns the seed unchanged.
uint64_t fingerprint(std::string_view data, uint64_t seed) {
  uint64_t h = seed;
  for (unsigned char c : data) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Returns the finished bytes or throws. For sounds workDir must already exist and belong to this
// call alone, because the result passes through a file of fixed name there.
std::vector<uint8_t> generateFile(const Row& row, const Manifest& manifest,
                                  const std::string& workDir, const std::string& cacheDir) {
  switch (row.kind) {
    case Kind::Image:
      return encodePng(renderImage(row.image));
    case Kind::Particle: {
      // The texture is checked even when it is not embedded; in that case png stays empty.
      const Row& texture = textureRow(row, manifest);
      std::vector<uint8_t> png;
      if (particleEmbedsTexture(row.particle)) png = encodePng(renderImage(texture.image));
      std::string text = particlePlist(row.particle, png);
      return std::vector<uint8_t>(text.begin(), text.end());
    }
    case Kind::Font:
      return readFile(row.fontSource);
    case Kind::Voice:
    case Kind::Effect:
    case Kind::Music: {
      fs::path out = fs::path(workDir) / "result";
      std::string error = makeSound(row, out.string(), workDir, cacheDir);
      if (!error.empty()) throw std::runtime_error(error);
      std::vector<uint8_t> data = readFile(out);
      if (data.empty()) throw std::runtime_error("the sound tools wrote an empty file");
      return data;
    }
  }
  throw std::runtime_error("unknown kind");
}

GenerateReport generatePack(const Manifest& manifest, const GenerateOptions& options) {
  GenerateReport report;
  std::mutex mutex;
  auto log = [&](const std::string& line) {
    if (options.log) options.log(line);
  };
  fs::path outDir(options.outDir);
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    report.errors.push_back("cannot create " + outDir.string() + ": " + ec.message());
    // Without the directory nothing can be written, so every row counts as failed under a single
    // error.
    report.failed = static_cast<int>(manifest.rows.size());
    return report;
  }

  std::set<std::string> only(options.only.begin(), options.only.end());
  std::vector<const Row*> rows;
  for (const Row& row : manifest.rows) {
    if (only.empty() || only.count(row.name)) rows.push_back(&row);
  }
  // An unknown name is reported, but the rows that were found are still generated.
  for (const std::string& name : only) {
    if (!manifest.find(name)) report.errors.push_back("no row named '" + name + "'");
  }

  // The generator's identity seeds every row's hash, so a different generator makes all of them
  // out of date.
  const uint64_t seed = fingerprint(options.generatorId);
  std::map<std::string, std::string> oldIndex = readIndex(outDir / kIndexFileName);
  // A partial run starts from the old index so that rows it does not touch keep their entries. A
  // full run starts empty, which drops deleted and failed rows.
  std::map<std::string, std::string> newIndex =
      only.empty() ? std::map<std::string, std::string>{} : oldIndex;
  std::vector<std::string> hashes(rows.size());
  std::vector<size_t> todo;
  for (size_t i = 0; i < rows.size(); ++i) {
    hashes[i] = hex(fingerprint(fingerprintSource(*rows[i], manifest), seed));
    auto it = oldIndex.find(rows[i]->name);
    // A matching hash is not enough: if the file itself was deleted, it is made again.
    bool current = !options.force && it != oldIndex.end() && it->second == hashes[i] &&
                   fs::is_regular_file(outDir / rows[i]->name, ec);
    if (current) {
      ++report.upToDate;
      newIndex[rows[i]->name] = hashes[i];
    } else {
      todo.push_back(i);
    }
  }

  std::atomic<size_t> next{0};
  auto worker = [&]() {
    while (true) {
      size_t k = next.fetch_add(1);
      if (k >= todo.size()) return;
      size_t i = todo[k];
      const Row& row = *rows[i];
      // The row index in the names keeps workers out of each other's files. Being in outDir, the
      // finished part can be renamed without crossing file systems.
      fs::path work = outDir / (".work-" + std::to_string(i));
      fs::path part = outDir / (".part-" + std::to_string(i));
      std::error_code e;
      // Clears what an interrupted run may have left under the same name.
      fs::remove_all(work, e);
      fs::create_directories(work, e);
      std::string error;
      try {
        // Images bypass generateFile because the one rendered canvas serves both the PNG and the
        // companions.
        if (row.kind == Kind::Image) {
          // The picture, and its ETC1 companion when it gets one (a stale one goes).
          const Canvas canvas = renderImage(row.image);
          writeFile(part, encodePng(canvas));
          const std::string companions[2] = {etc1CompanionName(row.name),
                                             etc1ColourCompanionName(row.name)};
          // An empty first name ends the loop, so the second companion is then not tried either.
          for (int c = 0; c < 2 && !companions[c].empty(); ++c) {
            std::optional<std::vector<uint8_t>> pkm =
                c == 0 ? etc1Companion(canvas) : etc1ColourCompanion(canvas);
            if (pkm) {
              const fs::path companionPart = outDir / (".part-etc1-" + std::to_string(i));
              writeFile(companionPart, *pkm);
              fs::rename(companionPart, outDir / companions[c]);
            } else {
              fs::remove(outDir / companions[c], e);
            }
          }
        } else {
          writeFile(part, generateFile(row, manifest, work.string(), options.cacheDir));
        }
        // Renaming comes last, so a failure before this point leaves the previous main file as it
        // was.
        fs::rename(part, outDir / row.name);
      } catch (const std::exception& ex) {
        // An exception that left a thread's function would terminate the program, so it becomes
        // text here.
        error = ex.what();
      }
      // On success the part has already been renamed and its removal does nothing; after a failure
      // this clears the leftovers.
      fs::remove_all(work, e);
      fs::remove(part, e);
      std::lock_guard lock(mutex);
      if (error.empty()) {
        ++report.generated;
        // Only a written file gets its new hash, so a failed row is tried again on the next full
        // run.
        newIndex[row.name] = hashes[i];
        log("wrote " + row.name);
      } else {
        ++report.failed;
        std::string line = "line " + std::to_string(row.line) + ": " + row.name + ": " + error;
        report.errors.push_back(line);
        log("failed: " + line);
      }
    }
  };
  int jobs = std::clamp(options.jobs, 1, 16);
  std::vector<std::thread> threads;
  // The calling thread works as well: with 8 jobs and 3 files, j takes 1 and 2, giving two extra
  // threads and three workers.
  for (int j = 1; j < jobs && static_cast<size_t>(j) < todo.size(); ++j)
    threads.emplace_back(worker);
  worker();
  // Everything below reads newIndex and report without the lock, so the threads must have ended.
  for (auto& t : threads) t.join();

  // Deletion is limited to names from the old index, so other files in the directory stay. A
  // partial run skips it.
  if (only.empty()) {
    std::set<std::string> names;
    for (const Row& row : manifest.rows) names.insert(row.name);
    for (const auto& [name, hash] : oldIndex) {
      // The index comes from disk, so its names are checked again: one containing a slash could
      // lead out of outDir.
      if (names.count(name) || !isPlainFileName(name)) continue;
      if (fs::remove(outDir / name, ec)) {
        ++report.removed;
        log("removed " + name);
      }
      for (const std::string& companion : {etc1CompanionName(name), etc1ColourCompanionName(name)})
        if (!companion.empty()) fs::remove(outDir / companion, ec);
    }
  }

  std::ostringstream index;
  // The map is sorted by name, so the index does not depend on the order in which workers
  // finished.
  for (const auto& [name, hash] : newIndex) index << hash << '\t' << name << '\n';
  std::string text = index.str();
  try {
    // Written after the files: if a run stops earlier, the old index remains and changed rows
    // still count as out of date.
    writeFile(outDir / kIndexFileName, std::vector<uint8_t>(text.begin(), text.end()));
  } catch (const std::exception& ex) {
    report.errors.push_back(ex.what());
  }
  // Sums the whole pack, including rows that a partial run left alone; files that do not exist set
  // ec and add nothing.
  for (const Row& row : manifest.rows) {
    auto size = fs::file_size(outDir / row.name, ec);
    if (!ec) report.packBytes += size;
    if (row.kind != Kind::Image) continue;
    for (const std::string& companion :
         {etc1CompanionName(row.name), etc1ColourCompanionName(row.name)}) {
      if (companion.empty()) continue;
      size = fs::file_size(outDir / companion, ec);
      if (!ec) report.packBytes += size;
    }
  }
  return report;
}

}  // namespace assetgen
