// Every row of the preferences window's binding table, through the window the program opens:
// a stored value shows in the control, closing the pane untouched keeps it (or the
// normalisation the row declares), and a change made as a user makes it reaches the store and
// the settings file.
#include "tests/mainwindow/MainWindowFixture.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "app/App.h"
#include "app/AppMenuServices.h"
#include "app/PrefsWindowSide.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/base/String.h"
#include "platform/draw/Fonts.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageDialog.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/PrefsBindings.h"

namespace kc_test {
namespace {
using PrefsBindings::Conversion;
using PrefsBindings::Phase;
using Value = std::variant<bool, int64_t, std::string, fw::Color>;

// Checks the preferences window's binding table row by row, using one variant type for settings of
// different kinds. For a row, the test opens its pane once to learn row counts and slider limits,
// and cases() turns these into stored values with the results expected. Each value is written to
// the setting before the window opens, compared with what shown() reads from the control, and
// compared again after the close. Rows not stored by a handler then go through change(), a save
// and a reload from the settings file. The settings are global, so the starting value is put back
// after each row.
Value get(const PrefFields::Target& t) {
  if (auto p = std::get_if<bool*>(&t)) return **p;
  if (auto p = std::get_if<int64_t*>(&t)) return **p;
  // Small unsigned settings are widened to int64_t, so the expected values need only one integer
  // kind.
  if (auto p = std::get_if<uint8_t*>(&t)) return int64_t(**p);
  if (auto p = std::get_if<uint16_t*>(&t)) return int64_t(**p);
  if (auto p = std::get_if<std::string*>(&t)) return **p;
  if (auto p = std::get_if<fw::Color*>(&t)) return **p;
  return false;
}
// The reverse of get(). The value must hold the target's kind, or std::get throws, and integers
// are cut to the target's width: -1 put into a uint8_t would become 255.
void set(const PrefFields::Target& t, const Value& v) {
  if (auto p = std::get_if<bool*>(&t)) **p = std::get<bool>(v);
  else if (auto p = std::get_if<int64_t*>(&t)) **p = std::get<int64_t>(v);
  else if (auto p = std::get_if<uint8_t*>(&t)) **p = uint8_t(std::get<int64_t>(v));
  else if (auto p = std::get_if<uint16_t*>(&t)) **p = uint16_t(std::get<int64_t>(v));
  else if (auto p = std::get_if<std::string*>(&t)) **p = std::get<std::string>(v);
  else if (auto p = std::get_if<fw::Color*>(&t)) **p = std::get<fw::Color>(v);
}
// Text is put in quotes so that an empty string or outer spaces can be seen in a failure message.
std::string show(const Value& v) {
  if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  return std::to_string(std::get<fw::Color>(v).ToInteger());
}
// Values of different kinds are never equal, so true does not match 1. Colours are compared by
// their low 24 bits, which makes 0xFF123456 and 0x00123456 the same.
bool same(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (auto c = std::get_if<fw::Color>(&a)) return (c->ToInteger() & 0xFFFFFF) == (std::get<fw::Color>(b).ToInteger() & 0xFFFFFF);
  return a == b;
}

// One stored value and its outcome. With a limit of 100, a number stored as 101 is kept as 100 but
// seen as 101; without a separate seen value the control must show what is kept.
struct Case {
  Value stored, kept;         // kept: what closing the pane untouched leaves
  std::optional<Value> seen {};  // what the control shows, when not what is kept
};

// Finds the row's control, or another by name such as a radio button's partner. The cast gives
// null for a different control type and callers use the result directly, so the row's conversion
// must match its control.
template <class T>
std::shared_ptr<T> ctl(const class prefs& p, const PrefsBindings::Row& r, const char* name = nullptr) {
  return std::dynamic_pointer_cast<T>(PrefsBindings::ControlOf(p, r, name ? name : r.control));
}
// Tells the settings that cannot hold -1, for which cases() leaves out the "no row" value.
bool narrow(const PrefFields::Target& t) { return std::holds_alternative<uint8_t*>(t); }

class PrefsBindingsTest : public MainWindowTest {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    InstallPrefsWindowSide();
    // A browser identity picked says so in a message.
    fw::MessageBoxTestHook = [](const std::string&) { return true; };
    const auto families = fw::Fonts::FontFamilies();
    // Longer names are left out because a stored name over 32 characters is expected to be
    // replaced, so such a font could not be kept as it is.
    for (const auto& f : families)
      if (f.size() <= 32) installed.push_back(f);
  }
  void TearDown() override {
    fw::MessageBoxTestHook = nullptr;
    if (auto p = prefsIfOpen()) {
      // A test that stopped early may leave the window open, and its values must not be saved
      // while cleaning up.
      p->dontSave = true;
      p->Close();
    }
    fw::DoEvents(1);
    AppMenuServices::Install(nullptr);
    ChatBarServices::Current() = ChatBarServices {};
    MainWindowTest::TearDown();
    app.reset();
  }
  // The pane is picked through the sidebar's list and not through the page argument. Settings must
  // be written before this call, since the tests expect the window to show what was stored when it
  // opened.
  std::shared_ptr<class prefs> openOn(int64_t pane) {
    AppMenuServices::Get().ShowPreferences(-1);
    auto p = prefsIfOpen();
    p->sidebarList()->SetListIndex(pane);
    return p;
  }
  void close(const std::shared_ptr<class prefs>& p) {
    p->Close();
    // Lets the close finish, so the next openOn() does not meet the window that is going away.
    fw::DoEvents(1);
  }
  // Rows of a popup the pane fills: its row count once shown.
  std::vector<Case> cases(const PrefsBindings::Row& r, int64_t rows) {
    switch (r.conversion) {
      case Conversion::Check:
      case Conversion::Inverted:
      case Conversion::RadioPair: return {{false, false}, {true, true}};
      // Empty text, outer spaces and letters beyond ASCII must all come back unchanged, with no
      // trimming.
      case Conversion::Text: return {{std::string(), std::string()}, {std::string("Home 1"), std::string("Home 1")},
                                     {std::string("  ünï  "), std::string("  ünï  ")}};
      case Conversion::Number: {
        // A number shows as stored and is held within its limits when saved.
        std::vector<Case> out;
        // With limits of 1 and 200, the stored 0, 250, 200, 0 and 201 are shown as they are and
        // saved as 1, 200, 200, 1 and 200.
        for (int64_t v : {int64_t(0), int64_t(250), r.max, r.min - 1, r.max + 1})
          out.push_back({v, std::clamp(v, r.min, r.max), Value(v)});
        return out;
      }
      case Conversion::PopupRow: {
        // A row past the end falls back to the last: with 5 rows, 4 stays 4 and 5 becomes 4. A
        // stored -1 is kept, where the setting can hold it.
        std::vector<Case> out = {{int64_t(0), int64_t(0)}, {rows - 1, rows - 1}, {rows, rows - 1}};
        if (!narrow(r.target)) out.push_back({int64_t(-1), int64_t(-1)});
        return out;
      }
      case Conversion::RowOrFirst:
        // Here a row out of range goes to the first and not the last: with 5 rows, both 5 and -1
        // become 0.
        return {{int64_t(0), int64_t(0)}, {rows - 1, rows - 1}, {rows, int64_t(0)}, {int64_t(-1), int64_t(0)}};
      case Conversion::PopupTag:
        // The setting holds a row's tag and not its position. Values expected to have no row, here
        // 24 and -5, become 0.
        return {{int64_t(0), int64_t(0)}, {int64_t(60), int64_t(60)}, {int64_t(15), int64_t(15)},
                {int64_t(24), int64_t(0)}, {int64_t(-5), int64_t(0)}};
      case Conversion::SliderLess1: {
        auto s = ctl<fw::Slider>(*probe, r);
        // The slider stands one above the setting: a slider from 1 to 10 gives settings 0 to 9, so
        // 4 is tried as the middle and a stored 10 is kept as 9. The probe window must still be
        // open for its limits.
        const int64_t lo = s->Minimum() - 1, hi = s->Maximum() - 1;
        return {{lo, lo}, {(lo + hi) / 2, (lo + hi) / 2}, {hi, hi}, {hi + 1, hi}};
      }
      case Conversion::SizeRow:
        return {{int64_t(9), int64_t(9)}, {int64_t(13), int64_t(13)}, {int64_t(30), int64_t(30)}, {int64_t(31), int64_t(30)}};
      case Conversion::Slider: {
        auto s = ctl<fw::Slider>(*probe, r);
        const int64_t lo = s->Minimum(), hi = s->Maximum();
        std::vector<Case> out = {{lo, lo}, {(lo + hi) / 2, (lo + hi) / 2}, {hi, hi}, {hi + 1, hi}};
        // A value below the slider's range is tried only when the minimum is above 0, so no
        // negative number is stored.
        if (lo > 0) out.push_back({lo - 1, lo});
        // A floor on saving: shown as stored, saved at least the floor.
        if (r.min > 0)
          for (auto& c : out)
            if (std::get<int64_t>(c.kept) < r.min) c = {c.stored, r.min, c.kept};
        return out;
      }
      case Conversion::Swatch:
        return {{fw::Color::RGB(0, 0, 0), fw::Color::RGB(0, 0, 0)}, {fw::Color::RGB(0x12, 0x34, 0x56), fw::Color::RGB(0x12, 0x34, 0x56)}};
      case Conversion::FontPopup: {
        const std::string fallback = r.fallback;
        const bool hasFallback = std::find(installed.begin(), installed.end(), fallback) != installed.end();
        // The name expected for empty or overlong text: the row's fallback if installed, else the
        // first installed font, else nothing. A name of fitting length is kept even when no such
        // font is installed.
        const std::string none = hasFallback ? fallback : installed.empty() ? std::string() : installed.front();
        std::vector<Case> out = {{std::string("No Such Font Here"), std::string("No Such Font Here")},
                                 {std::string(), none}, {std::string(33, 'x'), none}};
        if (!installed.empty()) out.push_back({installed.back(), installed.back()});
        return out;
      }
    }
    return {};
  }
  // What the control shows, as a value of the setting's kind.
  Value shown(class prefs& p, const PrefsBindings::Row& r) {
    switch (r.conversion) {
      case Conversion::Check: return ctl<ThemedCheckBox>(p, r)->Value();
      case Conversion::Inverted: return !ctl<ThemedCheckBox>(p, r)->Value();
      case Conversion::RowOrFirst: return ctl<ThemedPopupMenu>(p, r)->ListIndex();
      case Conversion::SliderLess1: return ctl<fw::Slider>(p, r)->Value() - 1;
      case Conversion::RadioPair: {
        const bool on = ctl<ThemedRadioButton>(p, r)->Value();
        EXPECT_NE(on, ctl<ThemedRadioButton>(p, r, r.partner)->Value()) << "exactly one of the pair";
        return on;
      }
      case Conversion::Text: return ctl<fw::TextField>(p, r)->Text();
      case Conversion::Number: return fw::String::ToInteger(ctl<fw::TextField>(p, r)->Text());
      case Conversion::PopupRow: return ctl<ThemedPopupMenu>(p, r)->ListIndex();
      case Conversion::SizeRow: {
        auto q = ctl<ThemedPopupMenu>(p, r);
        // With no row chosen there is no text to read, so -1 stands for that; otherwise the
        // setting is the number in the row's text, not its index.
        return q->ListIndex() < 0 ? int64_t(-1) : fw::String::ToInteger(q->Text());
      }
      case Conversion::Slider: return ctl<fw::Slider>(p, r)->Value();
      case Conversion::Swatch: return ctl<fw::RectangleControl>(p, r)->FillColor();
      case Conversion::FontPopup: return ctl<ThemedPopupMenu>(p, r)->Text();
      case Conversion::PopupTag: {
        auto q = ctl<ThemedPopupMenu>(p, r);
        return q->ListIndex() < 0 ? int64_t(-1) : fw::String::ToInteger(q->RowTagAt(q->ListIndex()).StringValue());
      }
    }
    return false;
  }
  // A change made as a user makes it.
  void change(class prefs& p, const PrefsBindings::Row& r) {
    switch (r.conversion) {
      case Conversion::Check:
      case Conversion::Inverted: {
        auto c = ctl<ThemedCheckBox>(p, r);
        c->Event_MouseDown(3, 3);
        c->Event_MouseUp(3, 3);
        break;
      }
      case Conversion::RadioPair: {
        auto c = ctl<ThemedRadioButton>(p, r);
        // Clicking the button that is already on would change nothing, so its partner is clicked
        // then and the pair flips either way.
        auto target = c->Value() ? ctl<ThemedRadioButton>(p, r, r.partner) : c;
        target->Event_MouseDown(3, 3);
        target->Event_MouseUp(3, 3);
        break;
      }
      case Conversion::Text: ctl<fw::TextField>(p, r)->SetText("Changed"); break;
      case Conversion::Number: ctl<fw::TextField>(p, r)->SetText("123"); break;
      case Conversion::PopupRow:
      case Conversion::RowOrFirst:
      case Conversion::PopupTag:
      case Conversion::SizeRow:
      case Conversion::FontPopup: {
        auto q = ctl<ThemedPopupMenu>(p, r);
        // Takes row 1, or row 2 when 1 is already chosen, so the choice differs from the current
        // one; the popup needs at least three rows for that.
        q->ChooseIndex(q->ListIndex() == 1 ? 2 : 1);
        break;
      }
      case Conversion::Slider:
      case Conversion::SliderLess1: {
        auto s = ctl<fw::Slider>(p, r);
        // Starts from the saving floor where there is one, since a lower value would be raised at
        // the close and no longer match what was shown. With a minimum of 0 and a floor of 10, the
        // slider goes to 10, or to 11 if it stood at 10.
        const int64_t low = std::max(s->Minimum(), r.conversion == Conversion::Slider ? r.min : int64_t(0));
        s->SetValue(s->Value() == low ? low + 1 : low);
        break;
      }
      case Conversion::Swatch: ctl<fw::RectangleControl>(p, r)->SetFillColor(fw::Color::RGB(1, 2, 3)); break;
    }
  }
  std::unique_ptr<AppClass> app;
  std::vector<std::string> installed;
  // The window open while cases() runs, which reads slider limits from it; it is reset before the
  // values are tried.
  std::shared_ptr<class prefs> probe;
};

TEST_F(PrefsBindingsTest, EveryRowShowsItsSettingKeepsItUntouchedAndStoresAChange) {
  for (const auto& r : PrefsBindings::Rows()) {
    SCOPED_TRACE(std::string(r.control));
    probe = openOn(r.pane);
    int64_t rows = 0;
    if (r.conversion == Conversion::PopupRow || r.conversion == Conversion::RowOrFirst)
      rows = ctl<ThemedPopupMenu>(*probe, r)->RowCount();
    const auto all = cases(r, rows);
    // Looking up the limits must not change the setting, whose starting value is read just after
    // this close.
    probe->dontSave = true;
    close(probe);
    probe.reset();
    const Value start = get(r.target);
    for (const auto& c : all) {
      SCOPED_TRACE(show(c.stored));
      set(r.target, c.stored);
      auto p = openOn(r.pane);
      const Value seen = shown(*p, r);
      const Value expected = c.seen ? *c.seen : c.kept;
      // For a popup setting of -1 only the kept value is checked, not what the control shows.
      if (r.conversion != Conversion::PopupRow || std::get<int64_t>(c.stored) >= 0) {
        EXPECT_TRUE(same(seen, expected)) << "shows " << show(seen);
      }
      close(p);
      EXPECT_TRUE(same(get(r.target), c.kept)) << "kept " << show(get(r.target));
    }
    // Rows of this phase end after the untouched checks; the change and the settings file are not
    // tried for them.
    if (r.phase == Phase::StoredByHandler) {
      set(r.target, start);
      continue;
    }
    // Changed as a user does; in the store at close and in the settings file after it.
    set(r.target, start);
    auto p = openOn(r.pane);
    change(*p, r);
    // Read before the close, because the control goes away with the window and this is what the
    // store must then hold.
    const Value changed = shown(*p, r);
    close(p);
    if (r.conversion == Conversion::Number) EXPECT_TRUE(same(get(r.target), Value(int64_t(123))));
    else EXPECT_TRUE(same(get(r.target), changed)) << "stored " << show(get(r.target)) << " shown " << show(changed);
    const Value saved = get(r.target);
    // Clears the values in memory first, so a match after loading can only come from the settings
    // file.
    Pref::ResetToInitialValues();
    Pref::LoadSavePrefs(true);
    EXPECT_TRUE(same(get(r.target), saved)) << "read back " << show(get(r.target)) << " saved " << show(saved);
    set(r.target, start);
  }
}

}  // namespace
}  // namespace kc_test
