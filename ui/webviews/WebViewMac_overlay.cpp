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
}

void SetOverlayInputPassThrough(int64_t slot, bool pass) {
  if (slot < 0 || slot >= kSlots) return;
  // Unchanged state: nothing to do.
  if (gApplied[slot] == int8_t(pass)) return;
  auto& r = Room();
  auto ov = r.exists && r.exists() && r.overlayAt ? r.overlayAt(slot) : nullptr;
  if (!ov) return;
  if (ov->SetInputPassThrough(pass)) {
    gApplied[slot] = int8_t(pass);
    mOvMisfit[slot] = 0;
    return;
  }
  // A hidden canvas has no window to find: nothing to count.
  if (!ov->Visible()) return;
  // The first two misses in a row may be a canvas not realised yet: tried again next time.
  if (++mOvMisfit[slot] < 3) return;
  if (!gWarned[slot]) {
    gWarned[slot] = true;
    Globals::DebugLogCat(Globals::WEB,
                         "[MAC-OVL] slot=" + std::to_string(slot) + " Canvas (" + std::to_string(ov->Width()) + "x" +
                             std::to_string(ov->Height()) +
                             ") has no GdkWindow of its own -> no input window of its own found: pass-through NOT "
                             "possible, the Canvas stays hidden so the embed keeps its clicks",
                         fw::Color::RGB(0, 255, 0));
  }
  if (pass) mOvNoPass[slot] = true;
}

bool OverlayBlocksClicks(int64_t slot) { return slot >= 0 && slot < kSlots && mOvNoPass[slot]; }

void ForgetOverlayState() {
  for (auto& a : gApplied) a = -1;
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
