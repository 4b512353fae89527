// Level 14, good night: the chair and the table in front of the farmer's house, the four foods,
// the milk that drains from its bottle, and the farmer sitting on the chair (body, head, lips).
#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

// A wooden chair seen from the front: a tall back with a rail, the seat and four short legs.
void lookChair(Ctx& c) {
  const Rgba wood = c.c1, dark = c.second(darker(c.c1, 0.25f));
  for (float u : {0.14f, 0.86f})
    c.box(u - 0.06f, 0.0f, u + 0.06f, 0.98f, c.m * 0.05f, Ctx::shaded(dark, 0.1f));
  c.box(0.1f, 0.82f, 0.9f, 0.97f, c.m * 0.07f, Ctx::shaded(wood, 0.1f));
  c.box(0.14f, 0.62f, 0.86f, 0.7f, c.m * 0.04f, Ctx::paint(wood));
  c.box(0.02f, 0.24f, 0.98f, 0.36f, c.m * 0.06f, Ctx::shaded(wood, 0.12f));
  for (float u : {0.34f, 0.66f})
    c.box(u - 0.05f, 0.0f, u + 0.05f, 0.26f, c.m * 0.04f, Ctx::paint(dark));
}

// A small round table with a checked cloth: the top seen a little from above, the cloth's hem and
// two legs.
void lookTable(Ctx& c) {
  const Rgba wood = c.c1, cloth = c.second(kPink);
  for (float u : {0.2f, 0.8f})
    c.box(u - 0.035f, 0.0f, u + 0.035f, 0.6f, c.m * 0.04f, Ctx::shaded(darker(wood, 0.2f), 0.1f));
  c.poly({{0.02f, 0.74f}, {0.98f, 0.74f}, {0.93f, 0.4f}, {0.07f, 0.4f}}, Ctx::shaded(cloth, 0.1f));
  for (float u : {0.22f, 0.41f, 0.6f, 0.79f})
    c.cap(u, 0.43f, u + 0.01f, 0.72f, std::max(1.0f, c.W * 0.012f),
          Ctx::flat(withAlpha(kWhite, 0.7f)));
  c.pt.ellipse(c.X(0.5f), c.Y(0.76f), c.W * 0.48f, c.H * 0.18f,
               Ctx::shaded(lighter(cloth, 0.25f), 0.05f));
  c.pt.ellipse(c.X(0.5f), c.Y(0.78f), c.W * 0.4f, c.H * 0.12f, Ctx::flat(withAlpha(kWhite, 0.35f)));
}

void lookApple(Ctx& c) {
  c.pt.circle(c.X(0.36f), c.Y(0.42f), c.m * 0.36f, Ctx::shaded(c.c1, 0.14f));
  c.pt.circle(c.X(0.64f), c.Y(0.42f), c.m * 0.36f, Ctx::shaded(c.c1, 0.14f));
  c.pt.ellipse(c.X(0.5f), c.Y(0.4f), c.W * 0.36f, c.H * 0.34f, Ctx::flat(c.c1));
  c.pt.ellipse(c.X(0.32f), c.Y(0.55f), c.W * 0.09f, c.H * 0.12f, Ctx::flat(Rgba{1, 1, 1, 0.5f}));
  c.cap(0.5f, 0.72f, 0.54f, 0.94f, c.m * 0.04f, Ctx::paint(kBark));
  c.poly({{0.55f, 0.86f}, {0.86f, 0.98f}, {0.74f, 0.8f}}, Ctx::paint(kLeaf));
}

// A wedge of watermelon: the red flesh with pips over the white and green rind.
void lookMelon(Ctx& c) {
  const Rgba rind = c.second(kLeaf);
  c.pt.fill(
      [&](Vec p) {
        return std::max(std::hypot(p.x - c.X(0.5f), p.y - c.Y(0.98f)) - c.W * 0.48f,
                        c.Y(0.98f) - p.y - 0.0f);
      },
      {0, 0, c.W, c.H}, Ctx::shaded(rind, 0.1f));
  c.pt.fill(
      [&](Vec p) {
        return std::max(std::hypot(p.x - c.X(0.5f), p.y - c.Y(0.98f)) - c.W * 0.4f,
                        c.Y(0.98f) - p.y - 0.0f);
      },
      {0, 0, c.W, c.H}, Ctx::shaded(c.c1, 0.06f));
  for (auto [u, v] :
       {std::pair{0.3f, 0.7f}, {0.5f, 0.5f}, {0.7f, 0.7f}, {0.42f, 0.82f}, {0.6f, 0.84f}})
    c.pt.ellipse(c.X(u), c.Y(v), c.m * 0.035f, c.m * 0.05f, Ctx::flat(kInk));
}

// A clear glass bottle with a cap; the milk inside is a separate bar.
void lookBottle(Ctx& c) {
  c.box(0.3f, 0.86f, 0.7f, 0.99f, c.m * 0.1f, Ctx::paint(Rgba{0.45f, 0.66f, 0.95f, 1}));
  c.poly({{0.34f, 0.88f},
          {0.66f, 0.88f},
          {0.66f, 0.74f},
          {0.92f, 0.6f},
          {0.92f, 0.03f},
          {0.08f, 0.03f},
          {0.08f, 0.6f},
          {0.34f, 0.74f}},
         Ctx::paint(withAlpha(c.c1, 0.55f)));
  c.cap(0.2f, 0.12f, 0.2f, 0.55f, std::max(1.0f, c.W * 0.04f), Ctx::flat(Rgba{1, 1, 1, 0.7f}));
}

void lookMilk(Ctx& c) {
  c.box(0.04f, 0.02f, 0.96f, 0.98f, c.m * 0.2f, Ctx::shaded(c.c1, 0.05f));
}

// The farmer on his chair from the chest down: shirt and arms' shoulders, overall bib with its
// buttons, and the trousers of his bent knees.
void lookSeated(Ctx& c) {
  const Rgba shirt = c.c1, denim = c.second(kDenim);
  c.box(0.08f, 0.38f, 0.92f, 0.99f, c.m * 0.24f, Ctx::shaded(shirt, 0.12f));
  c.box(0.06f, 0.0f, 0.94f, 0.46f, c.m * 0.2f, Ctx::shaded(denim, 0.1f));
  c.box(0.26f, 0.38f, 0.74f, 0.8f, c.m * 0.1f, Ctx::shaded(denim, 0.08f));
  for (float u : {0.3f, 0.7f})
    c.cap(u, 0.78f, u + (u < 0.5f ? -0.06f : 0.06f), 0.98f, c.m * 0.035f, Ctx::paint(denim));
  for (float u : {0.34f, 0.66f})
    c.pt.circle(c.X(u), c.Y(0.74f), c.m * 0.035f, Ctx::paint(Rgba{0.98f, 0.86f, 0.45f, 1}));
  c.box(0.4f, 0.5f, 0.6f, 0.64f, c.m * 0.04f, Ctx::paint(lighter(denim, 0.15f)));
  c.cap(0.5f, 0.04f, 0.5f, 0.3f, std::max(1.0f, c.W * 0.01f), Ctx::flat(darker(denim, 0.2f)));
}

// The farmer's head without eyes or mouth (those are parts of their own): a round face, ears,
// rosy cheeks, a nose, and his hair with a cap on top.
void lookHead(Ctx& c) {
  const Rgba skin = c.c1, hair = c.second(kBark);
  for (float u : {0.08f, 0.92f}) c.pt.circle(c.X(u), c.Y(0.44f), c.m * 0.1f, Ctx::paint(skin));
  c.pt.ellipse(c.X(0.5f), c.Y(0.44f), c.W * 0.42f, c.H * 0.42f, Ctx::shaded(skin, 0.06f));
  c.poly(
      {{0.1f, 0.62f}, {0.2f, 0.86f}, {0.8f, 0.86f}, {0.9f, 0.62f}, {0.74f, 0.72f}, {0.26f, 0.72f}},
      Ctx::shaded(hair, 0.1f));
  c.box(0.12f, 0.78f, 0.88f, 0.99f, c.m * 0.14f, Ctx::shaded(Rgba{0.95f, 0.55f, 0.5f, 1}, 0.12f));
  c.box(0.04f, 0.76f, 0.6f, 0.84f, c.m * 0.04f, Ctx::paint(Rgba{0.9f, 0.48f, 0.44f, 1}));
  for (float u : {0.22f, 0.72f})
    c.pt.ellipse(c.X(u), c.Y(0.3f), c.W * 0.08f, c.H * 0.05f, Ctx::flat(withAlpha(kPink, 0.8f)));
  c.pt.ellipse(c.X(0.44f), c.Y(0.4f), c.W * 0.06f, c.H * 0.07f, Ctx::paint(darker(skin, 0.08f)));
}

// A smiling mouth.
void lookLips(Ctx& c) {
  c.pt.fill(
      [&](Vec p) {
        const float outer = std::hypot(p.x - c.X(0.5f), (p.y - c.Y(1.2f)) * 1.3f) - c.W * 0.46f;
        return std::max(outer, c.Y(0.85f) - p.y);
      },
      {0, 0, c.W, c.H}, Ctx::paint(c.c1));
}

}  // namespace

void addLevel14Looks(LookTable& t) {
  addLooks(t, {
                  {"lv14_chair", {lookChair, LabelStyle::None, true}},
                  {"lv14_table", {lookTable, LabelStyle::None, true}},
                  {"lv14_apple", {lookApple, LabelStyle::None, true}},
                  {"lv14_melon", {lookMelon, LabelStyle::None, true}},
                  {"lv14_bottle", {lookBottle, LabelStyle::None, true}},
                  {"lv14_milk", {lookMilk, LabelStyle::None, false}},
                  {"lv14_seated", {lookSeated, LabelStyle::None, true}},
                  {"lv14_head", {lookHead, LabelStyle::None, true}},
                  {"lv14_lips", {lookLips, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
