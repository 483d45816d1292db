#pragma once
// The one search behind GREPSTR and REGEXP: case-sensitive, the dot matching line ends,
// backtracking bounded, and its match remembered by the manager for GREPSUB and
// REGEXPREPLACE, which read either command's match.
#include <string>

class ZirnManager;

namespace ZirnPatternSearch {

// GREPSTR's classic syntax is first rewritten into the engine's; REGEXP's reaches it as is.
enum class Syntax { Classic, PerlStyle };

// Searches `text` once from its start, on an engine of its own, and stores the match (or
// nothing) as the manager's remembered match; answers whether there was one. A pattern the
// engine rejects, or a search that gives up at its bounds at one start position, raises
// "Bad GREPSTR search pattern: " and the engine's text, and the remembered match stays as
// it was. In a run all the work of the search, at every start position it tries, counts
// against the run's steps: a search stopped where they end answers 0, the match kept, and
// the step limit ends the run on that step. The pattern is not compiled to machine code:
// that costs more than the one search saves, and the engine counts its work alike on every
// machine only without it.
bool searchAndRemember(ZirnManager& manager, const std::string& pattern, const std::string& text, Syntax syntax);

}  // namespace ZirnPatternSearch
