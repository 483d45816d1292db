/*
 * Pins the HTML head written at the top of a chat log file. One test compares it byte for byte
 * with a stored text; the other splits it into lines and checks that the title and the font change
 * their own lines and nothing else.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/Globals.h"

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  // Cuts at line feeds and leaves them out. For "a\nb\n" it yields "a" and "b", and at ends on 4,
  // the text's size; a last line without a feed would leave at short of it.
  for (size_t lf; (lf = text.find('\n', at)) != std::string::npos; at = lf + 1) out.push_back(text.substr(at, lf - at));
  EXPECT_EQ(at, text.size()) << "the last line ends with a line feed too";
  return out;
}

const char* kExpectedEmptyHead =
    "<!DOCTYPE html>\n<html>\n<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
    "<title> - </title>\n<style>\nbody {font-family: Arial;\nfont-size: 9pt;}\n"
    "h1 {font-size: 10pt;\nfont: bold;\ndisplay: inline;}\n"
    "h2 {font-size: 10pt;\nfont: bold;\ndisplay: inline;\nfont-style: italic;}\n"
    ".t1 {font-style: italic;\ncolor: #009600;}\n.t2 {color: #A0A0A0;}\n"
    ".c1 {color: #9F4F4F;}\n.c2 {color: #9F6D46;}\n.c3 {color: #9F8C4F;}\n.c4 {color: #959F4F;}\n"
    ".c5 {color: #769F4F;}\n.c6 {color: #589F4F;}\n.c7 {color: #4F9F64;}\n.c8 {color: #4F9F82;}\n"
    ".c9 {color: #4F9E9F;}\n.c10 {color: #4F809F;}\n.c11 {color: #4F629F;}\n.c12 {color: #5A4F9F;}\n"
    ".c13 {color: #794F9F;}\n.c14 {color: #974F9F;}\n.c15 {color: #9F4F8A;}\n.c16 {color: #9F4F6B;}\n"
    "[data-theme=dark] body{background:#1e1e1e;color:#e0e0e0;}\n"
    "[data-theme=dark] .t1{color:#7fc97f;}\n[data-theme=dark] .t2{color:#888;}\n"
    "</style>\n</head>\n<body>\n";

}  // namespace

TEST(GlobalsLogHead, BytesOfTheEmptyHead) {
  // This test sets no font hook and expects Arial. That differs from a hook that returns an empty
  // name, which the next test finds written as it is.
  std::string head = Globals::LogToFileCSS("", "");
  EXPECT_EQ(head, kExpectedEmptyHead);
  EXPECT_EQ(head.size(), 868u);
  EXPECT_EQ(lines(head).size(), 40u);
  EXPECT_EQ(head.find('\r'), std::string::npos);
}

TEST(GlobalsLogHead, TitleAndFont) {
  std::string font = "Times New Roman";
  Globals::PrefLogFontMenu = [&] { return font; };
  auto head = lines(Globals::LogToFileCSS("Central Plaza", "Monday, January 5, 2026"));
  EXPECT_EQ(head[4], "<title>Central Plaza - Monday, January 5, 2026</title>");
  EXPECT_EQ(head[6], "body {font-family: Times New Roman;");
  // Title text is escaped for HTML, so a room name with angle brackets or an ampersand cannot
  // break the markup.
  EXPECT_EQ(lines(Globals::LogToFileCSS("A<b>&C", "x>y"))[4], "<title>A&lt;b&gt;&amp;C - x&gt;y</title>");

  auto before = lines(Globals::LogToFileCSS("S", "D"));
  EXPECT_EQ(lines(Globals::LogToFileCSS("S", "D")), before);
  // The hook reads this variable by reference, so the next head already uses the empty name
  // without a new hook.
  font = "";
  auto after = lines(Globals::LogToFileCSS("S", "D"));
  // Index 6 is the body line that holds the font name, the one line allowed to differ.
  for (size_t i = 0; i < before.size(); ++i)
    if (i != 6) {
      EXPECT_EQ(after[i], before[i]) << i;
    }
  EXPECT_EQ(after[6], "body {font-family: ;");
  Globals::PrefLogFontMenu = nullptr;
}
