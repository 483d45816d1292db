// What the HTML window hands its viewer, and where it lets the viewer go.
#include <gtest/gtest.h>

#include "windows/browserwindow.h"

namespace {

// PageText searches the first 2048 characters for the word charset in either case, wherever it
// stands, and returns the text unchanged if it is there. Otherwise it puts the tag before
// everything, even a doctype. The two boundary rows differ by one letter: 2041 + 7 ends exactly on
// character 2048, while 2042 + 7 leaves the last letter outside, so the word does not count.
TEST(BrowserWindowPage, ACharsetTagGoesInFrontUnlessTheFirst2048CharactersNameOne) {
  const std::string tag = "<meta charset=\"utf-8\">";
  struct Case {
    const char* what;
    std::string html;
    bool tagged;
  } cases[] = {
      {"empty", "", true},
      {"plain", "<p>hi</p>", true},
      {"a doctype line gets the tag before it", "<!DOCTYPE html><p>x</p>", true},
      {"a meta tag in capitals", "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; CHARSET=latin1'>", false},
      {"plain text naming it", "the word charset in text", false},
      {"named at character 2048", std::string(2041, 'a') + "charset", false},
      {"named after character 2048", std::string(2042, 'a') + "charset", true},
      // 2040 two-byte characters are 4080 bytes, yet the word still lies within 2048 characters.
      {"counted in characters, not bytes", [] {
         std::string s;
         for (int i = 0; i < 2040; ++i) s += "\xC3\xA9";
         return s + "charset";
       }(), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(browserwindow::PageText(c.html), c.tagged ? tag + c.html : c.html) << c.what;
}

// MayNavigate decides by the scheme, ignoring case, so an address without one, relative or empty,
// is refused. A request for a new window is refused even for an https address that would otherwise
// pass. linkClick is true in each row, so only the address and newWindow tell the rows apart.
TEST(BrowserWindowPage, TheViewerGoesOnlyToWebPagesAndOpensNoWindows) {
  struct Case {
    const char* url;
    bool newWindow;
    bool allowed;
  } cases[] = {
      {"http://example.com/a", false, true},
      {"HTTPS://example.com/", false, true},
      {"about:blank", false, true},
      {"data:text/html,<p>x</p>", false, true},
      {"https://example.com/popup", true, false},
      {"file:///etc/passwd", false, false},
      {"FILE:///home/user/.ssh/id_rsa", false, false},
      {"keldar://chat.example:9998", false, false},
      {"mailto:someone@example.com", false, false},
      {"ftp://example.com/x", false, false},
      {"/relative/path", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    fw::HTMLViewer::Navigation n;
    n.url = c.url;
    n.newWindow = c.newWindow;
    n.linkClick = true;
    EXPECT_EQ(browserwindow::MayNavigate(n), c.allowed) << c.url;
  }
}

}  // namespace
