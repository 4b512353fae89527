// The asset manifest: one row per file of the pack, tab-separated, '#' starts a comment line.
//
//   name <TAB> image    <TAB> WxH <TAB> look[:p1[:p2]] <TAB> colour <TAB> colour2|- <TAB> label
//   name <TAB> particle <TAB> preset <TAB> texture.png <TAB> [key=value key=value ...]
//   name <TAB> voice    <TAB> [words|- [<TAB> seconds]]  (no words or -: from the file name;
//                                                        seconds: the line's length)
//   name <TAB> effect   <TAB> recipe <TAB> seconds
//   name <TAB> music    <TAB> recipe <TAB> seconds
//   name <TAB> font     <TAB> source path
//
// A malformed row is reported with its line number and left out; the other rows still count.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/generator/colour.h"

namespace assetgen {

enum class Kind { Image, Particle, Voice, Effect, Music, Font };

std::string_view kindName(Kind kind);
std::optional<Kind> kindFromName(std::string_view name);

struct ImageSpec {
  int width = 0;
  int height = 0;
  std::string look;           // shape name, e.g. "tree"
  std::vector<float> params;  // numbers after the look, "hills:0.55:0.29" -> {0.55, 0.29}
  std::string variant;        // a word after the look, "button:play" -> "play"
  Rgba colour;
  std::optional<Rgba> colour2;  // "-" leaves the shape's own default
  std::string label;
};

struct ParticleSpec {
  std::string preset;
  std::string texture;                           // a PNG of the pack
  std::map<std::string, std::string> overrides;  // plist key (or "embed") -> value text
};

struct SoundSpec {
  std::string recipe;  // effect and music rows
  double seconds = 0;  // a voice row's length, 0 when it has none
  std::string words;   // voice rows
};

struct Row {
  int line = 0;
  std::string name;
  Kind kind = Kind::Image;
  std::string text;  // the row as written, used for change detection
  ImageSpec image;
  ParticleSpec particle;
  SoundSpec sound;
  std::string fontSource;
};

struct Manifest {
  std::vector<Row> rows;
  std::vector<std::string> errors;  // "manifest.tsv:12: ..." one per rejected row

  const Row* find(std::string_view name) const;
};

// `origin` names the source in the error lines.
Manifest parseManifest(std::string_view text, std::string_view origin = "manifest");
std::optional<Manifest> loadManifest(const std::string& path);

// The words of a voice line from its file name: extension and a level prefix ("Ph2_", "PH7_",
// "Lv12_", "lv_3", ...) are dropped, underscores become spaces.
std::string wordsFromFileName(std::string_view name);

// True for names that are safe as a file directly inside the pack directory.
bool isPlainFileName(std::string_view name);

}  // namespace assetgen
