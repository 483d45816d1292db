#pragma once
// The decoration editor "Decoration Editor": a 512 × 128 decoration composed on the edit
// canvas from a background (none, a colour, a gradient, an imported picture, animation or
// video) and up to three text and three image layers with effects; previewed around a
// sample name tag, saved as a still PNG or animated WebP into the decoration store with
// its project file, and worn.
//
// Edges:
// - One window, through Instance (made hidden; callers show it) and IfOpen. LoadExisting
//   before the first show keeps the loaded decoration through the open handler.
// - Every handler writes the state and invalidates the canvas; nothing is cached between
//   paints. While mSyncing is set the layer controls' change handlers return at once.
// - The background import and the save run to their end inside the click; the preview
//   timer is switched off before the window goes, so no tick reaches a closed editor.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"
#include "windows/decorations/DecorationEditorState.h"

namespace fw {
class Canvas;
class Graphics;
class ListBox;
class TextField;
class Label;
}  // namespace fw
class ThemedBevelButton;
class ThemedCheckBox;
class ThemedPopupMenu;
class OverlayItem;

class DecorationEditor : public fw::Window, public DecorationEditorState {
public:
  static std::shared_ptr<DecorationEditor> Instance();
  static std::shared_ptr<DecorationEditor> IfOpen();
  // The picker's two ways in: a new decoration, or a stored one (asking first when the
  // open editor holds unsaved work).
  static void ShowForNew();
  static void ShowForEdit(int64_t id);

  DecorationEditor();
  ~DecorationEditor() override;

  void LoadExisting(int64_t id);

  std::shared_ptr<fw::Canvas> cnvEdit() const;
  std::shared_ptr<ThemedCheckBox> chkShowNick() const;
  std::shared_ptr<ThemedPopupMenu> popBackground() const;
  std::shared_ptr<ThemedBevelButton> btnBgColor() const;
  std::shared_ptr<ThemedBevelButton> btnGrad1() const;
  std::shared_ptr<ThemedBevelButton> btnGrad2() const;
  std::shared_ptr<ThemedBevelButton> btnGrad3() const;
  std::shared_ptr<ThemedBevelButton> btnBgImport() const;
  std::shared_ptr<fw::ListBox> lstLayers() const;
  std::shared_ptr<ThemedBevelButton> btnAddText() const;
  std::shared_ptr<ThemedBevelButton> btnAddImage() const;
  std::shared_ptr<ThemedBevelButton> btnDeleteLayer() const;
  std::shared_ptr<fw::TextField> txtContent() const;
  std::shared_ptr<ThemedPopupMenu> popFont() const;
  std::shared_ptr<ThemedPopupMenu> popFontSize() const;
  std::shared_ptr<ThemedBevelButton> btnTextColor() const;
  std::shared_ptr<ThemedCheckBox> chkBold() const;
  std::shared_ptr<ThemedCheckBox> chkOutline() const;
  std::shared_ptr<ThemedCheckBox> chkShadow() const;
  std::shared_ptr<ThemedPopupMenu> popLayerEffect() const;
  std::shared_ptr<ThemedPopupMenu> popSpeed() const;
  std::shared_ptr<ThemedPopupMenu> popFrames() const;
  std::shared_ptr<ThemedBevelButton> btnSaveWear() const;
  std::shared_ptr<ThemedBevelButton> btnCancel() const;
  std::shared_ptr<ThemedBevelButton> btnPreview() const;
  std::shared_ptr<fw::Label> label(const std::string& name) const;

  // ---- the canvas (DecorationEditor_canvas.cpp)
  void cnvEdit_Paint(fw::Graphics& g);
  bool cnvEdit_MouseDown(int64_t x, int64_t y);
  void cnvEdit_MouseDrag(int64_t x, int64_t y);
  void cnvEdit_MouseUp(int64_t x, int64_t y);
  bool cnvEdit_MouseWheel(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
  // ---- background, layers, text, effects (DecorationEditor_controls.cpp)
  void chkShowNick_Action();
  void popBackground_Change();
  void btnBgColor_Action();
  void btnGrad1_Action();
  void btnGrad2_Action();
  void btnGrad3_Action();
  void btnBgImport_Action();
  void lstLayers_Change();
  void btnAddText_Action();
  void btnAddImage_Action();
  void btnDeleteLayer_Action();
  void txtContent_TextChange();
  void popFont_Change();
  void popFontSize_Change();
  void btnTextColor_Action();
  void chkBold_Action() {}
  void chkOutline_Action();
  void chkShadow_Action();
  void popLayerEffect_Change();
  void popSpeed_Change() {}
  void popFrames_Change() {}
  // ---- preview, save, cancel (DecorationEditor_save.cpp)
  void btnSaveWear_Action() { SaveAndWear(); }
  void btnCancel_Action() { Close(); }
  void btnPreview_Action();

  void Event_Close() override;
  void Event_Open() override;
  bool Event_KeyDown(const std::string& key) override;

  // ---- shared operations
  void ResetState();
  void populatePopups();
  void rebuildLayerList();
  void SyncLayerControls();
  void updateFrameControls();
  int64_t countByType(int64_t type) const;
  void importBackground();
  void previewTick();
  void stopPreview();
  void SaveAndWear();
  int64_t framesRow() const;
  int64_t speedRow() const;

private:
  void invalidate();
  // A change of the design: the canvas shows it.
  void changed();
  void pickBackgroundColour(fw::Color& colour, const std::string& title, int64_t mode, bool third);
  void setTexts();
  void setTextFlag(bool OverlayItem::*field, bool value);
};

// Lets the decoration picker's Create and Edit open the editor.
void InstallDecorationEditor();
