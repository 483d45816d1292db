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
}

void SetOverlayInputPassThrough(int64_t slot, bool pass) {
  if (slot < 0 || slot >= kSlots) return;
  // Unchanged state: nothing to do.
  if (gApplied[slot] == int8_t(pass)) return;
  auto& r = Room();
  auto ov = r.exists && r.exists() && r.overlayAt ? r.overlayAt(slot) : nullptr;
  if (!ov) return;
  mOvNoPass[slot] = !pass;
  if (ov->SetInputPassThrough(pass)) {
    gApplied[slot] = int8_t(pass);
    mOvMisfit[slot] = 0;
  } else if (++mOvMisfit[slot] == 1) {
    // Not realised yet: counted, and tried again at the next call.
    Globals::DebugLogCat(Globals::WEB, "[MAC-OVL] slot=" + std::to_string(slot) + " overlay has no window yet",
                         fw::Color::RGB(0, 255, 0));
  }
}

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
