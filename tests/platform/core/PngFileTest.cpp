/*
 * Writes small RGBA images with PngFile into the fixture's temporary folder and reads them back,
 * then gives the reader broken input. The round trip checks size and pixels separately from the
 * file, and the fault test checks that damaged content and unusable paths make the calls return
 * false. The `why` string passed to each call carries the reason for a fault out to the test.
 */
#include "platform/core/PngFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace rs::test {
namespace {

using PngFileTest = TempFolderTest;

TEST_F(PngFileTest, WhatIsWrittenReadsBackPixelForPixel) {
  // Straight alpha: a colour under a nearly clear alpha keeps its value.
  const std::vector<uint8_t> pixels = {255, 0, 0, 255,  0, 255, 0, 128,  0, 0, 255, 1,
                                       10, 20, 30, 0,   200, 100, 50, 255, 7, 7, 7, 77};
  const std::string path = dir_ + "/six.png";
  std::string why;
  ASSERT_TRUE(PngFile::Write(path, pixels.data(), 3, 2, why)) << why;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(PngFile::ReadSize(path, width, height, why)) << why;
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  std::vector<uint8_t> read;
  ASSERT_TRUE(PngFile::Read(path, read, width, height, why)) << why;
  EXPECT_EQ(read, pixels);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
}

TEST_F(PngFileTest, DamagedOrMissingFilesAreFaultsNeverCrashes) {
  const std::vector<uint8_t> pixels(64 * 64 * 4, 90);
  const std::string whole = dir_ + "/whole.png";
  std::string why;
  ASSERT_TRUE(PngFile::Write(whole, pixels.data(), 64, 64, why)) << why;
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string huge = bytes;
  // Bytes 0 to 15 of a PNG hold the signature and the header chunk's length and type, so byte 16
  // is the top byte of the big-endian width: 0x00000040 (64) becomes 0x7f000040.
  huge[16] = 0x7f;  // a width of about two billion
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"cut.png", bytes.substr(0, bytes.size() / 2)}, {"text.png", "no picture at all"}, {"huge.png", huge}};
  for (const auto& c : cases) {
    const std::string path = dir_ + "/" + c.name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Read opens it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    std::vector<uint8_t> read;
    int width = 0;
    int height = 0;
    why.clear();
    EXPECT_FALSE(PngFile::Read(path, read, width, height, why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
  std::vector<uint8_t> read;
  int width = 0;
  int height = 0;
  EXPECT_FALSE(PngFile::Read(dir_ + "/absent.png", read, width, height, why));
  EXPECT_FALSE(PngFile::Write(dir_ + "/no/such/folder.png", pixels.data(), 64, 64, why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace rs::test
