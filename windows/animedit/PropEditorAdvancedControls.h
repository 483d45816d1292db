#pragma once
// The animated editor's controls in the order they are made, each with its kind: one list
// that the accessors, the control table and the checks over both are made from.
#define KC_ANIMEDIT_CONTROLS(X)                                                                                      \
  X(canvasPreview, fw::Canvas) X(canvasTimeline, fw::Canvas) X(chkFreeMoveBase, ThemedCheckBox)                      \
  X(lblTrimStart, fw::Label) X(sldTrimStart, fw::Slider) X(lblTrimStartVal, fw::Label) X(lblTrimEnd, fw::Label)      \
  X(sldTrimEnd, fw::Slider) X(lblTrimEndVal, fw::Label) X(lblSpeed, fw::Label) X(sldSpeed, fw::Slider)               \
  X(lblSpeedVal, fw::Label) X(lblInfo, fw::Label) X(txtPropName, fw::TextField) X(chkHead, ThemedCheckBox)           \
  X(chkBounce, ThemedCheckBox) X(chkReverse, ThemedCheckBox) X(btnExport, ThemedButton) X(btnOK, ThemedButton)       \
  X(btnCancel, ThemedButton) X(btnPlayPause, ThemedButton) X(lblVideoSeg, fw::Label)                                 \
  X(sldVideoWindow, fw::Slider) X(lblVideoSegVal, fw::Label) X(lblVideoDur, fw::Label) X(sldVideoDur, fw::Slider)    \
  X(lblVideoDurVal, fw::Label) X(btnExtract, ThemedButton) X(btnPreview, ThemedButton) X(lblStep, fw::Label)         \
  X(lblZoom, fw::Label) X(sldZoom, fw::Slider) X(btnZoomReset, ThemedButton) X(lblPanX, fw::Label)                   \
  X(sldPanX, fw::Slider) X(lblPanY, fw::Label) X(sldPanY, fw::Slider) X(lblOpacityBase, fw::Label)                   \
  X(sldOpacityBase, fw::Slider) X(lblOpacityBaseVal, fw::Label) X(chkShowNametag, ThemedCheckBox)                    \
  X(chkFitToDuration, ThemedCheckBox) X(lblZoom2, fw::Label) X(sldZoom2, fw::Slider) X(btnZoom2Reset, ThemedButton)  \
  X(lblZoom2Val, fw::Label) X(lblPanX2, fw::Label) X(sldPanX2, fw::Slider) X(lblPanY2, fw::Label)                    \
  X(sldPanY2, fw::Slider) X(lblCurrentFrame, fw::Label) X(lblOverlays, fw::Label) X(btnAddEmoticon, ThemedButton)    \
  X(lblEmoCount, fw::Label) X(btnAddText, ThemedButton) X(btnAddSticker, ThemedButton) X(btnDraw, ThemedButton)      \
  X(lstOverlays, fw::ListBox) X(btnOverlayUp, ThemedButton) X(btnOverlayDown, ThemedButton)                          \
  X(btnDeleteOverlay, ThemedButton) X(lblOvScale, fw::Label) X(sldOvScale, fw::Slider) X(lblOvRotation, fw::Label)   \
  X(sldOvRotation, fw::Slider) X(lblOvOpacity, fw::Label) X(sldOvOpacity, fw::Slider)                                \
  X(txtOverlayText, fw::TextArea) X(chkWordWrap, ThemedCheckBox) X(lblOvFontSize, fw::Label)                         \
  X(sldOvFontSize, fw::Slider) X(canvasOvColor, fw::Canvas) X(popOvFont, ThemedPopupMenu)                            \
  X(chkOvShadow, ThemedCheckBox) X(chkOvOutline, ThemedCheckBox)
