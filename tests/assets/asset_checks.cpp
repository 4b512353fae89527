/*
 * Checks pictures, sounds, property lists and packed data from their bytes, and measures speech in
 * decoded samples. readBytes supplies the buffers that the checks and decoders take; sound goes
 * from decodeSound, which runs sox, to analyseSpeech. Problems come back as values and not as
 * exceptions of their own: nullopt, an empty result, an error field or a text that names the
 * fault. The functions keep no state between calls, so they can be used in any order.
 */
#include "asset_checks.h"

#include <png.h>
#include <zlib.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace assetcheck {

// An empty file gives an empty vector, which callers can tell from nullopt for a file that did not
// open.
std::optional<std::vector<uint8_t>> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// PNG stores numbers with the high byte first, RIFF with the low byte first, hence the two
// readers. The casts to unsigned come before the shifts, so a top byte of 0x80 or more does not
// run into a sign bit. The caller must have checked that four bytes are there.
static uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
static uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::optional<PngInfo> pngHeader(const std::vector<uint8_t>& b) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 33 bytes hold the signature (8), the chunk's length and type (8), its data (13) and its CRC
  // (4), so the reads below stay inside the buffer.
  if (b.size() < 33 || std::memcmp(b.data(), sig, 8) != 0) return std::nullopt;
  if (be32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0) return std::nullopt;
  return PngInfo{be32(&b[16]), be32(&b[20])};
}

Pixels decodePng(const std::vector<uint8_t>& bytes) {
  Pixels out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng's simplified interface needs the structure zeroed and its version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  // Set between the two reads, because PNG_IMAGE_SIZE is computed from it; libpng then converts
  // whatever the file stores to four bytes per pixel.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return out;
  // Filled in only after the whole read succeeded, so a rejected file leaves the size at 0 as well
  // as the pixels empty.
  out.width = image.width;
  out.height = image.height;
  out.rgba = std::move(buffer);
  return out;
}

std::string checkMp3(const std::vector<uint8_t>& b) {
  size_t pos = 0;
  if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
    // The tag's size has seven bits in each of four bytes and leaves out its own 10-byte header:
    // the bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio starts at 267.
    pos = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
  }
  if (pos + 4 > b.size()) return "too short for an MP3";
  if (b[pos] != 0xff || (b[pos + 1] & 0xe0) != 0xe0) return "no MPEG frame sync at the start";
  // The layer code counts backwards: 1 stands for layer III. A second byte of 0xfb gives (0xfb >>
  // 1) & 3 = 1.
  int layer = (b[pos + 1] >> 1) & 3;
  if (layer != 1) return "not MPEG layer III";
  int bitrateIndex = b[pos + 2] >> 4, rateIndex = (b[pos + 2] >> 2) & 3;
  // Bitrate index 15 and rate index 3 are not valid in a frame header; index 0 means a free
  // bitrate, which is refused here too.
  if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return "bad MPEG frame header";
  if (b.size() < 1000) return "MP3 too short to hold audio";
  return {};
}

std::string checkOggVorbis(const std::vector<uint8_t>& b) {
  // Page header: "OggS", version 0, header type, granule (8), serial (4), sequence (4), CRC (4),
  // segment count, segment table; then the packet data.
  if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0 || b[4] != 0)
    return "no Ogg page header";
  if ((b[5] & 0x02) == 0) return "first Ogg page does not begin the stream";
  const size_t segments = b[26];
  // The fixed header has 27 bytes and the table one byte per segment, so with one segment the
  // packet starts at byte 28.
  const size_t packet = 27 + segments;
  if (packet + 7 > b.size()) return "first Ogg page cut";
  if (b[packet] != 0x01 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0)
    return "first packet is not a Vorbis identification header";
  size_t pages = 0;
  for (size_t i = 0; i + 4 <= b.size(); ++i) pages += std::memcmp(&b[i], "OggS", 4) == 0;
  // The identification header has the first page to itself, and audio starts on a fresh page after
  // the comments and setup, so a stream with audio has at least three.
  if (pages < 3) return "Ogg stream without audio pages";
  return {};
}

std::string checkWav(const std::vector<uint8_t>& b) {
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(&b[8], "WAVE", 4) != 0) {
    return "no RIFF/WAVE header";
  }
  size_t pos = 12;
  bool pcm = false;
  while (pos + 8 <= b.size()) {
    uint32_t size = le32(&b[pos + 4]);
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && pos + 10 <= b.size()) {
      uint16_t format = uint16_t(b[pos + 8] | (b[pos + 9] << 8));
      pcm = format == 1;
    }
    if (std::memcmp(&b[pos], "data", 4) == 0) {
      // The format chunk has to come before the data; pcm is still false if it has not been seen.
      if (!pcm) return "WAV is not plain PCM";
      if (size == 0 || pos + 8 + size > b.size()) return "WAV data chunk empty or cut";
      return {};
    }
    pos += 8 + size + (size & 1);
  }
  return "WAV without a data chunk";
}

std::vector<int16_t> decodeSound(const std::string& path, int rate) {
  // The process id and the hash of the path keep parallel runs and different sounds from writing
  // to the same file.
  std::string raw = (std::filesystem::temp_directory_path() /
                     ("decoded-" + std::to_string(::getpid()) + "-" +
                      std::to_string(std::hash<std::string>{}(path)) + ".raw"))
                        .string();
  std::string rateText = std::to_string(rate);
  std::vector<std::string> argv{
      "sox", path, "-t", "raw", "-r", rateText, "-c", "1", "-b", "16", "-e", "signed-integer", raw};
  // posix_spawnp wants writable, null-terminated pointers. They point into the strings of argv,
  // which must not change until the call is done.
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // Starts as a failure, so a sox that could not be started gives an empty result like one that
  // returned an error.
  int status = 1;
  if (posix_spawnp(&pid, "sox", &actions, nullptr, args.data(), environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  std::vector<int16_t> samples;
  if (status == 0) {
    auto bytes = readBytes(raw).value_or(std::vector<uint8_t>{});
    samples.resize(bytes.size() / 2);
    // sox writes raw samples in the machine's own byte order, so they can be copied as they are.
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  }
  std::filesystem::remove(raw);
  return samples;
}

Speech analyseSpeech(const std::vector<int16_t>& samples, int rate) {
  Speech out;
  out.seconds = double(samples.size()) / rate;
  // At 16000 Hz the frames are 160 samples apart and 480 long, and the lags run from 40 (400 Hz)
  // to 200 (80 Hz). The rate must be at least 400, or shortest becomes 0 and shortest - 1 below
  // wraps around.
  const size_t hop = size_t(rate / 100), window = size_t(rate * 3 / 100);
  const size_t shortest = size_t(rate / 400), longest = size_t(rate / 80);
  if (samples.size() < window + longest + 2) return out;
  std::vector<double> loudness;
  // The margin of longest + 2 keeps x[k + lag] inside the samples for the largest lag tried below,
  // longest + 1.
  for (size_t i = 0; i + window + longest + 2 <= samples.size(); i += hop) {
    double sum = 0;
    for (size_t k = i; k < i + window; ++k) sum += double(samples[k]) * samples[k];
    loudness.push_back(std::sqrt(sum / window) / 32768.0);
  }
  const double loudest = *std::max_element(loudness.begin(), loudness.end());
  // The fixed floor decides for quiet input: a loudest frame of 0.5 gives 0.0158, but 0.05 would
  // give 0.00158 and is raised to 0.003. Complete silence therefore has no loud frame.
  const double threshold = std::max(loudest * 0.0316, 0.003);  // 30 dB below the loudest
  std::vector<double> pitches;
  int first = -1, last = -1;
  for (size_t f = 0; f < loudness.size(); ++f) {
    if (loudness[f] < threshold) continue;
    if (first < 0) first = int(f);
    last = int(f);
    ++out.loudFrames;
    const int16_t* x = &samples[f * hop];
    // One lag more on either side of the range gives the peak test below its neighbours at both
    // ends.
    std::vector<double> r(longest + 2, 0.0);
    for (size_t lag = shortest - 1; lag <= longest + 1; ++lag) {
      double xy = 0, xx = 0, yy = 0;
      for (size_t k = 0; k < window; ++k) {
        xy += double(x[k]) * x[k + lag];
        xx += double(x[k]) * x[k];
        yy += double(x[k + lag]) * x[k + lag];
      }
      // Dividing by the energy of both stretches makes the result independent of loudness: 1 is an
      // exact repeat, and a stretch of zeros counts as 0.
      r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    }
    const double best =
        *std::max_element(r.begin() + long(shortest), r.begin() + long(longest) + 1);
    if (best <= 0.6) continue;
    // The period is the shortest lag that correlates almost as well as the best one (the best
    // may be two periods).
    for (size_t lag = shortest; lag <= longest; ++lag) {
      // A period of 100 samples also correlates at 200; taking the first peak gives 160 Hz at a
      // rate of 16000 instead of 80. A frame without such a peak stays unvoiced.
      if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
        ++out.voicedFrames;
        pitches.push_back(double(rate) / double(lag));
        break;
      }
    }
  }
  if (first >= 0) {
    out.wordsStart = double(first * hop) / rate;
    out.wordsEnd = double(last * hop + window) / rate;
  }
  if (!pitches.empty()) {
    std::sort(pitches.begin(), pitches.end());
    // Picks an existing pitch, rounding the position down: with 11 pitches the shares 0.1, 0.5 and
    // 0.9 take the entries 1, 5 and 9.
    auto at = [&](double share) { return pitches[size_t(share * double(pitches.size() - 1))]; };
    out.lowPitch = at(0.1);
    out.pitch = at(0.5);
    out.highPitch = at(0.9);
  }
  return out;
}

// The first of several equal keys wins. The pointer leads into values and holds only as long as
// that vector is not changed.
const std::string* Plist::value(const std::string& key) const {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return &values[i];
  }
  return nullptr;
}

Plist parsePlist(const std::vector<uint8_t>& bytes) {
  Plist out;
  pugi::xml_document doc;
  auto result = doc.load_buffer(bytes.data(), bytes.size());
  if (!result) {
    out.error = result.description();
    return out;
  }
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) {
    out.error = "no <plist><dict>";
    return out;
  }
  // Values are passed over because their element is not named "key". The keys of a nested dict are
  // not visited: it appears as one value of type "dict" with an empty text.
  for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
    if (std::string(n.name()) != "key") continue;
    pugi::xml_node v = n.next_sibling();
    if (!v) {
      out.error = "key without a value";
      return out;
    }
    out.keys.push_back(n.child_value());
    out.types.push_back(v.name());
    out.values.push_back(v.child_value());
  }
  return out;
}

// Collects six bits per character and gives out a byte as soon as eight are there. "TWE=" has 19,
// 22 and 4: the first two make 12 bits, giving 77 and leaving 4; the third makes 10, giving 97 and
// leaving 2, which are dropped. Line breaks and spaces count as bad input.
std::vector<uint8_t> base64Decode(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    int v = value(c);
    if (v < 0) return {};
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(acc >> bits));
    }
  }
  return out;
}

std::vector<uint8_t> gunzip(const std::vector<uint8_t>& data) {
  // 18 bytes are the smallest gzip frame: a 10-byte header and an 8-byte trailer.
  if (data.size() < 18 || data[0] != 0x1f || data[1] != 0x8b) return {};
  z_stream z{};
  // Adding 16 makes zlib expect a gzip header and check the trailer; 15 is the largest window.
  if (inflateInit2(&z, 16 + 15) != Z_OK) return {};
  std::vector<uint8_t> out;
  uint8_t buffer[16384];
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
  }
  inflateEnd(&z);
  // Input that is cut short ends the loop with an error code and not Z_STREAM_END, so the part
  // already unpacked is thrown away.
  if (rc != Z_STREAM_END) return {};
  return out;
}

}  // namespace assetcheck
