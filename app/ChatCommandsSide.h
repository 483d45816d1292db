#pragma once
// The chat bar's "~" lines in the running program: the line is split into its command word
// and the rest, the word is looked up among the commands the client knows, and the ones
// built so far run against the shown tab's room. So far that is the "~xt listtest" demo
// window of the themed list; the other known words are accepted and do nothing yet, and a
// word the client does not know writes "Invalid client command...".
#include <string>

class TheRoom;

namespace ChatCommands {

struct Split {
  std::string word;  // lowercased; empty when the line has no command form
  std::string rest;  // after the word and at most one white-space character, as typed
};
// "~word rest": the word ends at the first blank only (a tab stays inside it).
Split SplitLine(const std::string& line);

// Carries out one chat command line (its leading "~" included) against this room.
void Run(TheRoom& room, const std::string& line);

}  // namespace ChatCommands

// Puts Run behind the chat bar's command hook.
void InstallChatCommands();
