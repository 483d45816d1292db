// The layout helper's spot labels and script summaries.
#include "windows/layouthelper/LayoutText.h"

#include <gtest/gtest.h>

#include "room/model/DoorInfo.h"

// Checks the label built from a spot's id, name and temp flag, and the one-line summary of a
// script's length and events. Both are plain text functions.
TEST(LayoutText, SpotLabels) {
  DoorInfo spot;
  spot.id = 12;
  spot.name = "Front gate";
  EXPECT_EQ(LayoutText::SpotLabel(spot), "door 12 (Front gate)");
  spot.temp = true;
  EXPECT_EQ(LayoutText::SpotLabel(spot), "door 12 (Front gate) - made by a script");
  spot.id = 7;
  // An empty name drops the brackets as well.
  spot.name.clear();
  EXPECT_EQ(LayoutText::SpotLabel(spot), "door 7 - made by a script");
}

TEST(LayoutText, ScriptSummaries) {
  struct Case {
    const char* script;
    const char* want;
  } cases[] = {
      {"", "No script"},
      {"  \n\t\n", "No script"},
      {"a\rb\rc", "Script lines: 3"},
      {"a\r\nb\nc", "Script lines: 3"},
      {"on enter { }\nOn Select\n; ON ENTER again", "Script lines: 3  (ON ENTER, ON SELECT)"},
      {"{ON ENTER}", "Script lines: 1  (ON ENTER)"},
      {"ON\tLEAVE", "Script lines: 1  (ON LEAVE)"},
      {"x ON\nALARM", "Script lines: 2  (ON ALARM)"},
      {"x ON", "Script lines: 1"},
      {"ON A ON B ON C ON D ON E ON F ON G", "Script lines: 1  (ON A, ON B, ON C, ON D, ON E, ON F)"},
  };
  // "\r\n" counts as one line end and a lone "\r" also ends a line. Events are matched in either
  // case, listed once in capitals and limited to six, so ON G is missing. The name may stand on
  // the line after ON.
  for (const auto& c : cases) EXPECT_EQ(LayoutText::ScriptInfo(c.script), c.want) << c.script;
}
