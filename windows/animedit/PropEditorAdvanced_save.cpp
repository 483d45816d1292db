// OK: the edit step's frames become one prop in the bag, in the edited prop's place.
#include <optional>

#include "core/Globals.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "props/PropBagStore.h"
#include "props/PropPaste.h"
#include "ui/ThemedCheckBox.h"
#include "windows/animedit/PropEditorAdvanced.h"
#include "windows/animedit/PropEditorAdvancedOutput.h"

namespace O = PropEditorAdvancedOutput;

namespace {
constexpr fw::Color kStepColour = fw::Color::RGB(0x00, 0x88, 0x00);

std::string oneDecimal(double v) { return fw::String::Format(v, "0.0"); }

// The bounce would outlast the cap: "Trim & Save" thins, Cancel ends the save.
bool askToThin(int64_t bounceMs) {
  fw::MessageDialog d;
  d.Message = "Ping-pong (bounce) playback would last " + oneDecimal(double(bounceMs) / 1000.0) + " s.";
  d.Explanation = "Keldar animated props are capped at " + std::to_string(O::kBounceCapMs / 1000) +
                  " s. Auto-trim frames to fit under the limit? (Animation stays in sync; only frame density drops.)";
  d.ActionButton.Caption = "Trim & Save";
  d.CancelButton.Visible = true;
  d.CancelButton.Caption = "Cancel";
  return d.ShowModal() != &d.CancelButton;
}
}  // namespace

// Frames of the trim range as both the save and the export take them; zoom and pan are
// applied when they are not neutral.
O::FrameList PropEditorAdvanced::TakeFrames(bool forExport) {
  readControls();
  const bool zoomPan = ctl.sldZoom2 != 100 || ctl.sldPanX2 != 50 || ctl.sldPanY2 != 50 || mBaseOffsetX != 0 ||
                       mBaseOffsetY != 0;
  O::TrimSource source {allFrames, allDelays, trimStart, trimEnd};
  if (zoomPan) source.zoomPan = [this](const std::shared_ptr<MyPicture>& f) { return applyFrameZoomPan(f); };
  source.copy = forExport;
  if (forExport) source.speed = double(ctl.sldSpeed) / 100.0;
  auto list = O::TakeTrimRange(source);
  if (ctl.chkReverse) list.reverse();
  return list;
}

// Base opacity and the overlays into the list's own pictures, each with its wait text (the
// export fades without one). False when the editor closed meanwhile.
bool PropEditorAdvanced::FinishFrames(O::FrameList& list, const char* fadeText, const char* burnText) {
  const float opacity = O::BaseOpacity(ctl.sldOpacityBase);
  if (opacity < 1.0f) {
    if (fadeText) {
      setInfo(fadeText);
      RepaintWindowNow();
      if (IsClosed()) return false;
    }
    O::Fade(list, opacity);
  }
  if (overlays.empty()) return true;
  // The layers are drawn into the pictures: never into the editor's own frames, which stay
  // open when the bag refuses the prop.
  for (auto& f : list.frames)
    for (const auto& own : allFrames)
      if (f && f == own) {
        f = f->MakeCopy(1.0f);
        break;
      }
  setInfo(burnText);
  RepaintWindowNow();
  if (IsClosed()) return false;
  burnOverlaysIntoFrames(list.frames, list.sources);
  return true;
}

void PropEditorAdvanced::btnOK_Action() {
  Hold hold(*this);
  stopPlayback();
  if (allFrames.empty()) {
    Close();
    return;
  }
  auto notStored = [this](const std::string& why) {
    PropM::mEditingOldPropID = 0;
    setInfo("");
    if (!why.empty()) ShowMessage(why);
  };
  PropM::mEditingOldPropID = editPindex >= 0 ? editPropID : 0;
  auto list = TakeFrames(false);
  const bool bounce = ctl.chkBounce && list.size() >= 3;
  if (bounce && 2 * O::SumDelays(list.delays) > O::kBounceCapMs) {
    // No wait text stands yet: a cancelled save leaves the status line as it was.
    if (!askToThin(2 * O::SumDelays(list.delays)) || IsClosed()) {
      PropM::mEditingOldPropID = 0;
      return;
    }
    O::ThinForBounce(list);
  }
  if (!FinishFrames(list, "Applying base opacity... Please wait!", "Generating your prop... Please wait!"))
    return notStored("");
  int64_t flags = 0;
  PropM::SetFlag(flags, PropM::PropFormatWebP, true);
  if (!ctl.chkHead) PropM::SetFlag(flags, PropM::PropFlagHead, true);
  if (bounce) PropM::SetFlag(flags, PropM::PropFlagBounce, true);

  const auto encoded = O::EncodeForBag(list, PropM::kMaxWebPDataBytes);
  if (encoded.bytes.empty())
    return notStored(Strings::animedit_not_encoded());
  if (int64_t(encoded.bytes.size()) > PropM::kMaxWebPDataBytes)
    return notStored(Strings::Fill(Strings::animedit_too_large(),
                                   {std::to_string(encoded.bytes.size()), std::to_string(encoded.frames.size())}));
  const auto& first = encoded.frames.front();
  PropM::mEditingOldPropID = editPindex >= 0 ? editPropID : 0;
  const auto made = PropM::makepasteLARGEprops(first, flags, savetobag, encoded.bytes, int16_t(ctl.sldSpeed), 0, 0,
                                               ctl.txtPropName);
  if (!made.filed) return notStored(Strings::animedit_not_taken());
  // Logged once the bag has the prop: a refused save leaves no line saying it was made.
  const std::string size = std::to_string(first->Width) + "x" + std::to_string(first->Height) + " \u2192 " +
                           std::to_string(encoded.bytes.size()) + "B";
  if (encoded.frames.size() == 1) Globals::DebugLogCat(5, "[editor] static WebP " + size, kStepColour);
  else
    Globals::DebugLogCat(5,
                         "[editor] encoded " + std::to_string(encoded.frames.size()) + " frames " + size +
                             " speed=" + std::to_string(ctl.sldSpeed) + "%",
                         kStepColour);
  Close();
}
