// The input-script reader (--input FILE) on arbitrary bytes: a script or an error naming the line.

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rs::InputSystem input;
  std::string error;
  auto script =
      rs::InputScript::ParseReplay("fuzz.jsonl", std::string(reinterpret_cast<const char*>(data), size), input, error);
  if (!script && error.rfind("fuzz.jsonl", 0) != 0) std::abort();
  return 0;
}
