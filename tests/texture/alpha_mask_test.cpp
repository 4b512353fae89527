// Alpha masks: where an image is solid, from its pixels, and the mask of a file texture made
// without keeping the file's pixels.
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

TEST(AlphaMask, HalfAlphaAndMoreIsSolid) {
  // 3 x 2, top row: 0, 127, 128; bottom row: 255, 1, 200.
  const std::vector<uint8_t> rgba = pixelsOf(3, 2, {0, 127, 128, 255, 1, 200});
  const AlphaMask mask(3, 2, rgba.data());
  struct Case {
    int x, y;
    bool solid;
  };
  for (const Case& c :
       {Case{0, 0, false}, Case{1, 0, false}, Case{2, 0, true}, Case{0, 1, true}, Case{1, 1, false},
        Case{2, 1, true}, Case{-1, 0, false}, Case{3, 1, false}, Case{0, 2, false}})
    EXPECT_EQ(mask.solidAt(c.x, c.y), c.solid) << c.x << ", " << c.y;

  struct UvCase {
    float u, v;
    bool solid;
  };
  for (const UvCase& c : {UvCase{0.9f, 0.2f, true}, UvCase{0.5f, 0.2f, false},
                          UvCase{0.1f, 0.9f, true}, UvCase{1.0f, 1.0f, true},  // the last texel
                          UvCase{1.01f, 0.9f, false}, UvCase{0.5f, -0.01f, false}})
    EXPECT_EQ(mask.solidAtUv(c.u, c.v), c.solid) << c.u << ", " << c.v;
}

TEST(AlphaMask, TakesOneBitPerTexel) {
  // 130 x 70 texels: 9100 bits, in 143 words of 64.
  const std::vector<uint8_t> rgba(size_t(130) * 70 * 4, 255);
  const AlphaMask mask(130, 70, rgba.data());
  EXPECT_EQ(mask.bytes(), 143u * 8u);
  EXPECT_TRUE(mask.solidAt(129, 69));
  EXPECT_FALSE(mask.solidAt(130, 69));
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
  EXPECT_TRUE(mask.solidAt(0, 0));
  EXPECT_FALSE(mask.solidAt(1, 0));
  EXPECT_FALSE(mask.solidAt(0, 3));
  EXPECT_FALSE(texture->pixelsLoaded()) << "the pixels were decoded for the mask only";
  EXPECT_EQ(&alphaMaskOf(*texture), &mask) << "made once";

  // Pixels that were there stay there.
  Ptr<Texture> given = Texture::fromPixels(2, 1, pixelsOf(2, 1, {0, 255}), "given");
  EXPECT_TRUE(alphaMaskOf(*given).solidAt(1, 0));
  EXPECT_TRUE(given->pixelsLoaded());
}

}  // namespace
