#pragma once
// A find bar for a text area: a search field and two arrow buttons that find the field's
// text forwards ("▼") and backwards ("▲") without regard to letter case, select it and
// scroll it into view. Nothing found: a beep, and nothing changes. No wrap-around.
// Positions count characters of the text.
#include <memory>
#include <string>

#include "platform/gui/ContainerControl.h"
#include "ui/ThemeAware.h"

namespace fw {
class TextArea;
class TextField;
}  // namespace fw
class ThemedBevelButton;

class TexAreaSearch : public fw::ContainerControl, public ThemeAware {
public:
  TexAreaSearch();

  std::shared_ptr<fw::TextArea> aTextfield;

  fw::TextField& search() const;
  ThemedBevelButton& BevelButton1() const;  // "▲", backwards
  ThemedBevelButton& BevelButton2() const;  // "▼", forwards

  void searchnext();
  void searchprevious();
  bool search_KeyDown(fw::TextField& field, const std::string& key);
  void BevelButton1_Action(ThemedBevelButton& button);
  void BevelButton2_Action(ThemedBevelButton& button);
  void ApplyTheme() override;

private:
  void selectAndReveal(int64_t start, int64_t length);
};
