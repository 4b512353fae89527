/*
 * Blinks and breaths are built as actions on the character's sprites. A blink plays its frames
 * once per call, so its repetition comes from the caller's timer, while a breath loops by itself
 * until its action is stopped. The three breathing forms differ only in the in and out actions
 * they hand to breathe(), which adds the waits.
 */
#include "app/kit/idle.h"

#include <string>
#include <vector>

#include "app/screen.h"

namespace kit {
namespace {

void runFrames(engine::Sprite* sprite, const std::array<const char*, 4>& frames, float perFrame) {
  if (!sprite) return;
  std::vector<std::string> files;
  // Rows with fewer than four frames leave null entries, which are skipped; a row without second
  // frames runs nothing on the second sprite.
  for (const char* f : frames)
    if (f) files.emplace_back(f);
  if (!files.empty()) sprite->runAction(engine::animate(files, perFrame));
}

}  // namespace

void blink(const FrameBlink& row, engine::Sprite* first, engine::Sprite* second) {
  runFrames(first, row.first, row.perFrame);
  runFrames(second, row.second, row.perFrame);
}

void openEye(engine::Sprite* eye, const SwapBlink& row) {
  if (eye) eye->setTexture(row.open);
}

void breathe(engine::Node* part, const BreathRow& row, engine::FiniteActionPtr in,
             engine::FiniteActionPtr out) {
  if (!part) return;
  std::vector<engine::FiniteActionPtr> breath;
  // Zero waits are left out of the sequence. Cat1_Breath has no wait before and a rest of 3.0 s,
  // so its round lasts 2 + 2 + 3 = 7 s.
  if (row.before > 0) breath.push_back(engine::delay(row.before));
  breath.push_back(std::move(in));
  breath.push_back(std::move(out));
  if (row.rest > 0) breath.push_back(engine::delay(row.rest));
  part->runAction(engine::forever(engine::Sequence::create(std::move(breath))));
}

void breatheScaleY(engine::Node* part, const BreathRow& row, float factor) {
  const auto [sx, sy, b] = scaffold::screenScale();
  breathe(part, row, engine::scaleTo(row.in, sx, factor * sy), engine::scaleTo(row.out, sx, sy));
}

void breatheMove(engine::Node* part, const BreathRow& row, engine::Vec2 by) {
  const engine::Vec2 d = scaffold::designPoint(by.x, by.y);
  // Both moves are relative and cancel out over a full round. A breath stopped halfway leaves the
  // part displaced, so place it again before starting a new one.
  breathe(part, row, engine::moveBy(row.in, d), engine::moveBy(row.out, -d));
}

void breatheTurn(engine::Node* part, const BreathRow& row, float degrees) {
  breathe(part, row, engine::rotateTo(row.in, degrees), engine::rotateTo(row.out, 0));
}

}  // namespace kit
