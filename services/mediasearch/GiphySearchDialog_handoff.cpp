// The downloaded asset handed to the import windows: one frame to the avatar import, more
// to the animated prop editor, a video (after the user's choice) to either.
#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "props/PropImport.h"
#include "services/mediasearch/GiphySearchDialog.h"
#include "services/mediasearch/MediaSearchHttp.h"
#include "ui/ThemedButton.h"

namespace {
using Import = PropImportServices::ImportWindow;
const char* kEditorInUse = "A prop editor is open. Close it, then pick this one again.";
const char* kNoWindow = "import window not available";

void handoffLog(const std::string& text) { MediaSearchHttp::Log(text, MediaSearchHttp::kProgress); }
// The status line says so; the debug line names what found no window.
std::string noWindow(const std::string& what) {
  handoffLog("[Handoff] " + what + ": import window not available");
  return kNoWindow;
}
void removeQuietly(fw::FolderItem file) {
  if (file && file.Exists()) file.Delete();
}
}  // namespace

void GiphySearchDialog::HandleAssetReady(const std::vector<std::shared_ptr<MyPicture>>& frames,
                                         const std::vector<int64_t>& delays) {
  if (IsClosed()) return;
  auto& services = PropM::ImportServices();
  auto done = [this](const std::string& status) {
    SetStatus(status);
    Enable(btnUseThis(), true);
  };
  if (services.PropEditorInUse()) return done(kEditorInUse);
  if (frames.empty()) return done("Import failed: no frames decoded");
  if (frames.size() == 1) {
    if (!services.ImportWindowInstalled(Import::Still)) return done(noWindow("single frame"));
    handoffLog("[Handoff] single-frame -> avatarimport (legacy static)");
    services.LoadImage(frames[0]);
    return done("Imported 1 frame. Pick size in the import dialog, or pick another sticker here.");
  }
  if (!services.ImportWindowInstalled(Import::Editor)) return done(noWindow("animation"));
  const std::string n = std::to_string(frames.size());
  handoffLog("[Handoff] " + n + " frames -> PropEditorAdvanced");
  services.EditorLoadFrames(frames, delays, true, 100);
  done("Imported " + n + " frame(s) to PropEditor. Pick another or close this window.");
}

void GiphySearchDialog::HandleAssetFailed(const std::string& message) {
  if (IsClosed()) return;
  SetStatus("Import failed: " + message);
  Enable(btnUseThis(), true);
}

void GiphySearchDialog::NotifyAssetDone(GiphyAssetDownloader*) { mAssetJob.reset(); }

void GiphySearchDialog::HandleVideoAssetReady(const fw::FolderItem& file) {
  if (IsClosed()) return removeQuietly(file);
  if (PropM::ImportServices().PropEditorInUse()) {
    // Use This downloads it anew; nothing would ever take this copy.
    removeQuietly(file);
    SetStatus(kEditorInUse);
    Enable(btnUseThis(), true);
    return;
  }
  if (!file || !file.Exists()) {
    SetStatus("Import failed: temp video file missing");
    Enable(btnUseThis(), true);
    return;
  }
  // The question is modal: asked inside the download's event it would run the loop under
  // that event, with the window free to close. It is asked once the event is over.
  mVideoQuestionPending = true;
  fw::CallLater(0, [keep = self(), file] { keep->AskVideoQuestion(file); });
}

void GiphySearchDialog::AskVideoQuestion(const fw::FolderItem& file) {
  mVideoQuestionPending = false;
  if (IsClosed()) return removeQuietly(file);
  fw::MessageDialog d;
  d.Message = "Import this video as an animated prop?";
  d.Explanation = "Auto = extract 150 frames from the first 10 seconds (15 fps).\n"
                  "Manual trim = open the editor to pick start/end + frame count (up to 150 frames).";
  d.ActionButton.Caption = "Auto (150 frames)";
  d.ActionButton.Visible = true;
  d.ActionButton.Default = true;
  d.AlternateActionButton.Caption = "Manual trim";
  d.AlternateActionButton.Visible = true;
  d.CancelButton.Caption = "Cancel";
  d.CancelButton.Visible = true;
  d.CancelButton.Cancel = true;
  mVideoQuestionPending = true;
  fw::MessageDialogButton* answer = d.ShowModal();
  mVideoQuestionPending = false;
  if (IsClosed()) return removeQuietly(file);
  if (!answer || answer == &d.CancelButton) {
    removeQuietly(file);
    SetStatus("Cancelled.");
    Enable(btnUseThis(), true);
    return;
  }
  ImportVideo(file, answer == &d.AlternateActionButton);
}

void GiphySearchDialog::ImportVideo(const fw::FolderItem& file, bool manual) {
  auto& services = PropM::ImportServices();
  const Import target = manual ? Import::Editor : Import::Animated;
  if (!services.ImportWindowInstalled(target)) {
    removeQuietly(file);
    SetStatus(noWindow("video"));
    Enable(btnUseThis(), true);
    return;
  }
  handoffLog(manual ? "[Handoff] video manual -> ExtractFrames(150) + PropEditorAdvanced.LoadFrames (step 2)"
                    : "[Handoff] video auto -> ExtractFrames + animavatarimport");
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  // Manual: the first 15 s for the editor to trim; Auto: the first 10 s, as a video file
  // chosen from disk is imported.
  const bool ok = ExtractVideoFrames(file, frames, delays, 150, manual ? 15000 : 10000, 0, 0, 220);
  removeQuietly(file);
  if (IsClosed()) return;
  if (!ok) {
    SetStatus("Could not extract frames from the video.");
  } else if (manual) {
    services.EditorLoadFrames(frames, delays, true, 100);
    SetStatus("Imported " + std::to_string(frames.size()) + " video frames to PropEditor.");
  } else {
    services.LoadAnimatedFrames(frames, delays, true);
    SetStatus("Imported " + std::to_string(frames.size()) + " video frames. Pick size in the import dialog.");
  }
  Enable(btnUseThis(), true);
}
