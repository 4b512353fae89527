// The pig bath: a tiled bathroom, a clawfoot tub that a pig sits in, the three tools with their
// shadows, the pigs' parts (a body with its head, ears, legs, tail, snout), mud splats, soap
// bubbles and water drops.
#include <algorithm>
#include <cmath>

#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

const Rgba kTile{0.86f, 0.93f, 0.97f, 1};
const Rgba kFloor{0.93f, 0.84f, 0.7f, 1};
const Rgba kMud{0.55f, 0.38f, 0.22f, 1};
const Rgba kFoam{0.97f, 0.98f, 1.0f, 1};
const Rgba kBathWater{0.62f, 0.84f, 0.96f, 1};

// Tiled wall above a wooden floor, a window with a sky, a bath mat under the tub.
void lookBathroom(Ctx& c) {
  c.pt.roundRect(0, 0, c.W, c.H, 0, Ctx::flat(c.c1));
  const float floorTop = 0.36f;
  const float tile = c.W / 16;
  for (int row = 0; row * tile < c.Y(floorTop); ++row)
    c.pt.roundRect(0, row * tile - 1.5f, c.W, row * tile + 1.5f, 0,
                   Ctx::flat(withAlpha(kWhite, 0.7f)));
  for (int col = 0; col <= 16; ++col)
    c.pt.roundRect(col * tile - 1.5f, 0, col * tile + 1.5f, c.Y(floorTop), 0,
                   Ctx::flat(withAlpha(kWhite, 0.7f)));
  // Window with a sky and a hill.
  c.box(0.06f, 0.6f, 0.26f, 0.9f, 10, Ctx::paint(kBark));
  c.box(0.075f, 0.62f, 0.245f, 0.88f, 6, Ctx::shaded(Rgba{0.7f, 0.87f, 0.98f, 1}, 0.05f));
  // The hill is seen through the glass only.
  const Vec hill = c.P(0.2f, 0.62f);
  const float glass[] = {c.X(0.075f), c.Y(0.88f), c.X(0.245f), c.Y(0.62f)};
  c.pt.fill(
      [&](Vec q) {
        return std::max(sdEllipse(q, hill, c.W * 0.09f, c.H * 0.07f),
                        sdRoundRect(q, glass[0], glass[1], glass[2], glass[3], 6));
      },
      {glass[0], glass[1], glass[2], glass[3]}, Ctx::flat(kLeaf));
  c.pt.circle(c.X(0.12f), c.Y(0.82f), c.m * 0.025f, Ctx::flat(Rgba{1, 0.9f, 0.5f, 1}));
  c.box(0.158f, 0.62f, 0.163f, 0.88f, 0, Ctx::flat(kBark));
  // Floor boards.
  Paint boards = Ctx::shaded(c.second(kFloor), 0.08f);
  c.pt.roundRect(0, c.Y(floorTop), c.W, c.H, 0, boards);
  for (int i = 1; i < 5; ++i) {
    float v = floorTop * i / 5;
    c.pt.roundRect(0, c.Y(v) - 1, c.W, c.Y(v) + 1, 0, Ctx::flat(darker(kFloor, 0.15f)));
  }
  // A skirting board and a round bath mat.
  c.box(0, floorTop - 0.01f, 1, floorTop + 0.015f, 0, Ctx::paint(kWhite));
  c.pt.ellipse(c.X(0.82f), c.Y(0.3f), c.W * 0.2f, c.H * 0.06f,
               Ctx::shaded(Rgba{0.98f, 0.76f, 0.8f, 1}, 0.06f));
}

// A wall shelf with three bottles.
void lookShelf(Ctx& c) {
  c.box(0.02f, 0.05f, 0.98f, 0.22f, 4, Ctx::shaded(kBark, 0.1f));
  const Rgba bottles[] = {{0.6f, 0.8f, 0.98f, 1}, {0.98f, 0.75f, 0.8f, 1}, {0.7f, 0.9f, 0.7f, 1}};
  for (int i = 0; i < 3; ++i) {
    float u = 0.2f + 0.3f * i;
    c.box(u - 0.08f, 0.22f, u + 0.08f, 0.7f + 0.08f * (i % 2), 8, Ctx::shaded(bottles[i], 0.08f));
    c.box(u - 0.03f, 0.7f + 0.08f * (i % 2), u + 0.03f, 0.85f + 0.08f * (i % 2), 2,
          Ctx::paint(kWhite));
  }
}

// A towel rail with a hanging towel.
void lookRail(Ctx& c) {
  c.cap(0.05f, 0.9f, 0.95f, 0.9f, c.m * 0.04f, Ctx::paint(Rgba{0.8f, 0.82f, 0.88f, 1}));
  c.box(0.2f, 0.1f, 0.8f, 0.9f, 10, Ctx::shaded(c.c1, 0.1f));
  c.box(0.2f, 0.2f, 0.8f, 0.28f, 0, Ctx::flat(withAlpha(kWhite, 0.7f)));
}

// The tub, drawn in two layers with the pig between them, seen a little from above. The back is
// the far wall, the water and its foam, around an opening whose near edge lies on the front's
// rim; the front is the low outer wall up to that rim, with clawed feet. The rim stands low
// (0.52 of the height, design y 406 with the tub at (840, 400)), so that a pig in the tub shows
// from its legs up and every spot to wash on it is in reach.
constexpr float kRimV = 0.52f;
constexpr float kOpeningRy = 0.16f;

void lookTubBack(Ctx& c) {
  Vec rim = c.P(0.5f, kRimV);
  c.pt.ellipse(rim.x, rim.y, c.W * 0.48f, c.H * kOpeningRy, Ctx::paint(c.c1));
  c.pt.ellipse(rim.x, rim.y + c.H * 0.01f, c.W * 0.43f, c.H * (kOpeningRy - 0.05f),
               Ctx::shaded(c.second(kBathWater), 0.1f));
  // Foam on the water along the far side, behind the pig.
  Noise n(5);
  for (int i = 0; i < 11; ++i) {
    float u = 0.12f + 0.076f * i, r = c.m * (0.04f + 0.025f * n.next());
    const float across = (u - 0.5f) / 0.43f;
    float v = kRimV + (kOpeningRy - 0.07f) * std::sqrt(std::max(0.0f, 1 - across * across));
    c.pt.circle(c.X(u), c.Y(v), r, Ctx::paint(kFoam));
  }
}

void lookTubFront(Ctx& c) {
  Rgba enamel = c.c1;
  for (float u : {0.22f, 0.78f})
    c.pt.ellipse(c.X(u), c.Y(0.07f), c.W * 0.05f, c.H * 0.06f,
                 Ctx::shaded(Rgba{0.98f, 0.82f, 0.45f, 1}, 0.15f));
  Vec rim = c.P(0.5f, kRimV);
  float rx = c.W * 0.48f;
  auto body = [&](Vec q) {
    float bowl = sdEllipse(q, c.P(0.5f, kRimV), rx, c.H * (kRimV - 0.08f));
    return std::max(bowl, rim.y - q.y);
  };
  c.pt.fill(body, {0, rim.y, c.W, c.H}, Ctx::shaded(enamel, 0.12f));
  // The near lip of the rim, a few foam bubbles at its ends, and a shine on the wall.
  c.cap(0.03f, kRimV, 0.97f, kRimV, c.H * 0.03f, Ctx::paint(lighter(enamel, 0.5f)));
  for (float u : {0.06f, 0.1f, 0.9f, 0.94f})
    c.pt.circle(c.X(u), c.Y(kRimV + 0.02f), c.m * 0.035f, Ctx::paint(kFoam));
  c.box(0.15f, 0.24f, 0.85f, 0.28f, 3, Ctx::flat(withAlpha(kWhite, 0.45f)));
}

// --- tools ---

// A bar of soap with bubbles on top.
void lookSoap(Ctx& c) {
  c.box(0.06f, 0.06f, 0.94f, 0.62f, c.H * 0.22f, Ctx::shaded(c.c1, 0.12f));
  c.box(0.18f, 0.42f, 0.6f, 0.52f, 3, Ctx::flat(withAlpha(kWhite, 0.55f)));
  struct Foam {
    float u, v, r;
  };
  for (const Foam& f :
       {Foam{0.3f, 0.75f, 0.16f}, Foam{0.55f, 0.8f, 0.12f}, Foam{0.75f, 0.72f, 0.1f}})
    c.pt.circle(c.X(f.u), c.Y(f.v), c.H * f.r, Ctx::paint(withAlpha(kFoam, 0.9f)));
}

// A hand shower: the head on the left, its face down; the handle runs to the bottom right
// corner, where it is held.
void lookShower(Ctx& c) {
  Rgba metal = c.c1;
  // The hose from the handle's end, then the handle and the round head.
  c.cap(0.5f, 0.5f, 0.95f, 0.1f, c.m * 0.08f, Ctx::shaded(metal, 0.15f));
  Vec head = c.P(0.3f, 0.55f);
  c.pt.circle(head.x, head.y, c.m * 0.3f, Ctx::shaded(metal, 0.15f));
  c.pt.circle(head.x, head.y, c.m * 0.22f, Ctx::paint(c.second(Rgba{0.75f, 0.88f, 0.98f, 1})));
  for (int i = 0; i < 7; ++i) {
    float a = 2 * kPi * float(i) / 7;
    c.pt.circle(head.x + c.m * 0.12f * std::cos(a), head.y + c.m * 0.12f * std::sin(a),
                std::max(1.2f, c.m * 0.025f), Ctx::flat(darker(metal, 0.35f)));
  }
  c.pt.circle(head.x, head.y, std::max(1.2f, c.m * 0.025f), Ctx::flat(darker(metal, 0.35f)));
}

// A folded towel with a stripe.
void lookTowel(Ctx& c) {
  c.box(0.04f, 0.06f, 0.96f, 0.5f, 10, Ctx::shaded(c.c1, 0.1f));
  c.box(0.1f, 0.42f, 0.9f, 0.92f, 10, Ctx::shaded(lighter(c.c1, 0.15f), 0.1f));
  c.box(0.1f, 0.6f, 0.9f, 0.7f, 0, Ctx::flat(c.second(kWhite)));
}

// A soft shadow; its see-through-ness is the row's colour's alpha.
void lookToolShadow(Ctx& c) {
  c.pt.ellipse(c.W * 0.5f, c.H * 0.5f, c.W * 0.5f - 0.5f, c.H * 0.5f - 0.5f, Ctx::flat(c.c1));
}

// --- the pigs ---

// Body and head in one: the body on the left, the head (param 0: its centre across, param 1: its
// radius as a part of the height) on the right. The eyes and the snout are sprites of their own.
void lookPigBody(Ctx& c) {
  Rgba pink = c.c1;
  float headU = c.param(0, 0.8f), headR = c.param(1, 0.42f) * c.H;
  Vec head = c.P(headU, 0.55f);
  // The head stays inside the picture, its outline too.
  const float edge = c.pt.outlineWidth() + 1;
  headR = std::min({headR, c.W - head.x - edge, head.y - edge});
  auto sdf = [&](Vec q) {
    float body = sdEllipse(q, c.P(0.42f, 0.45f), c.W * 0.4f, c.H * 0.42f);
    return sdUnion(body, sdCircle(q, head, headR));
  };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, Ctx::shaded(pink, 0.1f));
  // Cheeks and a light belly.
  c.pt.ellipse(c.X(0.42f), c.Y(0.25f), c.W * 0.22f, c.H * 0.12f,
               Ctx::flat(withAlpha(lighter(pink, 0.4f), 0.8f)));
  c.pt.circle(head.x + headR * 0.3f, head.y + headR * 0.45f, headR * 0.2f,
              Ctx::flat(withAlpha(Rgba{1, 0.55f, 0.6f, 1}, 0.5f)));
}

void lookPigEar(Ctx& c) {
  c.poly({{0.1f, 0.05f}, {0.5f, 0.98f}, {0.92f, 0.1f}}, Ctx::shaded(c.c1, 0.08f));
  c.poly({{0.3f, 0.15f}, {0.5f, 0.7f}, {0.72f, 0.18f}}, Ctx::flat(c.second(darker(c.c1, 0.12f))));
}

void lookPigLeg(Ctx& c) {
  c.box(0.12f, 0.12f, 0.88f, 0.98f, c.W * 0.35f, Ctx::shaded(c.c1, 0.08f));
  c.box(0.1f, 0.02f, 0.9f, 0.24f, c.W * 0.2f, Ctx::paint(c.second(Rgba{0.5f, 0.36f, 0.3f, 1})));
}

// A curly tail: a ring that opens towards the body (at the right).
void lookPigTail(Ctx& c) {
  Vec centre = c.P(0.42f, 0.55f);
  float r = c.m * 0.28f, w = c.m * 0.09f;
  auto sdf = [&](Vec q) {
    float ring = std::fabs(sdCircle(q, centre, r)) - w;
    float toBody = sdSegment(q, {centre.x + r, centre.y}, c.P(0.98f, 0.1f), w);
    return sdUnion(ring, toBody);
  };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, Ctx::paint(c.c1));
}

void lookPigSnout(Ctx& c) {
  c.pt.ellipse(c.W * 0.5f, c.H * 0.5f, c.W * 0.45f, c.H * 0.42f, Ctx::shaded(c.c1, 0.08f));
  for (float u : {0.36f, 0.64f})
    c.pt.ellipse(c.X(u), c.Y(0.5f), c.W * 0.08f, c.H * 0.16f, Ctx::flat(darker(c.c1, 0.5f)));
}

// A splat of mud; the variant number gives each its own shape.
void lookMud(Ctx& c) {
  Noise n(static_cast<uint32_t>(c.param(0, 1) * 97));
  Vec centre = c.P(0.5f, 0.5f);
  float r = c.m * 0.3f;
  std::vector<std::pair<Vec, float>> blobs{{centre, r}};
  for (int i = 0; i < 4; ++i) {
    float a = 2 * kPi * (i + n.next() * 0.6f) / 4, d = r * (0.7f + 0.4f * n.next());
    blobs.push_back(
        {{centre.x + d * std::cos(a), centre.y + d * std::sin(a)}, r * (0.35f + 0.25f * n.next())});
  }
  auto sdf = [&](Vec q) {
    float d = 1e9f;
    for (const auto& [p, rr] : blobs) d = std::min(d, sdCircle(q, p, rr));
    return d;
  };
  Paint mud = Ctx::flat(withAlpha(c.c1, 0.92f));
  c.pt.fill(sdf, {0, 0, c.W, c.H}, mud);
}

// A soap bubble: a pale ring with a shine.
void lookSoapBubble(Ctx& c) {
  float r = c.m * 0.5f - 1.5f;
  Paint body = Ctx::paint(withAlpha(kFoam, 0.7f));
  body.outlineColour = Rgba{0.55f, 0.7f, 0.9f, 1};
  c.pt.circle(c.W * 0.5f, c.H * 0.5f, r, body);
  c.pt.ellipse(c.X(0.36f), c.Y(0.68f), r * 0.28f, r * 0.18f, Ctx::flat(kWhite));
  c.pt.circle(c.X(0.62f), c.Y(0.34f), r * 0.1f, Ctx::flat(withAlpha(kWhite, 0.9f)));
}

// A water drop, its tip up.
void lookDrop(Ctx& c) {
  Vec bottom = c.P(0.5f, 0.36f);
  float r = c.W * 0.4f;
  auto sdf = [&](Vec q) {
    return sdUnion(sdCircle(q, bottom, r), sdPolygon(q, {c.P(0.5f, 0.98f), c.P(0.5f - 0.38f, 0.4f),
                                                         c.P(0.5f + 0.38f, 0.4f)}));
  };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, Ctx::shaded(c.c1, 0.15f));
  c.pt.circle(c.X(0.38f), c.Y(0.36f), r * 0.25f, Ctx::flat(withAlpha(kWhite, 0.8f)));
}

}  // namespace

void addLevel5Looks(LookTable& t) {
  addLooks(t, {
                  {"l5bathroom", {lookBathroom, LabelStyle::None, false}},
                  {"l5shelf", {lookShelf, LabelStyle::None, true}},
                  {"l5rail", {lookRail, LabelStyle::None, true}},
                  {"l5tubback", {lookTubBack, LabelStyle::None, true}},
                  {"l5tubfront", {lookTubFront, LabelStyle::None, true}},
                  {"l5soap", {lookSoap, LabelStyle::None, true}},
                  {"l5shower", {lookShower, LabelStyle::None, true}},
                  {"l5towel", {lookTowel, LabelStyle::None, true}},
                  {"l5toolshadow", {lookToolShadow, LabelStyle::None, false}},
                  {"l5pigbody", {lookPigBody, LabelStyle::None, true}},
                  {"l5pigear", {lookPigEar, LabelStyle::None, true}},
                  {"l5pigleg", {lookPigLeg, LabelStyle::None, true}},
                  {"l5pigtail", {lookPigTail, LabelStyle::None, true}},
                  {"l5pigsnout", {lookPigSnout, LabelStyle::None, true}},
                  {"l5mud", {lookMud, LabelStyle::None, false}},
                  {"l5bubble", {lookSoapBubble, LabelStyle::None, true}},
                  {"l5drop", {lookDrop, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
