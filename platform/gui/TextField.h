#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/Control.h"

namespace fw {

// A one-line text field. KeyDown answered true keeps the key from the field.
class TextField : public Control {
public:
  TextField();
  const char* KindName() const override { return "TextField"; }
  std::string Text() const;
  void SetText(const std::string& t);
  bool Masked() const;
  void SetMasked(bool m);  // shows bullets instead of the text
  std::string Hint() const;
  void SetHint(const std::string& h);
  bool ReadOnly() const;
  void SetReadOnly(bool r);
  void SetMaximumCharactersAllowed(int64_t n);  // 0: no limit
  // Type size in points (0: the desktop's), text colour and background.
  double TextSize() const { return size_; }
  void SetTextSize(double points);
  void SetTextColor(Color c);
  void SetBackColor(Color c);
  // Selection in characters.
  int64_t SelectionStart() const;
  int64_t SelectionLength() const;
  std::string SelectedText() const;
  void SetSelection(int64_t start, int64_t length);
  void SelectAll() { SetSelection(0, -1); }
  void ApplySetting(const std::string& key, const std::string& value) override;

  virtual bool Event_KeyDown(const std::string& key) { return OnKeyDown ? OnKeyDown(*this, key) : false; }
  virtual void Event_TextChange() { if (OnTextChange) OnTextChange(*this); }
  std::function<bool(TextField&, const std::string&)> OnKeyDown;
  std::function<void(TextField&)> OnTextChange;

private:
  void restyle();
  double size_ { 0 };
  Color text_ {}, back_ {};
  bool hasText_ { false }, hasBack_ { false };
  void* css_ { nullptr };
};

}  // namespace fw
