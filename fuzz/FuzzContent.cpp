// The scene, template and level loader on arbitrary file text: every input is either a template
// or a load error naming the file, never a crash.

#include "game/GameBootstrap.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ContentFolder.h"
#include "platform/core/Log.h"
#include "platform/data/ContentLibrary.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Template.h"
#include "platform/ui/UiSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string ContentRoot() {
  const char* root = std::getenv("ROLLSTACK_CONTENT");
  return root != nullptr && *root != '\0' ? root : ROLLSTACK_DEFAULT_CONTENT;
}

bool Setup() {
  rs::log::Init("off");
  rs::ContentFolder::Set(ContentRoot());
  rs::RegisterPhysicsComponents();
  rs::RegisterRenderComponents();
  rs::RegisterUiComponents();
  rs::RegisterAudioComponents();
  rs::RegisterGameComponents();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  // A fresh library each time: the named templates of one input must not serve the next.
  rs::ContentLibrary library(ContentRoot());
  rs::ContentLibrary::SetCurrent(&library);
  std::string error;
  auto parsed = library.ParseTemplate("fuzz.json", std::string(reinterpret_cast<const char*>(data), size), error);
  if (!parsed && error.rfind(library.DisplayPath("fuzz.json"), 0) != 0) {
    std::fprintf(stderr, "a load error that does not start with its file: %s\n", error.substr(0, 300).c_str());
    std::abort();
  }
  rs::ContentLibrary::SetCurrent(nullptr);
  return 0;
}
