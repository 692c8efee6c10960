/*
 * Copies the drawn frame from OpenGL into a PNG and reads PNGs back for comparison. Saving needs a
 * current GL context and must happen before the buffers are swapped, as the back buffer's content
 * is undefined afterwards.
 */
#include "platform/shell/Screenshot.h"

#include "platform/core/PngFile.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace rs {

bool Screenshot::SaveBackBuffer(const std::string& path, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "nothing to capture: the window has no pixels";
    return false;
  }
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> pixels(row * height);
  glReadBuffer(GL_BACK);
  // Rows are packed without padding, matching the buffer of width * 4 bytes a row; the setting
  // stays in the context afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom-up, PNG's top-down; the window shows no transparency.
  std::vector<uint8_t> flipped(pixels.size());
  // With a height of 3, output row 0 takes GL row 2.
  for (int y = 0; y < height; ++y) {
    std::memcpy(flipped.data() + static_cast<size_t>(y) * row, pixels.data() + static_cast<size_t>(height - 1 - y) * row, row);
  }
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  std::string why;
  if (!PngFile::Write(path, flipped.data(), width, height, why)) {
    error = "cannot write the screenshot " + path + ": " + why + " (does the folder exist?)";
    return false;
  }
  return true;
}

bool Screenshot::LoadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                         std::string& error) {
  std::string why;
  if (PngFile::Read(path, rgba, width, height, why)) return true;
  error = "cannot read " + path + ": " + why;
  return false;
}

}  // namespace rs
