/*
 * Shows the carousel page in a window and acts on the page's navigations, which are the page's way
 * of talking to the program. A caller gets the single window from Instance, loads the page into
 * its viewer and sets the version code and the menu flag before the window closes, because the
 * closing event reads both. A navigation passes through viewer_CancelLoad, which turns the two
 * private commands into a delayed close or a tracking post and lets other addresses load.
 */
#include "services/whatsnew/WhatsNew.h"

#include <cmath>

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "services/whatsnew/WhatsNewService.h"
#include "ui/webviews/WebViewMac.h"

namespace {
// The one shared window lives in a function's static, so it is built at the first use and not
// during program start.
std::shared_ptr<WhatsNew>& slot() {
  static std::shared_ptr<WhatsNew> instance;
  return instance;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The leading decimal number of a text (none reads 0; "0x10" and "inf" are no numbers),
// cut toward zero; outside 64 bits the smallest value.
int64_t leadingInteger(const std::string& s) {
  // NaN has to be sorted out first: both comparisons below are false for it, and converting it to
  // an integer is undefined. The same goes for values outside 64 bits, hence the range test before
  // the cast.
  const double v = fw::String::Val(s);
  if (std::isnan(v)) return 0;
  if (v >= 9.223372036854775807e18 || v < -9.223372036854775808e18) return INT64_MIN;
  return int64_t(v);
}
}  // namespace

std::shared_ptr<WhatsNew> WhatsNew::Instance() {
  auto& s = slot();
  // A closed window is not used again: the slot gets a new one, with the code at 0 and the menu
  // flag off.
  if (!s || s->IsClosed()) s = std::make_shared<WhatsNew>();
  return s;
}

std::shared_ptr<WhatsNew> WhatsNew::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

WhatsNew::WhatsNew() : fw::Window(Kind::Document, Placement::ParentScreen, 720, 600) {
  SetTitle(Strings::whatsnew());
  SetMinimumSize(600, 500);
  SetMaximumSize(900, 900);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, false);
  viewer = std::make_shared<fw::HTMLViewer>();
  viewer->SetBounds(0, 0, 720, 600);
  viewer->SetLocks(true, true, true, true);
  // Returning true stops the navigation.
  viewer->OnCancelLoad = [this](fw::HTMLViewer&, const std::string& url) { return viewer_CancelLoad(url); };
  AddControl(viewer, "viewer");
  WebViewMac::HardenLinuxViewer(*viewer, "whatsnew");
}

bool WhatsNew::viewer_CancelLoad(const std::string& url) {
  // The lowercase copy serves the prefix tests only. The tracking call gets the original address,
  // so its values keep their capitals.
  const std::string lower = fw::String::Lowercase(url);
  if (lower.rfind("kchat:close", 0) == 0) {
    // The close runs after the viewer's own check has returned, not inside it.
    std::weak_ptr<fw::Window> self = shared_from_this();
    // The weak pointer keeps the delayed call from prolonging the window's life, and the test for
    // a closed window covers a second close request queued before the first has run.
    fw::CallLater(0, [self] {
      if (auto w = self.lock(); w && !w->IsClosed()) w->Close();
    });
    return true;
  }
  if (lower.rfind("kchat:track", 0) == 0) {
    ParseAndDispatchTrack(url);
    return true;
  }
  return false;
}

// Works on bytes: "%C3%A9" gives the two bytes of one UTF-8 letter. Plus signs are turned into
// blanks before the escapes are read, so an encoded plus, "%2B", comes out as a plus.
std::string WhatsNew::DecodeURLComponent(const std::string& text) {
  std::string plus = text;
  for (char& c : plus)
    if (c == '+') c = ' ';
  std::string out;
  out.reserve(plus.size());
  // Positions count characters: the two after a "%" may be letters of more than one byte.
  auto charLen = [&](size_t at) {
    size_t n = 1;
    while (at + n < plus.size() && (static_cast<unsigned char>(plus[at + n]) & 0xC0) == 0x80) ++n;
    return n;
  };
  for (size_t i = 0; i < plus.size();) {
    if (plus[i] == '%' && i + 1 < plus.size()) {
      // The second digit is looked for after the whole first character. If that lies past the end,
      // as in "%4", the percent sign is copied as it stands.
      const size_t second = i + 1 + charLen(i + 1);
      if (second < plus.size()) {
        const int hi = hexDigit(plus[i + 1]), lo = hexDigit(plus[second]);
        // The leading hexadecimal digits count: "%4z" reads as 4.
        const int value = hi < 0 ? 0 : (lo < 0 ? hi : hi * 16 + lo);
        // A value of 0 is not decoded: "%zz" and "%00" stay in the text, and no zero byte gets
        // into the result.
        if (value > 0) {
          out += char(value);
          i = second + charLen(second);
          continue;
        }
      }
    }
    out += plus[i];
    ++i;
  }
  return out;
}

void WhatsNew::ParseAndDispatchTrack(const std::string& url) {
  try {
    const size_t q = url.find('?');
    if (q == std::string::npos) return;
    std::string event, version, tier;
    int64_t card = 0, total = 0;
    // The text is split before the values are decoded, so an "&" or "=" that was encoded inside a
    // value does not cut it. The first "=" ends the key, and when a key comes twice the later one
    // counts.
    for (const std::string& part : fw::String::Split(url.substr(q + 1), "&", true)) {
      const size_t eq = part.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = part.substr(0, eq), value = DecodeURLComponent(part.substr(eq + 1));
      if (fw::String::Equals(key, "event")) event = value;
      else if (fw::String::Equals(key, "card")) card = leadingInteger(value);
      else if (fw::String::Equals(key, "total")) total = leadingInteger(value);
      else if (fw::String::Equals(key, "version")) version = value;
      else if (fw::String::Equals(key, "tier")) tier = value;
    }
    // The event is the one field a report must have; the others may stay empty or 0.
    if (event.empty()) return;
    WhatsNewService::PostTrackEvent(event, card, total, version, tier);
  } catch (...) {
    // A report that cannot be read or sent is dropped.
  }
}

void WhatsNew::Event_Open() { fw::Window::Event_Open(); }

void WhatsNew::Event_Close() {
  // The mark only moves up: with 12000304 shown and 12000200 stored it becomes 12000304, and a
  // higher stored code stays. A code of 0 means no release was put in the window.
  if (!mReinvokedFromMenu && mCurrentVersionCode > 0 && Pref::lastSeenWhatsNew < mCurrentVersionCode)
    Pref::lastSeenWhatsNew = mCurrentVersionCode;
  fw::Window::Event_Close();
}
