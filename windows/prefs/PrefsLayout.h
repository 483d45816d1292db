#pragma once
// The preferences window's controls as data: one row per control, in creation order, each
// with its creation step, its layout-table row (kind, place, pane, locks, tab place, array
// index, initial settings), the interface text it shows and the handlers it is bound to.
#include <string>
#include <vector>

#include "platform/gui/LayoutTable.h"

struct PrefsRow {
  int step;             // 0 to 7
  fw::ControlSpec control;  // page = pane - 1 on PagePanel1; pane 0 is the window itself
  std::string text;     // key of Strings; empty for none
  std::string textAs;   // the setting the text goes to ("Caption", "Text", "CueText", "HelpTag")
  std::vector<std::string> handlers;  // "control_Event" names
};

namespace PrefsLayout {
const std::vector<PrefsRow>& Rows();
// The pane a row's control sits on (1 to 12), 0 for the window itself.
inline int64_t Pane(const PrefsRow& row) { return row.control.parent.empty() ? 0 : row.control.page + 1; }
// The program's own kinds the table uses; registering again changes nothing.
void InstallKinds();
}  // namespace PrefsLayout
