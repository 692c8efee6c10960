/*
 * Sets up an EGL context without a surface and a framebuffer of renderbuffers to draw into. Create
 * goes through display, API, config, context and framebuffer in that order, each step needing the
 * one before, and returns at the first failure with the members set so far left for the
 * destructor. Once it has succeeded, callers draw, fetch the image with ReadPixels and look up
 * single colours in that copy with Pixel.
 */
#include "platform/render/OffscreenGlContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace rs {

OffscreenGlContext::~OffscreenGlContext() {
  if (context_ != nullptr) {
    // The framebuffer and renderbuffers go first because GL calls need a current context; the
    // context is then released before it is destroyed.
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  // Outside the context check, because Create can fail after eglInitialize and leave a display but
  // no context.
  if (display_ != nullptr) eglTerminate(display_);
}

bool OffscreenGlContext::Create(int width, int height, std::string& error, OffscreenGlApi api) {
  const bool es = api == OffscreenGlApi::Es30;
  width_ = width;
  height_ = height;
  // Mesa's surfaceless platform renders on the CPU when there is no GPU and needs no display.
  display_ = EGL_NO_DISPLAY;
  // Asking with EGL_NO_DISPLAY queries the client extensions, the only ones that can be known
  // before a display exists. Without both of them the default display is tried instead.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") &&
      epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  if (display_ == EGL_NO_DISPLAY) display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint major = 0;
  EGLint minor = 0;
  if (display_ == EGL_NO_DISPLAY || eglInitialize(display_, &major, &minor) != EGL_TRUE) {
    // Reset so that the destructor does not terminate a display that was never initialised.
    display_ = nullptr;
    error = "no EGL display";
    return false;
  }
  // eglCreateContext makes a context for whichever API is bound at that moment, so this must come
  // before it.
  if (eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API) != EGL_TRUE) {
    error = es ? "EGL cannot bind the OpenGL ES API" : "EGL cannot bind the OpenGL API";
    return false;
  }
  // The surface type has to be named although no pbuffer is made: EGL's default asks for window
  // support, which a surfaceless display need not offer.
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also reports success when nothing matches, hence the separate test of count.
  if (eglChooseConfig(display_, configAttribs, &config, 1, &count) != EGL_TRUE || count == 0) {
    error = es ? "no EGL config for OpenGL ES 3" : "no EGL config for OpenGL";
    return false;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  const EGLint esContextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, es ? esContextAttribs : contextAttribs);
  if (context_ == EGL_NO_CONTEXT) {
    context_ = nullptr;
    error = es ? "EGL cannot make a GLES 3.0 context" : "EGL cannot make a GL 3.3 core context";
    return false;
  }
  if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) != EGL_TRUE) {
    error = "EGL cannot make the context current without a surface";
    return false;
  }
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "offscreen framebuffer incomplete";
    return false;
  }
  // A context first made current without a surface starts with an empty viewport, so it has to be
  // set to the framebuffer's size.
  glViewport(0, 0, width, height);
  return true;
}

void OffscreenGlContext::MakeCurrent() const {
  if (context_ != nullptr) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

void OffscreenGlContext::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

std::vector<uint8_t> OffscreenGlContext::ReadPixels() const {
  std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
  // Only the read binding changes, so drawing continues into whatever framebuffer was bound for
  // it. The binding and the pack alignment stay as set here.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// `pixels` must come from ReadPixels of this context, with x and y inside its size; neither is
// checked. In a 64 pixel wide image, (2, 1) starts at byte (64 + 2) * 4 = 264.
ColorRGBA OffscreenGlContext::Pixel(const std::vector<uint8_t>& pixels, int x, int y) const {
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace rs
