#pragma once
#include <functional>
#include <string>

#include "platform/gui/Control.h"

namespace fw {

// Static text. As in a caption, "&&" stands for one ampersand: Text() gives the text as
// set, the label shows it with each "&&" as "&". Text from outside (a name, a title, a
// script's words) goes in through LiteralText, so that it shows as written.
class Label : public Control {
public:
  enum class Align { Left, Center, Right };
  Label();
  // A label that hears mouse presses: it sits in an input window of its own, so only labels
  // made this way change where presses on them go.
  struct TakesMouseDown {};
  explicit Label(TakesMouseDown);
  ~Label() override;
  const char* KindName() const override { return "Label"; }
  std::string Text() const;
  void SetText(const std::string& t);
  // The text to set for `text` to show as it is: each "&" doubled, as a literal menu caption.
  static std::string LiteralText(const std::string& text);
  void SetTextColor(Color c);
  // The colour set last; the desktop's (and false) until one is set.
  bool HasTextColor() const { return hasColor_; }
  Color TextColor() const { return color_; }
  void SetBold(bool b);
  bool Italic() const { return italic_; }
  void SetItalic(bool i);
  double TextSize() const { return size_; }
  void SetTextSize(double points);  // 0 is the desktop's size
  void SetTextFont(const std::string& family);  // "System" and "SmallSystem" are the desktop's
  void SetAlignment(Align a);
  void SetMultiline(bool m);
  // Text the user can select with the pointer and copy from the label's own menu. It takes
  // no keyboard focus, so the window's first field keeps it and Tab passes the label by.
  bool Selectable() const;
  void SetSelectable(bool s);
  // The part of the text the user has selected; empty when none.
  std::string SelectedText() const;
  void ApplySetting(const std::string& key, const std::string& value) override;

  // A press of a mouse button on a label made with TakesMouseDown; true keeps the press.
  virtual bool Event_MouseDown(int64_t x, int64_t y) { return OnMouseDown ? OnMouseDown(*this, x, y) : false; }
  std::function<bool(Label&, int64_t, int64_t)> OnMouseDown;

private:
  struct Glue;
  void restyle();
  std::string text_;
  Color color_ {};
  bool hasColor_ { false }, bold_ { false }, italic_ { false };
  double size_ { 0 };
  std::string font_;
};

}  // namespace fw
