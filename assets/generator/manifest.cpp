/*
 * Turns the manifest's text into typed rows and a list of error lines. loadManifest reads the file
 * and hands its text to parseManifest, which splits each line at the tabs, checks name and kind,
 * and passes the fields to the parser for that kind. Those parsers fill the spec they are given
 * and answer with an error text, empty on success. Only a row without an error joins the result,
 * so a bad line costs just itself. The fields are views into the text; whatever a row keeps is
 * copied into its own strings.
 */
#include "assets/generator/manifest.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {
namespace {

// The views point into the caller's text and must not outlive it. Empty fields in the middle stay,
// since a field's position gives it its meaning: with | for a tab, "a||b|" yields "a", "" and "b".
std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  // Trailing empty fields carry nothing.
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  return fields;
}

// isspace is undefined for negative values, hence the casts: a byte above 0x7f may be negative as
// a plain char.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The whole text has to be a number: "12px" stops before the end and fails, as do an empty text
// and a value too large for int.
bool parseInt(std::string_view s, int& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// from_chars also accepts "inf" and "nan", so callers have to check the range themselves.
bool parseNumber(std::string_view s, double& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// Returns an error text, empty on success.
std::string parseImage(const std::vector<std::string_view>& f, ImageSpec& spec) {
  if (f.size() < 5) return "image row needs: name, image, WxH, look, colour [, colour2, label]";
  std::string_view size = f[2];
  size_t x = size.find('x');
  // The first 'x' splits the size. "64x32x2" leaves "32x2" for the height, which parseInt refuses
  // because of the rest after 32.
  if (x == std::string_view::npos || !parseInt(size.substr(0, x), spec.width) ||
      !parseInt(size.substr(x + 1), spec.height)) {
    return "bad size '" + std::string(size) + "' (want WxH)";
  }
  if (spec.width < 1 || spec.height < 1 || spec.width > 4096 || spec.height > 4096) {
    return "size out of range 1..4096: " + std::string(size);
  }
  std::string_view look = f[3];
  size_t colon = look.find(':');
  spec.look = std::string(look.substr(0, colon));
  // Each round takes the part between two colons. For "button:play:2" the look is "button", "play"
  // becomes the variant and 2 goes into params.
  while (colon != std::string_view::npos) {
    size_t next = look.find(':', colon + 1);
    std::string_view part =
        look.substr(colon + 1, next == std::string_view::npos ? next : next - colon - 1);
    double value = 0;
    if (parseNumber(part, value)) {
      // Numbers keep their order among themselves, wherever the variant word stands between them.
      spec.params.push_back(static_cast<float>(value));
    } else if (spec.variant.empty() && !part.empty()) {
      // There is room for one word only; a second one, or an empty part as in "tree::2", ends in
      // the error below.
      spec.variant = std::string(part);
    } else {
      return "bad look parameter '" + std::string(part) + "'";
    }
    colon = next;
  }
  if (spec.look.empty()) return "empty look";
  auto colour = parseColour(f[4]);
  if (!colour) return "bad colour '" + std::string(f[4]) + "'";
  spec.colour = *colour;
  // An absent, empty or "-" field leaves colour2 unset, which differs from a colour that fails to
  // parse.
  if (f.size() > 5 && f[5] != "-" && !f[5].empty()) {
    spec.colour2 = parseColour(f[5]);
    if (!spec.colour2) return "bad colour2 '" + std::string(f[5]) + "'";
  }
  if (f.size() > 6) spec.label = std::string(f[6]);
  if (f.size() > 7) return "too many fields for an image row";
  return {};
}

std::string parseParticle(const std::vector<std::string_view>& f, ParticleSpec& spec) {
  if (f.size() < 4) return "particle row needs: name, particle, preset, texture [, key=value ...]";
  spec.preset = std::string(f[2]);
  spec.texture = std::string(f[3]);
  // Only the form of the name is checked here. The texture's row may come later in the manifest,
  // so whether it exists is found out when the pack is generated.
  if (!isPlainFileName(spec.texture)) return "bad texture name '" + spec.texture + "'";
  for (size_t i = 4; i < f.size(); ++i) {
    // One field may hold several pairs separated by spaces, and further fields may add more; a
    // value therefore cannot contain a blank.
    std::istringstream words{std::string(f[i])};
    std::string word;
    while (words >> word) {
      size_t eq = word.find('=');
      if (eq == 0 || eq == std::string::npos || eq + 1 == word.size()) {
        return "bad parameter '" + word + "' (want key=value)";
      }
      // The first '=' ends the key, so "a=b=c" stores "b=c" under "a". A repeated key replaces the
      // earlier value.
      spec.overrides[word.substr(0, eq)] = word.substr(eq + 1);
    }
  }
  return {};
}

// name, voice [, words|- [, seconds]]: no words or "-" speaks the file name.
std::string parseVoice(const std::vector<std::string_view>& f, const std::string& name,
                       SoundSpec& spec) {
  if (f.size() > 4) return "voice row needs: name, voice [, words|- [, seconds]]";
  // The empty test is needed although splitTabs drops trailing empty fields: the words may be
  // empty with a duration after them.
  bool ownWords = f.size() > 2 && !f[2].empty() && f[2] != "-";
  spec.words = ownWords ? std::string(f[2]) : wordsFromFileName(name);
  if (spec.words.empty()) return "no words to speak";
  // Written as !(seconds >= 0.3) so that "nan", for which every comparison is false, is refused
  // too. Without this field seconds stays 0.
  if (f.size() > 3 &&
      (!parseNumber(f[3], spec.seconds) || !(spec.seconds >= 0.3) || spec.seconds > 60)) {
    return "bad duration '" + std::string(f[3]) + "' (a line lasts 0.3 to 60 s)";
  }
  return {};
}

std::string parseRecipe(const std::vector<std::string_view>& f, SoundSpec& spec) {
  if (f.size() != 4) return "row needs: name, kind, recipe, seconds";
  spec.recipe = std::string(f[2]);
  // As in parseVoice, the negated comparison also refuses "nan".
  if (!parseNumber(f[3], spec.seconds) || !(spec.seconds > 0) || spec.seconds > 600) {
    return "bad duration '" + std::string(f[3]) + "'";
  }
  return {};
}

}  // namespace

std::string_view kindName(Kind kind) {
  switch (kind) {
    case Kind::Image:
      return "image";
    case Kind::Particle:
      return "particle";
    case Kind::Voice:
      return "voice";
    case Kind::Effect:
      return "effect";
    case Kind::Music:
      return "music";
    case Kind::Font:
      return "font";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

// Searches by way of kindName, so each spelling exists once, but a new kind must also be added to
// this list or no row can use it. The match is case-sensitive.
std::optional<Kind> kindFromName(std::string_view name) {
  for (Kind k : {Kind::Image, Kind::Particle, Kind::Voice, Kind::Effect, Kind::Music, Kind::Font}) {
    if (kindName(k) == name) return k;
  }
  return std::nullopt;
}

// Refusing a leading dot rules out "." and ".." and also keeps rows clear of the ".work-" and
// ".part-" names that generatePack uses in the same directory. Bytes from 0x80 up pass, so UTF-8
// names work.
bool isPlainFileName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 200) return false;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// "Ph2_good_night.mp3" loses ".mp3", then "Ph2_", and gives "good night". The result can be empty,
// as for "Lv12.mp3", and parseVoice turns that into an error.
std::string wordsFromFileName(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  // A level prefix: letters "ph" or "lv" (any case), an optional '_', digits, an optional '_'.
  auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  if (name.size() > 2) {
    std::string head{lower(name[0]), lower(name[1])};
    if (head == "ph" || head == "lv") {
      size_t i = 2;
      if (i < name.size() && name[i] == '_') ++i;
      size_t digits = i;
      while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
      // Without digits the two letters belong to a word: "phone" starts with "ph" but stays whole.
      if (i > digits) {
        if (i < name.size() && name[i] == '_') ++i;
        name = name.substr(i);
      }
    }
  }
  std::string words;
  for (char c : name) words += c == '_' ? ' ' : c;
  return std::string(trim(words));
}

// Searches linearly and returns a pointer into rows, which is valid only until rows changes. Null
// means no such row.
const Row* Manifest::find(std::string_view name) const {
  for (const Row& row : rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// Never fails as a whole: problems go into errors, and the accepted rows keep the order of the
// text.
Manifest parseManifest(std::string_view text, std::string_view origin) {
  Manifest manifest;
  std::set<std::string, std::less<>> seen;
  int lineNo = 0;
  size_t pos = 0;
  // After a final newline pos equals the size, which gives one last empty line; the tests of end
  // against the size then leave the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the numbers match those in an editor.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trim(line).empty() || trim(line).front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& why) {
      manifest.errors.push_back(std::string(origin) + ":" + std::to_string(lineNo) + ": " + why);
    };
    std::vector<std::string_view> f = splitTabs(line);
    for (auto& field : f) field = trim(field);
    if (f.size() < 2) {
      fail("row needs at least a name and a kind, separated by a tab");
    } else if (!isPlainFileName(f[0])) {
      fail("bad file name '" + std::string(f[0]) + "'");
    } else if (seen.count(f[0])) {
      fail("duplicate name '" + std::string(f[0]) + "'");
    } else if (auto kind = kindFromName(f[1]); !kind) {
      fail("unknown kind '" + std::string(f[1]) + "' for '" + std::string(f[0]) + "'");
    } else {
      Row row;
      row.line = lineNo;
      row.name = std::string(f[0]);
      row.kind = *kind;
      // The untrimmed line is kept, so a change of spacing alone also changes the row's
      // fingerprint.
      row.text = std::string(line);
      std::string error;
      switch (*kind) {
        case Kind::Image:
          error = parseImage(f, row.image);
          break;
        case Kind::Particle:
          error = parseParticle(f, row.particle);
          break;
        case Kind::Voice:
          error = parseVoice(f, row.name, row.sound);
          break;
        case Kind::Effect:
        case Kind::Music:
          error = parseRecipe(f, row.sound);
          break;
        case Kind::Font:
          if (f.size() != 3)
            error = "font row needs: name, font, source path";
          else
            row.fontSource = std::string(f[2]);
          break;
      }
      if (!error.empty()) {
        fail(error + " ('" + row.name + "')");
      } else {
        // Names are recorded only on success, so a rejected row does not block a later correct one
        // of the same name.
        seen.insert(row.name);
        manifest.rows.push_back(std::move(row));
      }
    }
    if (end == text.size()) break;
  }
  return manifest;
}

// An empty optional means the file could not be opened; malformed rows are reported in the
// manifest's errors instead.
std::optional<Manifest> loadManifest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Error lines show only the last part of the path: "assets/manifest.tsv" becomes "manifest.tsv".
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  return parseManifest(buffer.str(), name);
}

}  // namespace assetgen
