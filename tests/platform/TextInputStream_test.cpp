/*
 * Writes raw bytes to a fresh file, opens a stream on it and compares the text that comes back.
 * Lines are read until the end, or one line and then the rest; where an encoding is used, it is
 * set before the first read.
 */
#include "platform/files/TextInputStream.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "tests/platform/FileTestHelpers.h"
#include "tests/support/TestEnv.h"

using fw::FolderItem;
using fw::TextInputStream;

namespace {
FolderItem fileWith(const std::string& bytes) {
  FolderItem f(kc_test::FreshFolder("textin").string() + "/t.txt");
  kc_test::WriteFileBytes(f, bytes);
  return f;
}
// The end is asked for before each read, so an empty file gives no lines and a final line end adds
// no empty one.
std::vector<std::string> allLines(TextInputStream& in) {
  std::vector<std::string> lines;
  while (!in.EndOfFile()) lines.push_back(in.ReadLine());
  return lines;
}
}  // namespace

TEST(TextInputStream, AcceptsEveryLineEnd) {
  using Lines = std::vector<std::string>;
  struct Case { const char* what; std::string bytes; Lines lines; };
  // The CR is byte 65536 and the LF comes right after it; taken for two line ends, they would give
  // an extra empty line.
  const std::string longLine(65535, 'x');  // puts the CR of a CR LF at the end of a read chunk
  Case cases[] = {
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"mixed, empty lines", "a\r\n\rb\n\nc", {"a", "", "b", "", "c"}},
      {"no end on the last line", "only", {"only"}},
      {"CR LF across a chunk boundary", longLine + "\r\nnext", {longLine, "next"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    auto in = TextInputStream::Open(fileWith(c.bytes));
    EXPECT_EQ(allLines(*in), c.lines) << c.what;
  }
}

TEST(TextInputStream, ReadAllAfterALineAndEncodings) {
  auto in = TextInputStream::Open(fileWith("first\r\nrest \xC3\xA9\n"));
  EXPECT_EQ(in->ReadLine(), "first");
  EXPECT_EQ(in->ReadAll(), "rest \xC3\xA9\n");
  EXPECT_TRUE(in->EndOfFile());
  EXPECT_EQ(in->ReadLine(), "");

  auto latin = TextInputStream::Open(fileWith("caf\xE9\n"));
  latin->SetEncoding("ISO-8859-1");
  EXPECT_EQ(latin->ReadLine(), "caf\xC3\xA9");

  // Three bytes are not a whole number of UTF-16 units: one is left over, and reading must still
  // not throw.
  auto bad = TextInputStream::Open(fileWith("a\xFF" "b"));
  bad->SetEncoding("UTF-16BE");
  EXPECT_NO_THROW(bad->ReadAll());
  EXPECT_THROW(bad->SetEncoding("no-such-encoding"), fw::UnsupportedFormatException);
}
