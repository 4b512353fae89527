#include "levels/autoplay/Phase12_Car_autoplay.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "levels/autoplay/screen_view.h"

namespace autoplay {
namespace {

using engine::Rect;
using engine::Vec2;

constexpr std::string_view kTruckImage = "Lv12_truck.png";

// What each kind looks like: the sack on the truck (the same as on the ground) and its pieces.
// A dragged piece rides above the finger, carrots a little higher.
struct KindLook {
  std::string_view sack;
  std::string_view piece;
  float lift;
  bool tray;  // eggs go into places on a tray
};
constexpr KindLook kKinds[] = {
    {"Lv12_wool_bag_front.png", "Lv12_wool.png", 50, false},
    {"Lv12_milk_bag_front.png", "Lv12_milk-bottle.png", 50, false},
    {"Lv12_Mango_bag_front.png", "Lv12_mango.png", 50, false},
    {"Lv12_egg_bag_front.png", "Lv12_egg.png", 50, true},
    {"Ph12_carrot_bag_front.png", "Ph12_carrot.png", 70, false},
};

// The truck's bed is above this line, the ground sacks below it.
constexpr float kRoadLine = 280;
constexpr double kTruckRest = 0.4;
constexpr double kCarry = 0.5;
constexpr double kAfterCarry = 0.25;
constexpr double kLook = 0.1;

bool wholeOnScreen(const Rect& r) {
  return r.minX() >= kScreen.minX() && r.maxX() <= kScreen.maxX() && r.minY() >= kScreen.minY() &&
         r.maxY() <= kScreen.maxY();
}

class TruckLoader final : public engine::PlayThrough {
 public:
  void step(engine::PlayContext& context) override {
    if (!context.idle() || !context.scene()) return;
    const ScreenView view(context.scene());
    const Shown* truck = view.find(kTruckImage);
    truckStill_.see(truck && wholeOnScreen(truck->box) ? truck : nullptr, context.now());
    if (!truckStill_.restedFor(kTruckRest, context.now())) return context.pause(kLook);

    const KindLook* wanted = wantedKind(view);
    if (!wanted) return context.pause(kLook);
    const Shown* sack = sackOnTruck(view, *wanted);
    const Shown* piece = pieceOnGround(view, *wanted);
    if (!sack || !piece) return context.pause(kLook);

    const Vec2 into = wanted->tray ? freeTrayPlace(view, *wanted, sack->box) : centreOf(sack->box);
    const Vec2 upper{piece->box.midX(), piece->box.maxY() - piece->box.size.height * 0.25f};
    const Vec2 from = view.isVisibleAt(*piece, upper) ? upper : view.fingerOn(*piece);
    context.drag(from, clampToScreen(into - Vec2(0, wanted->lift)), kCarry);
    context.pause(kAfterCarry);
  }

 private:
  // The kind whose sack shows on the truck's bed.
  static const KindLook* wantedKind(const ScreenView& view) {
    for (const KindLook& kind : kKinds)
      if (sackOnTruck(view, kind)) return &kind;
    return nullptr;
  }
  static const Shown* sackOnTruck(const ScreenView& view, const KindLook& kind) {
    for (const Shown* s : view.findAll(kind.sack))
      if (s->box.midY() > kRoadLine && kScreen.containsPoint(centreOf(s->box))) return s;
    return nullptr;
  }
  // A piece lying on the ground, the top one of its heap first.
  static const Shown* pieceOnGround(const ScreenView& view, const KindLook& kind) {
    const Shown* best = nullptr;
    for (const Shown* s : view.findAll(kind.piece))
      if (s->box.midY() < kRoadLine && kScreen.containsPoint(centreOf(s->box)) &&
          (!best || s->box.maxY() > best->box.maxY()))
        best = s;
    return best;
  }
  // Of the left, middle and right of the tray, the place farthest from the pieces already on it.
  static Vec2 freeTrayPlace(const ScreenView& view, const KindLook& kind, const Rect& tray) {
    std::vector<Vec2> lying;
    for (const Shown* s : view.findAll(kind.piece))
      if (s->box.midY() > kRoadLine && kScreen.containsPoint(centreOf(s->box)))
        lying.push_back(centreOf(s->box));
    Vec2 best = centreOf(tray);
    float bestGap = -1;
    for (float f : {0.2f, 0.5f, 0.8f}) {
      const Vec2 place{tray.minX() + tray.size.width * f, tray.maxY()};
      float gap = 1e9f;
      for (const Vec2& p : lying) gap = std::min(gap, std::fabs(p.x - place.x));
      if (gap > bestGap) {
        bestGap = gap;
        best = place;
      }
    }
    return best;
  }

  Stillness truckStill_;
};

}  // namespace

std::unique_ptr<engine::PlayThrough> makePhase12_CarPlayThrough() {
  return std::make_unique<TruckLoader>();
}

}  // namespace autoplay
