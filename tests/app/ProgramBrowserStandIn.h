#pragma once
// The desktop's web browser, as the real program started with this profile finds it: a
// script named the default for http and https addresses that writes each address it is
// given, one a line, into a file.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestEnv.h"

namespace kc_app_test {

struct BrowserStandIn {
  explicit BrowserStandIn(const std::filesystem::path& profile) {
    namespace fs = std::filesystem;
    std::ofstream(browser) << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(browser, fs::perms::owner_all);
    fs::create_directories(profile / "data" / "applications");
    fs::create_directories(profile / "config");
    std::ofstream(profile / "data" / "applications" / "keldar-test-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=" << browser.string()
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    std::ofstream(profile / "config" / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=keldar-test-browser.desktop\n"
           "x-scheme-handler/https=keldar-test-browser.desktop\n";
  }
  // The addresses opened so far.
  size_t Opened() const {
    std::ifstream f(opened);
    size_t n = 0;
    for (std::string line; std::getline(f, line);) n += !line.empty();
    return n;
  }
  const std::filesystem::path folder = kc_test::FreshFolder("browser"), browser = folder / "browser.sh",
                              opened = folder / "opened.txt";
};

}  // namespace kc_app_test
