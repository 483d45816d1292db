#pragma once
// The script editor's colouring, as arithmetic over the text: the text read as code points
// (units), scanned into coloured regions, and the plan of an edit run, which compares the
// new text and regions with those of the previous run and finds the one stretch of whole
// lines and the range of regions to repaint. Nothing here touches a control.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace CyborgSyntax {

enum Kind : int64_t { Plain = 0, Comment = 1, String = 2, Bracket = 3, Brace = 4, EventHeader = 5, Command = 6 };

using Units = std::vector<int64_t>;

struct Regions {
  std::vector<int64_t> start, length, kind;
  size_t size() const { return start.size(); }
  void push(int64_t s, int64_t l, int64_t k) {
    start.push_back(s);
    length.push_back(l);
    kind.push_back(k);
  }
};

// The command words the editor colours, upper case, separated by single spaces.
extern const char* const kCommandWords;
// The word set built from kCommandWords.
std::unordered_set<std::string> CommandSet();

// The text's code points; invalid UTF-8 bytes count one unit each.
Units HlReadUnits(std::string_view utf8);
// The word at start, its ASCII letters upper-cased.
std::string HlWord(const Units& units, int64_t start, int64_t length);
// Appends the regions of the units, in order and without overlap.
void HlScan(const Units& units, const std::unordered_set<std::string>& commands, Regions& out);

// What the previous completed run left behind.
struct Previous {
  Units units;
  Regions regions;
  int64_t caretMin = -1, caretMax = -1;  // caret ends seen at the edits since; -1 none
};
struct Plan {
  int64_t resetStart = 0, resetEnd = 0;     // the stretch returned to plain text
  int64_t firstRegion = 0, endRegion = 0;   // the regions painted: [first, end)
};
Plan HlPlan(const Units& units, const Regions& regions, const Previous& previous);
// A position of the old text mapped into the new one.
int64_t HlToNew(int64_t position, int64_t prefix, int64_t suffix, int64_t oldCount, int64_t newCount);

}  // namespace CyborgSyntax
