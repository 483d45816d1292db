#pragma once
// The still picture import dialog ("Import as Avatar"): the picture fitted to the chosen
// size, one of five prop formats, the size slider, and OK, which hands every frame of the
// picture to the prop import (last frame first) and closes. Format and size are the
// preferences the imports without this dialog use too; the dialog edits them at once.
// One dialog, through Instance; every opener calls loadimage right after.
//
// Edges: a second picture handed to the open dialog is ignored (the first stays the
// source). A failure inside the prop import leaves the dialog open and passes on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefWatch.h"
#include "platform/gui/Window.h"

namespace fw {
class Label;
class Slider;
}  // namespace fw
class MyPicture;
class ThemedButton;
class ThemedCheckBox;
class ThemedPopupMenu;

class avatarimport : public fw::Window {
public:
  static std::shared_ptr<avatarimport> Instance();  // made and shown on first use
  static std::shared_ptr<avatarimport> IfOpen();
  avatarimport();

  // The format popup's rows, in the order of Pref::propformat.
  static std::vector<std::string> FormatRows();
  // The flags OK adds to each frame: the animated flag when every frame makes exactly one
  // prop (more than one frame, and size 0 or the custom format), else 0.
  static int64_t ExtraFlags(int64_t frames, int64_t size, int64_t format);

  std::shared_ptr<ThemedButton> PushButton1() const;
  std::shared_ptr<ThemedPopupMenu> PopupMenu2() const;
  std::shared_ptr<ThemedCheckBox> CheckBox1() const;
  std::shared_ptr<fw::Slider> Slider1() const;
  std::shared_ptr<ThemedButton> PushButton2() const;
  std::shared_ptr<fw::Label> StaticText1() const;

  void PushButton1_Action();
  void PopupMenu2_Change();
  void PopupMenu2_Open();
  void Slider1_ValueChanged();
  void Event_Open() override;
  void Event_Activate() override;
  void Event_Close() override;
  void Event_Paint(fw::Graphics& g) override;
  bool Event_KeyDown(const std::string& key) override;

  void loadimage(const std::shared_ptr<MyPicture>& picture);
  // The create-new-prop use: its title, no check box, the popup centred.
  void AsNewProp();

  std::shared_ptr<MyPicture> image2;      // the source
  std::shared_ptr<MyPicture> image;       // the source fitted into 440 × 440
  std::shared_ptr<MyPicture> displaypic;  // the preview
  int64_t w { 0 }, h { 0 };

private:
  // The stored format and size, set elsewhere (the options' props pane) while the dialog is open.
  void ShowStoredSettings();
  PrefWatch::Token watch_;
  bool following_ { false };  // the controls are being set from the store: nothing is written
};
