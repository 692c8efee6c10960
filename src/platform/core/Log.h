#pragma once
// The engine log: spdlog to stderr. The game's on-screen debug log is a separate thing.

#include <spdlog/spdlog.h>

#include <string_view>

namespace rs::log {

/// Sets up the engine log on stderr at the given level ("trace", "debug", "info", "warn",
/// "error", "off"); returns false for an unknown level name.
bool Init(std::string_view level = "info");

using spdlog::debug;
using spdlog::error;
using spdlog::info;
using spdlog::trace;
using spdlog::warn;

}  // namespace rs::log

/// A broken precondition: asserts with the message in debug builds; in release logs once per
/// call site and runs `onFail` (typically `return`).
#ifndef NDEBUG
#define RS_CHECK(cond, onFail, ...)                                          \
  do {                                                                      \
    if (!(cond)) {                                                          \
      spdlog::critical("{}:{}: check failed: {}", __FILE__, __LINE__, #cond); \
      spdlog::critical(__VA_ARGS__);                                        \
      ::rs::log::detail::Abort();                                           \
    }                                                                       \
  } while (0)
#else
#define RS_CHECK(cond, onFail, ...)                                  \
  do {                                                              \
    if (!(cond)) {                                                  \
      static bool rsLogged = false;                                 \
      if (!rsLogged) {                                              \
        rsLogged = true;                                            \
        spdlog::error("{}:{}: check failed: {}", __FILE__, __LINE__, #cond); \
        spdlog::error(__VA_ARGS__);                                 \
      }                                                             \
      onFail;                                                       \
    }                                                               \
  } while (0)
#endif

namespace rs::log::detail {
[[noreturn]] void Abort();
}
