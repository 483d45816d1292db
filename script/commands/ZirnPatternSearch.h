#pragma once
// The one search behind GREPSTR and REGEXP: case-sensitive, the dot matching line ends,
// backtracking bounded, and its match remembered by the manager for GREPSUB and
// REGEXPREPLACE, which read either command's match.
#include <string>

class ZirnManager;

namespace ZirnPatternSearch {

// Searches `text` once from its start and stores the match (or nothing) as the manager's
// remembered match; answers whether there was one. A pattern the engine rejects, or a
// search that gives up at its bounds, raises "Bad GREPSTR search pattern: " and the
// engine's text, and the remembered match stays as it was. `jit` compiles the pattern to
// machine code first (worth it only where the engine is kept).
bool searchAndRemember(ZirnManager& manager, const std::string& pattern, const std::string& text, bool jit);

}  // namespace ZirnPatternSearch
