#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

int main() {
  rs::log::Init("info");
  rs::Engine engine;
  engine.RunFrames(10);
  return 0;
}
