// Reading the committed carried files for their tests: a file of assets/ whole, and fields of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace asset_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadAsset(const std::string& name) {
  std::ifstream in(std::string(QUENDRIX_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::uint32_t Le(const Bytes& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = v << 8 | b.at(at + i);
  return v;
}

inline std::uint32_t Be(const Bytes& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) v = v << 8 | b.at(at + i);
  return v;
}

inline std::string Text(const Bytes& b, std::size_t at, std::size_t size) {
  return std::string(b.begin() + at, b.begin() + at + size);
}

}  // namespace asset_test
