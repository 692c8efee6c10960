#include "platform/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  rs::log::Init("warn");
  return RUN_ALL_TESTS();
}
