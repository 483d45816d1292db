// The classic chat log window's find bar: every non-overlapping match of the search in the
// shown view's text, in characters, without regard to letter case; the current one selected
// with its line at the top.
#include <algorithm>

#include "platform/base/String.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextField.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"

void LogWindow::ShowFind() {
  findBarVisible = true;
  Layout();
  if (!findLastSearch.empty()) {
    const std::string last = findLastSearch;
    // The change handler is moved out while the field is filled and put back after, so SetText
    // finds none to call and the matches are rebuilt once, by the call below.
    auto change = std::move(findField->OnTextChange);
    findField->SetText(last);
    findField->OnTextChange = std::move(change);
    RebuildMatches();
    JumpToMatch(0);
  } else {
    auto change = std::move(findField->OnTextChange);
    findField->SetText("");
    findField->OnTextChange = std::move(change);
    findCount->SetText("");
    findMatchPositions.clear();
    findCurrentMatchIdx = -1;
  }
  findField->SetFocus();
}

void LogWindow::HideFind() {
  findBarVisible = false;
  // A selection of length 0 at the old start drops the highlight and keeps the place.
  if (auto view = ActiveChatLog()) view->SetSelection(view->SelectionStart(), 0);
  Layout();
}

// Old matches go first, so an empty field or a missing view leaves the list empty. No match is
// selected here: the index stays -1 until JumpToMatch.
void LogWindow::RebuildMatches() {
  findMatchPositions.clear();
  findCurrentMatchIdx = -1;
  findLastSearch = findField->Text();
  if (findLastSearch.empty()) {
    findCount->SetText("");
    return;
  }
  auto view = ActiveChatLog();
  if (!view) return;
  const std::string text = fw::String::Lowercase(view->Text());
  const std::string search = fw::String::Lowercase(findLastSearch);
  // Byte offsets found, characters recorded: the view counts characters.
  int64_t chars = 0;
  size_t counted = 0;
  // Searching on from the end of each match keeps matches from overlapping: "aa" in "aaaa" is
  // found at 0 and 2, not at 1. The early return for an empty search also keeps this step above
  // zero.
  for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + search.size())) {
    // The count carries on from the previous match, so the text is walked only once. UTF-8
    // continuation bytes are skipped: in "é a" the "a" is at byte 3 but character 2.
    for (; counted < at; ++counted)
      if ((static_cast<unsigned char>(text[counted]) & 0xC0) != 0x80) ++chars;
    findMatchPositions.push_back(chars);
  }
  findCount->SetText(findMatchPositions.empty() ? "0" : "1/" + std::to_string(findMatchPositions.size()));
}

void LogWindow::JumpToMatch(int64_t i) {
  if (findMatchPositions.empty()) return;
  const int64_t count = int64_t(findMatchPositions.size());
  // Steps past either end wrap: with 5 matches, -1 becomes 4 and 5 becomes 0.
  if (i < 0) i = count - 1;
  if (i > count - 1) i = 0;
  findCurrentMatchIdx = i;
  auto view = ActiveChatLog();
  if (!view) return;
  const int64_t pos = findMatchPositions[size_t(i)];
  const std::string text = view->Text();
  int64_t line = 0, chars = 0;
  for (size_t b = 0; b < text.size() && chars < pos; ++b) {
    const unsigned char c = static_cast<unsigned char>(text[b]);
    if ((c & 0xC0) == 0x80) continue;
    ++chars;
    if (c == '\n') ++line;
  }
  view->SetScrollPosition(std::max<int64_t>(0, line));
  view->SetSelection(pos, fw::String::Len(findLastSearch));
  findCount->SetText(std::to_string(i + 1) + "/" + std::to_string(count));
}

// Without matches the search is run afresh and goes to the first one, whichever direction was
// asked.
void LogWindow::PerformFind(int64_t direction) {
  if (findMatchPositions.empty()) {
    if (findField->Text().empty()) return;
    RebuildMatches();
    if (!findMatchPositions.empty()) JumpToMatch(0);
    return;
  }
  JumpToMatch(findCurrentMatchIdx + direction);
}

bool LogWindow::findField_KeyDown(const std::string& key) {
  const int code = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  if (code == 13 || code == 3) {
    PerformFind(fw::Keyboard::AsyncShiftKey() ? -1 : 1);
    return true;
  }
  if (code == 27) {
    HideFind();
    return true;
  }
  return false;
}
