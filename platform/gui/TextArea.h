#pragma once
// A multi-line text control with styled runs. Positions and lengths count characters.
// The selection's attributes with an empty selection are those new typing gets.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/Control.h"

namespace fw {

class MenuItem;

struct TextStyle {
  std::optional<Color> color;
  std::optional<bool> bold, italic, underline;
  std::optional<std::string> font;
  std::optional<double> size;  // points
};

// A piece of text with its attributes, for appending several at once.
struct TextRun {
  std::string text;
  TextStyle style;
};

class TextArea : public Control {
public:
  TextArea();
  ~TextArea() override;
  const char* KindName() const override { return "TextArea"; }

  std::string Text() const;
  void SetText(const std::string& t);
  // The text with a break put into each run of more than `longest` characters that has no
  // place to wrap (fw::String::WithBreaksInLongWords), so that a long word wraps cheaply.
  // The breaks put in are the area's own: what is copied, cut or dragged from it leaves
  // them out and keeps any the text itself holds.
  void SetTextBreakingLongWords(const std::string& t, int64_t longest);
  void AppendText(const std::string& t, const TextStyle& style = {});
  // Appends the runs in order, each with its attributes, in one go (as fast as one run).
  void AppendRuns(const std::vector<TextRun>& runs);
  int64_t Length() const;
  // Applies the given attributes to the range; those the style leaves unset stay as they were.
  void SetStyle(int64_t start, int64_t length, const TextStyle& style);
  // Takes every attribute off the range: the area's own colour and font show there.
  void ClearStyles(int64_t start, int64_t length);
  // The text tags the area keeps: one per attribute value ever used, never one per run.
  size_t StyleTagCount() const;
  bool ReadOnly() const;
  void SetReadOnly(bool r);
  void SetCentered(bool c);  // every line centred between the edges
  void SetMultiline(bool wrap);
  bool HasBorder() const;
  void SetHasBorder(bool b);  // the sunken line round the area
  void SetBackColor(Color c);
  void SetTextColor(Color c);
  // The colours set last (the desktop's until set).
  std::optional<Color> BackColor() const { return backColor_; }
  Color TextColor() const { return textColor_; }
  void SetTextFont(const std::string& family, double size = 0);
  // At most n characters (0: no limit): typing or pasting past it keeps only what fits, as
  // does the program's own text.
  int64_t MaximumCharactersAllowed() const { return maxChars_; }
  void SetMaximumCharactersAllowed(int64_t n) { maxChars_ = n > 0 ? n : 0; }
  // The family and size set last (empty and 0: the desktop's).
  const std::string& TextFont() const { return textFont_; }
  double TextSize() const { return textSize_; }

  // Whether the selection is drawn only while the area has the focus; it is kept either
  // way (the selection read and set here, the desktop's primary selection, the events).
  // Without the focus the text is drawn exactly as unselected text. Off until set.
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool hide);

  int64_t SelectionStart() const;
  int64_t SelectionLength() const;
  std::string SelectedText() const;
  void SetSelection(int64_t start, int64_t length);
  Color SelectionTextColor() const;
  bool SelectionBold() const;
  bool SelectionUnderline() const;
  void SetSelectionTextColor(Color c);
  void SetSelectionBold(bool b);
  void SetSelectionUnderline(bool u);
  Color CharTextColor(int64_t pos) const;
  // Every attribute in force at a character (size in points).
  TextStyle CharStyle(int64_t pos) const;
  // The character offset at a point of the control (the nearest one).
  int64_t CharPosAtXY(int64_t x, int64_t y) const;
  void Copy();
  void Paste();
  // Removes a range without touching the selection (a selection owns the desktop's primary
  // selection, which costs a round trip to the display each time).
  void DeleteText(int64_t start, int64_t length);
  // Replaces the selected text (at the caret when nothing is selected).
  void SetSelectedText(const std::string& t);
  // The first line shown (0-based); setting it scrolls that line to the top, and a line past
  // the last scrolls to the end. While the end shows (or a scroll there waits for layout)
  // the answer is the last line.
  int64_t ScrollPosition() const;
  void SetScrollPosition(int64_t line);
  // The sideways scroll, in pixels from the lines' first character.
  int64_t ScrollPositionX() const;
  void SetScrollPositionX(int64_t pixels);
  // Scrolls to the end once the text's new lines are laid out (it returns at once).
  void ScrollToEnd();
  // The vertical scroll offset in pixels; OnVerticalOffsetChange follows every change, by
  // the user or the program, so that a second area can keep in step pixel by pixel.
  double VerticalOffset() const;
  void SetVerticalOffset(double pixels);
  virtual void Event_VerticalOffsetChange() { if (OnVerticalOffsetChange) OnVerticalOffsetChange(*this); }
  std::function<void(TextArea&)> OnVerticalOffsetChange;
  // Without scroll bars the text still scrolls (by the offset or the caret).
  void SetScrollBarsShown(bool shown);
  void SetCentred(bool centred);
  void ApplySetting(const std::string& key, const std::string& value) override;

  virtual bool Event_KeyDown(const std::string& key) { return OnKeyDown ? OnKeyDown(*this, key) : false; }
  virtual void Event_TextChange() { if (OnTextChange) OnTextChange(*this); }
  virtual void Event_SelChange() { if (OnSelChange) OnSelChange(*this); }
  virtual bool Event_MouseDown(int64_t x, int64_t y) { return OnMouseDown ? OnMouseDown(*this, x, y) : false; }
  // Pointer moves over the text, leaves it, and a button comes up (in the control's own pixels).
  virtual void Event_MouseMove(int64_t x, int64_t y) { if (OnMouseMove) OnMouseMove(*this, x, y); }
  virtual void Event_MouseExit() { if (OnMouseExit) OnMouseExit(*this); }
  virtual void Event_MouseEnter() { if (OnMouseEnter) OnMouseEnter(*this); }
  // A key let go while the text has the focus.
  virtual void Event_KeyUp(const std::string& key) { if (OnKeyUp) OnKeyUp(*this, key); }
  virtual void Event_MouseUp(int64_t x, int64_t y) { if (OnMouseUp) OnMouseUp(*this, x, y); }
  std::function<void(TextArea&, int64_t, int64_t)> OnMouseMove, OnMouseUp;
  std::function<void(TextArea&)> OnMouseExit, OnMouseEnter;
  std::function<void(TextArea&, const std::string&)> OnKeyUp;
  // A contextual click: the menu (empty) is filled here; true shows it in place of GTK's
  // own. The chosen item then goes to ContextualMenuAction.
  virtual bool Event_ConstructContextualMenu(MenuItem& base, int64_t x, int64_t y) {
    return OnConstructContextualMenu ? OnConstructContextualMenu(*this, base, x, y) : false;
  }
  virtual bool Event_ContextualMenuAction(MenuItem& item) {
    return OnContextualMenuAction ? OnContextualMenuAction(*this, item) : false;
  }
  // Builds the contextual menu as a click at (x, y) would, pops it up and hands on the choice.
  void ShowContextualMenu(int64_t x, int64_t y);
  std::function<bool(TextArea&, MenuItem&, int64_t, int64_t)> OnConstructContextualMenu;
  std::function<bool(TextArea&, MenuItem&)> OnContextualMenuAction;
  std::function<bool(TextArea&, const std::string&)> OnKeyDown;
  std::function<void(TextArea&)> OnTextChange, OnSelChange;
  std::function<bool(TextArea&, int64_t, int64_t)> OnMouseDown;

  struct Glue;
  struct Tags;

private:
  std::unique_ptr<Tags> tags_;
  void popUp(MenuItem& menu);
  int64_t scrollLine_ { 0 };
  bool endPending_ { false }, topPending_ { false };
  bool placingTop_ { false };
  void scrollToTopMark();
  void applyAtSelection(const TextStyle& s);
  Color textColor_ {};
  std::string textFont_;
  double textSize_ { 0 };
  std::optional<Color> backColor_;
  bool hasTextColor_ { false };
  TextStyle typing_;  // attributes for the next typed text at an empty selection
  int64_t maxChars_ { 0 };
  bool cutting_ { false };  // inserting the part of a text that fits
  bool hideSelection_ { false };
  // While hidden the view's own selection is empty (it would draw the selected text in the
  // selection's colour and the partly selected lines twice over): the area keeps it between
  // two marks of its own and puts it back with the focus.
  void* keptInsert_ { nullptr };
  void* keptBound_ { nullptr };
  bool hiding_ { false }, movingMarks_ { false };
  void* addedBreak_ { nullptr };  // the tag on the breaks the area put in; none until it did
  void* dragCopy_ { nullptr };    // a dragged selection as it is handed out, for the drag's life
  std::string selectedAsGiven() const;  // without the breaks the area put in
};

}  // namespace fw
