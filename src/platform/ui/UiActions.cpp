/*
 * Keeps one process-wide table from action names to handlers, shared by the static methods.
 * Lookups match the name exactly, letter case included; when one fails, a caller can ask for the
 * closest registered name, found by edit distance with case ignored.
 */
#include "platform/ui/UiActions.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace rs {

namespace {
// Built on first use, so registration works even during static initialisation. std::less<> lets
// find take a string_view without making a string.
std::map<std::string, UiActions::Handler, std::less<>>& Handlers() {
  static std::map<std::string, UiActions::Handler, std::less<>> handlers;
  return handlers;
}
// Letters added, removed or changed to turn `a` into `b`, case aside.
size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the table is enough: row[j] is the cost of turning the part of a read so far into
  // the first j letters of b.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}
}  // namespace

std::string UiActions::NearestName(std::string_view name, size_t maxEdits) {
  std::string nearest;
  size_t best = maxEdits + 1;
  for (const auto& [registered, handler] : Handlers()) {
    // The difference in length is a lower bound on the distance: against a best of 2, a gap of 2
    // cannot win.
    const size_t gap = registered.size() > name.size() ? registered.size() - name.size() : name.size() - registered.size();
    if (gap >= best) continue;
    const size_t distance = EditDistance(name, registered);
    if (distance < best) {
      best = distance;
      nearest = registered;
    }
  }
  return nearest;
}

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
