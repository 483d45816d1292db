// Overlay input pass-through and the privacy prompt of the web view slots.
#include "core/Globals.h"
#include "core/Strings.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "core/GlobalsHelpers.h"
#include "ui/webviews/WebViewMac.h"

namespace WebViewMac {

namespace {
int8_t gApplied[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
bool gWarned[kSlots] = {};  // the diagnosis is written once a slot and run

void log(const std::string& text) { Globals::DebugLogCat(Globals::WEB, text, fw::Color::RGB(0, 255, 0)); }
std::string size(int64_t width, int64_t height) { return std::to_string(width) + "x" + std::to_string(height); }

// Once a slot and run: a canvas without a window of its own, and whether the toolkit gave
// it an input window for the pass-through.
void diagnose(int64_t slot, const fw::Canvas& ov, const fw::Control::InputPassThrough& r) {
  if (gWarned[slot]) return;
  gWarned[slot] = true;
  log("[MAC-OVL] slot=" + std::to_string(slot) + " Canvas " + r.name + " in " +
      (r.parent.empty() ? std::string("(none)") : r.parent) + " (" + size(ov.Width(), ov.Height()) +
      ") has no GdkWindow of its own, its window is " +
      (r.windowWidth < 0 ? std::string("none") : size(r.windowWidth, r.windowHeight)) + " -> " +
      (r.applied ? "its input-only window is " + size(r.inputWidth, r.inputHeight) + ": pass-through applied there"
                 : std::string("no input window of its own found: pass-through NOT possible, the Canvas stays "
                               "hidden so the embed keeps its clicks")));
}
}  // namespace

void SetOverlayInputPassThrough(int64_t slot, bool pass) {
  if (slot < 0 || slot >= kSlots) return;
  // Unchanged state: nothing to do.
  if (gApplied[slot] == int8_t(pass)) return;
  auto& r = Room();
  auto ov = r.exists && r.exists() && r.overlayAt ? r.overlayAt(slot) : nullptr;
  if (!ov) return;
  const auto done = ov->SetInputPassThrough(pass);
  if (done.applied) {
    mOvMisfit[slot] = 0;
    if (!done.ownWindow) diagnose(slot, *ov, done);
    gApplied[slot] = int8_t(pass);
    log("[MAC-OVL] slot=" + std::to_string(slot) + " input pass-through=" + (pass ? "True" : "False"));
    return;
  }
  // A hidden canvas has no window to find: nothing to count.
  if (!ov->Visible()) return;
  // The first two misses in a row may be a canvas not realised yet: tried again next time.
  if (++mOvMisfit[slot] < 3) return;
  diagnose(slot, *ov, done);
  if (pass) mOvNoPass[slot] = true;
}

bool OverlayBlocksClicks(int64_t slot) { return slot >= 0 && slot < kSlots && mOvNoPass[slot]; }

void ForgetOverlayState() {
  for (auto& a : gApplied) a = -1;
  for (auto& w : gWarned) w = false;
}

bool AskUserDialog(const std::string& site, const std::string& what) {
  for (;;) {
    fw::MessageDialog d;
    d.Title = Strings::webperm_title();
    d.Message = Strings::Fill(Strings::webperm_message(), {what});
    d.Explanation = Strings::webperm_site() + " " + site + "\n\n" + Strings::webperm_explain();
    d.IconKind = fw::MessageDialog::Caution;
    // Block is the default: a key pressed by chance never grants the camera.
    d.ActionButton.Caption = Strings::webperm_block();
    d.ActionButton.Visible = true;
    d.ActionButton.Default = true;
    d.AlternateActionButton.Caption = Strings::webperm_allow();
    d.AlternateActionButton.Visible = true;
    d.CancelButton.Visible = false;
    const double t0 = fw::Microseconds();
    auto* pressed = d.ShowModal();
    Globals::suppressBgClickUntil = fw::Microseconds() + 250000;
    if (pressed != &d.AlternateActionButton) return false;
    // An Allow within 0.8 s may be a click meant for the page: ask again.
    if (fw::Microseconds() - t0 >= 800000) return true;
  }
}

}  // namespace WebViewMac
