/*
 * Fills the editor's table of pane openers with small functions, so the editor reaches its panes
 * through the table. The three picture dialogs run modally and return their choice, while the
 * paint and edit panel entries forward to static functions that look after their own pane. Install
 * before the editor calls an opener.
 */
#include "windows/animedit/PropEditorPanesInstall.h"

#include "windows/animedit/EmoticonPickerDialog.h"
#include "windows/animedit/PropEditorAdvanced.h"
#include "windows/animedit/PropEditorBgRemove.h"
#include "windows/animedit/PropEditorColorAdjust.h"
#include "windows/animedit/PropEditorEditPanel.h"
#include "windows/animedit/PropEditorPaint.h"
#include "windows/animedit/PropEditorShapeCrop.h"

void InstallAnimEditorPanes() {
  auto& p = PropEditorAdvanced::PaneOpeners();
  // Bound by reference: a plain auto would fill a copy and leave the editor's own table as it was.
  p.ColorAdjust = [](PropEditorAdvanced&, const std::shared_ptr<MyPicture>& f) { return PropEditorColorAdjust::Run(f); };
  p.BgRemove = [](PropEditorAdvanced&, const std::shared_ptr<MyPicture>& f) { return PropEditorBgRemove::Run(f); };
  p.ShapeCrop = [](PropEditorAdvanced&, const std::shared_ptr<MyPicture>& f) { return PropEditorShapeCrop::Run(f); };
  // The two mask passes take no editor argument, so they are stored as direct function pointers
  // instead of wrapped ones.
  p.ChromaKey = &PropEditorBgRemove::BakeChromaKey;
  p.ShapeMask = &PropEditorShapeCrop::ApplyShapeMask;
  p.ShowPaint = [](PropEditorAdvanced&) { PropEditorPaint::ShowModalForEditor(); };
  // The editor's own close closes the pane (paint mode ends with the editor); its paint
  // exit only hides it.
  p.HidePaint = [](PropEditorAdvanced& w) {
    if (w.windowClosed || w.IsClosed()) PropEditorPaint::CloseIfOpen();
    else PropEditorPaint::HideIfOpen();
  };
  p.RefreshPaint = [](PropEditorAdvanced&) { PropEditorPaint::RefreshIfOpen(); };
  p.PaintOpen = [] { return PropEditorPaint::IsOpen(); };
  p.PaintAllFrames = [] { return PropEditorPaint::AllFramesIfOpen(); };
  p.EditPanelOpen = [] { return PropEditorEditPanel::IsOpen(); };
  p.OpenEditPanel = [](PropEditorAdvanced&) { PropEditorEditPanel::OpenForEditor(); };
  p.CloseEditPanel = [](PropEditorAdvanced&) { PropEditorEditPanel::CloseIfOpen(); };
  p.RefreshEditPanel = [](PropEditorAdvanced&) { PropEditorEditPanel::RefreshIfOpen(); };
  p.PickEmoticon = [](PropEditorAdvanced&) { return EmoticonPickerDialog::Pick(); };
}
