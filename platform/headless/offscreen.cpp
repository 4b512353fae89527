/*
 * Draws the engine's frames without a window, on a GL ES 2 context made through EGL, into a
 * pbuffer or a framebuffer object. Offscreen::create gets the process-wide display, then
 * makeContext picks the target, creates the context and starts the renderer singleton. Rendering
 * and reading back go through makeCurrent first, so they work after another context was current on
 * the thread. loseContext destroys the context and runs makeContext again on the same object.
 */
#include "platform/headless/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/texture/png.h"

namespace headless {

namespace {

// Matches whole names in a space-separated list: a hit must start the list or follow a space, and
// end at a space or the terminator. A name that is only the beginning of a longer one is passed
// over and the search continues behind it. A null list, which eglQueryString gives on failure,
// contains nothing.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// eglGetError resets the code it returns and reflects the latest EGL call, so call this directly
// after the failure.
std::string eglFailure(const char* what) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, unsigned(eglGetError()));
  return buf;
}

bool initialize(EGLDisplay display) {
  EGLint major = 0, minor = 0;
  return display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) == EGL_TRUE;
}

EGLDisplay tryDisplays() {
  // Mesa's surfaceless platform needs no window system and no GPU.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (hasExtension(client, "EGL_MESA_platform_surfaceless")) {
    // An extension entry point has to be looked up at run time. If the lookup or the
    // initialisation fails, control falls through to the default display below.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      EGLDisplay d =
          getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (initialize(d)) return d;
    }
  }
  // Older loaders: the default display, told to be surfaceless unless the caller chose.
  setenv("EGL_PLATFORM", "surfaceless", 0);
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  return initialize(d) ? d : EGL_NO_DISPLAY;
}

// One display for the process, initialised on first use and kept (other EGL users in the process,
// such as SDL, may share it).
EGLDisplay sharedDisplay(std::string* error) {
  // A failed attempt leaves EGL_NO_DISPLAY here, so a later call tries again.
  static EGLDisplay display = EGL_NO_DISPLAY;
  if (display != EGL_NO_DISPLAY) return display;
  display = tryDisplays();
  if (display == EGL_NO_DISPLAY && !std::getenv("LIBGL_ALWAYS_SOFTWARE")) {
    // A GPU driver that cannot start here: Mesa's software rasteriser can.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    display = tryDisplays();
  }
  if (display == EGL_NO_DISPLAY && error) *error = eglFailure("opening an EGL display");
  return display;
}

// Owns the context, the surface and the framebuffer objects, but not the display, which it never
// terminates. The constructor only stores its arguments; makeContext must succeed before the
// object can draw.
class EglOffscreen final : public Offscreen {
 public:
  EglOffscreen(EGLDisplay display, int width, int height, Target target)
      : display_(display), width_(width), height_(height), wanted_(target) {}

  // GL objects can only be deleted while their context is current, so they go before
  // destroyContext. This also runs after a makeContext that failed half way, which is why the
  // handles are tested.
  ~EglOffscreen() override {
    if (context_ != EGL_NO_CONTEXT && makeCurrent()) {
      engine::Renderer::instance().shutdown();
      if (fbo_) glDeleteFramebuffers(1, &fbo_);
      if (colour_) glDeleteRenderbuffers(1, &colour_);
    }
    destroyContext();
    eglReleaseThread();
  }

  bool makeContext(std::string* error) {
    // The bound API is per-thread state and decides which kind of context eglCreateContext makes.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(error, eglFailure("eglBindAPI"));
    const char* exts = eglQueryString(display_, EGL_EXTENSIONS);
    EGLConfig config = nullptr;
    EGLint count = 0;
    target_ = Target::Framebuffer;
    if (wanted_ != Target::Framebuffer) {
      const EGLint attribs[] = {EGL_RENDERABLE_TYPE,
                                EGL_OPENGL_ES2_BIT,
                                EGL_SURFACE_TYPE,
                                EGL_PBUFFER_BIT,
                                EGL_RED_SIZE,
                                8,
                                EGL_GREEN_SIZE,
                                8,
                                EGL_BLUE_SIZE,
                                8,
                                EGL_ALPHA_SIZE,
                                8,
                                EGL_NONE};
      // Without a pbuffer config, an explicit Pbuffer request fails, while Auto falls through to
      // the framebuffer path.
      if (eglChooseConfig(display_, attribs, &config, 1, &count) && count > 0)
        target_ = Target::Pbuffer;
      else if (wanted_ == Target::Pbuffer)
        return fail(error, "the EGL display has no pbuffer config for GL ES 2");
    }
    if (target_ == Target::Framebuffer) {
      if (!hasExtension(exts, "EGL_KHR_surfaceless_context"))
        return fail(error, "the EGL display has neither pbuffers nor surfaceless contexts");
      // Surface type 0 asks for no surface support. Left out, it would default to EGL_WINDOW_BIT,
      // which a display without windows may not offer.
      const EGLint attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                EGL_NONE};
      if (!eglChooseConfig(display_, attribs, &config, 1, &count) || count == 0) {
        if (!hasExtension(exts, "EGL_KHR_no_config_context"))
          return fail(error, "no EGL config for GL ES 2");
        config = EGL_NO_CONFIG_KHR;
      }
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    if (context_ == EGL_NO_CONTEXT) return fail(error, eglFailure("eglCreateContext"));
    // In framebuffer mode surface_ stays EGL_NO_SURFACE, and makeCurrent relies on
    // EGL_KHR_surfaceless_context to accept that.
    if (target_ == Target::Pbuffer) {
      const EGLint surfaceAttribs[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
      surface_ = eglCreatePbufferSurface(display_, config, surfaceAttribs);
      if (surface_ == EGL_NO_SURFACE) return fail(error, eglFailure("eglCreatePbufferSurface"));
    }
    if (!makeCurrent()) return fail(error, eglFailure("eglMakeCurrent"));
    // Needs the context made current above, and leaves the new framebuffer bound when the
    // renderer's init runs.
    if (target_ == Target::Framebuffer && !makeFramebuffer(error)) return false;
    if (!engine::Renderer::instance().init(width_, height_))
      return fail(error, "the GL renderer cannot start (see the log)");
    return true;
  }

  void renderFrame() override {
    if (!makeCurrent()) return;
    engine::Renderer::instance().render();
  }

  void finishFrame() override {
    if (makeCurrent()) glFinish();
  }

  // Renders anew before reading, so the file shows the renderer's present state rather than the
  // last finished frame.
  bool writePng(const std::string& path, std::string* error) override {
    renderFrame();
    std::vector<uint8_t> px = readPixels();
    if (px.empty()) return fail(error, "no frame to read");
    if (!engine::writePngFile(path, width_, height_, px.data()))
      return fail(error, "cannot write " + path);
    return true;
  }

  bool loseContext(std::string* error) override {
    // Gone without warning, as on a phone: nothing of the old context is freed by hand.
    destroyContext();
    // Names from the old context mean nothing in the new one. Left non-zero, fbo_ would be bound
    // by the makeCurrent call in makeContext, before a new framebuffer exists.
    fbo_ = colour_ = 0;
    return makeContext(error);
  }

  int lastDrawCalls() const override { return engine::Renderer::instance().drawCallsLastFrame(); }

  std::vector<uint8_t> readPixels() override {
    std::vector<uint8_t> px;
    if (!makeCurrent()) return px;
    const size_t row = size_t(width_) * 4;
    std::vector<uint8_t> gl(row * size_t(height_));
    // Rows of 4-byte pixels are already multiples of 4, so GL adds no padding: 800 pixels take
    // exactly 3200 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
    if (glGetError() != GL_NO_ERROR) return px;
    // GL's rows run bottom to top. The framebuffer is opaque (cleared to opaque black); blend
    // modes of particle files may still leave alpha below 1, which a screen does not show.
    px.resize(gl.size());
    // With a height of 600, y = 0 copies GL row 599 and y = 599 copies row 0.
    for (int y = 0; y < height_; ++y)
      std::memcpy(&px[size_t(y) * row], &gl[size_t(height_ - 1 - y) * row], row);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
  }

  // Rebinds the framebuffer object only when it really switches contexts. Code that binds another
  // framebuffer while this context is current must therefore restore the binding itself.
  bool makeCurrent() override {
    if (context_ == EGL_NO_CONTEXT) return false;
    if (eglGetCurrentContext() == context_) return true;
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) return false;
    if (fbo_) glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  Target target() const override { return target_; }
  std::string description() const override { return engine::Renderer::instance().glDescription(); }

 private:
  // Attaches colour only, with no depth or stencil buffer.
  bool makeFramebuffer(std::string* error) {
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    // RGBA8 renderbuffers are an extension in GL ES 2 (OES_rgb8_rgba8), present on Mesa.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width_, height_);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      return fail(error, "the offscreen framebuffer is incomplete");
    return true;
  }

  // Unbinds first, because EGL defers destroying a context or surface that is still current.
  // Resetting the handles lets makeContext start afresh and makes a repeated call skip them.
  void destroyContext() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    surface_ = EGL_NO_SURFACE;
    context_ = EGL_NO_CONTEXT;
  }

  static bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
  }

  EGLDisplay display_;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  GLuint fbo_ = 0, colour_ = 0;
  int width_, height_;
  // The caller's request, kept unchanged so that each makeContext chooses afresh; target_ holds
  // the outcome.
  Target wanted_;
  Target target_ = Target::Auto;
};

}  // namespace

std::unique_ptr<Offscreen> Offscreen::create(int width, int height, std::string* error,
                                             Target target) {
  // At the upper limit one RGBA readback already takes 16384 x 16384 x 4 = 1,073,741,824 bytes.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    if (error) *error = "bad surface size " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }
  EGLDisplay display = sharedDisplay(error);
  if (display == EGL_NO_DISPLAY) return nullptr;
  auto offscreen = std::make_unique<EglOffscreen>(display, width, height, target);
  if (!offscreen->makeContext(error)) return nullptr;
  return offscreen;
}

}  // namespace headless
