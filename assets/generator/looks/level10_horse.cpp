// Level 10, horse feeding: the yard with its fence and bird, the heap of grass and its bundles,
// the counting board, the water trough in three layers (back wall, water, front wall) and the horse
// in parts, seen from the side and facing right.
#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

const Rgba kHorseCoat{0.8f, 0.56f, 0.38f, 1};
const Rgba kWood{0.82f, 0.62f, 0.42f, 1};

// The yard: sky, far hills and the meadow the horse stands in.
void lookYard(Ctx& c) {
  Paint sky = Ctx::flat(Rgba{0.6f, 0.82f, 0.97f, 1});
  sky.fillBottom = Rgba{0.92f, 0.97f, 1, 1};
  c.pt.roundRect(0, 0, c.W, c.H, 0, sky);
  c.pt.circle(c.X(0.88f), c.Y(0.88f), c.m * 0.07f, Ctx::shaded(Rgba{1, 0.88f, 0.4f, 1}, 0.1f));
  regionBelow(
      c, [&](float x) { return c.Y(0.66f + 0.04f * std::sin(x / c.W * 5 + 1)); },
      Ctx::shaded(Rgba{0.74f, 0.88f, 0.62f, 1}, 0.06f));
  regionBelow(
      c, [&](float x) { return c.Y(0.56f + 0.015f * std::sin(x / c.W * 9)); },
      Ctx::shaded(Rgba{0.62f, 0.83f, 0.5f, 1}, 0.12f));
  Noise n(23);
  for (int i = 0; i < 30; ++i) {
    const float u = n.next(), v = 0.03f + 0.45f * n.next();
    const Rgba petal = i % 3 == 0 ? kWhite : i % 3 == 1 ? Rgba{1, 0.86f, 0.4f, 1} : kPink;
    c.pt.circle(c.X(u), c.Y(v), c.m * 0.006f, Ctx::flat(petal));
  }
}

// The fence behind the bird: posts and the upper rail (variant "back"), or the lower rail the
// bird perches on, drawn in front of it (variant "front").
void lookYardFence(Ctx& c) {
  const Paint wood = Ctx::shaded(c.c1, 0.1f);
  if (c.s.variant == "front") {
    c.box(0.0f, 0.02f, 1.0f, 0.1f, c.H * 0.03f, wood);
    return;
  }
  for (float x = 30; x < c.W; x += 120) {
    const float u = x / c.W, w = 12 / c.W;
    c.poly({{u - w, 0.0f}, {u + w, 0.0f}, {u + w, 0.86f}, {u, 0.94f}, {u - w, 0.86f}}, wood);
  }
  c.box(0.0f, 0.62f, 1.0f, 0.72f, c.H * 0.03f, wood);
}

// A round little bird facing right, its head at the top right.
void lookBird(Ctx& c) {
  const Rgba feather = c.c1, belly = lighter(c.c1, 0.45f);
  c.poly({{0.02f, 0.32f}, {0.3f, 0.5f}, {0.3f, 0.26f}}, Ctx::shaded(darker(feather, 0.15f)));
  c.pt.ellipse(c.X(0.5f), c.Y(0.45f), c.W * 0.36f, c.H * 0.3f, Ctx::shaded(feather, 0.1f));
  c.pt.ellipse(c.X(0.56f), c.Y(0.38f), c.W * 0.22f, c.H * 0.17f, Ctx::flat(belly));
  c.pt.ellipse(c.X(0.42f), c.Y(0.5f), c.W * 0.2f, c.H * 0.12f, Ctx::paint(darker(feather, 0.12f)));
  c.pt.circle(c.X(0.68f), c.Y(0.86f), c.W * 0.22f, Ctx::shaded(feather, 0.08f));
  c.poly({{0.86f, 0.9f}, {0.99f, 0.85f}, {0.86f, 0.8f}}, Ctx::paint(Rgba{1, 0.7f, 0.3f, 1}));
  c.pt.circle(c.X(0.72f), c.Y(0.91f), c.W * 0.05f, Ctx::flat(kInk));
}

// A closed eye: a lid of the animal's colour with the lash line across it.
void lookShutEye(Ctx& c) {
  c.pt.ellipse(c.W * 0.5f, c.H * 0.5f, c.W * 0.46f, c.H * 0.44f, Ctx::paint(c.c1));
  c.cap(0.15f, 0.45f, 0.85f, 0.45f, std::max(1.0f, c.H * 0.08f), Ctx::flat(kInk));
}

// --- the trough ---

// The trough's back: its inner back wall, seen above the water, and its rim.
void lookTroughBack(Ctx& c) {
  c.box(0.02f, 0.1f, 0.98f, 0.98f, c.m * 0.12f, Ctx::shaded(darker(c.c1, 0.22f), 0.1f));
  c.box(0.02f, 0.86f, 0.98f, 0.98f, c.m * 0.06f, Ctx::shaded(c.c1, 0.1f));
}

// The water: a full trough of it, its surface lighter, shrinking to nothing as the horse drinks.
void lookWater(Ctx& c) {
  c.box(0.01f, 0.0f, 0.99f, 0.98f, c.m * 0.1f, Ctx::shaded(c.c1, 0.15f));
  c.box(0.04f, 0.8f, 0.96f, 0.95f, c.m * 0.06f, Ctx::flat(lighter(c.c1, 0.35f)));
  for (float u : {0.25f, 0.6f})
    c.cap(u, 0.87f, u + 0.12f, 0.87f, std::max(1.0f, c.H * 0.025f), Ctx::flat(kWhite));
}

// The trough's front wall: planks up to 62 % of the image, clear above, where the water and the
// back wall show.
void lookTroughFront(Ctx& c) {
  c.box(0.0f, 0.02f, 1.0f, 0.62f, c.m * 0.1f, Ctx::shaded(c.c1, 0.1f));
  for (float v : {0.22f, 0.42f})
    c.cap(0.04f, v, 0.96f, v, std::max(1.0f, c.H * 0.012f),
          Ctx::flat(withAlpha(darker(c.c1, 0.35f), 0.6f)));
  for (float u : {0.06f, 0.94f})
    c.box(u - 0.035f, 0.0f, u + 0.035f, 0.66f, c.m * 0.04f, Ctx::shaded(darker(c.c1, 0.12f)));
}

// The trough's stand: two stout legs and a crossbar.
void lookTroughStand(Ctx& c) {
  for (float u : {0.18f, 0.82f})
    c.box(u - 0.05f, 0.02f, u + 0.05f, 0.98f, c.m * 0.06f, Ctx::shaded(c.c1, 0.1f));
  c.box(0.08f, 0.45f, 0.92f, 0.58f, c.m * 0.05f, Ctx::shaded(darker(c.c1, 0.1f), 0.1f));
}

// --- grass ---

// The heap of hay the bundles lie on.
void lookHayHeap(Ctx& c) {
  auto top = [&](float x) {
    const float u = x / c.W;
    return c.Y(0.08f + 0.82f * std::sqrt(std::max(0.0f, 1 - (2 * u - 1) * (2 * u - 1))));
  };
  regionBelow(c, top, Ctx::shaded(c.c1, 0.15f));
  Noise n(5);
  for (int i = 0; i < 24; ++i) {
    const float u = 0.15f + 0.7f * n.next(), v = 0.12f + 0.5f * n.next();
    c.cap(u, v, u + 0.05f, v + 0.05f, 1.2f, Ctx::flat(withAlpha(darker(c.c1, 0.25f), 0.6f)));
  }
}

// A bundle of grass tied in the middle with a red band.
void lookGrassBundle(Ctx& c) {
  const Rgba grass = c.c1;
  for (int i = 0; i < 5; ++i) {
    const float v = 0.22f + i * 0.14f;
    c.cap(0.06f, v + 0.08f * (i - 2) * 0.3f, 0.94f, v - 0.08f * (i - 2) * 0.3f, c.H * 0.12f,
          Ctx::shaded(i % 2 ? grass : lighter(grass, 0.15f), 0.08f));
  }
  c.box(0.44f, 0.04f, 0.56f, 0.96f, c.W * 0.03f, Ctx::shaded(Rgba{0.9f, 0.38f, 0.35f, 1}, 0.1f));
}

// The counting board: a little wooden sign on a post; the number is a label over its middle.
void lookCountBoard(Ctx& c) {
  c.box(0.44f, 0.0f, 0.56f, 0.4f, c.W * 0.04f, Ctx::shaded(darker(c.c1, 0.15f)));
  c.box(0.04f, 0.24f, 0.96f, 0.96f, c.m * 0.16f, Ctx::shaded(c.c1, 0.1f));
  c.box(0.14f, 0.34f, 0.86f, 0.86f, c.m * 0.1f, Ctx::flat(lighter(c.c1, 0.45f)));
}

// --- the horse ---

// The body: a round barrel with the neck rising to the upper right, towards the head.
void lookHorseBody(Ctx& c) {
  const Paint coat = Ctx::shaded(c.c1, 0.1f);
  auto sdf = [&](Vec q) {
    float d = sdEllipse(q, c.P(0.43f, 0.435f), c.W * 0.39f, c.H * 0.3f);
    d = sdUnion(d, sdSegment(q, c.P(0.64f, 0.52f), c.P(0.83f, 0.86f), c.W * 0.12f));
    return d;
  };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, coat);
  c.pt.ellipse(c.X(0.45f), c.Y(0.33f), c.W * 0.25f, c.H * 0.12f,
               Ctx::flat(withAlpha(lighter(c.c1, 0.35f), 0.6f)));
}

// A leg with its hoof at the bottom; "far" legs are a shade darker.
void lookHorseLeg(Ctx& c) {
  const Rgba coat = c.s.variant == "far" ? darker(c.c1, 0.12f) : c.c1;
  c.box(0.18f, 0.08f, 0.82f, 0.98f, c.W * 0.3f, Ctx::shaded(coat, 0.1f));
  c.pt.circle(c.X(0.5f), c.Y(0.3f), c.W * 0.3f, Ctx::paint(coat));
  c.box(0.08f, 0.0f, 0.92f, 0.12f, c.W * 0.12f, Ctx::shaded(Rgba{0.35f, 0.3f, 0.32f, 1}, 0.1f));
}

// The mane along the back of the neck, from the withers (lower left) up to the poll.
void lookMane(Ctx& c) {
  for (int i = 0; i < 5; ++i) {
    const float t = i / 4.0f;
    c.pt.circle(c.X(0.15f + 0.55f * t), c.Y(0.12f + 0.78f * t), c.m * 0.3f,
                Ctx::shaded(c.c1, 0.12f));
  }
}

// The tail, hanging from its root at the top right.
void lookHorseTail(Ctx& c) {
  auto sdf = [&](Vec q) {
    float d = sdSegment(q, c.P(0.85f, 0.82f), c.P(0.55f, 0.45f), c.W * 0.2f);
    d = sdUnion(d, sdSegment(q, c.P(0.55f, 0.45f), c.P(0.32f, 0.08f), c.W * 0.26f));
    return d;
  };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, Ctx::shaded(c.c1, 0.12f));
}

// The head in profile facing right: forehead at the upper left, the muzzle at the lower right.
void lookHorseHead(Ctx& c) {
  auto sdf = [&](Vec q) {
    float d = sdCircle(q, c.P(0.3f, 0.6f), c.H * 0.38f);
    d = sdUnion(d, sdSegment(q, c.P(0.35f, 0.55f), c.P(0.76f, 0.3f), c.H * 0.27f));
    return d;
  };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, Ctx::shaded(c.c1, 0.08f));
  c.pt.ellipse(c.X(0.8f), c.Y(0.36f), c.W * 0.035f, c.H * 0.06f,
               Ctx::flat(darker(c.c1, 0.4f)));  // nostril
  c.pt.ellipse(c.X(0.3f), c.Y(0.85f), c.W * 0.1f, c.H * 0.08f,
               Ctx::flat(withAlpha(kWhite, 0.8f)));  // blaze
}

// The muzzle's lower lip, lighter than the coat; it swings about its left end to chew.
void lookHorseLips(Ctx& c) {
  c.box(0.02f, 0.12f, 0.96f, 0.88f, c.H * 0.35f, Ctx::shaded(c.c1, 0.08f));
  c.cap(0.45f, 0.5f, 0.85f, 0.45f, std::max(1.0f, c.H * 0.04f), Ctx::flat(darker(c.c1, 0.4f)));
}

// A soft, leaf-shaped ear standing on the top of the head.
void lookHorseEar(Ctx& c) {
  auto sdf = [&](Vec q) {
    return sdUnion(sdEllipse(q, c.P(0.5f, 0.4f), c.W * 0.44f, c.H * 0.38f),
                   sdCircle(q, c.P(0.55f, 0.78f), c.W * 0.2f));
  };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, Ctx::shaded(c.c1, 0.1f));
  c.pt.ellipse(c.X(0.5f), c.Y(0.45f), c.W * 0.2f, c.H * 0.25f, Ctx::flat(darker(c.c1, 0.25f)));
}

void lookRoundEye(Ctx& c) {
  c.pt.circle(c.W * 0.5f, c.H * 0.5f, c.m * 0.46f, Ctx::paint(c.c1));
}

void lookPupil(Ctx& c) {
  c.pt.circle(c.W * 0.5f, c.H * 0.5f, c.m * 0.46f, Ctx::paint(c.c1));
  c.pt.circle(c.W * 0.36f, c.H * 0.36f, c.m * 0.14f, Ctx::flat(kWhite));
}

}  // namespace

void addLevel10Looks(LookTable& t) {
  addLooks(t, {
                  {"p10yard", {lookYard, LabelStyle::None, false}},
                  {"p10fence", {lookYardFence, LabelStyle::None, true}},
                  {"p10bird", {lookBird, LabelStyle::None, true}},
                  {"p10shuteye", {lookShutEye, LabelStyle::None, true}},
                  {"p10troughback", {lookTroughBack, LabelStyle::None, true}},
                  {"p10water", {lookWater, LabelStyle::None, true}},
                  {"p10troughfront", {lookTroughFront, LabelStyle::None, true}},
                  {"p10troughstand", {lookTroughStand, LabelStyle::None, true}},
                  {"p10hayheap", {lookHayHeap, LabelStyle::None, true}},
                  {"p10bundle", {lookGrassBundle, LabelStyle::None, true}},
                  {"p10board", {lookCountBoard, LabelStyle::None, true}},
                  {"p10body", {lookHorseBody, LabelStyle::None, true}},
                  {"p10leg", {lookHorseLeg, LabelStyle::None, true}},
                  {"p10mane", {lookMane, LabelStyle::None, true}},
                  {"p10tail", {lookHorseTail, LabelStyle::None, true}},
                  {"p10head", {lookHorseHead, LabelStyle::None, true}},
                  {"p10lips", {lookHorseLips, LabelStyle::None, true}},
                  {"p10ear", {lookHorseEar, LabelStyle::None, true}},
                  {"p10eye", {lookRoundEye, LabelStyle::None, true}},
                  {"p10pupil", {lookPupil, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
