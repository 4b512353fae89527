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
