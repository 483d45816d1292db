/*
 * Turns a key press into an Answer without touching a window: BreakStep takes Control with Return
 * or Enter, then Decide tests the limit, the send and the recall in that order. Classify sorts a
 * line by its first character, which HistoryEntry uses to shorten secret commands.
 */
#include "mainwindow/chatbar/ChatKey.h"

#include <algorithm>
#include <string_view>

#include "platform/base/String.h"

namespace ChatKey {

int64_t LineEnds(const std::string& text, const std::string& lineEnd) {
  if (lineEnd.empty()) return 0;
  int64_t n = 0;
  for (size_t at = text.find(lineEnd); at != std::string::npos; at = text.find(lineEnd, at + lineEnd.size())) ++n;
  return n;
}

Answer BreakStep(const Input& in) {
  if (!in.control || (in.code != 13 && in.code != 3)) return {};
  if (LineEnds(in.text, in.lineEnd) >= kMaxLineEnds) return {Kind::Consume};
  return {Kind::InsertBreak};
}

Answer Decide(const Input& in) {
  const int64_t limit = !in.text.empty() && in.text[0] == '/' ? kScriptLimit : kTypingLimit;
  // At exactly 240 bytes a key still gets through; from 241 on it is consumed.
  if (int64_t(in.text.size()) > limit && in.selectionLength == 0 && !in.held.Any()) return {Kind::Consume};
  if (in.code == 13 || in.code == 3) return {Kind::Send};
  if (in.historySize == 0) return {Kind::Pass};
  int64_t i = in.historyIndex;
  // With 5 entries, Down at 4 wraps to 0 and Up at 0 wraps to 4. An index of 5, one past the end,
  // gives 4 on Up and 0 on Down.
  if (in.held.down) {
    if (++i > in.historySize - 1) i = 0;
  } else if (in.held.up) {
    if (--i < 0) i = in.historySize - 1;
  } else {
    return {Kind::Pass};
  }
  return {Kind::Recall, i};
}

LineKind Classify(const std::string& line) {
  if (!line.empty() && line[0] == '/') return LineKind::Script;
  if (!line.empty() && line[0] == '~') return LineKind::Command;
  return LineKind::Talk;
}

std::string HistoryEntry(const std::string& line) {
  if (Classify(line) != LineKind::Command) return line;
  // For "~op secret" end is 3, so word is "op" and "~op" is kept; without a space, end is the
  // whole length.
  const size_t end = std::min(line.find(' '), line.size());
  const std::string word = fw::String::Lowercase(std::string_view(line).substr(1, end - 1));
  const std::string rest = end < line.size() ? fw::String::Lowercase(fw::String::Trim(line.substr(end + 1))) : "";
  const bool secret = word == "susr" || word == "op" ||
                      ((word == "cvdb" || word == "bdb") && rest.rfind("on", 0) == 0);
  return secret ? line.substr(0, end) : line;
}

}  // namespace ChatKey
