// The inflate of the native platforms: zlib.
#include <zlib.h>

#include <algorithm>
#include <climits>

#include "engine/particles/particle_config.h"

namespace engine {

// The output buffer starts at 64 KiB at most and doubles when full, never passing maxOutput + 1
// bytes. Decoding stops at the first Z_STREAM_END, so input after that stream is left unread.
std::optional<std::vector<uint8_t>> inflateAuto(const uint8_t* data, size_t size, size_t maxOutput,
                                                std::string* error) {
  auto fail = [&](const char* why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!data || size == 0) return fail("no compressed data");
  // avail_in is a uInt, so a larger size would be cut short by the cast below.
  if (size > UINT_MAX) return fail("compressed data too large");
  z_stream z{};
  // 32 added to the window bits: detect a zlib or gzip header.
  if (inflateInit2(&z, 15 + 32) != Z_OK) return fail("inflate could not start");
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  std::vector<uint8_t> out;
  size_t produced = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    if (produced == out.size()) {
      if (out.size() > maxOutput) {
        inflateEnd(&z);
        return fail("inflated data too large");
      }
      // One byte beyond the limit tells an oversized stream from one that fits exactly.
      size_t grown = std::min(std::max<size_t>(out.size() * 2, 64 * 1024), maxOutput + 1);
      out.resize(grown);
    }
    z.next_out = out.data() + produced;
    z.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - produced, UINT_MAX));
    const uInt before = z.avail_out;
    rc = inflate(&z, Z_NO_FLUSH);
    produced += before - z.avail_out;
    if (rc == Z_STREAM_END) break;
    // Each call is given output room, so Z_BUF_ERROR with no input left means the stream needs
    // bytes that are not there.
    if (rc == Z_BUF_ERROR && z.avail_in == 0) {
      inflateEnd(&z);
      return fail("compressed data truncated");
    }
    // Z_NEED_DICT and Z_MEM_ERROR end up here too, besides Z_DATA_ERROR.
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      inflateEnd(&z);
      return fail("compressed data corrupt");
    }
  }
  inflateEnd(&z);
  // A stream can end exactly on the extra byte, which leaves the loop before the size check at its
  // top.
  if (produced > maxOutput) return fail("inflated data too large");
  out.resize(produced);
  return out;
}

}  // namespace engine
