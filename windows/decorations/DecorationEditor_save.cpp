// The preview on the edit canvas, Save & Wear, and opening a stored decoration.
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "props/decorations/DecorationManager.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/decorations/DecorationDesign.h"
#include "windows/decorations/DecorationEditor.h"

using namespace DecorationDesign;

// The same button starts and stops the preview. All frames are composed up front, so each tick
// only moves an index and repaints.
void DecorationEditor::btnPreview_Action() {
  if (mPreviewing) return stopPreview();
  if (!hasAnyEffect(*this)) return fw::MessageBox(Strings::decoMsgPickEffectFirst());
  mPreviewPics = previewFrames(*this, framesRow());
  mPreviewFrame = 0;
  mPreviewing = true;
  // The timer is created on the first preview and kept; later previews only set its period and
  // switch it on again.
  if (!mPreviewTimer) {
    mPreviewTimer = std::make_unique<fw::Timer>();
    mPreviewTimer->Action = [this](fw::Timer&) { previewTick(); };
  }
  mPreviewTimer->SetPeriod(previewPeriod(*this, speedRow()));
  mPreviewTimer->SetRunMode(fw::Timer::Mode::Multiple);
  invalidate();
}

void DecorationEditor::previewTick() {
  // A tick that arrives after stopPreview must not move the index or repaint.
  if (!mPreviewing) return;
  // The index wraps at the frame count: with 16 frames, 15 is followed by 0. The count is worked
  // out again on each tick, and the paint code checks the index against the frames it really has.
  if (++mPreviewFrame >= frameCountVal(*this, framesRow())) mPreviewFrame = 0;
  invalidate();
}

void DecorationEditor::stopPreview() {
  mPreviewing = false;
  if (mPreviewTimer) mPreviewTimer->SetRunMode(fw::Timer::Mode::Off);
  mPreviewPics.clear();
  invalidate();
}

void DecorationEditor::SaveAndWear() {
  // A transparent background without layers would give an empty picture, so there is nothing to
  // save. This and each later failure returns before Close(), leaving the window and the design
  // open.
  if (mLayers.empty() && mBgMode == 0) return fw::MessageBox(Strings::decoMsgAddLayerFirst());
  int64_t id = 0;
  // One layer effect or other animation is enough to take the animated path; otherwise a single
  // still picture is stored. Both end in ImportPNG, which is handed the WebP bytes as well, and
  // both leave the new id in id.
  if (hasAnyEffect(*this)) {
    std::vector<std::shared_ptr<MyPicture>> frames;
    std::vector<int64_t> delays;
    buildAnimatedFrames(*this, framesRow(), speedRow(), frames, delays);
    if (frames.empty()) return fw::MessageBox(Strings::decoErrBuildFrames());
    const std::string bytes = WebPCodec::EncodeAnimated(frames, delays, 85.0f, 0);
    if (bytes.empty()) return fw::MessageBox(Strings::decoErrEncodeAnimated());
    id = DecorationManager::ImportPNG(Strings::decoDefaultName(), bytes);
  } else {
    auto p = ComposeStatic(*this);
    // If resizing yields nothing, the picture as composed is kept and saved.
    if (p)
      if (auto small = p->Resize(kModelW, kModelH, 7, false)) p = small;
    if (!p || !p->RBPicture(true)) return fw::MessageBox(Strings::decoErrRender());
    const std::string png = p->toPngData();
    if (png.empty()) return fw::MessageBox(Strings::decoErrEncode());
    id = DecorationManager::ImportPNG(Strings::decoDefaultName(), png);
  }
  if (id == 0) return fw::MessageBox(Strings::decoErrSave());
  // The project is stored under the id the import returned, so it can only be written now.
  // LoadExisting reads it back by that id to restore the layers.
  writeProjectFile(*this, id);
  // The store's one way to put a decoration on: the preference, and in the shown room its
  // own id, the own user's, the announcement and the repaint.
  DecorationManager::Wear(id);
  DecorationManager::RequestUpload(id);
  Close();
}

void DecorationEditor::LoadExisting(int64_t id) {
  if (id < 1) return;
  ResetState();
  const std::string text = readProjectFile(id);
  const bool ok = !text.empty() && DeserializeProject(*this, text);
  // Without a project that can be read, the stored picture itself becomes the background, so its
  // former layers cannot be edited one by one.
  if (!ok) loadBakedAsBackground(*this, id);
  mPendingShow = true;
  // Filling the popups selects their default rows, so the loaded values have to be shown
  // afterwards. SyncLayerControls also needs the font and size lists that are filled here.
  populatePopups();
  popBackground()->SetListIndex(mBgMode);
  rebuildLayerList();
  updateFrameControls();
  SyncLayerControls();
  invalidate();
}
