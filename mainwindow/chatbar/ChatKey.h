#pragma once
// What a key pressed in the chat field does, decided from the key, the Control modifier,
// the physical keys held, the field's text and selection and the chat history alone, so
// the rules can be read and tested without a window. The window carries the answer out.
//
// Edges:
// - A line over the limit refuses typing only while nothing is selected and none of
//   Enter, Backspace, Return and the four arrows is physically held; Delete is no such key.
// - A "/" line is never refused for its length.
// - Recall reads the physical Down and Up keys (Down first), so any key that arrives while
//   one of them is held recalls an entry.
#include <cstdint>
#include <string>

namespace ChatKey {

constexpr int64_t kMaxLineEnds = 3;
constexpr int64_t kTypingLimit = 240;
constexpr int64_t kScriptLimit = 999999999;
inline const char* const kGroupPrefix = "[Group PM] ";

// The physical keys the limit test and the recall ask about.
struct Held {
  bool enter { false }, backspace { false }, returnKey { false };
  bool left { false }, right { false }, up { false }, down { false };
  bool Any() const { return enter || backspace || returnKey || left || right || up || down; }
};

struct Input {
  int64_t code { 0 };         // the key's first character
  bool control { false };     // the Control modifier came with the key
  std::string text;           // the field's whole text
  int64_t selectionLength { 0 };
  Held held;
  int64_t historySize { 0 };
  int64_t historyIndex { 0 };
  std::string lineEnd { "\n" };
};

enum class Kind {
  Undecided,    // the break step leaves the key to the later steps
  Pass,         // not consumed: the field handles the key
  Consume,      // consumed, nothing changes
  InsertBreak,  // consumed: the selection becomes one line end
  Recall,       // consumed: the field shows history entry `index`, all selected
  Send,         // consumed: the line goes out
};

struct Answer {
  Kind kind { Kind::Undecided };
  int64_t index { 0 };
};

// Control with Return or Enter: a line break while the line holds fewer than three.
Answer BreakStep(const Input& in);
// The steps after the window's own keys: the limit, the recall and the send.
Answer Decide(const Input& in);

// How many line ends the text holds.
int64_t LineEnds(const std::string& text, const std::string& lineEnd);

enum class LineKind { Script, Command, Talk };
LineKind Classify(const std::string& line);
// The line as the input history keeps it: a command that carries a password or an access
// code ("~op secret", "~cvdb on code") keeps only its word, so Up never shows the secret.
std::string HistoryEntry(const std::string& line);

}  // namespace ChatKey
