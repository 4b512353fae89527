// The menus: the game's title banner.
//
//   title[:LANG]   an arched ribbon with the game's name, and a plaque under it with the name of
//   the
//                  language; the label is "Game name|Language name", LANG the language's tag, which
//                  picks the fonts and the shaping of the plaque's text
#include <cmath>
#include <string>

#include "assets/generator/look_kit.h"
#include "assets/generator/look_sets.h"
#include "assets/generator/text.h"

namespace assetgen {
namespace {

void lookTitle(Ctx& c) {
  Rgba ribbon = c.c1, tails = c.second(darker(c.c1, 0.15f));
  const float arch = 0.07f;  // the ribbon's middle rises this much (of the height)
  auto lift = [&](float u) { return arch * (1 - std::pow(2 * u - 1, 2.0f)); };
  // Tails behind the ends, folded.
  for (float side : {0.0f, 1.0f}) {
    auto u = [&](float x) { return side == 0 ? x : 1 - x; };
    c.poly({{u(0.0f), 0.38f},
            {u(0.17f), 0.38f},
            {u(0.17f), 0.74f},
            {u(0.0f), 0.74f},
            {u(0.06f), 0.56f}},
           Ctx::shaded(tails, 0.1f));
    c.poly({{u(0.11f), 0.44f}, {u(0.17f), 0.38f}, {u(0.17f), 0.5f}},
           Ctx::paint(darker(tails, 0.3f)));
  }
  // The arched band.
  std::vector<Vec> band;
  const int steps = 24;
  for (int i = 0; i <= steps; ++i) {
    float u = 0.1f + 0.8f * i / steps;
    band.push_back(c.P(u, 0.97f - arch + lift((u - 0.1f) / 0.8f)));
  }
  for (int i = steps; i >= 0; --i) {
    float u = 0.1f + 0.8f * i / steps;
    band.push_back(c.P(u, 0.47f + lift((u - 0.1f) / 0.8f)));
  }
  c.pt.polygon(band, Ctx::shaded(lighter(ribbon, 0.05f), 0.12f));
  Paint stitch = Ctx::flat(withAlpha(darker(ribbon, 0.3f), 0.7f));
  for (float v : {0.52f, 0.86f}) {
    for (int i = 0; i < 40; ++i) {
      float u0 = 0.13f + 0.74f * i / 40.0f, u1 = u0 + 0.009f;
      float l0 = lift((u0 - 0.1f) / 0.8f), l1 = lift((u1 - 0.1f) / 0.8f);
      c.cap(u0, v + l0, u1, v + l1, std::max(0.8f, c.m * 0.006f), stitch);
    }
  }
  // The plaque under the band's middle.
  Rgba plaque = lighter(c.c1, 0.6f);
  c.box(0.26f, 0.04f, 0.74f, 0.44f, c.m * 0.12f, Ctx::shaded(plaque, 0.08f));

  const std::string& label = c.s.label;
  const size_t bar = label.find('|');
  const std::string name = label.substr(0, bar);
  const std::string language = bar == std::string::npos ? std::string() : label.substr(bar + 1);
  const Rgba ink{0.17f, 0.17f, 0.24f, 1}, halo{1, 1, 1, 0.7f};
  drawTextFitted(c.pt.canvas(), name, {c.X(0.17f), c.Y(0.9f), c.X(0.83f), c.Y(0.56f)}, c.H * 0.36f,
                 ink, halo);
  if (!language.empty())
    drawTextFitted(c.pt.canvas(), language, {c.X(0.29f), c.Y(0.41f), c.X(0.71f), c.Y(0.07f)},
                   c.H * 0.26f, ink, halo, 1.0f, c.s.variant);
}

}  // namespace

void addMenuLooks(LookTable& t) {
  addLooks(t, {{"title", {lookTitle, LabelStyle::None, true}}});
}

}  // namespace assetgen
