// Parts of a face that lean a little towards the finger while it moves and come back to rest when
// it lifts: a horse's pupil, ear, mane, lips and face (level 10), the seated farmer's eyes and face
// (level 14).
//
//   // build step: each part at its rest, with its row
//   lean.add(pupil, kit::fingerLeanOf(10, "pupil"));
//   // touches moved: every part at rest + (finger − rest) · factor
//   lean.towards(point);
//   // touches ended: the parts whose row says so stop their actions; all go back to rest
//   lean.backToRest();
//
// Points are in the space of each part's parent, which is the level layer's space for the levels
// that use it (their groups stand at (0, 0)).
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"

namespace kit {

// How far one part leans, and whether its actions stop when it goes back to rest.
struct FingerLeanRow {
  int level;
  const char* part;
  float factor;  // the fraction of the way from the rest to the finger
  bool stopsOnReturn = true;
};

inline constexpr FingerLeanRow kFingerLeans[] = {
    {10, "pupil", 0.008f},    {10, "ear", 0.003f},          {10, "mane", 0.003f},
    {10, "lips", 0.005f},     {10, "face", 0.0015f},        {14, "right eye", 0.008f},
    {14, "left eye", 0.008f}, {14, "face", 0.0015f, false},  // only the eyes have their actions
                                                             // stopped
};

consteval const FingerLeanRow& fingerLeanOf(int level, std::string_view part) {
  for (const FingerLeanRow& row : kFingerLeans)
    if (row.level == level && std::string_view(row.part) == part) return row;
  throw "no finger lean for this level and part";
}

class FingerLean {
 public:
  // Adds a part; its position now is its rest. A null part is logged and left out.
  void add(engine::Node* part, const FingerLeanRow& row);
  // Every part at rest + (point − rest) · factor.
  void towards(engine::Vec2 point) const;
  // The parts whose row says so stop their actions; every part stands at its rest again.
  void backToRest() const;

  size_t size() const { return parts_.size(); }

 private:
  struct Leaning {
    engine::Node* node;
    engine::Vec2 rest;
    float factor;
    bool stopsOnReturn;
  };
  std::vector<Leaning> parts_;
};

}  // namespace kit
