/*
 * Shows one page of HTML, handed over as text, in a single reusable floating window held in a
 * static slot. SetHTML passes the text and a base address to the viewer. From then on two hooks
 * judge where the page may go: MayNavigate by the scheme alone, and PageRule, when set, for http
 * and https addresses. The window's position is loaded on opening and saved on closing.
 */
#include "windows/browserwindow.h"

#include <cctype>
#include <utility>

#include "core/Pref.h"
#include "platform/base/String.h"
#include "ui/webviews/WebViewMac.h"

namespace {
std::shared_ptr<browserwindow>& slot() {
  static std::shared_ptr<browserwindow> instance;
  return instance;
}

// Gives the lower-case scheme, or an empty string if there is no colon or another character comes
// before it: "HTTP:x" gives "http", while "/a/b:c" gives nothing because of the slash.
std::string schemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos) return {};
  for (size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return {};
  }
  return fw::String::Lowercase(url.substr(0, colon));
}

bool isWeb(const std::string& url) {
  const std::string s = schemeOf(url);
  return s == "http" || s == "https";
}
}  // namespace

std::shared_ptr<browserwindow> browserwindow::Instance() {
  auto& s = slot();
  // A closed window is not opened again; a new one takes its place in the slot.
  if (!s || s->IsClosed()) s = std::make_shared<browserwindow>();
  return s;
}

std::shared_ptr<browserwindow> browserwindow::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

browserwindow::browserwindow() : fw::Window(Kind::Floating, Placement::ParentScreen, 600, 400) {
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  HTMLViewer1 = std::make_shared<fw::HTMLViewer>();
  HTMLViewer1->SetBounds(0, 0, 600, 400);
  HTMLViewer1->SetLocks(true, true, true, true);
  HTMLViewer1->SetTabStop(true);
  HTMLViewer1->OnCancelNavigation = [](fw::HTMLViewer&, const fw::HTMLViewer::Navigation& n) {
    // The hook asks whether to cancel, so the answer is the reverse of MayNavigate.
    return !MayNavigate(n);
  };
  HTMLViewer1->OnCheckNavigation = [this](fw::HTMLViewer&, const fw::HTMLViewer::Navigation& n,
                                          std::function<void(bool)> done) {
    if (!PageRule || !isWeb(n.url)) return done(true);
    // The rule takes over the callback and has to call it with the answer.
    PageRule(n.url, std::move(done));
  };
  AddControl(HTMLViewer1, "HTMLViewer1");
  // The Edit menu works on the page's own selection.
  for (const auto& [item, command] : std::initializer_list<std::pair<const char*, const char*>>{
           {"EditCopy", "Copy"}, {"EditCut", "Cut"}, {"EditPaste", "Paste"}, {"EditSelectAll", "SelectAll"},
           {"EditClear", "Delete"}}) {
    // Each handler outlives the loop, so it captures its own copy of the command.
    const std::string c = command;
    AddMenuHandler(item, [this, c](fw::MenuItem&) {
      HTMLViewer1->RunEditingCommand(c);
      return true;
    });
  }
}

std::string browserwindow::PageText(const std::string& html) {
  if (fw::String::Lowercase(fw::String::Left(html, 2048)).find("charset") != std::string::npos) return html;
  return "<meta charset=\"utf-8\">" + html;
}

bool browserwindow::MayNavigate(const fw::HTMLViewer::Navigation& n) {
  // Requests for a new window are refused whatever the address. Below, only listed schemes pass,
  // so an address without a scheme is refused too.
  if (n.newWindow) return false;
  const std::string s = schemeOf(n.url);
  return s == "http" || s == "https" || s == "about" || s == "data" || s == "blob";
}

void browserwindow::SetHTML(const std::string& html, const std::string& base) {
  HTMLViewer1->LoadPage(PageText(html), isWeb(base) ? base : std::string("about:blank"));
}

void browserwindow::Event_Open() {
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(*placed, Pref::BrowserWindowXY);
  WebViewMac::HardenLinuxViewer(*HTMLViewer1, "browserwindow");
  fw::Window::Event_Open();
}

void browserwindow::Event_Close() {
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(*placed, Pref::BrowserWindowXY);
  fw::Window::Event_Close();
}
