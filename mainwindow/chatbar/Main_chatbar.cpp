// The chat bar's styles (classic, compact, pinned), placing its row again around the room
// picture, and the repair that puts it back when a change of window geometry lost it.
#include <algorithm>

#include "core/Globals.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"

namespace {
bool absurdHeight(const fw::Control* c) { return c && (c->Height() < 1 || c->Height() > 200); }
}  // namespace

// A size below 9 is replaced by 14, which gives a height of 26; sizes 9 to 12 all give the floor
// of 24, and anything above 36 gives 48.
int64_t Main::WantedFieldHeight(int64_t fontSize) {
  if (fontSize < 9) fontSize = 14;
  if (fontSize > 36) fontSize = 36;
  return std::max<int64_t>(24, fontSize + 12);
}

// Labels and pill are set even without a current room, while the title and the layout need one.
// Visibility comes first, so the layout runs on the controls as they will be shown.
void Main::ApplyChatBarStyle(bool relayout) {
  const bool classic = !Pref::chatBarCompact;
  if (auto label = population()) label->SetVisible(classic);
  if (auto label = StaticText2()) label->SetVisible(classic);
  UpdateWhisperPill();
  if (!currentroom) return;
  updatetitle();
  if (relayout) {
    Resizer(false, true, false);  // ends with the repair check
    UpdateEnvironment();
  }
}

// Passes the picture's present place back in, so the row is laid out again for an unchanged
// picture position.
void Main::RelayoutChatRow() {
  auto view = ChatEnvironment1();
  if (!view || !view->bg) return;
  view->SetEnvoLocation(view->bg->Left(), view->bg->Top(), false);
}

// Works in rising steps: plain heights and a new layout, then tops reset to 0, then a nudge of the
// window's height. The last two run only while the field is still lost.
void Main::RepairChatBarIfLost() {
  auto field = TextField2();
  auto view = ChatEnvironment1();
  if (!field || !view || mGeomNudging || Height() < 100) return;
  const int64_t H = Height();
  // A top equal to the window height already counts as lost: in a window 600 high, 599 passes and
  // 600 does not.
  auto fieldLost = [&] { return field->Top() < 0 || field->Top() >= H || absurdHeight(field.get()); };
  auto status = StaticText2();
  auto people = population();
  auto multi = btnMultiWhisper();
  if (!fieldLost() && !absurdHeight(status.get()) && !absurdHeight(people.get()) && !absurdHeight(multi.get())) return;
  const int64_t inTop = field->Top(), inH = field->Height();
  const int64_t want = WantedFieldHeight(Pref::chatInputFontSize);
  auto emoji = btnEmojiPicker();
  auto translate = btnTranslate();
  auto group = btnGroupPM();
  auto pill = btnWhisperPill();
  auto setH = [](const auto& c, int64_t h) {
    if (c) c->SetHeight(h);
  };
  setH(status, 24);
  setH(people, 24);
  setH(multi, 20);
  setH(emoji, 24);
  setH(translate, 24);
  setH(group, 24);
  setH(pill, 22);
  field->SetHeight(want);
  struct Stage {
    int64_t top, height;
  };
  auto note = [&] { return Stage {field->Top(), field->Height()}; };
  const Stage s1 = note();
  RelayoutChatRow();
  const Stage s2 = note();
  // Starts as a copy, so a skipped step repeats the previous numbers in the log line.
  Stage s3 = s2;
  if (fieldLost()) {
    for (fw::Control* c : std::initializer_list<fw::Control*> {field.get(), people.get(), status.get(), multi.get(),
                                                               emoji.get(), translate.get(), group.get(), pill.get()})
      if (c) c->SetTop(0);
    field->SetHeight(want);
    RelayoutChatRow();
    s3 = note();
  }
  Stage s4 = s3;
  if (fieldLost()) {
    // Should the height changes lead back into this method, the flag makes the nested call return
    // at once instead of starting a second repair.
    mGeomNudging = true;
    SetHeight(H + 1);
    SetHeight(H);
    mGeomNudging = false;
    field->SetHeight(want);
    RelayoutChatRow();
    s4 = note();
  }
  Refresh();
  auto n = [](int64_t v) { return std::to_string(v); };
  std::string line = "[ENVO] repair win=" + n(H) + " envTop=" + n(view->Top()) + " envH=" + n(view->Height()) +
                     " want=" + n(want) + " | in t=" + n(inTop) + " h=" + n(inH);
  const std::pair<const char*, Stage> stages[] = {{" | s1 t=", s1}, {" | s2 t=", s2}, {" | s3 t=", s3}, {" | s4 t=", s4}};
  for (const auto& [label, s] : stages) line += label + n(s.top) + " h=" + n(s.height);
  Globals::DebugLogCat(7, line, fw::Color::RGB(255, 102, 0));
}
