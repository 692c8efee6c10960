/*
 * Makes a coloured stderr logger spdlog's default once the level name has parsed; an unknown name
 * changes nothing.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdlib>

namespace rs::log {

bool Init(std::string_view level) {
  const auto parsed = spdlog::level::from_str(std::string(level));
  // from_str also answers off for names it does not know.
  if (parsed == spdlog::level::off && level != "off") return false;
  auto logger = spdlog::stderr_color_mt("rollstack");
  logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  spdlog::set_default_logger(logger);
  spdlog::set_level(parsed);
  return true;
}

namespace detail {
void Abort() { std::abort(); }
}  // namespace detail

}  // namespace rs::log
