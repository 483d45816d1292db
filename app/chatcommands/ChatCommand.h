#pragma once
// One "~" command line as its handler sees it: the room it runs against, the lowercased
// word, the rest as typed, and what the chat input is set to at the common end. A handler
// answers whether the common end runs (Common) or the command stopped before it (Stop: a
// closed gate or a refusal the command writes itself).
//
// The handlers of each family sit in their own file and are declared in ChatCommands.h;
// the one table of words and handlers is ChatCommandTable.cpp.
#include <cstdint>
#include <string>

#include "platform/base/Color.h"

class TheRoom;

namespace ChatCommands {

// The colours the commands answer in.
inline constexpr fw::Color kBlue = fw::Color::RGB(0, 0, 0xFF);
inline constexpr fw::Color kGreen = fw::Color::RGB(0, 0xCC, 0);
inline constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
inline constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x80, 0);
inline constexpr fw::Color kDarkGreen = fw::Color::RGB(0, 0x88, 0);

enum class End { Common, Stop };

struct Command {
  TheRoom& room;
  std::string word;
  std::string rest;
  bool typed { true };
  std::string pending;  // the chat input's text at the common end

  void log(const std::string& text) const;  // the log's default colour
  void log(const std::string& text, fw::Color colour) const;
};

using Handler = End (*)(Command&);

// The no-privileges refusal; always Stop.
End Refuse(Command& c);

}  // namespace ChatCommands
