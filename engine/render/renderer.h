// The GL ES 2.0 renderer: draws the director's scene into the current GL context.
//
// The platform makes the context current and calls init() with the surface size; each frame,
// render() visits the scene through a batching QuadSink. Consecutive quads with the same texture
// and blend state are one draw call: quads are copied into one client-side array per frame,
// uploaded into a streaming vertex buffer once, and drawn with a static index buffer of quads.
// Design space (1024 x 768) is stretched onto the whole surface (exact fit). Textures and vertex
// colours are premultiplied. Quads that lie wholly outside design space are dropped before
// batching (parked nodes), as are fully transparent ones whose blend keeps the destination, and
// image quads are trimmed to their image's visible pixels (engine/render/quad_trim.h). Quads wholly
// under an opaque quad drawn later in the frame are left out (engine/render/quad_cull.h); their
// textures are still uploaded and counted as the frame's, as if they had been drawn.
//
// Images of their own (not on atlas pages) that the texture cache decoded ahead of their first
// draw are uploaded a share each frame as their decodes finish, before anything draws them, so
// that the frame that first shows a screen does not upload all of its backgrounds.
//
// At a fade's midpoint, when the drawn scene changes from the old one to the new, the GL textures
// of their own that only the old scene drew are deleted (uploaded again should anything draw them
// later), so that the two screens' backgrounds are not held at once.
//
// Images with an ETC1 companion (engine/texture/pkm.h) are uploaded from its blocks where the GL
// takes ETC1 (GL_OES_compressed_ETC1_RGB8_texture), and from their PNG elsewhere; a translucent
// image's colour-only companion with its alpha from the PNG as a second texture of one byte a
// texel (its visible part), drawn by a second program that takes the colour from the one and the
// alpha from the other. Atlas pages are
// textures only as high as the rows they hold (engine/render/texture_atlas.h), and an image of its
// own in RGBA8 holds only its visible pixels and one transparent texel around them (or one texel,
// for an image of a single colour), its texture coordinates mapped into that part at flush.
//
// A second init() means the context was lost and a new one made: every cached GL state is
// forgotten, the shader and buffers are made again and every texture is uploaded again on its
// next use (no GL name of the dead context is ever deleted). The scene is not touched.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/render/quad_cull.h"
#include "engine/render/quad_sink.h"

namespace engine {

class AtlasPage;
class Node;
class Texture;

class Renderer {
 public:
  // One renderer per process, like the director; it draws into whatever context is current.
  static Renderer& instance();

  // Called with the surface size in pixels once a GL context is current. False (and a log line)
  // when the shader cannot be built; render() then draws nothing.
  bool init(int surfaceWidth, int surfaceHeight);
  bool isInitialized() const { return ready_; }
  // The surface changed size (same context).
  void setSurfaceSize(int width, int height);
  int surfaceWidth() const { return surfaceW_; }
  int surfaceHeight() const { return surfaceH_; }

  // Clears to opaque black and draws the director's scene (the running scene or the transition
  // with its fade).
  void render();
  // The same with another source of quads (benchmarks, tests).
  void render(const std::function<void(QuadSink&)>& visit);

  // Deletes the renderer's GL objects while the context is still current (a planned teardown,
  // not a loss). init() must be called before the next frame.
  void shutdown();

  // Whether image quads are trimmed to their images' visible pixels (on by default; the frame is
  // the same either way, only the fill differs).
  void setQuadTrim(bool on) { trim_ = on; }
  bool quadTrim() const { return trim_; }
  // Whether quads hidden under a later opaque quad are left out (on by default; the frame is the
  // same either way).
  void setQuadCull(bool on) { cull_ = on; }
  bool quadCull() const { return cull_; }

  int drawCallsLastFrame() const { return drawCalls_; }
  int quadsLastFrame() const { return quads_; }
  // Quads of the last frame left out or cut because a later opaque quad hides them in whole or in
  // part (quadsLastFrame counts the pieces drawn).
  int culledLastFrame() const { return culled_; }
  // Textures uploaded (or atlas pages filled) during the last frame.
  int uploadsLastFrame() const { return uploads_; }
  // The distinct textures (atlas pages or images of their own) the last frame drew with, and what
  // they take in GL (4 bytes a pixel, half a byte for ETC1, an atlas page's rows in use): the
  // texture memory a screen needs.
  int texturesLastFrame() const { return int(frameTextures_.size()); }
  size_t textureBytesLastFrame() const;
  // Every texture that has a GL name in the current context, and their bytes.
  int residentTextures() const;
  size_t residentTextureBytes() const;
  // Bumped by every init(); a texture whose glGeneration differs is uploaded again.
  static uint32_t contextGeneration() { return generation_; }
  // GL_RENDERER and GL_VERSION of the current context (after init).
  const std::string& glDescription() const { return glDescription_; }
  // Whether the context takes ETC1 textures (GL_OES_compressed_ETC1_RGB8_texture): images with an
  // ETC1 companion are then uploaded from it, and otherwise from their PNG.
  bool takesEtc1() const { return etc1_; }

  // Largest number of quads drawn from one vertex buffer upload.
  static constexpr int kMaxQuadsPerUpload = 8192;
  // Bytes of images decoded ahead that a frame uploads before they are drawn (at least one image).
  static constexpr size_t kUploadAheadBytes = size_t(2) << 20;

 private:
  class Batcher;
  struct Batch {
    Texture* texture;
    BlendFunc blend;
    int first, count;
  };
  struct Resident {
    WeakPtr<Texture> texture;
    uint32_t name;
  };

  Renderer();
  void beginFrame();
  void addQuad(Texture* texture, BlendFunc blend, const Quad& quad);
  void flush();
  // Leaves out the batched quads that an occluder after them hides.
  void cullHidden();
  void useTexture(Texture* texture);
  void ensureUploaded(Texture& texture);
  // Uploads images decoded ahead of their first draw, a share each frame.
  void uploadDecodedAhead();
  void uploadTexture(Texture& texture);
  // Uploads the texture's pixels into the bound name: their visible part (Texture::glRect).
  void uploadPixels(Texture& texture);
  // Uploads the texture's ETC1 companion into the bound name; false (and a log line) when it
  // cannot, for the PNG to be uploaded instead.
  bool uploadEtc1(Texture& texture);
  void fillAtlasPage(AtlasPage& page);
  // Gives an atlas page's GL texture its new height, keeping what it holds.
  void resizeAtlasPage(Texture& texture, AtlasPage& page);
  void releaseDeadTextures();
  void releaseUndrawnTextures();
  struct Program {
    uint32_t program = 0;
    int uScale = -1, uAlphaMap = -1;
  };
  bool buildProgram(const char* fragmentSource, Program& out);
  // Uploads the alpha of a texture drawn from a colour-only ETC1 companion, as a texture of its
  // own.
  void uploadAlpha(Texture& texture, const uint8_t* rgba);
  // Invariants, for PM_ASSERT: the batches split the pending quads into consecutive runs; the
  // texture has a live GL name of this context (and, for a page, all of its images filled in).
  bool batchesCoverQuads() const;
  bool isResident(const Texture& texture) const;

  bool ready_ = false;
  int surfaceW_ = 0, surfaceH_ = 0;
  static inline uint32_t generation_ = 0;
  std::string glDescription_;
  int maxTextureSize_ = 2048;
  bool etc1_ = false;

  // Images, and images whose colour is ETC1 with their alpha apart.
  Program plain_, colourAlpha_;
  bool usingColourAlpha_ = false;
  uint32_t boundAlpha_ = 0;  // on texture unit 1
  uint32_t vbo_ = 0, ibo_ = 0, white_ = 0;
  // Cached GL state, forgotten on init().
  uint32_t boundTexture_ = 0;
  BlendFunc blend_{0, 0};

  std::vector<Quad> quadData_;
  std::vector<Batch> batches_;
  std::vector<Batch> keptBatches_;
  std::vector<Occluder> occluders_;  // of the batched quads, in their order
  std::vector<Quad> culledQuads_;
  std::vector<int> culledSources_;
  std::vector<uint8_t> cuttable_;
  std::vector<Texture*> hiddenTextures_;  // textures whose every batched quad is hidden
  std::vector<Resident> resident_;
  std::vector<uint8_t> scratch_;
  std::vector<WeakPtr<Texture>> frameTextures_, previousFrameTextures_;
  WeakPtr<Node> lastRoot_;               // the node the last frame drew from
  std::vector<WeakPtr<Texture>> ahead_;  // decoded ahead, waiting for their upload
  int drawCalls_ = 0, quads_ = 0, uploads_ = 0, culled_ = 0;
  float designW_ = 1024, designH_ = 768;
  bool trim_ = true;
  bool cull_ = true;
  bool inFrame_ = false;  // between the visit's start and the end of its flush
};

}  // namespace engine
