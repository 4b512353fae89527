#include "assets/generator/voice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "assets/generator/pack.h"
#include "assets/generator/process.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

using Command = std::vector<std::string>;

// How the narrator speaks. Every field is part of the cache key (`identity()`), so a change here
// remakes the lines; a change to the way the fields are used must raise `version`.
struct Narrator {
  int version = 2;
  const char* voice = "cmu_us_slt_arctic_hts";
  int voiceRate = 32000;  // what the HTS voice writes; another rate means another voice
  double tempo = 0.75;    // Festival's HTS speed: 1 is the voice's own, below 1 slower
  double fastest = 1.2;   // the range a line's tempo may take to fit its length
  double slowest = 0.65;
  double fill = 0.6;  // a line shorter than this share of its room is slowed towards it
  int pitchCents = 250;
  double lead = 0.05;     // silence before the first word
  double minTail = 0.2;   // at least this much after the last word (the room's echo)
  double onset = 0.02;    // kept before the first loud frame (a soft "h" or "f")
  double release = 0.06;  // and after the last
  std::vector<std::string> warmth{"bass", "+3",     "220", "treble", "-2",
                                  "5000", "reverb", "12",  "50",     "30"};
};
const Narrator kNarrator;

constexpr const char* kOutRate = "22050";
constexpr const char* kVoicePackage = "festvox-us-slt-hts";

std::string num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

std::string firstLine(const std::string& text) {
  size_t start = text.find_first_not_of(" \n");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find('\n', start) - start);
}

uint64_t fileSize(const char* path) {
  std::error_code ec;
  uint64_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

// The settings and the installed voice: lines made with another of either are made again.
const std::string& identity() {
  static const std::string text = [] {
    const Narrator& n = kNarrator;
    std::string s =
        "narrator " + std::to_string(n.version) + " " + n.voice + " " + std::to_string(n.voiceRate);
    for (double v : {n.tempo, n.fastest, n.slowest, n.fill, double(n.pitchCents), n.lead, n.minTail,
                     n.onset, n.release})
      s += " " + num(v);
    for (const std::string& w : n.warmth) s += " " + w;
    s += " voice-bytes " +
         std::to_string(fileSize("/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/"
                                 "cmu_us_slt_arctic_hts.htsvoice"));
    s += " festival-bytes " + std::to_string(fileSize("/usr/bin/festival"));
    return s;
  }();
  return text;
}

uint16_t le16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Festival speaking `textFile` at `tempo` into `rawPath`; checks that the HTS voice spoke.
std::string festival(const std::string& textFile, const std::string& rawPath, double tempo,
                     Pcm& out) {
  std::error_code ec;
  fs::remove(rawPath, ec);
  Command c{"text2wave",
            "-eval",
            std::string("(voice_") + kNarrator.voice + ")",
            "-eval",
            "(set! hts_engine_params (append hts_engine_params '((\"-r\" " + num(tempo) + "))))",
            "-o",
            rawPath,
            textFile};
  ProcessResult p = runProcess(c);
  if (!p.started) {
    return "Festival is not installed (" + p.errorOutput +
           "): voice lines need the Debian packages festival and " + kVoicePackage +
           " (tools/install-deps.sh)";
  }
  if (!p.ok()) {
    return describeCommand(c) + ": " +
           (p.signalled ? "killed by a signal" : "exit status " + std::to_string(p.exitCode)) +
           ": " + firstLine(p.errorOutput);
  }
  std::optional<Pcm> pcm = readPcmWav(rawPath);
  if (!pcm) {
    // Festival ends well also when the voice is missing; it only writes nothing.
    std::string why = firstLine(p.errorOutput);
    return std::string("Festival wrote no sound with the voice ") + kNarrator.voice +
           (why.empty() ? "" : " (" + why + ")") + ": is " + kVoicePackage + " installed?";
  }
  if (pcm->rate != kNarrator.voiceRate || pcm->channels != 1) {
    return std::string("Festival spoke with another voice than ") + kNarrator.voice + " (" +
           std::to_string(pcm->rate) + " Hz, " + std::to_string(pcm->channels) +
           " channels, the HTS voice writes " + std::to_string(kNarrator.voiceRate) +
           " Hz mono): is " + kVoicePackage + " installed?";
  }
  out = std::move(*pcm);
  return {};
}

// The part of the line that is kept: the words with a little before and after.
Span kept(const Span& words, const Pcm& pcm) {
  return {std::max(0.0, words.start - kNarrator.onset),
          std::min(pcm.seconds(), words.end + kNarrator.release)};
}

std::string speak(const SoundSpec& line, const std::string& wavPath, const std::string& workDir) {
  const Narrator& n = kNarrator;
  std::string textFile = workDir + "/line.txt", raw = workDir + "/festival.wav";
  {
    std::ofstream text(textFile, std::ios::binary | std::ios::trunc);
    text << line.words << '\n';
    if (!text) return "cannot write " + textFile;
  }
  double tempo = n.tempo;
  Pcm pcm;
  Span part;
  for (int pass = 0;; ++pass) {
    if (std::string error = festival(textFile, raw, tempo, pcm); !error.empty()) return error;
    std::optional<Span> words = speechSpan(pcm);
    if (!words) {
      return "Festival's line is silent (" + num(pcm.seconds()) + " s without a word) for '" +
             line.words + "'";
    }
    part = kept(*words, pcm);
    if (line.seconds <= 0 || pass == 2) break;
    // Fit the words into the room the row's length leaves them.
    const double room = line.seconds - n.lead - n.minTail;
    double wanted = part.seconds() > room            ? room * 0.98
                    : part.seconds() < n.fill * room ? n.fill * room
                                                     : 0;
    if (wanted <= 0) break;
    double next = std::clamp(tempo * part.seconds() / wanted, n.slowest, n.fastest);
    if (std::abs(next - tempo) < 0.01) break;
    tempo = next;
  }
  double tail = n.minTail + 0.1;
  if (line.seconds > 0) {
    double room = line.seconds - n.lead - n.minTail;
    if (part.seconds() > room + 0.005) {
      std::string pace = tempo >= n.fastest ? "even at the fastest tempo (" + num(tempo) + ")"
                                            : "at tempo " + num(tempo);
      return "the words of '" + line.words + "' take " + num(part.seconds()) + " s " + pace +
             "; the row's " + num(line.seconds) + " s leave them " + num(room) + " s";
    }
    tail = line.seconds - n.lead - part.seconds() + 0.05;
  }
  Command c{"sox", "-R", raw, "-r", kOutRate, "-b", "16", "-e", "signed-integer", wavPath};
  // The words, faded in and out over a few milliseconds so that the cut edges do not click.
  c.insert(c.end(), {"trim", num(part.start), num(part.seconds())});
  c.insert(c.end(), {"fade", "q", "0.015", num(part.seconds()), "0.03"});
  c.insert(c.end(), {"rate", "-v", kOutRate, "gain", "-6", "pitch", std::to_string(n.pitchCents)});
  c.insert(c.end(), {"pad", num(n.lead), num(tail)});
  c.insert(c.end(), n.warmth.begin(), n.warmth.end());
  c.insert(c.end(), {"norm", "-1"});
  if (line.seconds > 0) c.insert(c.end(), {"trim", "0", num(line.seconds)});
  ProcessResult p = runProcess(c);
  if (!p.ok()) return describeCommand(c) + ": " + firstLine(p.errorOutput);
  return {};
}

}  // namespace

std::optional<Pcm> readPcmWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0)
    return std::nullopt;
  Pcm pcm;
  int bits = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint32_t size = le32(&b[pos + 4]);
    const uint8_t* body = &b[pos + 8];
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16 && pos + 8 + 16 <= b.size()) {
      if (le16(body) != 1) return std::nullopt;  // not plain PCM
      pcm.channels = le16(body + 2);
      pcm.rate = int(le32(body + 4));
      bits = le16(body + 14);
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      if (bits != 16 || pcm.channels < 1 || pcm.rate < 1) return std::nullopt;
      size_t bytes = std::min<size_t>(size, b.size() - pos - 8) & ~size_t(1);
      pcm.samples.resize(bytes / 2);
      for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = int16_t(le16(body + 2 * i));
      if (pcm.samples.empty()) return std::nullopt;
      return pcm;
    }
    pos += 8 + size + (size & 1);
  }
  return std::nullopt;
}

std::optional<Span> speechSpan(const Pcm& pcm) {
  if (pcm.rate <= 0 || pcm.channels <= 0) return std::nullopt;
  const size_t frame = size_t(pcm.rate / 100) * size_t(pcm.channels);
  std::vector<double> loudness;
  for (size_t i = 0; i + frame <= pcm.samples.size(); i += frame) {
    double sum = 0;
    for (size_t k = i; k < i + frame; ++k) sum += double(pcm.samples[k]) * pcm.samples[k];
    loudness.push_back(std::sqrt(sum / double(frame)) / 32768.0);
  }
  if (loudness.empty()) return std::nullopt;
  const double loudest = *std::max_element(loudness.begin(), loudness.end());
  if (loudest < 0.01) return std::nullopt;
  const double threshold = loudest * 0.01;
  size_t first = 0, last = loudness.size() - 1;
  while (loudness[first] < threshold) ++first;
  while (loudness[last] < threshold) --last;
  return Span{double(first) / 100.0, double(last + 1) / 100.0};
}

std::string speakLine(const SoundSpec& line, const std::string& wavPath, const std::string& workDir,
                      const std::string& cacheDir) {
  char key[17];
  std::snprintf(key, sizeof key, "%016llx",
                static_cast<unsigned long long>(
                    fingerprint(identity() + "\n" + line.words + "\n" + num(line.seconds))));
  fs::path cached =
      cacheDir.empty() ? fs::path() : fs::path(cacheDir) / (std::string(key) + ".wav");
  std::error_code ec;
  if (!cached.empty() && fs::is_regular_file(cached, ec) && readPcmWav(cached.string())) {
    fs::copy_file(cached, wavPath, fs::copy_options::overwrite_existing, ec);
    if (!ec) return {};
  }
  if (std::string error = speak(line, wavPath, workDir); !error.empty()) return error;
  if (!cached.empty()) {
    // Written aside and renamed, so that a parallel row with the same words never reads half.
    fs::create_directories(cacheDir, ec);
    fs::path part = cached;
    part += ".part-" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    if (fs::copy_file(wavPath, part, fs::copy_options::overwrite_existing, ec))
      fs::rename(part, cached, ec);
    fs::remove(part, ec);
  }
  return {};
}

}  // namespace assetgen
