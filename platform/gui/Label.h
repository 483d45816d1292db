#pragma once
#include <string>

#include "platform/gui/Control.h"

namespace fw {

// Static text. As in a caption, "&&" stands for one ampersand: Text() gives the text as
// set, the label shows it with each "&&" as "&".
class Label : public Control {
public:
  enum class Align { Left, Center, Right };
  Label();
  const char* KindName() const override { return "Label"; }
  std::string Text() const;
  void SetText(const std::string& t);
  void SetTextColor(Color c);
  // The colour set last; the desktop's (and false) until one is set.
  bool HasTextColor() const { return hasColor_; }
  Color TextColor() const { return color_; }
  void SetBold(bool b);
  bool Italic() const { return italic_; }
  void SetItalic(bool i);
  void SetTextSize(double points);  // 0 is the desktop's size
  void SetTextFont(const std::string& family);  // "System" and "SmallSystem" are the desktop's
  void SetAlignment(Align a);
  void SetMultiline(bool m);
  void ApplySetting(const std::string& key, const std::string& value) override;

private:
  void restyle();
  std::string text_;
  Color color_ {};
  bool hasColor_ { false }, bold_ { false }, italic_ { false };
  double size_ { 0 };
  std::string font_;
};

}  // namespace fw
