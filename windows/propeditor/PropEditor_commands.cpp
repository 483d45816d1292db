// The prop editor's menu commands: undo, the clipboard, crop, the transforms, export, the
// backgrounds and the picker styles.
#include "core/Pref.h"
#include "core/PrefWatch.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "graphics/WindowsClipboard.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "ui/SuperButton.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/propeditor/PropEditorBrightnessContrast.h"
#include "windows/propeditor/PropEditorImageSize.h"

// Carries out the editor's menu commands on the prop and its selection, or on the shared view
// preferences. Editing commands change the picture first and then call UpdateDisplay(true), which
// rebuilds the buffer at the new size. Clipboard commands tell a floating piece, selectionpic,
// from a selection that is just marked on the prop. Preference commands store the value, adjust
// the menu ticks, refresh this window and then notify the other editors through PrefWatch.
bool PropEditor::_EditUndo_Action() {
  if (Undo()) UpdateDisplay(true);
  return true;
}

bool PropEditor::_EditCopy_Action() {
  if (selectionpic) {
    // A floating piece holds its own pixels, so a copy of it goes out; a marked area has first to
    // be read from the prop, with false where Cut passes true.
    WindowsClipboard::picToClipboard(selectionpic->MakeCopy(1.0f, GdiPlus::Format32bppARGB));
  } else if (selectionOn) {
    WindowsClipboard::picToClipboard(PicFromSelection(false));
  }
  return true;
}

bool PropEditor::_EditCut_Action() {
  if (!selectionOn) {
    UpdateDisplay(true);
    return true;
  }
  // A floating piece is already separate from the prop, so copying it is enough; otherwise the
  // marked pixels are taken with the cut flag set.
  auto cut = selectionpic ? selectionpic->MakeCopy(1.0f, GdiPlus::Format32bppARGB) : PicFromSelection(true);
  WindowsClipboard::picToClipboard(cut);
  // Ends the selection without committing, since the piece is now meant to be on the clipboard
  // alone.
  ClearSelection(false);
  UpdateDisplay(true);
  return true;
}

bool PropEditor::_EditPaste_Action() {
  auto pic = WindowsClipboard::picFromClipboard();
  // A clipboard without a picture, or with one of no width or height, ends in a message before the
  // prop or selection is touched.
  if (!pic || pic->Width < 1 || pic->Height < 1) {
    fw::MessageBox(Strings::nopictureclipboard());
    return true;
  }
  SetPasted(pic);
  SetSelection(true);
  UpdateDisplay(true);
  // Chooses the rectangle tool, with which the pasted piece can be dragged straight away.
  ToolButton(5)->Push();
  return true;
}

void PropEditor::EditDelete() {
  // With a floating piece the prop's own pixels are left alone and the piece is dropped by the
  // uncommitted clear; with a marked area they are erased.
  if (!selectionpic) PicClearSelection();
  ClearSelection(false);
  UpdateDisplay(true);
}

bool PropEditor::_EditSelectAll_Action() {
  SelectAll();
  SetSelection(true);
  ToolButton(5)->Push();
  Canvas2()->Invalidate(false);
  return true;
}

bool PropEditor::_PropidMenu_Action() {
  auto item = Item("PropidMenu");
  if (!item) return true;
  std::string text = item->Caption();
  const std::string lead = Strings::propid() + " ";
  // Takes the label off, so that a caption made of the label and 123 puts just 123 on the
  // clipboard. A caption without the label is copied whole.
  if (auto at = text.find(lead); at != std::string::npos) text.erase(at, lead.size());
  fw::Clipboard::SetText(text);
  fw::Beep();
  return true;
}

bool PropEditor::MacDo_ImageCropToSelection() {
  // Nothing was cropped, so selection and display stay as they are.
  if (!Crop()) return true;
  SetSelection(false);
  UpdateDisplay(true);
  Canvas1()->Invalidate(false);
  return true;
}

// A whole-picture command: its change, then the display, the head preview and the title.
template <class F>
static bool wholePicture(PropEditor& w, F change) {
  // Has to run before the update, which sizes the new buffer from the prop's width and height.
  change();
  w.UpdateDisplay(true);
  return true;
}

bool PropEditor::MacDo_ImageRotationRotateRight() { return wholePicture(*this, [this] { RotateProp(true); }); }
bool PropEditor::MacDo_ImageRotationRotateLeft() { return wholePicture(*this, [this] { RotateProp(false); }); }
bool PropEditor::MacDo_ImageRotationFlipHorizontal() { return wholePicture(*this, [this] { FlipProp(true); }); }
bool PropEditor::MacDo_ImageRotationFlipVertical() { return wholePicture(*this, [this] { FlipProp(false); }); }
bool PropEditor::MacDo_AdjustmentsInvert() { return wholePicture(*this, [this] { InvertProp(); }); }

bool PropEditor::MacDo_ImageAdjustmentsBrightnessContrast() {
  PropEditorBrightnessContrast::Instance()->Show();
  return true;
}

bool PropEditor::MacDo_ImageImageSize() {
  PropEditorImageSize::Instance()->Show();
  return true;
}

bool PropEditor::MacDo_FileExportasPNG() {
  std::string name = propname()->Text();
  // Keeps the suggested name from being a bare ".png".
  if (name.empty()) name = "untitled";
  const std::string path = fw::GetSaveFile(name + ".png", {fw::FileType{"PNG Image", {"png"}}}, this);
  // An empty path means the dialog was cancelled, which is not reported as an error.
  if (path.empty()) return true;
  if (!prop || !prop->SaveToFile(fw::FolderItem(path)))
    fw::MessageBox(Strings::Fill(Strings::propedit_export_failed(), {fw::FolderItem(path).Name()}));
  return true;
}

bool PropEditor::MacDo_ViewCheckerBoard() {
  // The checkerboard and the solid colour exclude each other, so one preference holds the choice
  // and both ticks are set from it.
  Pref::editcheckerboard = true;
  if (auto i = Item("ViewCheckerBoard")) i->SetChecked(true);
  if (auto i = Item("BackgroundSolidColor")) i->SetChecked(false);
  Canvas2()->Invalidate(false);
  PrefWatch::Changed();  // other open editors
  return true;
}

bool PropEditor::MacDo_BackgroundSolidColor() {
  fw::Color c = Pref::editBGcolor;
  // The chooser works on a local copy, so cancelling leaves colour and background mode unchanged.
  if (!fw::SelectColor(c, Strings::selectacolor())) return true;
  Pref::editBGcolor = c;
  // UpdateRect lets the checkerboard override the colour, so it has to be off for the chosen
  // colour to show.
  Pref::editcheckerboard = false;
  if (auto i = Item("BackgroundSolidColor")) i->SetChecked(true);
  if (auto i = Item("ViewCheckerBoard")) i->SetChecked(false);
  Canvas2()->Invalidate(false);
  PrefWatch::Changed();
  return true;
}

bool PropEditor::ColorPickerStyle(uint8_t style) {
  // Stored first, because both calls below read the preference: 0 is automatic, 1 is 32-bit and 2
  // is 8-bit.
  Pref::propeditcolorpickerstyle = style;
  setpickermenu();
  loadCurrentPicker();
  PrefWatch::Changed();
  return true;
}
