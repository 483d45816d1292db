#pragma once
// The keyword table. A word already upper-cased gives a new command or operator token
// (offset -1), any other word nothing. Lookups dispatch on the word's first byte, then
// compare whole words, exactly (no folding of case).
//
// Every row of the table makes something: a class of a family not built here (the host
// and extension commands live above this layer) makes a stand-in that raises
// "<keyword> is not available in this build" when it runs, until the layer that builds the
// class registers its factory at start-up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "script/engine/ZirnToken.h"

namespace ZirnCommands {

using Factory = std::function<ZirnRef<ZirnToken>()>;

ZirnRef<ZirnToken> DefaultCommands(std::string_view upperWord);
// ISFUNCTION's question: whether the word (upper-cased by the caller) is a keyword. The
// empty word is none.
bool IsKeyword(std::string_view upperWord);
// Makes every row of the class use the factory (aliases included).
void Register(std::string_view className, Factory factory);
// Makes one row use the factory (a keyword whose object differs from its alias's).
void RegisterKeyword(std::string_view keyword, Factory factory);
// The class a keyword's row names ("" for none), and how many rows there are.
std::string ClassNameOf(std::string_view keyword);
int RowCount();
// The keywords whose class no layer has registered yet: each still makes the stand-in.
std::vector<std::string> StandInKeywords();

}  // namespace ZirnCommands
