// The HTML chat log's appearance while it is open: font size and name, the hidden title
// bar with its drag band, the display scale and the find bar. Each reaches a loaded page
// as a small script, mostly a style element of its own over the generated style sheet.
#include <algorithm>
#include <cstdio>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "ui/htmllog/ChatLogPrototype.h"

namespace {

// A script that finds or makes the style element and sets its whole text.
std::string styleScript(const std::string& id, const std::string& css) {
  return "(function(){var s=document.getElementById('" + id +
         "');if(!s){s=document.createElement('style');s.id='" + id +
         "';document.head.appendChild(s);}s.textContent='" + ChatLogPrototype::jsEscape(css) +
         "';})();";
}

// A font's style set with the view kept at its end when it was following the newest line.
std::string fontScript(const std::string& id, const std::string& css) {
  return "try{(window.restyleKeepingEnd||function(f){f();})(function(){" + styleScript(id, css) + "});}catch(e){}";
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

void ChatLogPrototype::ApplyFontSize(int64_t size) {
  const std::string px = std::to_string(std::clamp<int64_t>(size, 9, 30)) + "px";
  ExecJS(fontScript("fontOverride", ".msg,.msg .nick,.msg .body{font-size:" + px + " !important;}"));
  redrawWholeOnceStyled();
}

void ChatLogPrototype::redrawWholeOnceStyled() {
  // A new font moves every line: once the page has the style (scripts run in order), the
  // whole view is drawn again, not only the parts another window uncovered meanwhile.
  if (!mViewer) return;
  std::weak_ptr<fw::HTMLViewer> view = mViewer;
  mViewer->EvaluateJavaScript("0", [view](const std::string&, const std::string&) {
    if (auto v = view.lock()) v->Refresh();
  });
}

void ChatLogPrototype::ApplyFontName(const std::string& name) {
  if (name.empty()) return;
  // The name goes into a CSS string: anything that could end it is left out.
  std::string family = fw::String::Len(name) > 32 ? std::string("Arial") : name;
  std::string quoted;
  for (char c : family)
    if (c != '"' && c != '\\' && c != '\n' && c != '\r' && c != '<' && c != '>' && c != ';' && c != '{' && c != '}')
      quoted += c;
  const std::string list = "\"" + quoted +
                           "\",-apple-system,BlinkMacSystemFont,\"Segoe UI\",Roboto,\"Helvetica Neue\",Arial,sans-serif,"
                           "\"Segoe UI Emoji\",\"Apple Color Emoji\",\"Noto Color Emoji\"";
  ExecJS(fontScript("fontNameOverride", ".msg{font-family:" + list + " !important;}"));
  redrawWholeOnceStyled();
}

void ChatLogPrototype::LayoutGrip() {
  const int64_t band = Globals::LogGripHeight();
  if (mViewer->Top() != band) mViewer->SetBounds(0, band, Width(), std::max<int64_t>(0, Height() - band));
  mGrip->SetBounds(0, 0, Width(), std::max<int64_t>(1, band));
  mGrip->SetVisible(band > 0);
  mGrip->Refresh();
}

void ChatLogPrototype::ApplyTitleBar() {
  mApplyingGeometry = true;
  Globals::ApplyLogTitleBar(this, "html");
  LayoutGrip();
  mApplyingGeometry = false;
  mQuietUntil = fw::Microseconds() + 500000;
  NoteActivity();  // the viewer moved: a page at rest comes back rather than a picture out of place
  if (!mDocEverLoaded) {
    Globals::DebugLogCat(Globals::UI,
                         "[HTMLLOG] ApplyTitleBar: no document yet for the menu mark (not loaded); the page carries it",
                         fw::Color::RGB(0xFF, 0x8C, 0x00));
    return;
  }
  ExecJS("try{var t=document.getElementById('titleBarItem');if(t)t.textContent='" + jsEscape(TitleBarLabel()) +
         "';}catch(e){}");
}

void ChatLogPrototype::ApplyDpiZoom(double z) {
  if (!mViewer) return;
  Globals::DebugLogCat(Globals::UI, "[HiDPI] chatlog ApplyDpiZoom dsf=" + number(z), fw::Color::RGB(0x00, 0x88, 0xFF));
  if (z == 1.0 || !(z > 0)) return;
  const std::string Z = number(z), W = number(100.0 / z) + "%";
  auto px = [&](double v) { return number(v * z) + "px"; };
  const std::string css = ".tabs{zoom:" + Z + ";width:" + W + ";}#findbar{zoom:" + Z + ";width:" + W +
                          ";}#ctxmenu,#textctxmenu{font-size:" + px(12) + ";min-width:" + px(160) + ";padding:" +
                          px(4) + " 0;}#ctxmenu .item,#textctxmenu .item{font-size:" + px(12) + ";padding:" + px(6) +
                          " " + px(14) + ";}#geo-tooltip{font-size:" + px(12) + ";padding:" + px(8) + " " + px(12) +
                          ";max-width:" + px(280) + ";}";
  ExecJS("try{document.body.style.zoom='" + Z + "';document.body.style.width='" + W + "';" +
         styleScript("dpiChrome", css) + "}catch(e){}");
}

void ChatLogPrototype::OpenFindBox() {
  if (!Visible()) ShowAndReplay(nullptr);
  ExecJS("try{openFind();}catch(e){}");
}
