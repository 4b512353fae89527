/*
 * Makes one sound file per table row by running outside programs. Voice rows are spoken into an
 * intermediate WAV by speakLine; effect and music rows look up a recipe, which only builds sox
 * command lines aimed at that same WAV. makeSound then appends an encoding command chosen by the
 * output name's extension and runs the list in order. Errors travel back as text, with an empty
 * string meaning success.
 */
#include "assets/generator/audio.h"

#include <cstdio>
#include <functional>
#include <map>
#include <utility>

#include "assets/generator/process.h"
#include "assets/generator/voice.h"

namespace assetgen {
namespace {

using Command = std::vector<std::string>;

// Four significant digits, without trailing zeros: 16 becomes "16" and 1.28125 becomes "1.281".
std::string num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

// A recipe turns a duration into sox commands; the last one writes `out`.
struct RecipeContext {
  // The wanted length of the finished sound; recipes derive their note starts and fades from it.
  double seconds;
  // The intermediate WAV, not the final file: makeSound encodes it afterwards.
  std::string out;
  std::string work;
  // For recipes that need more than one pass, such as "birds".
  std::string temp(const std::string& name) const { return work + "/" + name; }
};
using Recipe = std::function<std::vector<Command>(const RecipeContext&)>;

constexpr const char* kRate = "22050";

// sox writing 16-bit mono `out` at `rate`, synthesising `channels` channels at `synthRate`
// (plucked strings need 44.1 kHz or more).
Command soxSynth(const std::string& out, const std::string& rate, int channels,
                 const std::string& synthRate = kRate) {
  // Options before -n describe the synthesised input and those after it the output file. Callers
  // append their effects at the end, so the output path must stay last here. -R makes the noise
  // generators repeat the same sequence on each run.
  Command c{"sox", "-R", "-r", synthRate, "-c", std::to_string(channels), "-n"};
  c.insert(c.end(), {"-r", rate, "-c", "1", "-b", "16", "-e", "signed-integer", out});
  return c;
}

// Several plucked notes, one per channel, each delayed to its start, mixed down to mono.
Command notes(const std::string& out, const std::string& rate, double length,
              const std::vector<std::pair<std::string, double>>& timed, double total) {
  // One channel per note is what lets the delay effect shift each note on its own.
  Command c = soxSynth(out, rate, static_cast<int>(timed.size()), "44100");
  c.insert(c.end(), {"synth", num(length)});
  // All the pluck arguments must precede "delay", so the list is walked twice. The same order in
  // both loops pairs each note with its own start.
  for (const auto& [note, at] : timed) c.insert(c.end(), {"pluck", note});
  c.push_back("delay");
  for (const auto& [note, at] : timed) c.push_back(num(at));
  // "remix -" folds all channels into one, and trim cuts whatever still rings after the total
  // length. Normalising comes last, so that the peak is set on the finished mix.
  c.insert(c.end(), {"remix", "-", "trim", "0", num(total), "norm", "-3"});
  return c;
}

std::vector<std::pair<std::string, double>> spread(const std::vector<std::string>& names,
                                                   double step) {
  std::vector<std::pair<std::string, double>> out;
  for (size_t i = 0; i < names.size(); ++i)
    out.push_back({names[i], step * static_cast<double>(i)});
  return out;
}

// Built on the first call and shared afterwards. Being a map, it also hands effectRecipes its
// names in sorted order.
const std::map<std::string, Recipe>& effects() {
  static const std::map<std::string, Recipe> table{
      {"click",
       [](const RecipeContext& r) {
         Command c = soxSynth(r.out, kRate, 1);
         // The fade takes a fade-in time, the end position and a fade-out time. For a 0.1 s click
         // the sound rises in 2 ms and dies away over the last 0.08 s.
         c.insert(c.end(), {"synth", num(r.seconds), "sine", "1800", "fade", "q", "0.002",
                            num(r.seconds), num(r.seconds * 0.8), "norm", "-4"});
         return std::vector<Command>{c};
       }},
      {"pop",
       [](const RecipeContext& r) {
         Command c = soxSynth(r.out, kRate, 1);
         // The range makes the pitch climb from 300 to 1000 Hz over the sound's length.
         c.insert(c.end(), {"synth", num(r.seconds), "sine", "300-1000", "fade", "q", "0.005",
                            num(r.seconds), num(r.seconds * 0.7), "norm", "-3"});
         return std::vector<Command>{c};
       }},
      {"whoosh",
       [](const RecipeContext& r) {
         Command c = soxSynth(r.out, kRate, 1);
         // The two filters keep the noise between about 300 and 2500 Hz. Fading in over 45 % and
         // out over 50 % of the length puts the loudest moment near the middle.
         c.insert(c.end(), {"synth", num(r.seconds), "pinknoise", "lowpass", "2500", "highpass",
                            "300", "fade", "q", num(r.seconds * 0.45), num(r.seconds),
                            num(r.seconds * 0.5), "norm", "-4"});
         return std::vector<Command>{c};
       }},
      {"splash",
       [](const RecipeContext& r) {
         Command c = soxSynth(r.out, kRate, 1);
         // A 10 ms rise against a fade-out over 90 % of the length gives a sudden hit with a long
         // tail.
         c.insert(c.end(), {"synth", num(r.seconds), "brownnoise", "lowpass", "1500", "fade", "q",
                            "0.01", num(r.seconds), num(r.seconds * 0.9), "norm", "-3"});
         return std::vector<Command>{c};
       }},
      {"sparkle",
       [](const RecipeContext& r) {
         // The sixth note starts at 0.35 of the length and lasts 0.6 of it, so it ends at 0.95,
         // before the trim.
         return std::vector<Command>{
             notes(r.out, kRate, r.seconds * 0.6,
                   spread({"C6", "E6", "G6", "C7", "G6", "E7"}, r.seconds * 0.07), r.seconds)};
       }},
      {"chime",
       [](const RecipeContext& r) {
         return std::vector<Command>{notes(r.out, kRate, r.seconds * 0.7,
                                           spread({"C5", "E5", "G5", "C6"}, r.seconds * 0.08),
                                           r.seconds)};
       }},
      {"fanfare",
       [](const RecipeContext& r) {
         // The starts below are written for a length of 1.6 s, where s is 1; a 3.2 s sound doubles
         // them.
         double s = r.seconds / 1.6;
         // The last three notes share one start and so sound as a chord. It begins at 0.375 of the
         // length and lasts 0.6, which ends it before the trim.
         return std::vector<Command>{notes(r.out, kRate, r.seconds * 0.6,
                                           {{"C5", 0},
                                            {"E5", 0.12 * s},
                                            {"G5", 0.24 * s},
                                            {"C6", 0.36 * s},
                                            {"G5", 0.6 * s},
                                            {"C6", 0.6 * s},
                                            {"E6", 0.6 * s}},
                                           r.seconds)};
       }},
      {"tada",
       [](const RecipeContext& r) {
         // Same scaling as in "fanfare": the starts are for 1.6 s, and the three notes at 0.45
         // form the closing chord.
         double s = r.seconds / 1.6;
         return std::vector<Command>{notes(r.out, kRate, r.seconds * 0.6,
                                           {{"D5", 0},
                                            {"A5", 0.1 * s},
                                            {"D6", 0.2 * s},
                                            {"F#6", 0.45 * s},
                                            {"A6", 0.45 * s},
                                            {"D6", 0.45 * s}},
                                           r.seconds)};
       }},
      {"birds",
       [](const RecipeContext& r) {
         // Waves (slowly swelling brown noise) under a few bird chirps.
         std::string waves = r.temp("waves.wav"), chirps = r.temp("chirps.wav");
         Command w = soxSynth(waves, kRate, 1);
         // A tremolo of 0.2 Hz makes one swell every 5 seconds.
         w.insert(w.end(), {"synth", num(r.seconds), "brownnoise", "lowpass", "400", "tremolo",
                            "0.2", "60", "vol", "0.5"});
         std::vector<std::string> sweeps{"2800-4200", "3600-2600", "3000-4400",
                                         "4200-3000", "2600-3800", "3900-2900"};
         // One channel per sweep, so that each chirp can be delayed separately.
         Command b = soxSynth(chirps, kRate, static_cast<int>(sweeps.size()));
         b.insert(b.end(), {"synth", "0.16"});
         for (const std::string& s : sweeps) b.insert(b.end(), {"sine", s});
         b.insert(b.end(), {"fade", "q", "0.02", "0.16", "0.08", "delay"});
         // Start times for a 5 s sound, one per sweep in the same order; a sweep added above needs
         // a start here too. At 10 s the last one moves from 3.35 to 6.7.
         double starts[] = {0.3, 0.55, 1.6, 1.8, 3.1, 3.35};
         for (double t : starts) b.push_back(num(t * r.seconds / 5.0));
         b.insert(b.end(), {"remix", "-", "norm", "-6"});
         Command mix{
             "sox", "-R",   "-m", waves,          chirps, "-b", "16", "-e", "signed-integer",
             r.out, "trim", "0",  num(r.seconds), "norm", "-3"};
         // The order matters: the mix reads the two files that the first two commands write.
         return std::vector<Command>{w, b, mix};
       }},
      {"buzz",
       [](const RecipeContext& r) {
         // An electric motor's hum: a low sawtooth with a fast flutter, even from end to end so
         // that it loops.
         Command c = soxSynth(r.out, kRate, 1);
         c.insert(c.end(), {"synth", num(r.seconds), "sawtooth", "120", "lowpass", "1800",
                            "tremolo", "40", "40", "norm", "-9"});
         return std::vector<Command>{c};
       }},
      // A truck's engine idling: a low sawtooth throbbing at a steady beat, made to loop.
      {"engine",
       [](const RecipeContext& r) {
         Command c = soxSynth(r.out, kRate, 1);
         // The throb repeats 16 times a second, so a length that is a multiple of 1/16 s holds
         // whole throbs. There is no fade, which would be heard as a dip at each repeat.
         c.insert(c.end(), {"synth", num(r.seconds), "sawtooth", "52", "lowpass", "420", "tremolo",
                            "16", "70", "norm", "-5"});
         return std::vector<Command>{c};
       }},
      {"ratchet",
       [](const RecipeContext& r) {
         std::vector<std::pair<std::string, double>> ticks;
         // Eight ticks, an eighth of the length apart, alternate between E3 and A3. In a 1 s sound
         // they start at 0, 0.125 and so on to 0.875; each rings for 1/6 s, so neighbours overlap
         // and the last is cut by the trim.
         for (int i = 0; i < 8; ++i) ticks.push_back({i % 2 ? "A3" : "E3", r.seconds * i / 8.0});
         return std::vector<Command>{notes(r.out, kRate, r.seconds / 6, ticks, r.seconds)};
       }},
  };
  return table;
}

// The title tune: a music-box melody over a plucked bass, 8 bars of 4/4 at 120 beats per minute
// (16 s at the default length), ending where it began so that it loops.
std::vector<Command> titleMusic(const RecipeContext& r) {
  // 8 bars of 8 eighths make 64, so 16 s gives 0.25 s each. Another length changes the tempo, not
  // the number of notes.
  const double eighth = r.seconds / 64.0;
  struct Note {
    const char* name;
    int at;  // in eighths
  };
  static const Note melody[] = {
      {"C5", 0},  {"E5", 1},  {"G5", 2},  {"E5", 3},  {"C6", 4},  {"G5", 6},  {"A5", 8},
      {"G5", 9},  {"E5", 10}, {"C5", 12}, {"D5", 14}, {"E5", 16}, {"F5", 17}, {"G5", 18},
      {"E5", 20}, {"D5", 22}, {"C5", 24}, {"D5", 26}, {"E5", 27}, {"D5", 28}, {"G4", 30},
      {"F5", 32}, {"A5", 33}, {"C6", 34}, {"A5", 35}, {"G5", 36}, {"E5", 38}, {"F5", 40},
      {"E5", 41}, {"D5", 42}, {"C5", 44}, {"E5", 46}, {"D5", 48}, {"E5", 49}, {"F5", 50},
      {"D5", 51}, {"G5", 52}, {"B4", 54}, {"C5", 56}, {"E5", 57}, {"G5", 58}, {"C6", 60}};
  // A bass note falls on every fourth eighth, twice a bar.
  static const Note bass[] = {{"C3", 0},  {"G3", 4},  {"F3", 8},  {"C3", 12},
                              {"C3", 16}, {"G3", 20}, {"G2", 24}, {"G3", 28},
                              {"F3", 32}, {"C3", 36}, {"F3", 40}, {"C3", 44},
                              {"G2", 48}, {"G3", 52}, {"C3", 56}, {"G2", 60}};
  // Melody and bass go into one list, giving 42 + 16 = 58 notes and as many channels. Their order
  // does not matter, as each entry carries its own start.
  std::vector<std::pair<std::string, double>> timed;
  for (const Note& n : melody) timed.push_back({n.name, n.at * eighth});
  for (const Note& n : bass) timed.push_back({n.name, n.at * eighth});
  // Notes ring for 2 s at most, or for the whole length of a shorter tune. At 16 s the last melody
  // note starts at 15 s, and its ring is cut at the end.
  return {notes(r.out, "44100", std::min(2.0, r.seconds), timed, r.seconds)};
}

const std::map<std::string, Recipe>& music() {
  static const std::map<std::string, Recipe> table{{"title", titleMusic}};
  return table;
}

std::string failure(const Command& c, const ProcessResult& p) {
  // The exit code is reported only for a process that started and was not killed by a signal.
  std::string why = !p.started    ? "could not start"
                    : p.signalled ? "killed by a signal"
                                  : "exit status " + std::to_string(p.exitCode);
  std::string text = describeCommand(c) + ": " + why;
  // Only the first line of the error output is kept; without a line break that is all of it.
  if (!p.errorOutput.empty()) text += ": " + p.errorOutput.substr(0, p.errorOutput.find('\n'));
  return text;
}

// Stops at the first failure, since later commands read files that earlier ones write.
std::string run(const std::vector<Command>& commands) {
  for (const Command& c : commands) {
    ProcessResult p = runProcess(c);
    if (!p.ok()) return failure(c, p);
  }
  return {};
}

}  // namespace

std::vector<std::string> effectRecipes() {
  std::vector<std::string> names;
  for (const auto& [name, r] : effects()) names.push_back(name);
  return names;
}

std::vector<std::string> musicRecipes() {
  std::vector<std::string> names;
  for (const auto& [name, r] : music()) names.push_back(name);
  return names;
}

namespace {

// The wanted extension must be four characters in lower case, dot included. Only the name is
// lowered, so "A.MP3" matches ".mp3".
bool hasExtension(const std::string& name, const char* wanted) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  // tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == wanted;
}

}  // namespace

bool wantsMp3(const std::string& name) {
  return hasExtension(name, ".mp3");
}

bool wantsOgg(const std::string& name) {
  return hasExtension(name, ".ogg");
}

std::string makeSound(const Row& row, const std::string& outPath, const std::string& workDir,
                      const std::string& cacheDir) {
  std::string wav = workDir + "/sound.wav";
  std::vector<Command> commands;
  // Used by the MP3 branch alone: 64 for voices and effects, 96 for music.
  std::string bitrate = "64";
  if (row.kind == Kind::Voice) {
    // Speech is produced right here, so for a voice the command list holds nothing but the
    // encoding step.
    if (std::string error = speakLine(row.sound, wav, workDir, cacheDir); !error.empty())
      return error;
  } else {
    const auto& table = row.kind == Kind::Music ? music() : effects();
    auto it = table.find(row.sound.recipe);
    // An unknown recipe returns before any command has run, so no file is written for it.
    if (it == table.end())
      return "unknown " + std::string(kindName(row.kind)) + " recipe '" + row.sound.recipe + "'";
    commands = it->second(RecipeContext{row.sound.seconds, wav, workDir});
    if (row.kind == Kind::Music) bitrate = "96";
  }
  if (wantsMp3(row.name)) {
    commands.push_back(
        {"lame", "--quiet", "--noreplaygain", "-m", "m", "-b", bitrate, wav, outPath});
  } else if (wantsOgg(row.name)) {
    // -R keeps the stream's serial number fixed, so that the file is the same on every run.
    commands.push_back({"sox", "-R", wav, "-t", "vorbis", "-C", "3", outPath});
  } else {
    // Any other extension ends up here, and "-t wav" fixes the format whatever the name says.
    commands.push_back(
        {"sox", "-R", wav, "-b", "16", "-e", "signed-integer", "-t", "wav", outPath});
  }
  return run(commands);
}

}  // namespace assetgen
