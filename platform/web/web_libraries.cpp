// The engine's library entry points in the browser build: PNG decoding and inflate with the
// stb_image that ships inside emscripten, text drawn by the browser's 2D canvas with the pack's own
// font files, and XML read by the browser's DOMParser (platform/web/web_runtime.js).
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/particles/particle_config.h"
#include "engine/particles/xml_document.h"
#include "engine/text/text_rasteriser.h"
#include "engine/texture/png_decoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace {

// Frees what stb_image and pm_parse_xml allocate: both use malloc, so delete would be the wrong
// partner.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Malloced = std::unique_ptr<T, FreeDeleter>;

// clang-format off
EM_JS(uint8_t*, pm_draw_text, (const char* text, const char* path, int px, int align, int* size), {
  return Module.pm.drawText(UTF8ToString(text), UTF8ToString(path), px, align, size);
});

// The subarray is a view of the wasm heap, not a copy. lengthBytesUTF8 leaves out the terminator,
// hence the + 1. The caller owns the returned buffer.
EM_JS(char*, pm_parse_xml, (const uint8_t* data, size_t size, int levels), {
  const json = Module.pm.parseXml(HEAPU8.subarray(data, data + size), levels);
  const bytes = lengthBytesUTF8(json) + 1;
  const out = _malloc(bytes);
  stringToUTF8(json, out, bytes);
  return out;
});
// clang-format on

uint32_t crc32Of(const uint8_t* data, size_t size) {
  // Built once, on the first call: entry i is what byte i leaves after eight shifts through the
  // reflected CRC-32 polynomial, so the loop below handles a whole byte per step.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starting from all ones and inverting at the end is part of the CRC-32 that gzip stores. Empty
  // input gives 0.
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The zlib checksum. Reducing after every byte keeps both sums below 65521, so they cannot
// overflow. Empty input gives 1; the single byte 0x61 gives a = b = 98, hence 0x00620062.
uint32_t adler32Of(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// Byte by byte, so the pointer needs no alignment: 78 56 34 12 reads as 0x12345678. The gzip
// trailer uses this order, the zlib trailer the opposite one.
uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Where the deflate data of a gzip member starts (after its optional fields), or 0 when the header
// is broken.
size_t gzipDataStart(const uint8_t* data, size_t size) {
  // 18 bytes are the fixed 10-byte header plus the 8-byte trailer; method 8 is deflate. The caller
  // has already matched the two magic bytes.
  if (size < 18 || data[2] != 8) return 0;
  const uint8_t flags = data[3];
  size_t pos = 10;
  if (flags & 4) {  // FEXTRA
    if (pos + 2 > size) return 0;
    // The field is a two-byte little-endian length and that many bytes: 05 00 moves pos from 10 to
    // 17.
    pos += 2 + (size_t(data[pos]) | (size_t(data[pos + 1]) << 8));
  }
  for (uint8_t bit : {uint8_t(8), uint8_t(16)}) {  // FNAME, FCOMMENT: zero-terminated
    if (!(flags & bit)) continue;
    while (pos < size && data[pos] != 0) ++pos;
    // Steps over the terminator. Without one, pos ends past size and the last check refuses the
    // header.
    ++pos;
  }
  if (flags & 2) pos += 2;  // FHCRC
  // The trailer must still fit behind the data. A valid start is at least 10, so 0 is free to mean
  // failure.
  return pos + 8 <= size ? pos : 0;
}

}  // namespace

namespace engine {

bool decodePngPixels(const uint8_t* data, size_t size, int width, int height,
                     std::vector<uint8_t>& rgba, std::string& why) {
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; channels only receives the file's own
  // count.
  Malloced<stbi_uc> pixels(stbi_load_from_memory(data, int(size), &w, &h, &channels, 4));
  if (!pixels) {
    why = stbi_failure_reason() ? stbi_failure_reason() : "the image could not be decoded";
    return false;
  }
  if (w != width || h != height) {
    why = "image size changed while reading";
    return false;
  }
  rgba.assign(pixels.get(), pixels.get() + size_t(w) * size_t(h) * 4);
  return true;
}

// Takes gzip (first bytes 1f 8b) or zlib data; raw deflate is refused. Both ways verify the stored
// checksum before returning anything.
std::optional<std::vector<uint8_t>> inflateAuto(const uint8_t* data, size_t size, size_t maxOutput,
                                                std::string* error) {
  auto fail = [&](const char* why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!data || size == 0) return fail("no compressed data");
  // stb_image takes lengths as int, so this bound keeps the casts of size below in range.
  if (size > size_t(INT32_MAX)) return fail("compressed data too large");
  if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) {
    const size_t start = gzipDataStart(data, size);
    if (!start) return fail("compressed data truncated");
    // The trailer holds the CRC-32 and the length of the inflated data.
    const uint32_t length = le32(data + size - 4), crc = le32(data + size - 8);
    if (length > maxOutput) return fail("inflated data too large");
    std::vector<uint8_t> out(length);
    // The header has been skipped, hence the variant without one. The buffer has exactly the
    // announced length, so a stream that inflates to more fails with -1.
    const int produced = stbi_zlib_decode_noheader_buffer(
        reinterpret_cast<char*>(out.data()), int(length),
        reinterpret_cast<const char*>(data + start), int(size - 8 - start));
    if (produced != int(length) || crc32Of(out.data(), out.size()) != crc)
      return fail("compressed data corrupt");
    return out;
  }
  // Two header bytes and a four-byte checksum make 6. The header, read as a big-endian number,
  // must divide by 31: 78 9c is 30876 = 31 * 996.
  if (size < 6 || (data[0] & 0x0f) != 8 || ((unsigned(data[0]) << 8) | data[1]) % 31 != 0)
    return fail("compressed data corrupt");
  int produced = 0;
  // 64 KiB is only the first guess; stb_image grows the buffer as needed. The last 1 makes it read
  // the zlib header.
  Malloced<char> inflated(stbi_zlib_decode_malloc_guesssize_headerflag(
      reinterpret_cast<const char*>(data), int(size), 64 * 1024, &produced, 1));
  if (!inflated) return fail("compressed data corrupt");
  // A zlib stream does not announce its inflated size, so the limit can be tested only now.
  if (size_t(produced) > maxOutput) return fail("inflated data too large");
  const auto* bytes = reinterpret_cast<const uint8_t*>(inflated.get());
  // stb_image does not compare the Adler-32 itself. It is read from the last four input bytes, so
  // extra bytes after the stream fail here too.
  if (adler32Of(bytes, size_t(produced)) != be32(data + size - 4))
    return fail("compressed data corrupt");
  return std::vector<uint8_t>(bytes, bytes + produced);
}

TextBitmap rasteriseText(std::string_view text, const std::string& fontPath, int pixelSize,
                         TextAlignment alignment) {
  // The JavaScript side reads up to a zero byte, which a string_view need not have.
  const std::string nulTerminated(text);
  const int align = alignment == TextAlignment::Left    ? 0
                    : alignment == TextAlignment::Right ? 2
                                                        : 1;
  int size[2] = {0, 0};
  Malloced<uint8_t> pixels(
      pm_draw_text(nulTerminated.c_str(), fontPath.c_str(), pixelSize, align, size));
  TextBitmap bitmap;
  // A null result gives a default bitmap rather than an error.
  if (!pixels) return bitmap;
  bitmap.width = size[0];
  bitmap.height = size[1];
  bitmap.rgba.assign(pixels.get(), pixels.get() + size_t(size[0]) * size_t(size[1]) * 4);
  return bitmap;
}

// The pack's fonts stay registered with the page for its whole life.
void closeRasteriserFonts() {}

namespace {

// Copies the parser's JSON tree recursively; missing names and texts become empty, missing
// children an empty list.
XmlElement elementFrom(const nlohmann::json& j) {
  XmlElement e;
  e.name = j.value("name", "");
  e.text = j.value("text", "");
  if (auto it = j.find("children"); it != j.end() && it->is_array())
    for (const nlohmann::json& child : *it) e.children.push_back(elementFrom(child));
  return e;
}

}  // namespace

std::optional<XmlElement> parseXmlDocument(const uint8_t* data, size_t size, int levels,
                                           std::string* error) {
  Malloced<char> text(pm_parse_xml(data, size, levels));
  // The false turns exceptions off: bad text, or the empty string used for null, comes back as a
  // discarded value and is reported below.
  nlohmann::json parsed = nlohmann::json::parse(text ? text.get() : "", nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    if (error) *error = "the browser's XML parser gave no answer";
    return std::nullopt;
  }
  if (auto it = parsed.find("error"); it != parsed.end()) {
    if (error) *error = it->is_string() ? it->get<std::string>() : "not well-formed";
    return std::nullopt;
  }
  return elementFrom(parsed["root"]);
}

}  // namespace engine
