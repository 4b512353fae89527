// Level 7, mango picking: the tall tree in three pieces with the branches the mangoes hang from,
// the ladder, the mangoes, the bag, the sleeper's and the farmer's own parts, the bird and the
// puppy.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

// --- the world ---

// Sky from the top colour to colour2, with a grass field of the given height (fraction) below.
void lookPh7Sky(Ctx& c) {
  Paint sky = Ctx::flat(c.c1);
  sky.fillBottom = c.second(lighter(c.c1, 0.4f));
  c.pt.roundRect(0, 0, c.W, c.H, 0, sky);
  Noise n(static_cast<uint32_t>(c.c1.g * 1000));
  for (int i = 0; i < 3; ++i) {
    float u = 0.12f + 0.34f * i + 0.1f * n.next(), v = 0.45f + 0.4f * n.next();
    float r = 0.035f * c.W;
    for (auto [du, dv, k] :
         {std::tuple{0.0f, 0.0f, 1.0f}, {0.045f, -0.01f, 0.8f}, {-0.042f, -0.012f, 0.7f}})
      c.pt.circle(c.X(u + du), c.Y(v + dv), r * k, Ctx::flat(withAlpha(kWhite, 0.6f)));
  }
  const float grass = c.param(0, 0);
  if (grass <= 0) return;
  regionBelow(
      c, [&](float x) { return c.Y(grass) + 0.012f * c.H * wave(x / c.W, 0.2f); },
      Ctx::shaded(Rgba{0.66f, 0.86f, 0.5f, 1}, 0.1f));
}

// Where the branches of each tree piece end (pixels of the 1024 x 768 piece, y up), from the
// trunk at the given height.
struct Branch {
  float fromY;
  float toX, toY;
};

const std::vector<Branch>& branchesOf(int piece) {
  static const std::vector<Branch> kPieces[3] = {
      // the mangoes 0 to 2
      {{330, 933, 454}, {520, 702, 677}, {560, 83, 682}},
      // the mangoes 3 to 5, the bird's perch, the bough the sleeper sits on
      {{420, 60, 498}, {180, 938, 272}, {560, 863, 643}, {580, 200, 610}, {300, 760, 350}},
      // the mangoes 6 to 9, the puppy's bough
      {{140, 863, 240}, {600, 609, 702}, {640, 940, 707}, {520, 102, 612}, {330, 860, 370}},
  };
  return kPieces[std::clamp(piece, 1, 3) - 1];
}

constexpr float kPieceHeight = 768;
constexpr float kTreeHeight = 3 * kPieceHeight;
constexpr float kCrownLow = 300, kCrownHigh = 2240;
// Left, bottom, right and top of the clearing around the sleeper, in the whole tree's units.
constexpr float kSleeperClearing[4] = {600, 1040, 760, 1420};

// The trunk's half width at a height of the whole tree: it narrows towards the top.
float trunkHalfWidth(float worldY) {
  return 72 - 30 * std::clamp(worldY / kTreeHeight, 0.0f, 1.0f);
}

// One piece of the tree. The leafy clouds and the trunk are laid out over the whole tree, so the
// three pieces meet without a seam; then the piece's branches reach out to where the mangoes hang,
// each with a tuft of leaves at its end.
void lookPh7Tree(Ctx& c) {
  const int piece = static_cast<int>(c.param(0, 1));
  const float base = (piece - 1) * kPieceHeight;
  const Rgba leaf = c.c1, bark = c.second(kBark);
  // The layout is in the units of a 1024 x 768 piece, scaled to the canvas.
  const float kx = c.W / 1024, ky = c.H / kPieceHeight, k = std::min(kx, ky);
  auto px = [&](float x) { return x * kx; };
  auto py = [&](float worldY) { return c.H - (worldY - base) * ky; };

  Noise n(7);
  for (int i = 0; i < 90; ++i) {
    const float x = 40 + 944 * n.next(), y = kCrownLow + (kCrownHigh - kCrownLow) * n.next();
    const float r = 70 + 60 * n.next(), tone = 0.1f + 0.15f * n.next();
    if (y + r < base || y - r > base + kPieceHeight) continue;
    // The sleeper's right arm and leg hang behind the tree (the figure stands around (625, 1123)
    // to (738, 1390) of the whole tree): no leafy cloud covers the clearing he lies in.
    const float nx = std::clamp(x, kSleeperClearing[0], kSleeperClearing[2]);
    const float ny = std::clamp(y, kSleeperClearing[1], kSleeperClearing[3]);
    if (std::hypot(x - nx, y - ny) < r) continue;
    c.pt.circle(px(x), py(y), r * k, Ctx::flat(withAlpha(lighter(leaf, tone), 0.9f)));
  }

  const Paint wood = Ctx::paint(bark);
  const float top = kTreeHeight - 70, y0 = base, y1 = std::min(base + kPieceHeight + 2, top);
  if (y1 > y0) {
    auto trunk = [&](Vec q) {
      const float wy = (c.H - q.y) / ky + base;
      const float dx = (std::fabs(q.x - px(512)) - trunkHalfWidth(wy) * kx);
      const float dy = (wy - top) * ky;
      return dy > 0 ? std::hypot(std::max(dx, 0.0f), dy) : dx;
    };
    c.pt.fill(trunk, {px(512 - 80), py(y1) - 2, px(512 + 80), py(y0 - 2)}, wood);
  }
  if (piece == 1) c.pt.ellipse(px(512), py(8), 110 * kx, 18 * ky, wood);
  if (piece == 3) {
    // The crown closes over the top of the trunk.
    const Paint crown = Ctx::flat(withAlpha(lighter(leaf, 0.08f), 0.95f));
    for (auto [x, y, r] :
         {std::tuple{440.0f, 2250.0f, 70.0f}, {590.0f, 2255.0f, 66.0f}, {515.0f, 2262.0f, 40.0f}})
      c.pt.circle(px(x), py(y), r * k, crown);
  }
  for (const Branch& b : branchesOf(piece)) {
    const float w = trunkHalfWidth(base + b.fromY) * 0.5f;
    const float fromX = b.toX < 512 ? 512 - w : 512 + w;
    c.pt.capsule({px(fromX), py(base + b.fromY)}, {px(b.toX), py(base + b.toY + 6)}, 13 * k, wood);
  }
  for (const Branch& b : branchesOf(piece)) {
    const Paint tuft = Ctx::shaded(leaf, 0.12f);
    c.pt.ellipse(px(b.toX + 14), py(base + b.toY + 22), 36 * kx, 20 * ky, tuft);
    c.pt.ellipse(px(b.toX - 22), py(base + b.toY + 16), 26 * kx, 15 * ky, tuft);
  }
}

// A ladder: two rails and rungs all the way up.
void lookPh7Ladder(Ctx& c) {
  Paint wood = Ctx::shaded(c.c1, 0.08f);
  const float r = c.W * 0.07f;
  for (float y = 40; y < c.H; y += 80)
    c.pt.capsule({c.W * 0.2f, y}, {c.W * 0.8f, y}, r * 0.8f, wood);
  c.pt.capsule({c.W * 0.18f, 2}, {c.W * 0.18f, c.H - 2}, r, wood);
  c.pt.capsule({c.W * 0.82f, 2}, {c.W * 0.82f, c.H - 2}, r, wood);
}

// A mango hanging from its stem: a plump, slightly leaning kidney shape, ripe colour above and
// a blush below, with a leaf at the stem.
void lookPh7Mango(Ctx& c) {
  c.cap(0.5f, 0.8f, 0.52f, 0.99f, c.W * 0.05f, Ctx::paint(kBark));
  auto body = [&](Vec q) {
    return sdUnion(sdEllipse(q, c.P(0.5f, 0.46f), c.W * 0.42f, c.H * 0.38f),
                   sdEllipse(q, c.P(0.58f, 0.28f), c.W * 0.33f, c.H * 0.24f));
  };
  Paint skin = Ctx::flat(c.c1);
  skin.fillBottom = c.second(darker(c.c1, 0.2f));
  skin.outline = -1;
  c.pt.fill(body, {0, 0, c.W, c.H}, skin);
  c.pt.ellipse(c.X(0.36f), c.Y(0.6f), c.W * 0.08f, c.H * 0.12f, Ctx::flat(withAlpha(kWhite, 0.5f)));
  c.pt.ellipse(c.X(0.72f), c.Y(0.86f), c.W * 0.2f, c.H * 0.07f, Ctx::paint(kLeaf));
}

// --- the farmer and the bag ---

// A face without eyes (they are sprites of their own): hair cap, cheeks and a smile.
void lookPh7Face(Ctx& c) {
  const float ow = c.pt.outlineWidth();
  const float r = std::min(c.W, c.H) * 0.5f - ow * 0.5f;
  const Vec centre{c.W * 0.5f, c.H - r - ow * 0.5f};
  c.pt.circle(centre.x, centre.y, r, Ctx::paint(c.c1));
  auto cap = [&](Vec q) { return std::max(sdCircle(q, centre, r), q.y - (centre.y - r * 0.35f)); };
  c.pt.fill(cap, {centre.x - r, centre.y - r, centre.x + r, centre.y}, Ctx::paint(c.second(kBark)));
  for (float side : {-1.0f, 1.0f})
    c.pt.circle(centre.x + side * r * 0.55f, centre.y + r * 0.38f, r * 0.13f,
                Ctx::flat(withAlpha(kPink, 0.8f)));
  auto smile = [&](Vec q) {
    return std::max(std::fabs(sdCircle(q, {centre.x, centre.y + r * 0.1f}, r * 0.42f)) - 1.2f,
                    centre.y + r * 0.32f - q.y);
  };
  c.pt.fill(smile, {centre.x - r, centre.y, centre.x + r, centre.y + r}, Ctx::flat(kInk));
}

// An arm held out to the right: the sleeve from the shoulder (left), the hand at the right.
// An arm reaching out and down from a shoulder at the top-left corner, the hand at the
// bottom-right: the sleeper's right arm, which hangs from under his shirt and out past its side.
void lookPh7ArmOut(Ctx& c) {
  const float r = c.H * 0.12f;
  c.cap(r / c.W, 1 - r / c.H, 0.8f, 0.26f, r, Ctx::paint(c.c1));
  const float hr = c.H * 0.14f;
  c.pt.circle(c.X(0.84f), c.H * 0.8f, hr, Ctx::paint(c.second(kSkin)));
}

void lookPh7ArmSide(Ctx& c) {
  const float r = c.H * 0.36f;
  c.cap(r / c.W, 0.5f, 0.72f, 0.5f, r, Ctx::paint(c.c1));
  const float hr = c.H * 0.42f;
  c.pt.circle(c.W - hr - 1, c.H * 0.5f, hr, Ctx::paint(c.second(kSkin)));
}

// The sack's back wall: its inside shows darker above the front.
void lookPh7SackBack(Ctx& c) {
  c.box(0.04f, 0.02f, 0.96f, 0.98f, c.W * 0.22f, Ctx::shaded(c.c1, 0.1f));
  c.pt.ellipse(c.X(0.5f), c.Y(0.9f), c.W * 0.4f, c.H * 0.07f, Ctx::paint(darker(c.c1, 0.35f)));
}

// The sack's front: a rounded burlap pouch with a patch and a stitched hem.
void lookPh7SackFront(Ctx& c) {
  auto pouch = [&](Vec q) {
    return sdUnion(sdEllipse(q, c.P(0.5f, 0.4f), c.W * 0.47f, c.H * 0.39f),
                   sdRoundRect(q, c.X(0.05f), c.Y(0.97f), c.X(0.95f), c.Y(0.43f), 6));
  };
  c.pt.fill(pouch, {0, 0, c.W, c.H}, Ctx::shaded(c.c1, 0.12f));
  c.cap(0.1f, 0.9f, 0.9f, 0.9f, std::max(1.5f, c.H * 0.025f),
        Ctx::flat(c.second(darker(c.c1, 0.2f))));
  c.box(0.56f, 0.2f, 0.82f, 0.42f, 4, Ctx::paint(c.second(darker(c.c1, 0.2f))));
}

// The sleeper's shirt: a soft torso with buttons.
void lookPh7Torso(Ctx& c) {
  c.box(0.06f, 0.02f, 0.94f, 0.98f, c.W * 0.3f, Ctx::shaded(c.c1, 0.1f));
  for (float v : {0.3f, 0.5f, 0.7f})
    c.pt.circle(c.X(0.5f), c.Y(v), c.W * 0.035f, Ctx::flat(darker(c.c1, 0.3f)));
}

// --- the bird ---

void lookPh7Bird(Ctx& c) {
  const Rgba feathers = c.c1, beak = c.second(Rgba{1, 0.7f, 0.28f, 1});
  c.poly({{0.0f, 0.5f}, {0.16f, 0.36f}, {0.16f, 0.62f}}, Ctx::paint(darker(feathers, 0.1f)));
  c.pt.ellipse(c.X(0.42f), c.Y(0.42f), c.W * 0.34f, c.H * 0.34f, Ctx::shaded(feathers, 0.1f));
  c.pt.circle(c.X(0.72f), c.Y(0.66f), c.W * 0.18f, Ctx::shaded(feathers, 0.08f));
  c.poly({{0.86f, 0.7f}, {0.99f, 0.64f}, {0.86f, 0.58f}}, Ctx::paint(beak));
  c.pt.circle(c.X(0.76f), c.Y(0.7f), c.W * 0.035f, Ctx::flat(kInk));
  c.pt.ellipse(c.X(0.48f), c.Y(0.3f), c.W * 0.16f, c.H * 0.12f, Ctx::flat(lighter(feathers, 0.4f)));
  for (float u : {0.38f, 0.5f}) c.cap(u, 0.1f, u, 0.01f, c.W * 0.02f, Ctx::flat(beak));
}

void lookPh7Wing(Ctx& c) {
  c.pt.ellipse(c.X(0.5f), c.Y(0.5f), c.W * 0.46f, c.H * 0.4f, Ctx::shaded(c.c1, 0.1f));
  c.cap(0.2f, 0.45f, 0.7f, 0.5f, std::max(1.0f, c.H * 0.04f), Ctx::flat(darker(c.c1, 0.2f)));
}

// --- the puppy ---

void lookPh7DogBody(Ctx& c) {
  c.pt.ellipse(c.X(0.5f), c.Y(0.5f), c.W * 0.46f, c.H * 0.42f, Ctx::shaded(c.c1, 0.1f));
  c.pt.ellipse(c.X(0.62f), c.Y(0.62f), c.W * 0.14f, c.H * 0.16f, Ctx::flat(c.second(kBark)));
  c.pt.ellipse(c.X(0.4f), c.Y(0.28f), c.W * 0.2f, c.H * 0.1f, Ctx::flat(lighter(c.c1, 0.35f)));
}

void lookPh7DogLeg(Ctx& c) {
  c.cap(0.5f, 0.95f, 0.5f, 0.2f, c.W * 0.34f, Ctx::paint(c.c1));
  c.pt.ellipse(c.X(0.5f), c.Y(0.14f), c.W * 0.44f, c.H * 0.12f, Ctx::paint(lighter(c.c1, 0.35f)));
}

// A puppy's head looking left: round head, a snout with the nose at the left, two eyes.
void drawPuppyHead(Ctx& c, Vec centre, float r, const Rgba& fur, const Rgba& patch) {
  c.pt.circle(centre.x, centre.y, r, Ctx::shaded(fur, 0.08f));
  c.pt.ellipse(centre.x + r * 0.35f, centre.y - r * 0.2f, r * 0.32f, r * 0.28f, Ctx::flat(patch));
  c.pt.ellipse(centre.x - r * 0.55f, centre.y + r * 0.3f, r * 0.5f, r * 0.36f,
               Ctx::paint(lighter(fur, 0.35f)));
  c.pt.circle(centre.x - r * 0.92f, centre.y + r * 0.18f, r * 0.16f, Ctx::flat(kInk));
  for (float dx : {-0.3f, 0.25f}) {
    c.pt.circle(centre.x + dx * r, centre.y - r * 0.18f, r * 0.12f, Ctx::flat(kInk));
    c.pt.circle(centre.x + dx * r - r * 0.04f, centre.y - r * 0.22f, r * 0.04f, Ctx::flat(kWhite));
  }
  c.cap((centre.x - r * 0.75f) / c.W, 1 - (centre.y + r * 0.55f) / c.H,
        (centre.x - r * 0.45f) / c.W, 1 - (centre.y + r * 0.62f) / c.H, std::max(0.8f, r * 0.05f),
        Ctx::flat(kInk));
}

void lookPh7DogFace(Ctx& c) {
  const float r = std::min(c.W * 0.4f, c.H * 0.46f);
  drawPuppyHead(c, {c.W - r - 2, c.H * 0.5f}, r, c.c1, c.second(kBark));
}

void lookPh7DogEar(Ctx& c) {
  auto ear = [&](Vec q) {
    return sdUnion(sdEllipse(q, c.P(0.5f, 0.45f), c.W * 0.42f, c.H * 0.42f),
                   sdEllipse(q, c.P(0.45f, 0.8f), c.W * 0.3f, c.H * 0.18f));
  };
  c.pt.fill(ear, {0, 0, c.W, c.H}, Ctx::shaded(c.c1, 0.1f));
}

// The whole puppy as it is carried: body, dangling legs, tail, head with a floppy ear.
void lookPh7Puppy(Ctx& c) {
  const Rgba fur = c.c1, ear = c.second(kBark);
  Paint legs = Ctx::paint(fur);
  for (float u : {0.42f, 0.56f, 0.72f, 0.84f}) c.cap(u, 0.34f, u, 0.06f, c.W * 0.05f, legs);
  c.cap(0.88f, 0.5f, 0.98f, 0.72f, c.W * 0.03f, Ctx::paint(darker(fur, 0.15f)));
  c.pt.ellipse(c.X(0.64f), c.Y(0.42f), c.W * 0.3f, c.H * 0.2f, Ctx::shaded(fur, 0.1f));
  const float r = c.H * 0.28f;
  const Vec head{c.X(0.32f), c.Y(0.62f)};
  c.pt.ellipse(head.x + r * 0.5f, head.y - r * 0.5f, r * 0.3f, r * 0.55f, Ctx::paint(ear));
  drawPuppyHead(c, head, r, fur, ear);
}

// A small leaf, white (the particles tint it).
void lookPh7Leaf(Ctx& c) {
  auto leaf = [&](Vec q) {
    return std::max(sdCircle(q, {c.W * 0.2f, c.H * 0.8f}, c.W * 0.78f),
                    sdCircle(q, {c.W * 0.8f, c.H * 0.2f}, c.W * 0.78f));
  };
  c.pt.fill(leaf, {0, 0, c.W, c.H}, Ctx::flat(c.c1));
}

}  // namespace

void addLevel7Looks(LookTable& t) {
  addLooks(t, {
                  {"ph7sky", {lookPh7Sky, LabelStyle::None, false}},
                  {"ph7tree", {lookPh7Tree, LabelStyle::None, true}},
                  {"ph7ladder", {lookPh7Ladder, LabelStyle::None, true}},
                  {"ph7mango", {lookPh7Mango, LabelStyle::None, true}},
                  {"ph7face", {lookPh7Face, LabelStyle::None, true}},
                  {"ph7armout", {lookPh7ArmOut, LabelStyle::None, true}},
                  {"ph7armside", {lookPh7ArmSide, LabelStyle::None, true}},
                  {"ph7sackback", {lookPh7SackBack, LabelStyle::None, true}},
                  {"ph7sackfront", {lookPh7SackFront, LabelStyle::None, true}},
                  {"ph7torso", {lookPh7Torso, LabelStyle::None, true}},
                  {"ph7bird", {lookPh7Bird, LabelStyle::None, true}},
                  {"ph7wing", {lookPh7Wing, LabelStyle::None, true}},
                  {"ph7dogbody", {lookPh7DogBody, LabelStyle::None, true}},
                  {"ph7dogleg", {lookPh7DogLeg, LabelStyle::None, true}},
                  {"ph7dogface", {lookPh7DogFace, LabelStyle::None, true}},
                  {"ph7dogear", {lookPh7DogEar, LabelStyle::None, true}},
                  {"ph7puppy", {lookPh7Puppy, LabelStyle::None, true}},
                  {"ph7leaf", {lookPh7Leaf, LabelStyle::None, false}},
              });
}

}  // namespace assetgen
