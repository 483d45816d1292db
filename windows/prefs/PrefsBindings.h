#pragma once
// The preferences window's controls bound to the settings they show: one row per control and
// setting, with the pane, the control's name in the layout table, the Pref variable, how a
// value becomes the control's state and back, and when it is written. Load fills a pane's
// rows; Save writes the rows of one phase. What no conversion says stays with the pane code.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/PrefFields.h"

class prefs;
namespace fw {
class Control;
}

namespace PrefsBindings {

enum class Conversion {
  Check,       // check box ticked = value
  Inverted,    // check box ticked = !value
  RadioPair,   // the control selected = value; its partner selected = !value
  Text,        // text field = value
  PopupRow,    // selected row = value (held within the rows); no row keeps the value
  RowOrFirst,  // selected row = value when it is a row, else row 0; no row keeps the value
  SizeRow,     // selected row = size - 9; saved as the row's number; no row keeps the value
  PopupTag,    // the first row whose tag = value, else row 0 (rows from the pane); saved: the
               // row's tag (a number read from its start for a number)
  Slider,      // slider value = value; saved at least min when min is above 0
  SliderLess1, // slider value = value + 1; saved: the slider's value - 1
  Swatch,      // rectangle fill = colour
  FontPopup,   // installed fonts, the stored one kept; saved: the row's text
  Number,      // text field = value in decimal; saved: the number the text begins with, its
               // fraction dropped, held within min .. max
};

enum class Phase {
  Pane,                 // written by the pane walk at close
  AccessibilitySecond,  // written after every pane's walk (the accessibility sizes)
  StoredByHandler,      // filled at load, stored by the control's own handler: save skips it
};

struct Row {
  int64_t pane;            // 0 general .. 11 themes
  const char* control;     // name in the layout table
  PrefFields::Target target;
  Conversion conversion;
  Phase phase = Phase::Pane;
  const char* partner = nullptr;   // RadioPair: the other choice
  const char* fallback = nullptr;  // FontPopup: the font chosen when the stored one is empty
  int64_t min = 0, max = 0;        // Number: the limits; FontPopup: names longer than max save the fallback
  const char* container = nullptr; // the pane control that holds the control, when not the window
};

const std::vector<Row>& Rows();
// The row's control (or its partner), found in the window or in the row's container.
std::shared_ptr<fw::Control> ControlOf(const class prefs& w, const Row& r, const char* name);
void Load(class prefs& w, int64_t pane);
// The rows of the pane in the phase (AccessibilitySecond: pane 5's second section).
void Save(class prefs& w, int64_t pane, Phase phase);

}  // namespace PrefsBindings
