/*
 * Turns a map of typed values into text with one JSON object per line, and back. Reading feeds
 * each line to a fresh EntryReader through the SAX parser, then convert() checks the collected
 * value against the type the entry names. A bad line costs only its own entry: it is counted and
 * skipped, and the first problem is kept with its line number. Writing chooses forms that
 * convert() reads back as the same type.
 */
#include "engine/services/store_file.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/float_text.h"

namespace engine {
namespace {

using nlohmann::json;

// One entry line through the SAX interface: only a flat object of scalars is accepted, so a damaged
// or hostile line never builds a deep document.
class EntryReader : public nlohmann::json_sax<json> {
 public:
  // Unset until the member has been seen; a repeated member overwrites the earlier one.
  std::optional<std::string> entryKey, entryType;
  json value;  // null, bool, integer, unsigned or string; floats keep their text in floatText
  std::string floatText;
  // Tells an explicit null from a missing "value", as the field above is null in both cases.
  bool hasValue = false;
  std::string problem;

  bool null() override { return scalar(nullptr); }
  bool boolean(bool v) override { return scalar(v); }
  bool number_integer(number_integer_t v) override { return scalar(v); }
  bool number_unsigned(number_unsigned_t v) override { return scalar(v); }
  bool number_float(number_float_t v, const string_t& text) override {
    if (!scalar(v)) return false;
    // Stored after scalar(), which clears floatText; the other order would lose the text.
    if (member_ == "value") floatText = text;
    return true;
  }
  bool string(string_t& v) override { return scalar(v); }
  bool binary(binary_t&) override { return fail("binary value"); }
  bool start_object(std::size_t) override {
    if (depth_ != 0) return fail("nested object");
    depth_ = 1;
    return true;
  }
  bool key(string_t& k) override {
    member_ = k;
    return true;
  }
  bool end_object() override {
    depth_ = 0;
    return true;
  }
  bool start_array(std::size_t) override { return fail("array"); }
  bool end_array() override { return false; }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception&) override {
    return fail("not valid JSON (at byte " + std::to_string(position) + ")");
  }

 private:
  // Takes every scalar of the object. Members with other names are accepted and ignored.
  bool scalar(json v) {
    if (depth_ != 1) return fail("not a JSON object");
    if (member_ == "key" || member_ == "type") {
      if (!v.is_string()) return fail("\"" + member_ + "\" is not a string");
      (member_ == "key" ? entryKey : entryType) = v.get<std::string>();
    } else if (member_ == "value") {
      value = std::move(v);
      // Drops the text of an earlier float when "value" is repeated, as in 1.5 followed by 2.
      floatText.clear();
      hasValue = true;
    }
    return true;
  }
  // Keeps the first reason; returning false makes the parser stop.
  bool fail(std::string why) {
    if (problem.empty()) problem = std::move(why);
    return false;
  }

  int depth_ = 0;
  std::string member_;
};

// Reads the decimal text straight to float, without rounding to double first. The whole text must
// be used up and the result finite, so 1e99 gives nullopt.
std::optional<float> parseFloatText(std::string_view text) {
  float f = 0;
  auto [end, ec] = fromChars(text.data(), text.data() + text.size(), f);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(f)) {
    return std::nullopt;
  }
  return f;
}

// The entry's value as the named type, or the reason it is not one.
std::optional<StoreValue> convert(const EntryReader& e, std::string& problem) {
  const json& v = e.value;
  // parseEntry() has checked that entryType is set.
  const std::string& type = *e.entryType;
  if (type == "bool") {
    if (v.is_boolean()) return StoreValue(v.get<bool>());
  } else if (type == "int") {
    if (v.is_number_integer()) {
      // Unsigned values are compared as uint64_t, since 18446744073709551615 read as int64_t would
      // become -1 and seem to fit.
      bool fits = v.is_number_unsigned()
                      ? v.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                      : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                            v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
      if (fits) return StoreValue(static_cast<int32_t>(v.get<int64_t>()));
      problem = "int value out of range";
      return std::nullopt;
    }
  } else if (type == "float") {
    if (v.is_number_float()) {
      if (auto f = parseFloatText(e.floatText)) return StoreValue(*f);
      problem = "float value out of range";
      return std::nullopt;
    }
    // Whole numbers are accepted as floats too. Unsigned is tested first because
    // is_number_integer() is also true for it.
    if (v.is_number_unsigned()) return StoreValue(static_cast<float>(v.get<uint64_t>()));
    if (v.is_number_integer()) return StoreValue(static_cast<float>(v.get<int64_t>()));
    if (v.is_string()) {
      const auto& s = v.get_ref<const std::string&>();
      if (s == "nan") return StoreValue(std::numeric_limits<float>::quiet_NaN());
      if (s == "inf") return StoreValue(std::numeric_limits<float>::infinity());
      if (s == "-inf") return StoreValue(-std::numeric_limits<float>::infinity());
    }
  } else if (type == "string") {
    if (v.is_string()) return StoreValue(v.get<std::string>());
  } else {
    problem = "unknown type \"" + type.substr(0, 32) + "\"";
    return std::nullopt;
  }
  // Reached when the type is known but the JSON value is of another kind, such as "int" with 1.5.
  problem = "value is not a " + type;
  return std::nullopt;
}

std::optional<std::pair<std::string, StoreValue>> parseEntry(std::string_view line,
                                                             std::string& problem) {
  EntryReader reader;
  // The final true makes parsing strict: anything but whitespace after the object is an error.
  bool ok = json::sax_parse(line.begin(), line.end(), &reader, json::input_format_t::json, true);
  if (!ok) {
    problem = reader.problem.empty() ? "not valid JSON" : reader.problem;
    return std::nullopt;
  }
  if (!reader.entryKey || !reader.entryType || !reader.hasValue) {
    problem = "entry lacks \"key\", \"type\" or \"value\"";
    return std::nullopt;
  }
  auto value = convert(reader, problem);
  if (!value) return std::nullopt;
  return std::pair{std::move(*reader.entryKey), std::move(*value)};
}

// Without indentation and with line breaks in strings escaped, an entry stays on one line. Invalid
// UTF-8 is replaced instead of making dump() throw.
std::string jsonText(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

StoreFileContents parseStoreFile(std::string_view text) {
  StoreFileContents out;
  size_t lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line break leaves nothing to read, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are skipped but already counted, so reported line numbers match the text.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    std::string problem;
    if (auto entry = parseEntry(line, problem)) {
      // When a key occurs twice, the later line wins.
      out.values.insert_or_assign(std::move(entry->first), std::move(entry->second));
    } else {
      if (out.badEntries++ == 0) {
        out.firstProblem = "line " + std::to_string(lineNumber) + ": " + problem;
      }
    }
  }
  return out;
}

std::string formatStoreFile(const StoreMap& values) {
  std::string out;
  for (const auto& [key, value] : values) {
    out += "{\"key\":";
    out += jsonText(key);
    out += ",\"type\":\"";
    out += storeTypeName(value);
    out += "\",\"value\":";
    // JSON has no NaN or infinity, so these go out as the strings convert() looks for. f is null
    // for the other types, which reach the last branch.
    if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
      out += std::isnan(*f) ? "\"nan\"" : *f > 0 ? "\"inf\"" : "\"-inf\"";
    } else if (f) {
      // Always with a point or an exponent, so the text reads as a float (and -0 keeps its sign).
      std::string text = shortestFloatText(*f);
      if (text.find_first_of(".e") == std::string::npos) text += ".0";
      out += text;
    } else {
      out += std::visit([](const auto& v) { return jsonText(json(v)); }, value);
    }
    out += "}\n";
  }
  return out;
}

}  // namespace engine
