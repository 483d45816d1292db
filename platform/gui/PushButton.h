#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/Control.h"

namespace fw {

class Picture;

// A push button; Default answers Return, Cancel answers Esc in its window. Nothing of it
// is drawn outside its bounds.
class PushButton : public Control {
public:
  PushButton();
  const char* KindName() const override { return "PushButton"; }
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  void SetDefault(bool d);
  void SetCancel(bool c);
  bool IsDefault() const { return default_; }
  bool IsCancel() const { return cancel_; }
  // Whether the button takes the keyboard focus, by a click or by Tab (on until set off).
  bool AcceptFocus() const { return acceptFocus_; }
  void SetAcceptFocus(bool v);
  void Push();  // as if clicked
  void ApplySetting(const std::string& key, const std::string& value) override;

  virtual void Event_Action() { if (OnAction) OnAction(*this); }
  std::function<void(PushButton&)> OnAction;

protected:
  explicit PushButton(void* widget);
  void Attached() override;
  // Puts the caption on the native button.
  virtual void ShowCaption();

private:
  std::string caption_;
  bool default_ { false }, cancel_ { false };
  bool acceptFocus_ { true };
};

// A flat button that may show a picture with its caption: the caption over the picture's
// middle in at most two lines.
// Its Value is a pressed-in look that the program sets; setting it reports no click.
class BevelButton : public PushButton {
public:
  BevelButton();
  const char* KindName() const override { return "BevelButton"; }
  bool Value() const { return value_; }
  void SetValue(bool v);
  const std::shared_ptr<Picture>& Icon() const { return icon_; }
  void SetIcon(std::shared_ptr<Picture> icon);  // nullptr removes it
  // The caption's size in points; 0 is the desktop's size.
  double CaptionSize() const { return captionSize_; }
  void SetCaptionSize(double points);

protected:
  void ShowCaption() override;

private:
  struct Glue;
  bool value_ { false };
  double captionSize_ { 0 };
  std::shared_ptr<Picture> icon_;
};

}  // namespace fw
