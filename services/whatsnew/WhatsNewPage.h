#pragma once
// The carousel page's fixed text: doctype, style sheet, layout and script around the parts
// that change with each showing. The page answers only by navigating to "kchat:close" and,
// in a hidden inner frame removed 250 ms later, to "kchat:track?event=...".
#include <string>

namespace WhatsNewPage {

struct Parts {
  std::string theme;       // "dark" or "light"
  std::string heading;     // already HTML-escaped
  std::string subheading;  // already HTML-escaped; empty: no subheading line
  std::string previous;    // button texts, already HTML-escaped
  std::string next;
  std::string script;      // "var CARDS=[...];var LABELS={...};var SHOW_PILL=...;"
};

std::string Document(const Parts& parts);

}  // namespace WhatsNewPage
