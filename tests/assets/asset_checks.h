// Format checks for files of the asset pack, written against the file formats themselves (not
// the generator's code), so that a generator bug cannot hide behind a matching reader bug.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetcheck {

std::optional<std::vector<uint8_t>> readBytes(const std::string& path);

struct PngInfo {
  uint32_t width = 0, height = 0;
};
// Signature and IHDR; nullopt when the bytes are not a PNG.
std::optional<PngInfo> pngHeader(const std::vector<uint8_t>& bytes);

// Decoded RGBA pixels (row-major, 4 bytes each); empty when libpng rejects the data.
struct Pixels {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(uint32_t x, uint32_t y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};
Pixels decodePng(const std::vector<uint8_t>& bytes);

// Empty string when the data is an MP3 (ID3 tag or MPEG audio frame sync) with audio frames.
std::string checkMp3(const std::vector<uint8_t>& bytes);
// Empty string when the data is an Ogg stream whose first packet is a Vorbis identification
// header, followed by further pages (the comments, the setup and the audio).
std::string checkOggVorbis(const std::vector<uint8_t>& bytes);
// Empty string when the data is a PCM WAV with a non-empty data chunk.
std::string checkWav(const std::vector<uint8_t>& bytes);

// A sound decoded by sox into 16-bit mono samples at `rate`; empty when sox cannot read it.
std::vector<int16_t> decodeSound(const std::string& path, int rate);

// What a listener would measure of a line: its length, where the words are (the first to the
// last frame within 30 dB of the loudest), how many 10 ms frames are loud and how many of those
// are voiced (a clear pitch between 80 and 400 Hz), and the pitch of the voiced frames (10th
// percentile, median, 90th percentile). Silence has no loud frame, noise hardly a voiced one, a
// steady tone one pitch and no unvoiced frame; speech has all of them.
struct Speech {
  double seconds = 0;
  double wordsStart = 0, wordsEnd = 0;
  int loudFrames = 0;
  int voicedFrames = 0;
  double lowPitch = 0, pitch = 0, highPitch = 0;
};
Speech analyseSpeech(const std::vector<int16_t>& samples, int rate);

struct Plist {
  std::string error;                // empty when parsed
  std::vector<std::string> keys;    // keys of the top dict, in order
  std::vector<std::string> types;   // element name of each value ("real", "integer", "string")
  std::vector<std::string> values;  // text of each value
  const std::string* value(const std::string& key) const;
};
Plist parsePlist(const std::vector<uint8_t>& bytes);

std::vector<uint8_t> base64Decode(const std::string& text);     // empty on bad input
std::vector<uint8_t> gunzip(const std::vector<uint8_t>& data);  // empty on bad input

}  // namespace assetcheck
