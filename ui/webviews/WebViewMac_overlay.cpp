// Overlay input pass-through and the privacy prompt of the web view slots.
#include "core/Globals.h"
#include "core/Strings.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/MessageDialog.h"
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
  fw::MessageDialog d;
  d.Title = Strings::webperm_title();
  d.Message = Strings::Fill(Strings::webperm_message(), {what});
  d.Explanation = Strings::webperm_site() + " " + (site.empty() ? std::string("?") : site) + "\n\n" +
                  Strings::webperm_explain();
  d.IconKind = fw::MessageDialog::Caution;
  d.ActionButton.Caption = Strings::webperm_allow();
  d.ActionButton.Visible = true;
  d.CancelButton.Caption = Strings::webperm_block();
  d.CancelButton.Visible = true;
  d.CancelButton.Default = true;  // the safe answer is the default
  d.CancelButton.Cancel = true;
  return d.ShowModal() == &d.ActionButton;
}

}  // namespace WebViewMac
