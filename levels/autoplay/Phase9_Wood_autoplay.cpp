#include "levels/autoplay/Phase9_Wood_autoplay.h"

#include <cmath>
#include <deque>
#include <string_view>
#include <vector>

#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::PlayContext;
using engine::Rect;
using engine::Vec2;

constexpr int kFinger = 1;
constexpr const char* kPieceImage = "Ph9_Wood_part_main.png";
constexpr const char* kSawImage = "Ph9_saw.png";
constexpr const char* kBasketImage = "Ph9_basket_front.png";

// The strokes go between these x, over the log.
constexpr float kStrokeLeft = 470;
constexpr float kStrokeRight = 610;
constexpr float kStrokeStep = 14;
// Enough moves for more than one cut; the finger comes up as soon as a piece falls off.
constexpr int kMostStrokeMoves = 300;

// After a cut touches rest for a second; a piece is taken once it has lain still a little longer.
constexpr double kAfterCut = 1.15;
constexpr double kPieceRest = 0.3;
constexpr double kCarrySeconds = 0.5;
constexpr double kAfterCarry = 0.6;
constexpr double kLook = 0.1;

// The log and its cut face; the pieces cut off it show the piece image.
bool isLogImage(std::string_view image) {
  return image.starts_with("Ph9_Wood_part_") && image != kPieceImage;
}

class WoodCutter final : public engine::PlayThrough {
 public:
  void step(PlayContext& ctx) override {
    view_.look(ctx.screen());
    const double now = ctx.now();
    const std::vector<const Shown*> pieces = loosePieces();
    notePieces(pieces, now);

    if (!path_.empty()) {
      // A new piece has fallen off: the finger comes up.
      if (int(pieces.size()) > piecesAtSawStart_ && path_.size() > 1)
        path_.erase(path_.begin(), path_.end() - 1);
      playPath(ctx);
      return;
    }
    if (!ctx.idle()) return;
    if (now - lastCut_ < kAfterCut) return ctx.pause(kLook);

    const Shown* basket = view_.findPresent(kBasketImage);
    if (const Shown* piece = restingPieceOnTheGround(pieces, basket, now)) {
      ctx.drag(view_.fingerOn(*piece), centreOf(basket->box), kCarrySeconds);
      ctx.pause(kAfterCarry);
      return;
    }
    if (const Shown* saw = view_.findPresent(kSawImage); saw && grabbable(saw->box)) {
      sawLog(view_.fingerOn(*saw), int(pieces.size()));
      return;
    }
    ctx.pause(kLook);
  }

 private:
  // Every piece of wood that is not the log's own front piece, which lies against the log.
  std::vector<const Shown*> loosePieces() const {
    const std::vector<const Shown*> log = view_.where(isLogImage);
    std::vector<const Shown*> out;
    for (const Shown* s : view_.findAll(kPieceImage)) {
      bool onTheLog = false;
      for (const Shown* part : log) onTheLog = onTheLog || part->box.intersectsRect(s->box);
      if (!onTheLog) out.push_back(s);
    }
    return out;
  }

  // Remembers when a piece was first seen (a cut) and how long each piece has lain where it is.
  void notePieces(const std::vector<const Shown*>& pieces, double now) {
    if (pieces.size() > seen_.size()) lastCut_ = now;
    std::vector<Seen> next;
    for (const Shown* p : pieces) {
      Seen s{p->node, p->box, now};
      for (const Seen& before : seen_)
        if (before.node == p->node && before.box == p->box) s.since = before.since;
      next.push_back(s);
    }
    seen_ = std::move(next);
  }

  // A piece lying still below the basket (pieces in the basket stand above its bottom).
  const Shown* restingPieceOnTheGround(const std::vector<const Shown*>& pieces, const Shown* basket,
                                       double now) const {
    if (!basket) return nullptr;
    for (const Shown* p : pieces) {
      if (p->box.midY() >= basket->box.minY() || !grabbable(p->box)) continue;
      for (const Seen& s : seen_)
        if (s.node == p->node && now - s.since >= kPieceRest) return p;
    }
    return nullptr;
  }

  // Takes the saw and strokes back and forth over the log.
  void sawLog(Vec2 grip, int piecesNow) {
    piecesAtSawStart_ = piecesNow;
    path_.push_back({Phase::Down, grip});
    float x = grip.x;
    bool right = true;
    for (int i = 0; i < kMostStrokeMoves; ++i) {
      x += right ? kStrokeStep : -kStrokeStep;
      if (x >= kStrokeRight) x = kStrokeRight, right = false;
      if (x <= kStrokeLeft) x = kStrokeLeft, right = true;
      path_.push_back({Phase::Move, {x, grip.y}});
    }
    path_.push_back({Phase::Up, {x, grip.y}});
  }

  void playPath(PlayContext& ctx) {
    const Touch t = path_.front();
    path_.pop_front();
    if (t.phase == Phase::Down) ctx.touchDown(kFinger, t.at);
    if (t.phase == Phase::Move) ctx.touchMove(kFinger, t.at);
    if (t.phase == Phase::Up) ctx.touchUp(kFinger, t.at);
  }

  enum class Phase { Down, Move, Up };
  struct Touch {
    Phase phase;
    Vec2 at;
  };
  struct Seen {
    const engine::Sprite* node;  // identity only
    Rect box;
    double since;
  };

  ScreenView view_;
  std::vector<Seen> seen_;
  std::deque<Touch> path_;
  int piecesAtSawStart_ = 0;
  double lastCut_ = -100;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase9_WoodPlayThrough() {
  return std::make_unique<WoodCutter>();
}

}  // namespace autoplay
