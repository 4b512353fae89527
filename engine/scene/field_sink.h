// Where a node describes itself for inspection: the headless runner's scene dump, tests, tools.
//
// A node names its type-specific fields (a sprite's image, a label's text, a particle system's
// state) through Node::describeFields(FieldSink&); what sits behind the sink (a JSON object, a
// table, a log line) is the caller's concern, as the renderer's QuadSink is for drawing. Names are
// short lower-camel keys; a field written twice keeps its last value.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void text(std::string_view name, std::string_view value) = 0;
  virtual void flag(std::string_view name, bool value) = 0;
  virtual void integer(std::string_view name, int64_t value) = 0;
  virtual void number(std::string_view name, double value) = 0;
  virtual void integers(std::string_view name, std::initializer_list<int64_t> values) = 0;
};

}  // namespace engine
