#pragma once
// Reading and writing whole files behind the back of the classes under test.
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/FolderItem.h"

namespace kc_test {
inline std::string ReadFileBytes(const fw::FolderItem& f) {
  std::ifstream in(f.NativePath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void WriteFileBytes(const fw::FolderItem& f, const std::string& bytes) {
  std::ofstream(f.NativePath(), std::ios::binary) << bytes;
}
}  // namespace kc_test
