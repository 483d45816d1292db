// The head of a chat-log page: its title and the style sheet of the log lines below it.
#include <string_view>

#include "core/Globals.h"

namespace Globals {

std::function<std::string()> PrefLogFontMenu;

namespace {

// Makes text fit between HTML tags. It goes over the input once, so the ampersands it adds are not
// escaped again: "<b>" becomes "&lt;b&gt;", while an "&lt;" already in the text becomes "&amp;lt;"
// and shows as typed. Quotation marks stay as they are, so the result suits element text and not
// attribute values.
std::string escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// Lines 8 to 37 of the head, each with its line feed.
constexpr std::string_view kStyleRules =
    "font-size: 9pt;}\n"
    "h1 {font-size: 10pt;\n"
    "font: bold;\n"
    "display: inline;}\n"
    "h2 {font-size: 10pt;\n"
    "font: bold;\n"
    "display: inline;\n"
    "font-style: italic;}\n"
    ".t1 {font-style: italic;\n"
    "color: #009600;}\n"
    ".t2 {color: #A0A0A0;}\n"
    ".c1 {color: #9F4F4F;}\n"
    ".c2 {color: #9F6D46;}\n"
    ".c3 {color: #9F8C4F;}\n"
    ".c4 {color: #959F4F;}\n"
    ".c5 {color: #769F4F;}\n"
    ".c6 {color: #589F4F;}\n"
    ".c7 {color: #4F9F64;}\n"
    ".c8 {color: #4F9F82;}\n"
    ".c9 {color: #4F9E9F;}\n"
    ".c10 {color: #4F809F;}\n"
    ".c11 {color: #4F629F;}\n"
    ".c12 {color: #5A4F9F;}\n"
    ".c13 {color: #794F9F;}\n"
    ".c14 {color: #974F9F;}\n"
    ".c15 {color: #9F4F8A;}\n"
    ".c16 {color: #9F4F6B;}\n"
    "[data-theme=dark] body{background:#1e1e1e;color:#e0e0e0;}\n"
    "[data-theme=dark] .t1{color:#7fc97f;}\n"
    "[data-theme=dark] .t2{color:#888;}\n";

}  // namespace

// Builds the page from the doctype through the opening body tag and leaves the body open, so log
// lines can be appended straight after it. Without a font hook the page uses Arial.
std::string LogToFileCSS(const std::string& serverName, const std::string& dateText) {
  std::string font = PrefLogFontMenu ? PrefLogFontMenu() : "Arial";
  std::string head;
  head.reserve(1024);
  head += "<!DOCTYPE html>\n<html>\n<head>\n";
  head += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n";
  head += "<title>" + escaped(serverName) + " - " + escaped(dateText) + "</title>\n";
  head += "<style>\n";
  // The body rule stays open here: kStyleRules begins with its font size and closing brace, so the
  // two must stay next to each other in this order.
  head += "body {font-family: " + font + ";\n";
  head += kStyleRules;
  head += "</style>\n</head>\n<body>\n";
  return head;
}

}  // namespace Globals
