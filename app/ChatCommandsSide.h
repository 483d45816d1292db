#pragma once
// The chat bar's "~" lines in the running program: the line is split into its command word
// and the rest, the word is looked up among the commands the client knows
// (app/chatcommands/), and the command runs against the room it was given. A word the
// client does not know writes "Invalid client command...".
#include <string>

#include "app/chatcommands/ChatCommand.h"

class TheRoom;

namespace ChatCommands {

struct Split {
  std::string word;  // lowercased; empty when the line has no command form
  std::string rest;  // after the word and at most one white-space character, as typed
};
// "~word rest": the word ends at the first blank only (a tab stays inside it).
Split SplitLine(const std::string& line);
// The handler of a known word; null for any other.
Handler Lookup(const std::string& word);

// Carries out one chat command line (its leading "~" included) against this room. A typed
// line's common end sets the chat input to what the command left for it.
void Run(TheRoom& room, const std::string& line, bool typed = true);

}  // namespace ChatCommands

// Puts Run behind the chat bar's command hook.
void InstallChatCommands();
