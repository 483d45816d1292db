/*
 * Turns a spot and its script into the short lines the helper shows. A label is put together from
 * id, name and a mark for temp spots. The script summary first unifies the line breaks, counts the
 * lines that are not blank, then collects the words that follow ON, whatever their case.
 */
#include <algorithm>
#include <vector>

#include "core/Strings.h"
#include "platform/base/String.h"
#include "room/model/DoorInfo.h"
#include "windows/layouthelper/LayoutText.h"

namespace LayoutText {

std::string SpotLabel(const DoorInfo& spot) {
  std::string label = Strings::layoutSpot() + " " + std::to_string(spot.id);
  if (!spot.name.empty()) label += " (" + spot.name + ")";
  if (spot.temp) label += " - " + Strings::layoutScript();
  return label;
}

std::string ScriptInfo(std::string_view script) {
  std::string text;
  text.reserve(script.size());
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '\r') {
      text.push_back('\n');
      // Skips the second half of a CR LF pair, which would otherwise count as two breaks.
      if (i + 1 < script.size() && script[i + 1] == '\n') ++i;
    } else {
      text.push_back(script[i]);
    }
  }
  int64_t lines = 0;
  for (const auto& line : fw::String::Split(text, "\n", true)) lines += fw::String::Trim(line).empty() ? 0 : 1;
  if (lines == 0) return Strings::layoutScriptNone();
  // Done after the line count, which needs the breaks. Braces become spaces so that "on click{"
  // yields CLICK.
  for (char& c : text)
    if (c == '\n' || c == '\t' || c == '{' || c == '}') c = ' ';
  const auto pieces = fw::String::Split(fw::String::Uppercase(text), " ", true);
  std::vector<std::string> events;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i] != "ON") continue;
    size_t k = i + 1;
    while (k < pieces.size() && pieces[k].empty()) ++k;
    // At most six different events are listed, in order of first appearance; repeats are dropped.
    if (k < pieces.size() && events.size() < 6 && std::find(events.begin(), events.end(), pieces[k]) == events.end())
      events.push_back(pieces[k]);
  }
  std::string out = Strings::Fill(Strings::layoutScriptLines(), {std::to_string(lines)});
  if (!events.empty()) {
    out += "  (ON " + events[0];
    for (size_t e = 1; e < events.size(); ++e) out += ", ON " + events[e];
    out += ")";
  }
  return out;
}

}  // namespace LayoutText
