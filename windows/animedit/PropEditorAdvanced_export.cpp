// Export…: the animation as a standalone WebP file the user names.
#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropPaste.h"
#include "windows/animedit/PropEditorAdvanced.h"
#include "windows/animedit/PropEditorAdvancedOutput.h"

namespace O = PropEditorAdvancedOutput;

namespace {
// Used for the log line written after a successful export.
constexpr fw::Color kStepColour = fw::Color::RGB(0x00, 0x88, 0x00);

// The save dialog asked about the name the user typed; a file under the extended name is
// asked about here before it is replaced.
bool mayReplace(const fw::FolderItem& target) {
  if (!target.Exists()) return true;
  // Reached only when the target exists. The answer is told by identity: ShowModal's result is
  // compared with the address of this dialog's own Cancel button, so the dialog must still be in
  // scope at that point.
  fw::MessageDialog d;
  d.Message = "\u201c" + target.Name() + "\u201d already exists. Do you want to replace it?";
  d.Explanation = "The animation is saved with the .webp extension added to the name you chose.";
  d.ActionButton.Caption = "Replace";
  d.CancelButton.Visible = true;
  d.CancelButton.Caption = "Cancel";
  return d.ShowModal() != &d.CancelButton;
}
}  // namespace

void PropEditorAdvanced::btnExport_Action() {
  // Checked before the dialog opens, so the user is not asked for a name in vain.
  if (allFrames.empty()) return ShowMessage("Nothing to export.");
  Hold hold(*this);
  fw::FileDialog dialog(fw::FileDialog::Kind::Save);
  dialog.Owner = this;
  dialog.Title = "Export Animated WebP";
  dialog.Prompt = "Export";
  dialog.SuggestedFileName = "prop.webp";
  const std::string chosen = dialog.ShowModal();
  // An empty path means the dialog was cancelled. The window may also have been closed while the
  // dialog was up, and then nothing more may be done with it.
  if (chosen.empty() || IsClosed()) return;
  stopPlayback();

  auto list = TakeFrames(true);
  // Comes before FinishFrames so that whatever it adds to the list is finished like the other
  // frames and counted in n below.
  if (ctl.chkBounce) O::AppendBounce(list);
  if (!FinishFrames(list, nullptr, "Burning overlays... Please wait!")) return;
  setInfo("Encoding WebP... Please wait!");
  // The encoder runs in this same call and would hold up drawing, so the message is painted first.
  RepaintWindowNow();
  if (IsClosed()) return;
  const int64_t n = int64_t(list.size());
  // Stays empty when there is no frame, when the encoder needed is not set, or when it returns
  // nothing. One test below covers all three, before any file is touched.
  std::string bytes;
  if (n == 1 && list.frames[0] && PropM::EncodeWebP) bytes = PropM::EncodeWebP(*list.frames[0], 100, true);
  else if (n > 1 && PropM::EncodeAnimatedWebP)
    bytes = PropM::EncodeAnimatedWebP(list.frames, list.delays, O::ExportQuality(n), 0);
  if (bytes.empty()) {
    setInfo("");
    return ShowMessage("Export failed: encoder returned no data.");
  }

  fw::FolderItem target(chosen);
  const std::string named = O::ExportFileName(target.Name());
  // If the name typed was "cat" and the export name is "cat.webp", the target becomes that file in
  // the same folder, and an existing one is asked about. A name that needs no change was already
  // settled in the save dialog.
  if (named != target.Name() && !target.Parent().IsNil()) {
    target = target.Parent().Child(named);
    if (!mayReplace(target)) return setInfo("");
  }
  try {
    // Written beside the old file and renamed over it: a failed write keeps the old one.
    fw::SaveAtomically(target, bytes);
  } catch (const fw::RuntimeException&) {
    setInfo("");
    return ShowMessage("Could not create output file.");
  }
  // The file name is the user's own text, so it goes through LiteralText before it joins a
  // caption.
  setInfo("Exported: " + fw::Label::LiteralText(target.Name()) + " (" + std::to_string(bytes.size()) + " bytes)");
  Globals::DebugLogCat(5,
                       "[editor] exported " + std::to_string(n) + " frames \u2192 " + target.NativePath() + " (" +
                           std::to_string(bytes.size()) + "B)",
                       kStepColour);
}
