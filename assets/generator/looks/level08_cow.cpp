// The looks of the milking yard: the big cow seen side-on (torso, legs, tail, udder and teats), its
// head hanging low towards the child, the bucket with four glass milk bottles and their milk, the
// squirt of milk, the small cow behind and the yard itself. The big cow's torso, far leg and head
// are drawn in design units over the part of the screen that their images cover where the level
// places them (their frames below), so that the parts meet; an image of another size is the same
// drawing scaled to it.
#include <cmath>
#include <tuple>
#include <vector>

#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

const Rgba kCoat{0.99f, 0.97f, 0.94f, 1};
const Rgba kSpot{0.36f, 0.35f, 0.44f, 1};
const Rgba kUdderPink{0.98f, 0.76f, 0.8f, 1};
const Rgba kHoof{0.45f, 0.38f, 0.36f, 1};
const Rgba kMilk{1.0f, 0.99f, 0.96f, 1};

// The part of the design space an image covers: its bottom-left corner and its size.
struct Frame {
  float x0, y0, w, h;
};

// The frames of the big cow's parts: the torso centred at (501, 545), the far hind leg at
// (682, 549), the head at (131, 584).
constexpr Frame kBodyFrame{51, 265, 900, 560};
constexpr Frame kFarLegFrame{642, 269, 80, 560};
constexpr Frame kHeadFrame{-149, 194, 560, 780};

// Design units to pixels over a frame; r() scales a length.
struct Design {
  const Ctx& c;
  Frame f;
  float kx, ky;
  Design(const Ctx& ctx, Frame frame)
      : c(ctx), f(frame), kx(ctx.W / frame.w), ky(ctx.H / frame.h) {}
  Vec operator()(float x, float y) const { return {(x - f.x0) * kx, c.H - (y - f.y0) * ky}; }
  float r(float length) const { return length * std::min(kx, ky); }
};

// An ellipse turned by `degrees` (clockwise on the screen) about its centre.
float sdTurnedEllipse(Vec q, Vec centre, float rx, float ry, float degrees) {
  const float a = degrees * kPi / 180, ca = std::cos(a), sa = std::sin(a);
  const float dx = q.x - centre.x, dy = q.y - centre.y;
  return sdEllipse({centre.x + dx * ca + dy * sa, centre.y - dx * sa + dy * ca}, centre, rx, ry);
}

Box everything(const Ctx& c) {
  return {0, 0, c.W, c.H};
}

// --- the yard ---

void lookYard(Ctx& c) {
  Paint sky = Ctx::flat(Rgba{0.74f, 0.89f, 0.98f, 1});
  sky.fillBottom = Rgba{0.93f, 0.97f, 0.99f, 1};
  c.pt.roundRect(0, 0, c.W, c.H, 0, sky);
  const float far = c.param(0, 0.7f), near = c.param(1, 0.64f);
  regionBelow(
      c, [&](float x) { return c.Y(far) + 0.03f * c.H * wave(x / c.W, 0.21f); },
      Ctx::shaded(Rgba{0.74f, 0.88f, 0.68f, 1}, 0.05f));
  regionBelow(
      c, [&](float x) { return c.Y(near) + 0.01f * c.H * wave(x / c.W, 0.63f); },
      Ctx::shaded(c.c1, 0.12f));
  // A wooden fence along the far edge of the yard.
  Paint wood = Ctx::paint(Rgba{0.86f, 0.7f, 0.5f, 1});
  const float top = near + 0.06f;
  for (float u = 0.02f; u < 1; u += 0.08f) c.box(u, near - 0.01f, u + 0.018f, top, 2, wood);
  c.box(0, top - 0.025f, 1, top - 0.01f, 2, wood);
  c.box(0, near + 0.012f, 1, near + 0.027f, 2, wood);
  // Tufts of grass in the foreground.
  Noise n(88);
  Paint blade = Ctx::flat(darker(c.c1, 0.18f));
  for (int i = 0; i < 40; ++i) {
    float u = n.next(), v = 0.05f + 0.5f * n.next();
    c.cap(u, v, u - 0.006f, v + 0.02f, std::max(1.0f, c.W * 0.0015f), blade);
    c.cap(u + 0.006f, v, u + 0.01f, v + 0.018f, std::max(1.0f, c.W * 0.0015f), blade);
  }
}

// --- the big cow ---

// The torso (its top beyond the screen), the neck down to the head, two front legs and the near
// hind leg, with dark patches on the coat.
void lookCowBody(Ctx& c) {
  const Design d(c, kBodyFrame);
  auto torso = [&](Vec q) {
    const Vec a = d(150, 600), b = d(985, 900);
    const float body = sdRoundRect(q, a.x, b.y, b.x, a.y, d.r(90));
    // The neck, sloping down to the head.
    const float neck =
        sdPolygon(q, {d(160, 820), d(380, 820), d(360, 640), d(230, 470), d(40, 520)});
    return sdUnion(body, neck);
  };
  struct Leg {
    float x, bottom, w;
    bool far;
  };
  for (const Leg& l :
       {Leg{352, 290, 60, true}, Leg{270, 278, 70, false}, Leg{628, 282, 72, false}}) {
    const Rgba coat = l.far ? darker(kCoat, 0.1f) : kCoat;
    auto sdf = [&](Vec q) {
      return sdPolygon(q,
                       {d(l.x - 0.62f * l.w, 650), d(l.x + 0.62f * l.w, 650),
                        d(l.x + 0.42f * l.w, l.bottom + 20), d(l.x - 0.42f * l.w, l.bottom + 20)});
    };
    c.pt.fill(sdf, everything(c), Ctx::shaded(coat, 0.1f));
    const Vec h0 = d(l.x - l.w * 0.5f, l.bottom + 26), h1 = d(l.x + l.w * 0.5f, l.bottom - 6);
    c.pt.roundRect(h0.x, h0.y, h1.x, h1.y, d.r(10), Ctx::paint(kHoof));
  }
  c.pt.fill(torso, everything(c), Ctx::shaded(kCoat, 0.06f));
  // Patches, kept inside the coat.
  struct Patch {
    float x, y, rx, ry, turn;
  };
  for (const Patch& p :
       {Patch{470, 700, 70, 45, 15}, Patch{780, 720, 55, 40, -20}, Patch{930, 650, 40, 34, 0},
        Patch{300, 745, 45, 35, 30}, Patch{620, 780, 50, 30, 0}}) {
    auto sdf = [&](Vec q) {
      return std::max(sdTurnedEllipse(q, d(p.x, p.y), p.rx * d.kx, p.ry * d.ky, p.turn), torso(q));
    };
    c.pt.fill(sdf, everything(c), Ctx::flat(kSpot));
  }
  // The belly's soft shade.
  const Vec belly = d(560, 614);
  c.pt.ellipse(belly.x, belly.y, 300 * d.kx, 9 * d.ky,
               Ctx::flat(withAlpha(darker(kCoat, 0.2f), 0.35f)));
}

// The far hind leg, standing behind the udder; its top disappears behind the torso.
void lookCowFarLeg(Ctx& c) {
  const Design d(c, kFarLegFrame);
  const float x = c.W * 0.5f;
  const Vec top = {x, d(0, 650).y}, foot = {x, d(0, 300).y};
  c.pt.capsule(top, foot, c.W * 0.42f, Ctx::shaded(darker(kCoat, 0.12f), 0.08f));
  const Vec h = d(0, 300);
  c.pt.roundRect(x - c.W * 0.46f, h.y - d.r(8), x + c.W * 0.46f, h.y + d.r(26), d.r(10),
                 Ctx::paint(kHoof));
}

// The tail hangs from the rump and swings out to the right, ending in a dark tuft.
void lookCowTail(Ctx& c) {
  std::vector<Vec> pts{c.P(0.5f, 1.0f), c.P(0.56f, 0.7f), c.P(0.7f, 0.42f), c.P(0.8f, 0.2f)};
  const float r = c.W * 0.07f;
  auto sdf = [&](Vec q) {
    float d = 1e9f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) d = sdUnion(d, sdSegment(q, pts[i], pts[i + 1], r));
    return d;
  };
  c.pt.fill(sdf, everything(c), Ctx::paint(kCoat));
  c.pt.fill(
      [&](Vec q) { return sdTurnedEllipse(q, c.P(0.8f, 0.14f), c.W * 0.16f, c.H * 0.11f, -20); },
      everything(c), Ctx::paint(kSpot));
}

// The udder: a round pink bag whose upper part lies behind the torso.
void lookUdder(Ctx& c) {
  c.pt.ellipse(c.X(0.5f), c.Y(0.53f), c.W * 0.48f, c.H * 0.45f, Ctx::shaded(c.c1, 0.1f));
  c.pt.ellipse(c.X(0.36f), c.Y(0.35f), c.W * 0.12f, c.H * 0.06f,
               Ctx::flat(withAlpha(lighter(c.c1, 0.6f), 0.8f)));
}

// A teat hanging from its top: wide where it meets the udder, round at the tip.
void lookTeat(Ctx& c) {
  c.poly({{0.12f, 1.0f}, {0.88f, 1.0f}, {0.74f, 0.2f}, {0.26f, 0.2f}}, Ctx::shaded(c.c1, 0.12f));
  c.pt.circle(c.X(0.5f), c.Y(0.2f), c.W * 0.26f, Ctx::shaded(c.c1, 0.12f));
  c.pt.circle(c.X(0.42f), c.Y(0.55f), c.W * 0.08f, Ctx::flat(withAlpha(lighter(c.c1, 0.6f), 0.8f)));
}

// The cow's head, hanging low and turned to the child: a long face from the forehead (upper left)
// down to the muzzle (lower right), ears and horns at the forehead, a patch round one eye. The
// eyes are their own sprites.
void lookCowHead(Ctx& c) {
  const Design d(c, kHeadFrame);
  constexpr float kTurn = -38;  // the face's long axis, from the vertical
  const Vec centre = d(175, 420);
  Paint coat = Ctx::shaded(kCoat, 0.08f);
  // Horns and ears behind the face.
  Paint horn = Ctx::paint(Rgba{0.99f, 0.92f, 0.7f, 1});
  c.pt.capsule(d(70, 610), d(40, 690), d.r(16), horn);
  c.pt.capsule(d(-20, 520), d(-80, 560), d.r(16), horn);
  c.pt.fill([&](Vec q) { return sdTurnedEllipse(q, d(150, 640), d.r(70), d.r(30), -20); },
            everything(c), coat);
  c.pt.fill([&](Vec q) { return sdTurnedEllipse(q, d(-40, 430), d.r(70), d.r(30), 60); },
            everything(c), coat);
  c.pt.fill([&](Vec q) { return sdTurnedEllipse(q, d(150, 640), d.r(40), d.r(14), -20); },
            everything(c), Ctx::flat(kUdderPink));
  c.pt.fill([&](Vec q) { return sdTurnedEllipse(q, d(-40, 430), d.r(40), d.r(14), 60); },
            everything(c), Ctx::flat(kUdderPink));
  // The face.
  auto face = [&](Vec q) { return sdTurnedEllipse(q, centre, d.r(135), d.r(215), kTurn); };
  c.pt.fill(face, everything(c), coat);
  auto patch = [&](Vec q) {
    return std::max(sdTurnedEllipse(q, d(205, 475), d.r(62), d.r(52), kTurn), face(q));
  };
  c.pt.fill(patch, everything(c), Ctx::flat(kSpot));
  // The muzzle and its nostrils, where the breath comes out.
  auto muzzle = [&](Vec q) { return sdTurnedEllipse(q, d(282, 300), d.r(90), d.r(74), kTurn); };
  c.pt.fill(muzzle, everything(c), Ctx::shaded(kUdderPink, 0.08f));
  Paint nostril = Ctx::flat(darker(kUdderPink, 0.5f));
  c.pt.fill([&](Vec q) { return sdTurnedEllipse(q, d(256, 278), d.r(13), d.r(20), kTurn); },
            everything(c), nostril);
  c.pt.fill([&](Vec q) { return sdTurnedEllipse(q, d(314, 308), d.r(13), d.r(20), kTurn); },
            everything(c), nostril);
  // A smile under the nostrils.
  c.pt.capsule(d(250, 246), d(296, 264), d.r(4), Ctx::flat(darker(kUdderPink, 0.5f)));
}

// An eye white, or (with "pupil") the dark pupil with its glint that sits on it.
void lookCowEye(Ctx& c) {
  if (c.s.variant == "pupil") {
    c.pt.circle(c.W * 0.5f, c.H * 0.5f, c.m * 0.46f, Ctx::flat(kInk));
    c.pt.circle(c.W * 0.36f, c.H * 0.34f, c.m * 0.16f, Ctx::flat(kWhite));
    return;
  }
  c.pt.ellipse(c.W * 0.5f, c.H * 0.5f, c.W * 0.46f, c.H * 0.44f, Ctx::paint(kWhite));
}

// --- the bucket and the bottles ---

constexpr float kRimV = 0.88f, kRimRy = 0.1f;

// The bucket's front (its rim's near half and its body), or with "inside" the far wall and the
// dark inside that shows above the front.
void lookBucket(Ctx& c) {
  const Rgba metal = c.c1;
  const float rimY = c.Y(kRimV), ry = kRimRy * c.H, rx = c.W * 0.48f;
  if (c.s.variant == "inside") {
    c.pt.ellipse(c.X(0.5f), rimY, rx, ry, Ctx::paint(darker(metal, 0.35f)));
    return;
  }
  auto front = [&](Vec q) {
    const float body =
        sdPolygon(q, {c.P(0.02f, kRimV), c.P(0.98f, kRimV), c.P(0.86f, 0.02f), c.P(0.14f, 0.02f)});
    // The near half of the rim: below its centre line.
    const float rim = std::max(sdEllipse(q, {c.X(0.5f), rimY}, rx, ry), rimY - q.y);
    return sdUnion(body, rim);
  };
  c.pt.fill(front, everything(c), Ctx::shaded(metal, 0.15f));
  Paint band = Ctx::flat(withAlpha(darker(metal, 0.25f), 0.8f));
  c.box(0.1f, 0.32f, 0.9f, 0.38f, 2, band);
  c.box(0.12f, 0.1f, 0.88f, 0.15f, 2, band);
  c.cap(0.2f, 0.7f, 0.26f, 0.2f, std::max(1.0f, c.W * 0.012f),
        Ctx::flat(withAlpha(lighter(metal, 0.7f), 0.7f)));
}

// The outline of a milk bottle: a wide body, shoulders and a short neck.
std::vector<Vec> bottleShape(const Ctx& c, float inset) {
  const float i = inset;
  return {c.P(0.1f + i, 0.02f + i * 0.4f),
          c.P(0.9f - i, 0.02f + i * 0.4f),
          c.P(0.9f - i, 0.66f),
          c.P(0.7f - i, 0.8f),
          c.P(0.7f - i, 0.97f - i * 0.4f),
          c.P(0.3f + i, 0.97f - i * 0.4f),
          c.P(0.3f + i, 0.8f),
          c.P(0.1f + i, 0.66f)};
}

// The glass: clear enough to show the milk behind it, with a shine and a thick rim.
void lookBottle(Ctx& c) {
  Paint glass = Ctx::paint(withAlpha(c.c1, 0.28f));
  glass.outlineColour = darker(c.c1, 0.45f);
  c.pt.polygon(bottleShape(c, 0), glass);
  c.box(0.26f, 0.91f, 0.74f, 0.99f, 3, Ctx::paint(withAlpha(c.c1, 0.6f)));
  c.cap(0.22f, 0.58f, 0.22f, 0.12f, std::max(1.0f, c.W * 0.05f),
        Ctx::flat(withAlpha(kWhite, 0.6f)));
}

// The milk inside a bottle: the bottle's inner shape, white.
void lookBottleMilk(Ctx& c) {
  Paint milk = Ctx::flat(c.c1);
  milk.fillBottom = darker(c.c1, 0.06f);
  c.pt.polygon(bottleShape(c, 0.05f), milk);
}

// A squirt of milk from a teat: a thin stream that ends in a drop.
void lookMilkStream(Ctx& c) {
  Paint milk = Ctx::paint(c.c1);
  milk.outlineColour = Rgba{0.72f, 0.78f, 0.86f, 1};
  c.pt.capsule(c.P(0.5f, 0.97f), c.P(0.5f, 0.12f), c.W * 0.32f, milk);
  c.pt.circle(c.X(0.5f), c.Y(0.1f), c.W * 0.44f, milk);
}

// --- the small cow behind ---

// Side-on, facing left, standing on its four legs; its face is a sprite of its own.
void lookBackCow(Ctx& c) {
  Rgba coat = c.c1, patch = c.second(kWhite);
  float lr = c.W * 0.045f;
  for (float u : {0.2f, 0.3f, 0.72f, 0.82f})
    c.cap(u, 0.55f, u, lr / c.H + 0.02f, lr,
          Ctx::paint(u < 0.25f || u > 0.8f ? coat : darker(coat, 0.1f)));
  auto body = [&](Vec q) {
    return sdRoundRect(q, c.X(0.06f), c.Y(0.96f), c.X(0.98f), c.Y(0.4f), c.H * 0.24f);
  };
  c.pt.fill(body, everything(c), Ctx::shaded(coat, 0.08f));
  for (auto [u, v, r] : {std::tuple{0.45f, 0.72f, 0.16f}, std::tuple{0.78f, 0.62f, 0.12f}}) {
    auto sdf = [&](Vec q) { return std::max(sdCircle(q, c.P(u, v), r * c.W), body(q)); };
    c.pt.fill(sdf, everything(c), Ctx::flat(patch));
  }
  c.pt.ellipse(c.X(0.58f), c.Y(0.4f), c.W * 0.07f, c.H * 0.07f, Ctx::paint(kUdderPink));
}

}  // namespace

void addLevel8Looks(LookTable& t) {
  addLooks(t, {
                  {"l8yard", {lookYard, LabelStyle::None, true}},
                  {"l8cowbody", {lookCowBody, LabelStyle::None, true}},
                  {"l8cowfarleg", {lookCowFarLeg, LabelStyle::None, true}},
                  {"l8cowtail", {lookCowTail, LabelStyle::None, true}},
                  {"l8udder", {lookUdder, LabelStyle::None, true}},
                  {"l8teat", {lookTeat, LabelStyle::None, true}},
                  {"l8cowhead", {lookCowHead, LabelStyle::None, true}},
                  {"l8coweye", {lookCowEye, LabelStyle::None, true}},
                  {"l8bucket", {lookBucket, LabelStyle::None, true}},
                  {"l8bottle", {lookBottle, LabelStyle::None, true}},
                  {"l8bottlemilk", {lookBottleMilk, LabelStyle::None, false}},
                  {"l8milkstream", {lookMilkStream, LabelStyle::None, true}},
                  {"l8backcow", {lookBackCow, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
