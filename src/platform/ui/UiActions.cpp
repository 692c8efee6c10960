#include "platform/ui/UiActions.h"

#include <map>

namespace rs {

namespace {
std::map<std::string, UiActions::Handler, std::less<>>& Handlers() {
  static std::map<std::string, UiActions::Handler, std::less<>> handlers;
  return handlers;
}
}  // namespace

void UiActions::Register(std::string name, Handler handler) {
  Handlers().insert_or_assign(std::move(name), std::move(handler));
}

void UiActions::Unregister(std::string_view name) {
  auto& handlers = Handlers();
  if (auto it = handlers.find(name); it != handlers.end()) handlers.erase(it);
}

const UiActions::Handler* UiActions::Find(std::string_view name) {
  auto& handlers = Handlers();
  auto it = handlers.find(name);
  return it != handlers.end() ? &it->second : nullptr;
}

void UiActions::Clear() { Handlers().clear(); }

}  // namespace rs
