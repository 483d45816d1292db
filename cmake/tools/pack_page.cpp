// Packs the directory page for the program: page.html with its style and script put in
// place of the "<!--style-->" and "<!--script-->" marks, scrambled and written as Base64
// into a source file that defines LiveDirectory::PageData.
//   pack_page OUT.cpp PAGE.html PAGE.css PAGE.js SEED
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "services/directory/PageScramble.h"

namespace {
std::string readAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "pack_page: cannot read " << path << "\n";
    std::exit(1);
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void replaceMark(std::string& page, const std::string& mark, const std::string& with) {
  const size_t at = page.find(mark);
  if (at == std::string::npos) {
    std::cerr << "pack_page: the page has no " << mark << "\n";
    std::exit(1);
  }
  page.replace(at, mark.size(), with);
}

std::string base64(const std::string& in) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += abc[(v >> s) & 63];
  }
  if (i < in.size()) {
    uint32_t v = uint32_t(uint8_t(in[i])) << 16;
    if (i + 1 < in.size()) v |= uint32_t(uint8_t(in[i + 1])) << 8;
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: pack_page OUT.cpp PAGE.html PAGE.css PAGE.js SEED\n";
    return 2;
  }
  std::string page = readAll(argv[2]);
  replaceMark(page, "<!--style-->", "<style>\n" + readAll(argv[3]) + "</style>");
  replaceMark(page, "<!--script-->", "<script>\n" + readAll(argv[4]) + "</script>");
  const uint32_t seed = uint32_t(std::strtoul(argv[5], nullptr, 0));
  DirectoryPage::Scramble(page, seed);
  const std::string text = base64(page);
  std::ostringstream out;
  out << "// Made by the build from resources/directory; do not edit.\n"
      << "#include \"services/directory/LiveDirectory.h\"\n\n"
      << "LiveDirectory::StoredPage LiveDirectory::PageData() {\n  static const char* const text =\n";
  for (size_t i = 0; i < text.size(); i += 96) out << "      \"" << text.substr(i, 96) << "\"\n";
  out << "      \"\";\n  return {text, " << seed << "u};\n}\n";
  const std::string tmp = std::string(argv[1]) + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary);
    f << out.str();
    if (!f) {
      std::cerr << "pack_page: cannot write " << tmp << "\n";
      return 1;
    }
  }
  return std::rename(tmp.c_str(), argv[1]) == 0 ? 0 : 1;
}
