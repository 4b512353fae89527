// Alpha masks: where an image is clear, faint or solid, from its pixels, and the mask of a file
// texture made without keeping the file's pixels.
#include "engine/texture/alpha_mask.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/texture/png.h"
#include "engine/texture/texture.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// A w x h image whose alpha is given per texel, top row first.
std::vector<uint8_t> pixelsOf(int w, int h, const std::vector<uint8_t>& alphas) {
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
  for (size_t i = 0; i < alphas.size(); ++i) rgba[i * 4 + 3] = alphas[i];
  return rgba;
}

TEST(AlphaMask, TellsClearFaintAndSolidTexels) {
  // 4 x 2, top row: 0, 31, 32, 127; bottom row: 128, 255, 1, 200.
  const std::vector<uint8_t> rgba = pixelsOf(4, 2, {0, 31, 32, 127, 128, 255, 1, 200});
  const AlphaMask mask(4, 2, rgba.data());
  using enum Cover;
  struct Case {
    int x, y;
    Cover cover;
  };
  for (const Case& c : {Case{0, 0, Clear}, Case{1, 0, Clear}, Case{2, 0, Faint}, Case{3, 0, Faint},
                        Case{0, 1, Solid}, Case{1, 1, Solid}, Case{2, 1, Clear}, Case{3, 1, Solid},
                        Case{-1, 0, Clear}, Case{4, 1, Clear}, Case{0, 2, Clear}})
    EXPECT_EQ(mask.at(c.x, c.y), c.cover) << c.x << ", " << c.y;

  struct UvCase {
    float u, v;
    Cover cover;
  };
  for (const UvCase& c : {UvCase{0.9f, 0.9f, Solid}, UvCase{0.6f, 0.2f, Faint},
                          UvCase{0.1f, 0.2f, Clear}, UvCase{1.0f, 1.0f, Solid},  // the last texel
                          UvCase{1.01f, 0.9f, Clear}, UvCase{0.5f, -0.01f, Clear}})
    EXPECT_EQ(mask.atUv(c.u, c.v), c.cover) << c.u << ", " << c.v;
}

TEST(AlphaMask, TakesTwoBitsPerTexel) {
  // 130 x 70 texels: 9100 texels, in 285 words of 32.
  const std::vector<uint8_t> rgba(size_t(130) * 70 * 4, 255);
  const AlphaMask mask(130, 70, rgba.data());
  EXPECT_EQ(mask.bytes(), 285u * 8u);
  EXPECT_EQ(mask.at(129, 69), Cover::Solid);
  EXPECT_EQ(mask.at(130, 69), Cover::Clear);
}

TEST(AlphaMask, AFileTextureIsDecodedForItsMaskAndLetGoAgain) {
  pmtest::TempDir dir;
  const std::string path = dir.path() + "/dot.png";
  // 4 x 4 straight RGBA, transparent but for the top-left texel.
  std::vector<uint8_t> straight(4 * 4 * 4, 0);
  straight[0] = straight[3] = 255;
  ASSERT_TRUE(writePngFile(path, 4, 4, straight.data()));
  Ptr<Texture> texture = Texture::fromFile(4, 4, path, "dot.png");

  const AlphaMask& mask = alphaMaskOf(*texture);
  EXPECT_EQ(mask.at(0, 0), Cover::Solid);
  EXPECT_EQ(mask.at(1, 0), Cover::Clear);
  EXPECT_EQ(mask.at(0, 3), Cover::Clear);
  EXPECT_FALSE(texture->pixelsLoaded()) << "the pixels were decoded for the mask only";
  EXPECT_EQ(&alphaMaskOf(*texture), &mask) << "made once";

  // Pixels that were there stay there.
  Ptr<Texture> given = Texture::fromPixels(2, 1, pixelsOf(2, 1, {0, 255}), "given");
  EXPECT_EQ(alphaMaskOf(*given).at(1, 0), Cover::Solid);
  EXPECT_TRUE(given->pixelsLoaded());
}

}  // namespace
