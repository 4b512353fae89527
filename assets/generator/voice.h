// The narrator's voice lines, spoken by Festival with its HTS voice `cmu_us_slt_arctic_hts`
// (Debian's festival and festvox-us-slt-hts), offline and deterministic.
//
// A line is spoken at the narrator's tempo, its silence at both ends is trimmed, and it is
// lifted in pitch and warmed (a little bass, softer highs, a small room) with sox. A row that
// gives the line's length (the time the level gives the line) gets exactly that length: Festival
// speaks it faster when it would not fit and a little slower when it is far shorter, and the rest
// is silence after the words. Without a length the line ends a moment after its last word.
//
// Failures are loud: no Festival, a missing voice, another voice than the HTS one, a silent
// result or a line that does not fit even at the fastest tempo are errors of the row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/generator/manifest.h"

namespace assetgen {

// 16-bit PCM samples of a WAV file, interleaved when there are several channels.
struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
  double seconds() const {
    return rate > 0 && channels > 0 ? double(samples.size()) / (double(rate) * channels) : 0;
  }
};

// Nullopt unless the file is a RIFF/WAVE of 16-bit PCM.
std::optional<Pcm> readPcmWav(const std::string& path);

// Where the words are: from the first to the last 10 ms frame whose loudness is within 40 dB of
// the loudest frame. Nullopt when even the loudest frame is quieter than -40 dB full scale.
struct Span {
  double start = 0, end = 0;
  double seconds() const { return end - start; }
};
std::optional<Span> speechSpan(const Pcm& pcm);

// Writes `line` as 16-bit mono PCM WAV at 22050 Hz to `wavPath`, using `workDir` (an existing,
// empty directory). When `cacheDir` is not empty, a line made earlier with the same words, length
// and voice settings is taken from there, and a new one is kept there. Returns an error text,
// empty on success.
std::string speakLine(const SoundSpec& line, const std::string& wavPath, const std::string& workDir,
                      const std::string& cacheDir);

}  // namespace assetgen
