/*
 * Holds the demos in one function-local map, created on first use, so registering does not depend
 * on static initialisation order. Its ordered keys give Names() its sorting.
 */
#include "platform/shell/DemoRegistry.h"

#include <map>

namespace rs {

namespace {
std::map<std::string, DemoRegistry::Demo>& Demos() {
  static std::map<std::string, DemoRegistry::Demo> demos;
  return demos;
}
}  // namespace

void DemoRegistry::Register(std::string name, std::string description, Builder build) {
  // The name is copied here because it is moved into the map key next.
  Demo demo{name, std::move(description), std::move(build)};
  Demos().insert_or_assign(std::move(name), std::move(demo));
}

const DemoRegistry::Demo* DemoRegistry::Find(const std::string& name) {
  auto it = Demos().find(name);
  return it != Demos().end() ? &it->second : nullptr;
}

std::vector<std::string> DemoRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, demo] : Demos()) names.push_back(name);
  return names;
}

}  // namespace rs
