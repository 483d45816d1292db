#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/gui/Control.h"

namespace fw {

// A one-line text field. KeyDown answered true keeps the key from the field.
class TextField : public Control {
public:
  TextField();
  ~TextField() override;
  const char* KindName() const override { return "TextField"; }
  // A field too narrow for the theme's side padding keeps only a little of it, as does one
  // made narrow-padded: its text laid out for fields padded a few pixels a side shows whole.
  void Event_Resized() override;
  void SetNarrowPadding(bool on);
  std::string Text() const;
  void SetText(const std::string& t);
  bool Masked() const;
  void SetMasked(bool m);  // shows bullets instead of the text
  std::string Hint() const;
  void SetHint(const std::string& h);
  bool ReadOnly() const;
  void SetReadOnly(bool r);
  bool HasBorder() const;
  void SetHasBorder(bool b);
  // Whether the field shows the desktop's focused look (its coloured outline) while it holds
  // the focus; off, it looks the same focused or not. On until set off.
  bool AllowFocusRing() const { return focusRing_; }
  void SetAllowFocusRing(bool on);
  enum class Align { Left, Center, Right };
  Align Alignment() const;
  void SetAlignment(Align a);
  void SetMaximumCharactersAllowed(int64_t n);  // 0: no limit
  // What typing may leave in the field, one mask character a position: "#" a digit, any
  // other character itself. Typing that would not fit is refused; "" takes the mask off.
  // The program's own SetText is not held to it.
  std::string ValidationMask() const { return mask_; }
  void SetValidationMask(const std::string& mask) { mask_ = mask; }
  bool FitsMask(const std::string& text) const;
  // Type size in points (0: the desktop's), text colour and background.
  double TextSize() const { return size_; }
  void SetTextSize(double points);
  // Selection in characters.
  int64_t SelectionStart() const;
  int64_t SelectionLength() const;
  std::string SelectedText() const;
  void SetSelection(int64_t start, int64_t length);
  void SelectAll() { SetSelection(0, -1); }
  // The field's own colours; until set, the desktop's.
  std::optional<Color> BackColor() const { return back_; }
  std::optional<Color> TextColor() const { return text_; }
  void SetBackColor(Color c);
  void SetTextColor(Color c);
  // Misspelt words underlined as they are typed, corrections in the right-click menu; off
  // until turned on. The dictionary is the user's language's, else English (US), else any
  // installed one; with none installed nothing is marked. Finding and loading it takes a
  // while, so it is done once the field is first shown, when the loop is next free; what
  // was typed or set before is checked then.
  bool SpellCheck() const { return spellCheck_; }
  void SetSpellCheck(bool on);
  void ApplySetting(const std::string& key, const std::string& value) override;

  virtual bool Event_KeyDown(const std::string& key) { return OnKeyDown ? OnKeyDown(*this, key) : false; }
  virtual void Event_TextChange() { if (OnTextChange) OnTextChange(*this); }
  // The pointer over the field; a wheel answered true keeps the field from scrolling.
  virtual bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) {
    return OnMouseWheel ? OnMouseWheel(*this, x, y, dx, dy) : false;
  }
  virtual void Event_MouseEnter() { if (OnMouseEnter) OnMouseEnter(*this); }
  virtual void Event_MouseExit() { if (OnMouseExit) OnMouseExit(*this); }
  std::function<bool(TextField&, const std::string&)> OnKeyDown;
  std::function<void(TextField&)> OnTextChange;
  std::function<bool(TextField&, int64_t, int64_t, int64_t, int64_t)> OnMouseWheel;
  std::function<void(TextField&)> OnMouseEnter, OnMouseExit;

private:
  void restyle();
  // The checker made, once shown: put on when the field still wants it.
  void spellWhenShown();
  void startSpellCheck();
  unsigned spellLater_ { 0 };  // the pending idle call that makes the checker
  bool spellHooked_ { false };  // the field's map is heard
  std::optional<Color> back_, text_;
  double size_ { 0 };
  std::string mask_;
  bool settingText_ { false };
  bool narrowPadding_ { false };
  bool spellCheck_ { false };
  bool focusRing_ { true };
  friend struct TextFieldGlue;
};

}  // namespace fw
