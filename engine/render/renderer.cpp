#include "engine/render/renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/base/assert.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/render/gl_extensions.h"
#include "engine/render/quad_trim.h"
#include "engine/render/texture_atlas.h"
#include "engine/texture/texture.h"
#include "engine/texture/texture_cache.h"

namespace engine {

namespace {

// A new texture name, bound, that a picture is drawn from: filtered linearly and clamped at its
// edges.
GLuint newPictureTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

// Four floats and four colour bytes: 4 * 4 + 4 = 20. The attribute pointers set in beginFrame()
// rely on this layout, so a new field means changing both places.
static_assert(sizeof(QuadVertex) == 20, "QuadVertex is uploaded as it is");
static_assert(offsetof(QuadVertex, u) == 8 && offsetof(QuadVertex, color) == 16);
static_assert(sizeof(Quad) == 4 * sizeof(QuadVertex));
// With 8192 quads the highest index is 8192 * 4 - 1 = 32767.
static_assert(Renderer::kMaxQuadsPerUpload * 4 <= 65536, "indices are 16-bit");

// These slots are tied to the shader names before linking, so beginFrame() can set up attributes
// without querying the program.
enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

constexpr GLenum kEtc1Format = 0x8D64;  // GL_ETC1_RGB8_OES

// Maps design space to clip space: for a width of 1024, u_scale.x is 2 / 1024, so x = 0 gives -1,
// 512 gives 0 and 1024 gives 1. y = 0 is the bottom edge.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
  gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";

// Texel and vertex colour are both premultiplied, so their plain product is too and needs no extra
// multiply by alpha.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Colour from an ETC1 texture (premultiplied), alpha from a texture of its own that holds part of
// the image (u_alphaMap: scale and offset from the image's coordinates into it). Where the
// compression lifted a colour above its alpha, the colour is held to it.
const char* const kColourAlphaFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_alpha;
uniform vec4 u_alphaMap;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
  float a = texture2D(u_alpha, v_texCoord * u_alphaMap.xy + u_alphaMap.zw).a;
  vec3 c = min(texture2D(u_texture, v_texCoord).rgb, vec3(a));
  gl_FragColor = vec4(c, a) * v_color;
}
)";

// Returns 0 on failure, a name GL never gives to a shader. On success the caller must delete the
// result.
GLuint compileShader(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[512] = {};
    // The zeroed buffer and the spared last byte keep the text terminated even if GL writes
    // nothing.
    glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
    log("renderer: %s shader does not compile: %s",
        type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

const char* glString(GLenum name) {
  // GL returns null on an error, and building a std::string from null is undefined.
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "?";
}

// The helpers of the assertions below (release builds leave their conditions unevaluated).
// What GL has bound and blends with now, to hold the renderer's cache against: GL queries.
[[maybe_unused]] GLuint textureBoundInGl() {
  GLint name = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  return GLuint(name);
}
[[maybe_unused]] BlendFunc blendInGl() {
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &src);
  glGetIntegerv(GL_BLEND_DST_RGB, &dst);
  return {uint32_t(src), uint32_t(dst)};
}

// The image's rectangle lies on its page, and the page is one the atlas still has.
[[maybe_unused]] bool placedOn(const Texture& image, const AtlasPage& page) {
  const Rect& r = image.atlasRect;
  const auto side = float(page.size());
  return r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= side && r.maxY() <= side &&
         TextureAtlas::instance().pageOf(page.texture()) == &page;
}

}  // namespace

// The sink the scene is visited through.
class Renderer::Batcher final : public QuadSink {
 public:
  explicit Batcher(Renderer& r) : r_(r) {}
  void addQuad(Texture* texture, BlendFunc blend, const Quad& quad) override {
    r_.addQuad(texture, blend, quad);
  }

 private:
  Renderer& r_;
};

Renderer& Renderer::instance() {
  static Renderer* renderer = new Renderer;  // lives for the whole process
  return *renderer;
}

Renderer::Renderer() {
  // addQuad() flushes at this count, and clear() keeps the capacity, so the quad array does not
  // reallocate during a visit.
  quadData_.reserve(kMaxQuadsPerUpload);
  batches_.reserve(256);
}

bool Renderer::init(int surfaceWidth, int surfaceHeight) {
  // Whatever was made before belongs to a context that is gone: forget it, delete nothing.
  ++generation_;
  ready_ = false;
  plain_ = colourAlpha_ = {};
  vbo_ = ibo_ = white_ = 0;
  boundTexture_ = 0;
  blend_ = {0, 0};
  resident_.clear();
  quadData_.clear();
  batches_.clear();
  occluders_.clear();
  setSurfaceSize(surfaceWidth, surfaceHeight);
  // Errors the platform left behind are not ours (bounded: a lost context may repeat one).
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }

  glDescription_ = std::string(glString(GL_RENDERER)) + " | " + glString(GL_VERSION);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  maxTextureSize_ = maxSize > 0 ? maxSize : 2048;
  etc1_ = glHasExtension("GL_OES_compressed_ETC1_RGB8_texture");
  Texture::setEtc1Uploads(etc1_);
  if (!buildProgram(kFragmentShader, plain_) ||
      !buildProgram(kColourAlphaFragmentShader, colourAlpha_))
    return false;
  glUseProgram(plain_.program);
  usingColourAlpha_ = false;

  glGenBuffers(1, &vbo_);  // filled each frame
  // Two triangles per quad: bottom-left, bottom-right, top-left and top-left, bottom-right,
  // top-right.
  std::vector<uint16_t> indices(size_t(kMaxQuadsPerUpload) * 6);
  for (int q = 0; q < kMaxQuadsPerUpload; ++q) {
    const uint16_t b = uint16_t(q * 4);
    const uint16_t quad[6] = {
        b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)};
    std::memcpy(&indices[size_t(q) * 6], quad, sizeof quad);
  }
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)),
               indices.data(), GL_STATIC_DRAW);

  // Quads without a texture sample one white texel: one program for everything.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  boundTexture_ = white_;

  if (GLenum err = glGetError(); err != GL_NO_ERROR) {
    log("renderer: GL error 0x%04x while setting up", unsigned(err));
    return false;
  }
  ready_ = true;
  return true;
}

bool Renderer::buildProgram(const char* fragmentSource, Program& out) {
  GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, kPosition, "a_position");
  glBindAttribLocation(program, kTexCoord, "a_texCoord");
  glBindAttribLocation(program, kColor, "a_color");
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[512] = {};
    glGetProgramInfoLog(program, sizeof info - 1, nullptr, info);
    log("renderer: shader program does not link: %s", info);
    glDeleteProgram(program);
    return false;
  }
  out.program = program;
  out.uScale = glGetUniformLocation(program, "u_scale");
  out.uAlphaMap = glGetUniformLocation(program, "u_alphaMap");
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
  if (GLint alpha = glGetUniformLocation(program, "u_alpha"); alpha >= 0) glUniform1i(alpha, 1);
  return true;
}

void Renderer::setSurfaceSize(int width, int height) {
  // At least 1 each way, since GL rejects a negative viewport. The new size is applied by the next
  // beginFrame().
  surfaceW_ = std::max(width, 1);
  surfaceH_ = std::max(height, 1);
}

void Renderer::shutdown() {
  if (!ready_) return;
  for (const Resident& r : resident_) glDeleteTextures(1, &r.name);
  for (const Resident& r : resident_)
    if (Texture* t = r.texture.get()) t->glName = t->glAlphaName = 0;
  resident_.clear();
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteProgram(plain_.program);
  glDeleteProgram(colourAlpha_.program);
  plain_ = colourAlpha_ = {};
  vbo_ = ibo_ = white_ = 0;
  ready_ = false;
}

void Renderer::render() {
  render([](QuadSink& sink) { Director::instance().visitScene(sink); });
}

void Renderer::render(const std::function<void(QuadSink&)>& visit) {
  // A frame drawn from inside another would flush the outer frame's quads half-way and swap its
  // list of drawn textures.
  PM_ASSERT(!inFrame_);
  drawCalls_ = quads_ = uploads_ = culled_ = 0;
  previousFrameTextures_.swap(frameTextures_);
  frameTextures_.clear();
  if (!ready_) return;
  releaseDeadTextures();
  beginFrame();
  uploadDecodedAhead();
  Batcher sink(*this);
  inFrame_ = true;
  visit(sink);
  flush();
  inFrame_ = false;
  // A fade has reached its midpoint: the old screen is drawn no more.
  const Director& director = Director::instance();
  Node* root = director.getDrawnRoot();
  if (director.isInTransition() && lastRoot_.get() && root != lastRoot_.get())
    releaseUndrawnTextures();
  lastRoot_ = WeakPtr<Node>(root);
}

void Renderer::releaseUndrawnTextures() {
  // The GL textures of their own that the frame before drew and this one did not: the old screen's.
  // Their pixels come again from their file (or are kept, for given pixels) if they are drawn
  // again. Atlas pages stay: the new screen's images share them.
  const auto drawnNow = [&](const Texture* t) {
    return std::any_of(frameTextures_.begin(), frameTextures_.end(),
                       [&](const WeakPtr<Texture>& d) { return d.get() == t; });
  };
  for (const WeakPtr<Texture>& weak : previousFrameTextures_) {
    Texture* t = weak.get();
    if (!t || drawnNow(t) || TextureAtlas::instance().pageOf(t) || t->glGeneration != generation_ ||
        t->glName == 0)
      continue;
    const uint32_t name = t->glName, alpha = t->glAlphaName;
    glDeleteTextures(1, &name);
    if (boundTexture_ == name) boundTexture_ = 0;
    if (alpha) glDeleteTextures(1, &alpha);
    if (boundAlpha_ == alpha) boundAlpha_ = 0;
    t->glName = t->glAlphaName = 0;
    std::erase_if(resident_,
                  [&](const Resident& r) { return r.name == name || (alpha && r.name == alpha); });
  }
}

void Renderer::beginFrame() {
  // The platform (or anything else) may have touched GL state between frames: set it all.
  const Size design = Director::instance().getWinSize();
  designW_ = design.width > 0 ? design.width : 1024;
  designH_ = design.height > 0 ? design.height : 768;
  glViewport(0, 0, surfaceW_, surfaceH_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  glUseProgram(colourAlpha_.program);
  glUniform2f(colourAlpha_.uScale, 2.0f / designW_, 2.0f / designH_);
  glUseProgram(plain_.program);
  glUniform2f(plain_.uScale, 2.0f / designW_, 2.0f / designH_);
  usingColourAlpha_ = false;
  boundAlpha_ = 0;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, white_);
  boundTexture_ = white_;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  blend_ = BlendFunc::premultiplied();

  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(kPosition);
  glEnableVertexAttribArray(kTexCoord);
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
  glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
}

void Renderer::addQuad(Texture* texture, BlendFunc blend, const Quad& q) {
  // Wholly outside design space (parked nodes): nothing to draw, and no batch to break.
  float x0 = q.v[0].x, x1 = x0, y0 = q.v[0].y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, q.v[i].x), x1 = std::max(x1, q.v[i].x);
    y0 = std::min(y0, q.v[i].y), y1 = std::max(y1, q.v[i].y);
  }
  if (!(x1 >= 0 && x0 <= designW_ && y1 >= 0 && y0 <= designH_)) return;  // also drops NaN
  const Color4B clear{0, 0, 0, 0};
  if (q.v[0].color == clear && q.v[1].color == clear && q.v[2].color == clear &&
      q.v[3].color == clear && blendKeepsDestination(blend))
    return;
  Quad trimmed = q;
  if (texture && trim_) {
    if (!texture->visibleBoundsKnown()) texture->pixels();
    if (!trimToVisible(*texture, blend, trimmed)) return;
  }

  if (int(quadData_.size()) == kMaxQuadsPerUpload) flush();
  // An image that may come from a page is placed on one when first drawn, then drawn from it.
  AtlasPage* page = nullptr;
  if (texture && texture->atlasEligible) {
    if (!texture->atlasPage && !TextureAtlas::instance().place(*texture))
      texture->atlasEligible = false;  // no room on any page: its own texture from now on
    page = texture->atlasPage;
    PM_ASSERT(!page || placedOn(*texture, *page));
  }
  Texture* drawn = page ? page->texture() : texture;
  if (batches_.empty() || batches_.back().texture != drawn || !(batches_.back().blend == blend))
    batches_.push_back({drawn, blend, int(quadData_.size()), 0});
  if (Occluder o; cull_ && occluderOf(texture, blend, trimmed, designW_, designH_, o)) {
    o.index = int(quadData_.size());
    occluders_.push_back(o);
  }
  quadData_.push_back(trimmed);
  if (page) {
    // The image's texture coordinates, mapped into its rectangle on the page: u at once, v in page
    // rows until flush(), since a page placed on later in the frame may grow taller.
    const Rect& r = texture->atlasRect;
    const float scale = 1.0f / float(page->size());
    const float su = r.size.width * scale, ou = r.origin.x * scale;
    for (QuadVertex& v : quadData_.back().v) {
      v.u = ou + v.u * su;
      v.v = r.origin.y + v.v * r.size.height;
    }
  }
  ++batches_.back().count;
  ++quads_;
}

void Renderer::cullHidden() {
  // Only an occluder with quads before it hides anything.
  if (occluders_.empty() || occluders_.back().index == 0) {
    occluders_.clear();
    return;
  }
  // Which of the quads before the last occluder may be cut: those drawn a texel to a pixel. (Until
  // flush() maps them, a page quad's v is in page rows, an image's u and v in its own pixels'
  // span.)
  const TextureAtlas& atlas = TextureAtlas::instance();
  const float ppuX = float(surfaceW_) / designW_, ppuY = float(surfaceH_) / designH_;
  cuttable_.assign(size_t(occluders_.back().index), 0);
  for (const Batch& b : batches_) {
    if (!b.texture || b.first >= occluders_.back().index) continue;
    const AtlasPage* page = atlas.pageOf(b.texture);
    const int w = page ? page->size() : b.texture->pixelsWide();
    const int h = page ? 1 : b.texture->pixelsHigh();
    for (int i = b.first; i < b.first + b.count && i < occluders_.back().index; ++i)
      cuttable_[size_t(i)] = drawsTexelPerPixel(quadData_[size_t(i)], w, h, ppuX, ppuY);
  }
  const size_t n = engine::cullHidden(quadData_, cuttable_, occluders_, designW_, designH_,
                                      culledQuads_, culledSources_);
  occluders_.clear();
  if (n == 0) return;
  // What is left, in its order, batched again: a batch whose quads are all hidden goes, and its
  // neighbours may join.
  keptBatches_.clear();
  size_t j = 0;
  for (const Batch& b : batches_) {
    const size_t start = j;
    for (; j < culledSources_.size() && culledSources_[j] < b.first + b.count; ++j) {
      if (keptBatches_.empty() || keptBatches_.back().texture != b.texture ||
          !(keptBatches_.back().blend == b.blend))
        keptBatches_.push_back({b.texture, b.blend, int(j), 0});
      ++keptBatches_.back().count;
    }
    if (j == start && b.texture) hiddenTextures_.push_back(b.texture);
  }
  quads_ += int(culledQuads_.size()) - int(quadData_.size());
  quadData_.swap(culledQuads_);
  batches_.swap(keptBatches_);
  culled_ += int(n);
}

void Renderer::flush() {
  PM_ASSERT(batchesCoverQuads());
  if (quadData_.empty()) {
    batches_.clear();
    occluders_.clear();
    return;
  }
  cullHidden();
  // A hidden texture is uploaded and counted as drawn all the same, so that nothing about its
  // upload or its release changes with what covers it.
  for (Texture* t : hiddenTextures_) useTexture(t);
  hiddenTextures_.clear();
  // Every texture of the frame in GL first: what an upload leaves out decides the coordinates.
  for (const Batch& b : batches_)
    if (b.texture) ensureUploaded(*b.texture);
  for (const Batch& b : batches_) {
    if (!b.texture) continue;
    if (const AtlasPage* page = TextureAtlas::instance().pageOf(b.texture)) {
      // Page quads' v, from page rows to the page's texture height.
      const float rows = float(page->textureHeight());
      for (int q = b.first; q < b.first + b.count; ++q)
        for (QuadVertex& v : quadData_[size_t(q)].v) v.v /= rows;
    } else if (const Rect& r = b.texture->glRect; r.size.width > 0) {
      // The image's coordinates, mapped into the part of it that its texture holds.
      const float w = float(b.texture->pixelsWide()), h = float(b.texture->pixelsHigh());
      for (int q = b.first; q < b.first + b.count; ++q)
        for (QuadVertex& v : quadData_[size_t(q)].v) {
          v.u = (v.u * w - r.origin.x) / r.size.width;
          v.v = (v.v * h - r.origin.y) / r.size.height;
        }
    }
  }
  // Respecifying the whole store each frame lets the driver hand out fresh memory instead of
  // waiting for the previous frame's draws to finish reading it.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadData_.size() * sizeof(Quad)), quadData_.data(),
               GL_STREAM_DRAW);
  for (const Batch& b : batches_) {
    useTexture(b.texture);
    // What the batch's quads sample is what GL has bound, and it holds all of their pixels.
    PM_ASSERT(boundTexture_ == (b.texture ? b.texture->glName : white_));
    PM_ASSERT(textureBoundInGl() == boundTexture_);
    PM_ASSERT(!b.texture || isResident(*b.texture));
    if (!(b.blend == blend_)) {
      glBlendFunc(b.blend.src, b.blend.dst);
      blend_ = b.blend;
    }
    PM_ASSERT(blendInGl() == blend_);
    glDrawElements(GL_TRIANGLES, b.count * 6, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(size_t(b.first) * 6 * sizeof(uint16_t)));
    ++drawCalls_;
  }
  quadData_.clear();
  batches_.clear();
}

void Renderer::ensureUploaded(Texture& texture) {
  if (texture.glGeneration != generation_ || texture.glName == 0) {
    uploadTexture(texture);
  } else if (AtlasPage* page = TextureAtlas::instance().pageOf(&texture)) {
    if (page->glHeight != page->textureHeight()) resizeAtlasPage(texture, *page);
    if (page->uploadedEntries < page->entries().size()) {
      // Images placed on the page since it was last drawn.
      glBindTexture(GL_TEXTURE_2D, texture.glName);
      boundTexture_ = texture.glName;
      fillAtlasPage(*page);
      ++uploads_;
    }
  }
}

void Renderer::uploadDecodedAhead() {
  for (WeakPtr<Texture>& t : TextureCache::instance().takeDecodedAhead())
    ahead_.push_back(std::move(t));
  // Images of their own only, the oldest first, up to the frame's share (at least one image).
  // Images that go onto atlas pages wait for their first draw: filling a page that the frames
  // before still draw from makes the driver finish those first.
  size_t bytes = 0;
  size_t done = 0;
  for (; done < ahead_.size() && bytes < kUploadAheadBytes; ++done) {
    Texture* texture = ahead_[done].get();
    if (!texture || texture->atlasEligible || texture->atlasPage) continue;
    if (texture->glGeneration == generation_ && texture->glName != 0) continue;
    uploadTexture(*texture);
    bytes += texture->glBytes;
  }
  ahead_.erase(ahead_.begin(), ahead_.begin() + long(done));
  if (boundTexture_ != white_) {
    glBindTexture(GL_TEXTURE_2D, white_);
    boundTexture_ = white_;
  }
}

void Renderer::useTexture(Texture* texture) {
  GLuint name = white_;
  if (texture) {
    if (std::none_of(frameTextures_.begin(), frameTextures_.end(),
                     [&](const WeakPtr<Texture>& t) { return t.get() == texture; }))
      frameTextures_.push_back(WeakPtr<Texture>(texture));
    ensureUploaded(*texture);
    name = texture->glName;
  }
  const bool colourAlpha = texture && texture->glAlphaName != 0;
  if (colourAlpha != usingColourAlpha_) {
    glUseProgram(colourAlpha ? colourAlpha_.program : plain_.program);
    usingColourAlpha_ = colourAlpha;
  }
  if (colourAlpha && texture->glAlphaName != boundAlpha_) {
    // The alpha on unit 1, and where the colour's coordinates (in the part of the image its
    // texture holds, glRect) land in it.
    const Rect& a = texture->glAlphaRect;
    Rect c = texture->glRect;
    if (c.size.width <= 0)
      c = Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh()));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture->glAlphaName);
    glActiveTexture(GL_TEXTURE0);
    boundAlpha_ = texture->glAlphaName;
    glUniform4f(colourAlpha_.uAlphaMap, c.size.width / a.size.width, c.size.height / a.size.height,
                (c.origin.x - a.origin.x) / a.size.width,
                (c.origin.y - a.origin.y) / a.size.height);
  }
  if (name != boundTexture_) {
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
  }
}

void Renderer::uploadTexture(Texture& texture) {
  const GLuint name = newPictureTexture();
  boundTexture_ = name;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

  const int w = texture.pixelsWide(), h = texture.pixelsHigh();
  texture.glRect = Rect();
  texture.glAlphaName = 0;
  if (AtlasPage* page = TextureAtlas::instance().pageOf(&texture)) {
    const int rows = page->textureHeight();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, page->size(), rows, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    page->glHeight = rows;
    page->uploadedEntries = 0;
    fillAtlasPage(*page);
    texture.glBytes = size_t(page->size()) * size_t(rows) * 4;
  } else if (w > maxTextureSize_ || h > maxTextureSize_ || w <= 0 || h <= 0) {
    log("renderer: texture %s is %dx%d, the GL limit is %d: drawn transparent",
        texture.name().c_str(), w, h, maxTextureSize_);
    const uint8_t none[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, none);
    texture.glBytes = 4;
  } else if (!(etc1_ && texture.hasEtc1Companion() && uploadEtc1(texture))) {
    uploadPixels(texture);
  }
  texture.releasePixels();  // a file's pixels come from the file again after a context loss
  texture.glName = name;
  texture.glGeneration = generation_;
  resident_.push_back({WeakPtr<Texture>(&texture), name});
  ++uploads_;
}

void Renderer::uploadPixels(Texture& texture) {
  // Expects the texture's name bound. Only the visible pixels and one texel around them go to GL
  // (glRect): outside them everything is transparent, and so is what clamping to the edge of
  // the part uploaded gives, so the image samples the same. An image of a single colour is one
  // texel.
  const int w = texture.pixelsWide(), h = texture.pixelsHigh();
  const std::vector<uint8_t>& px = texture.pixels();
  texture.glRect = Rect();
  const auto* first = reinterpret_cast<const uint32_t*>(px.data());
  if (std::all_of(first, first + size_t(w) * size_t(h), [&](uint32_t p) { return p == *first; })) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    texture.glBytes = 4;
    return;
  }
  const Texture::PixelBounds& b = texture.visibleBounds();
  const int x0 = std::max(b.x - 1, 0), y0 = std::max(b.y - 1, 0);
  const int x1 = std::min(b.x + b.width + 1, w), y1 = std::min(b.y + b.height + 1, h);
  if (x0 == 0 && y0 == 0 && x1 == w && y1 == h) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    texture.glBytes = size_t(w) * size_t(h) * 4;
    return;
  }
  const int cw = x1 - x0, ch = y1 - y0;
  scratch_.resize(size_t(cw) * size_t(ch) * 4);
  for (int row = 0; row < ch; ++row)
    std::memcpy(&scratch_[size_t(row) * size_t(cw) * 4],
                &px[(size_t(y0 + row) * size_t(w) + size_t(x0)) * 4], size_t(cw) * 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, cw, ch, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
  texture.glRect = Rect(float(x0), float(y0), float(cw), float(ch));
  texture.glBytes = size_t(cw) * size_t(ch) * 4;
}

bool Renderer::uploadEtc1(Texture& texture) {
  // Expects the texture's name bound. The blocks are read from the companion file each time
  // (after a context loss too): nothing of them is kept on the CPU side.
  const int w = texture.pixelsWide(), h = texture.pixelsHigh();
  const uint8_t* pixels = nullptr;
  Texture::PixelBounds part{0, 0, w, h};
  if (texture.etc1ColourOnly()) {
    // The alpha comes from the pixels; a picture of one colour is one texel of them instead.
    const std::vector<uint8_t>& px = texture.pixels();
    const auto* first = reinterpret_cast<const uint32_t*>(px.data());
    if (std::all_of(first, first + size_t(w) * size_t(h), [&](uint32_t p) { return p == *first; }))
      return false;
    pixels = px.data();
    part = etc1VisibleBlocks(w, h, texture.visibleBounds());
  }
  std::optional<Etc1Image> image = texture.readEtc1(part.width, part.height);
  if (!image) return false;
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glCompressedTexImage2D(GL_TEXTURE_2D, 0, kEtc1Format, image->width, image->height, 0,
                         GLsizei(image->blocks.size()), image->blocks.data());
  if (GLenum err = glGetError(); err != GL_NO_ERROR) {
    log("renderer: ETC1 upload of %s failed with GL error 0x%04x: drawn from its PNG",
        texture.name().c_str(), unsigned(err));
    return false;
  }
  texture.glBytes = image->blocks.size();
  if (part.x != 0 || part.y != 0 || part.width != w || part.height != h)
    texture.glRect = Rect(float(part.x), float(part.y), float(part.width), float(part.height));
  if (pixels) uploadAlpha(texture, pixels);
  return true;
}

void Renderer::uploadAlpha(Texture& texture, const uint8_t* rgba) {
  // The alpha of the visible pixels and one clear texel around them, one byte a texel.
  const int w = texture.pixelsWide(), h = texture.pixelsHigh();
  const Texture::PixelBounds& b = texture.visibleBounds();
  const int x0 = std::max(b.x - 1, 0), y0 = std::max(b.y - 1, 0);
  const int x1 = std::min(b.x + b.width + 1, w), y1 = std::min(b.y + b.height + 1, h);
  const int cw = std::max(x1 - x0, 1), ch = std::max(y1 - y0, 1);
  scratch_.assign(size_t(cw) * size_t(ch), 0);
  for (int y = 0; y < y1 - y0; ++y)
    for (int x = 0; x < x1 - x0; ++x)
      scratch_[size_t(y) * size_t(cw) + size_t(x)] =
          rgba[(size_t(y0 + y) * size_t(w) + size_t(x0 + x)) * 4 + 3];
  const GLuint name = newPictureTexture();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, cw, ch, 0, GL_ALPHA, GL_UNSIGNED_BYTE, scratch_.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, boundTexture_);
  texture.glAlphaName = name;
  texture.glAlphaRect = Rect(float(x0), float(y0), float(cw), float(ch));
  texture.glBytes += size_t(cw) * size_t(ch);
  resident_.push_back({WeakPtr<Texture>(&texture), name});
}

void Renderer::resizeAtlasPage(Texture& texture, AtlasPage& page) {
  // A texture of the page's new height, with the rows both have copied over through a
  // framebuffer; where that cannot be, every image on the page is filled in again.
  const int w = page.size(), rows = page.textureHeight();
  const GLuint old = texture.glName;
  const GLuint name = newPictureTexture();
  boundTexture_ = name;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);

  GLint drawing = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
  const bool copied = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (copied) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, std::min(rows, page.glHeight));
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawing));
  glDeleteFramebuffers(1, &fbo);
  if (!copied) page.uploadedEntries = 0;

  glDeleteTextures(1, &old);
  for (Resident& r : resident_)
    if (r.name == old) r.name = name;
  texture.glName = name;
  texture.glBytes = size_t(w) * size_t(rows) * 4;
  page.glHeight = rows;
  ++uploads_;
}

void Renderer::fillAtlasPage(AtlasPage& page) {
  // Expects the page's texture bound. Each image goes in with its border: edge pixels repeated.
  constexpr int b = TextureAtlas::kBorder;
  const auto& entries = page.entries();
  // Entries below uploadedEntries are already in the GL texture, so only the newer ones are
  // copied.
  for (size_t i = page.uploadedEntries; i < entries.size(); ++i) {
    const AtlasPage::Entry& e = entries[i];
    const int w = e.image->pixelsWide(), h = e.image->pixelsHigh();
    const std::vector<uint8_t>& px = e.image->pixels();
    const int bw = w + 2 * b, bh = h + 2 * b;
    // The buffer is shared by all images and may hold old pixels, but the loop below overwrites
    // each byte of the block.
    scratch_.resize(size_t(bw) * size_t(bh) * 4);
    for (int row = 0; row < bh; ++row) {
      // Rows above and below the image repeat its first and last row: with a border of 2, rows 0
      // to 2 all read source row 0.
      const int srcRow = std::clamp(row - b, 0, h - 1);
      const uint8_t* src = &px[size_t(srcRow) * size_t(w) * 4];
      uint8_t* dst = &scratch_[size_t(row) * size_t(bw) * 4];
      // Left border, then the row itself, then the right border. Linear filtering at an edge thus
      // blends with the image's own colour, not with a neighbour on the page.
      for (int c = 0; c < b; ++c) std::memcpy(dst + c * 4, src, 4);
      std::memcpy(dst + b * 4, src, size_t(w) * 4);
      for (int c = 0; c < b; ++c) std::memcpy(dst + (b + w + c) * 4, src + (w - 1) * 4, 4);
    }
    // e.x and e.y mark the image's own corner, so the bordered block starts b pixels before it.
    glTexSubImage2D(GL_TEXTURE_2D, 0, e.x - b, e.y - b, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE,
                    scratch_.data());
    e.image->releasePixels();
  }
  // useTexture() compares this with the entry count to see whether the page needs filling again.
  page.uploadedEntries = entries.size();
}

namespace {
// What the texture takes in GL (as uploaded in the current context).
size_t bytesOf(const Texture& t) {
  return t.glGeneration == Renderer::contextGeneration() && t.glName != 0 ? t.glBytes : 0;
}
}  // namespace

bool Renderer::batchesCoverQuads() const {
  // One run of quads after the other, none empty, all within what one upload and the index buffer
  // hold.
  int next = 0;
  for (const Batch& b : batches_) {
    if (b.first != next || b.count <= 0) return false;
    next += b.count;
  }
  return next == int(quadData_.size()) && next <= kMaxQuadsPerUpload;
}

bool Renderer::isResident(const Texture& texture) const {
  // A name made in this context that is still this texture's, and, for a page, every image on it
  // filled in.
  if (texture.glGeneration != generation_ || texture.glName == 0) return false;
  const bool listed = std::any_of(resident_.begin(), resident_.end(), [&](const Resident& r) {
    return r.name == texture.glName && r.texture.get() == &texture;
  });
  const AtlasPage* page = TextureAtlas::instance().pageOf(&texture);
  return listed && (!page || page->uploadedEntries == page->entries().size());
}

size_t Renderer::textureBytesLastFrame() const {
  size_t bytes = 0;
  // Textures destroyed since the frame are skipped, so the sum can shrink between frames.
  for (const WeakPtr<Texture>& t : frameTextures_)
    if (const Texture* texture = t.get()) bytes += bytesOf(*texture);
  return bytes;
}

int Renderer::residentTextures() const {
  // A texture with its alpha apart has two names: it counts once, by its own.
  return int(std::count_if(resident_.begin(), resident_.end(), [](const Resident& r) {
    const Texture* t = r.texture.get();
    return t && t->glName == r.name;
  }));
}

size_t Renderer::residentTextureBytes() const {
  size_t bytes = 0;
  for (const Resident& r : resident_)
    if (const Texture* texture = r.texture.get(); texture && texture->glName == r.name)
      bytes += bytesOf(*texture);
  return bytes;
}

void Renderer::releaseDeadTextures() {
  // Names of textures destroyed since the last frame, all made in this context.
  std::erase_if(resident_, [](const Resident& r) {
    // Living textures keep their entry. For a dead one the name is deleted here and the entry goes
    // with it, so no name is deleted twice.
    if (!r.texture.expired()) return false;
    glDeleteTextures(1, &r.name);
    return true;
  });
}

}  // namespace engine
