#pragma once
// Captures the debug log lines (category and text) for the length of a test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globals.h"

namespace zirn_test {

class LogCapture {
public:
  LogCapture() {
    Globals::MainDebugEnabled = [] { return true; };
    Globals::DebugConsoleLogCat = [this](int64_t cat, const std::string& text, fw::Color) {
      lines.push_back({cat, text});
    };
  }
  ~LogCapture() {
    Globals::MainDebugEnabled = nullptr;
    Globals::DebugConsoleLogCat = nullptr;
  }
  // Lines that begin with the prefix.
  std::vector<std::string> starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    return out;
  }
  struct Line {
    int64_t category;
    std::string text;
  };
  std::vector<Line> lines;
};

}  // namespace zirn_test
