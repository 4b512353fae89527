// The looks of the sheep-shearing meadow: fluffy wool tufts that together make the big sheep's
// fleece, the shorn body under them, the sheep's legs, tail, head parts, the three small sheep and
// the electric trimmer. Wool is a cluster of shaded circles in the pack's ink outline; faces and
// legs are a soft dark grey so that a sheep reads at a glance.
#include <vector>

#include "assets/generator/look_sets.h"

namespace assetgen {
namespace {

const Rgba kSheepDark{0.42f, 0.39f, 0.47f, 1};
const Rgba kMuzzle{0.93f, 0.8f, 0.8f, 1};

// A cloud of circles (centres and radii in normalised units of the canvas' smaller side).
void woolCloud(Ctx& c, const std::vector<std::pair<Vec, float>>& puffs, const Rgba& wool) {
  auto sdf = [&](Vec q) {
    float d = 1e9f;
    for (auto& [p, r] : puffs) d = sdUnion(d, sdCircle(q, p, r));
    return d;
  };
  c.pt.fill(sdf, {0, 0, c.W, c.H}, Ctx::shaded(wool, 0.1f));
  // Curls: small lighter arcs on the upper puffs.
  Paint curl = Ctx::flat(withAlpha(lighter(wool, 0.6f), 0.9f));
  for (auto& [p, r] : puffs) c.pt.circle(p.x - r * 0.3f, p.y - r * 0.35f, r * 0.28f, curl);
}

// A wool tuft: five to seven puffs; the parameter picks the arrangement.
void lookWoolTuft(Ctx& c) {
  Noise n(static_cast<uint32_t>(c.param(0, 1) * 977 + c.s.width));
  std::vector<std::pair<Vec, float>> puffs;
  const int count = 6;
  for (int i = 0; i < count; ++i) {
    float a = 2 * kPi * (float(i) + 0.3f * n.next()) / count;
    float u = 0.5f + 0.27f * std::cos(a), v = 0.5f + 0.24f * std::sin(a);
    puffs.push_back({c.P(u, v), c.m * (0.2f + 0.04f * n.next())});
  }
  puffs.push_back({c.P(0.5f, 0.5f), c.m * 0.28f});
  woolCloud(c, puffs, c.c1);
}

// The big sheep's shorn body: a smooth, pale, rounded barrel.
void lookShornBody(Ctx& c) {
  c.pt.ellipse(c.X(0.5f), c.Y(0.5f), c.W * 0.48f, c.H * 0.46f, Ctx::shaded(c.c1, 0.1f));
  Paint fold = Ctx::flat(withAlpha(darker(c.c1, 0.25f), 0.5f));
  for (float u : {0.3f, 0.5f, 0.7f})
    c.cap(u - 0.04f, 0.25f, u + 0.04f, 0.3f, std::max(1.0f, c.H * 0.012f), fold);
}

// A leg from under the body down to its hoof.
void lookLeg(Ctx& c) {
  float r = c.W * 0.38f;
  c.cap(0.5f, 0.95f, 0.5f, 0.15f, r, Ctx::shaded(c.c1, 0.08f));
  c.pt.roundRect(c.X(0.08f), c.Y(0.13f), c.X(0.92f), c.Y(0.01f), c.W * 0.2f,
                 Ctx::paint(c.second(darker(c.c1, 0.35f))));
}

// The big sheep's tail: a short stalk and a woolly tip on the right.
void lookSheepTail(Ctx& c) {
  c.cap(0.05f, 0.5f, 0.6f, 0.55f, c.H * 0.16f, Ctx::paint(c.second(kMuzzle)));
  woolCloud(c,
            {{c.P(0.72f, 0.55f), c.H * 0.34f},
             {c.P(0.84f, 0.45f), c.H * 0.26f},
             {c.P(0.62f, 0.4f), c.H * 0.24f}},
            c.c1);
}

// A sheep's head seen from the front: a dark oval with a woolly fringe on the forehead. The big
// sheep's eyes and nose are their own sprites; the small sheep's face has them drawn in.
void drawHead(Ctx& c, bool features, bool closed) {
  Rgba face = c.c1, wool = c.second(kWhite);
  c.pt.ellipse(c.X(0.5f), c.Y(0.44f), c.W * 0.4f, c.H * 0.42f, Ctx::shaded(face, 0.1f));
  woolCloud(c,
            {{c.P(0.32f, 0.84f), c.m * 0.17f},
             {c.P(0.5f, 0.88f), c.m * 0.2f},
             {c.P(0.68f, 0.84f), c.m * 0.17f}},
            wool);
  if (!features) return;
  c.pt.ellipse(c.X(0.5f), c.Y(0.24f), c.W * 0.25f, c.H * 0.15f, Ctx::paint(kMuzzle));
  for (float u : {0.42f, 0.58f})
    c.pt.circle(c.X(u), c.Y(0.26f), std::max(1.0f, c.m * 0.035f), Ctx::flat(darker(kMuzzle, 0.5f)));
  for (float u : {0.34f, 0.66f}) {
    if (closed) {
      c.cap(u - 0.08f, 0.52f, u + 0.08f, 0.52f, std::max(0.8f, c.m * 0.025f), Ctx::flat(kInk));
    } else {
      c.pt.circle(c.X(u), c.Y(0.52f), c.m * 0.09f, Ctx::paint(kWhite));
      c.pt.circle(c.X(u + 0.02f), c.Y(0.5f), c.m * 0.05f, Ctx::flat(kInk));
    }
  }
  // Little ears to the sides.
  c.pt.ellipse(c.X(0.08f), c.Y(0.6f), c.W * 0.1f, c.H * 0.07f, Ctx::paint(face));
  c.pt.ellipse(c.X(0.92f), c.Y(0.6f), c.W * 0.1f, c.H * 0.07f, Ctx::paint(face));
}

void lookBigSheepFace(Ctx& c) {
  drawHead(c, false, false);
}
void lookSmallSheepFace(Ctx& c) {
  drawHead(c, true, c.s.variant == "closed");
}

// A drooping ear; "left" hangs to the left of its top-right corner, "right" the other way.
void lookSheepEar(Ctx& c) {
  const bool left = c.s.variant != "right";
  const float inner = left ? 0.92f : 0.08f, outer = left ? 0.14f : 0.86f;
  c.cap(inner, 0.82f, outer, 0.4f, c.H * 0.3f, Ctx::shaded(c.c1, 0.08f));
  c.cap(inner, 0.78f, outer + (left ? 0.08f : -0.08f), 0.46f, c.H * 0.12f,
        Ctx::flat(c.second(kMuzzle)));
}

// The big sheep's muzzle: pale, with two nostrils and a smile.
void lookSheepNose(Ctx& c) {
  c.pt.ellipse(c.X(0.5f), c.Y(0.5f), c.W * 0.47f, c.H * 0.44f, Ctx::shaded(c.c1, 0.08f));
  Paint dark = Ctx::flat(darker(c.c1, 0.55f));
  c.pt.ellipse(c.X(0.36f), c.Y(0.62f), c.W * 0.07f, c.H * 0.1f, dark);
  c.pt.ellipse(c.X(0.64f), c.Y(0.62f), c.W * 0.07f, c.H * 0.1f, dark);
  float t = std::max(0.8f, c.H * 0.05f);
  c.cap(0.5f, 0.45f, 0.5f, 0.3f, t, dark);
  c.cap(0.5f, 0.3f, 0.36f, 0.36f, t, dark);
  c.cap(0.5f, 0.3f, 0.64f, 0.36f, t, dark);
}

// A small sheep's body side-on: a woolly cloud on four short dark legs.
void lookSmallSheepBody(Ctx& c) {
  Rgba legs = c.second(kSheepDark);
  float lr = c.W * 0.045f;
  for (float u : {0.24f, 0.38f, 0.62f, 0.76f})
    c.cap(u, 0.4f, u, lr / c.H + 0.02f, lr, Ctx::paint(legs));
  std::vector<std::pair<Vec, float>> puffs;
  for (int i = 0; i < 5; ++i) {
    float u = 0.2f + 0.15f * float(i);
    puffs.push_back({c.P(u, 0.68f + ((i % 2) ? 0.06f : -0.02f)), c.m * 0.24f});
    puffs.push_back({c.P(u + 0.05f, 0.44f), c.m * 0.22f});
  }
  woolCloud(c, puffs, c.c1);
}

// The electric trimmer lying on its side: the grip on the left (where it is held), a switch, and
// the cutting head with its comb on the right.
void lookTrimmer(Ctx& c) {
  Rgba body = c.c1, head = c.second(Rgba{0.78f, 0.8f, 0.86f, 1});
  // Cord stub at the back.
  c.cap(0.01f, 0.5f, 0.08f, 0.5f, c.H * 0.08f, Ctx::paint(kInk));
  // Body: a long rounded grip widening towards the head.
  c.poly({{0.06f, 0.3f}, {0.06f, 0.7f}, {0.62f, 0.86f}, {0.62f, 0.14f}}, Ctx::shaded(body, 0.15f));
  c.pt.circle(c.X(0.08f), c.Y(0.5f), c.H * 0.2f, Ctx::shaded(body, 0.15f));
  // Grip ribs and the switch.
  Paint rib = Ctx::flat(withAlpha(darker(body, 0.3f), 0.7f));
  for (float u : {0.14f, 0.19f, 0.24f})
    c.cap(u, 0.38f, u, 0.62f, std::max(0.8f, c.W * 0.006f), rib);
  c.box(0.34f, 0.6f, 0.46f, 0.76f, c.H * 0.06f, Ctx::paint(Rgba{0.95f, 0.45f, 0.42f, 1}));
  // Cutting head and its teeth.
  c.box(0.6f, 0.08f, 0.86f, 0.92f, c.H * 0.12f, Ctx::shaded(head, 0.12f));
  Paint tooth = Ctx::paint(lighter(head, 0.35f));
  for (int i = 0; i < 7; ++i) {
    float v = 0.14f + 0.72f * float(i) / 6;
    c.cap(0.86f, v, 0.97f, v, std::max(1.0f, c.H * 0.04f), tooth);
  }
}

}  // namespace

void addLevel4Looks(LookTable& t) {
  addLooks(t, {
                  {"l4wooltuft", {lookWoolTuft, LabelStyle::None, true}},
                  {"l4shornbody", {lookShornBody, LabelStyle::None, true}},
                  {"l4leg", {lookLeg, LabelStyle::None, true}},
                  {"l4tail", {lookSheepTail, LabelStyle::None, true}},
                  {"l4bigface", {lookBigSheepFace, LabelStyle::None, true}},
                  {"l4smallface", {lookSmallSheepFace, LabelStyle::None, true}},
                  {"l4ear", {lookSheepEar, LabelStyle::None, true}},
                  {"l4nose", {lookSheepNose, LabelStyle::None, true}},
                  {"l4smallbody", {lookSmallSheepBody, LabelStyle::None, true}},
                  {"l4trimmer", {lookTrimmer, LabelStyle::None, true}},
              });
}

}  // namespace assetgen
