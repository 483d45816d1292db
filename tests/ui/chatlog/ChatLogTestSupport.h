#pragma once
// A chat log view in a real window on the test display, with the preferences and the
// view's class-wide state put back after each test, and the runs read back one by one.
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "tests/platform/GuiTestSupport.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"

namespace kc_test {

inline std::string Hex(fw::Color c) {
  char b[8];
  std::snprintf(b, sizeof b, "%02X%02X%02X", c.red, c.green, c.blue);
  return b;
}

// The runs as the view shows them: text, colour, then b(old), i(talic), u(nderline) and the size.
inline std::string StyleKey(const fw::TextArea& t, int64_t p) {
  const fw::TextStyle s = t.CharStyle(p);
  return Hex(*s.color) + (*s.bold ? "b" : "") + (*s.italic ? "i" : "") + (*s.underline ? "u" : "") +
         std::to_string(int(*s.size + 0.5));
}
inline std::string RunsOf(fw::TextArea& t, int64_t from = 0) {
  std::string out;
  const int64_t n = t.Length();
  const int64_t selStart = t.SelectionStart(), selLength = t.SelectionLength();
  for (int64_t p = from; p < n;) {
    const std::string key = StyleKey(t, p);
    int64_t l = 1;
    while (p + l < n && StyleKey(t, p + l) == key) ++l;
    t.SetSelection(p, l);
    out += "[" + t.SelectedText() + "|" + key + "]";
    p += l;
  }
  t.SetSelection(selStart, selLength);
  return out;
}

class ChatLogTest : public GuiTest {
protected:
  std::shared_ptr<fw::Window> window;
  std::shared_ptr<ChatLog> view;

  void SetUp() override {
    GuiTest::SetUp();
    Pref::ResetToInitialValues();
    Globals::MyLineEnd = "\n";
    ChatLog::mLogEverOpened() = false;
    ChatLogHooks::Current() = ChatLogHooks();
    LogWindowHooks::Current() = LogWindowHooks();
  }
  void TearDown() override {
    if (window) window->Close();
    LogWindow::Discard();
    ChatLog::mLogEverOpened() = false;
    ChatLogHooks::Current() = ChatLogHooks();
    LogWindowHooks::Current() = LogWindowHooks();
    Pref::ResetToInitialValues();
  }
  // A view of another window (never gated nor trimmed), shown.
  void makeView(bool shown = true, bool classic = false) {
    window = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 300);
    view = std::make_shared<ChatLog>(classic);
    view->SetBounds(0, 0, 400, 300);
    view->SetLogFont("Sans", 13);
    window->AddControl(view, "log");
    if (shown) ShowAndSettle(*window);
  }
};

}  // namespace kc_test
