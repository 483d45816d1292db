// The layout helper's box of the selected spot: its numbers, the four fields and their
// arrow keys, and the apply, centring and copy of the box.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/GlobalsHelpers.h"
#include "graphics/PicturePlus.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/base/String.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "windows/layouthelper/LayoutBox.h"
#include "windows/layouthelper/LayoutHelper.h"

namespace LayoutBox {

namespace {
// A double as a 64-bit integer, cut toward zero and held to what the type holds.
int64_t held(double v) { return int64_t(std::clamp(std::trunc(v), -9.2e18, 9.2e18)); }
}  // namespace

std::optional<Box> BoxOf(const DoorInfo* spot) {
  if (!spot || spot->Points.size() < 3) return std::nullopt;
  const auto& p = spot->Points;
  int64_t minX = p[1], maxX = p[1], minY = p[2], maxY = p[2];
  for (size_t i = 1; i + 1 < p.size(); i += 2) {
    minX = std::min(minX, p[i]), maxX = std::max(maxX, p[i]);
    minY = std::min(minY, p[i + 1]), maxY = std::max(maxY, p[i + 1]);
  }
  return Box {spot->x + minX, spot->y + minY, maxX - minX, maxY - minY};
}

std::optional<int64_t> FieldValue(std::string_view text) {
  const std::string t = fw::String::Trim(std::string(text));
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || std::isnan(v)) return std::nullopt;
  return held(v);
}

int64_t ArrowValue(std::string_view text, bool up, bool shift, bool isSize) {
  const std::string t = fw::String::Trim(std::string(text));
  const double v = std::strtod(t.c_str(), nullptr);  // no leading number reads 0
  const int64_t step = shift ? 10 : 1;
  int64_t n = std::isnan(v) ? 0 : held(v);
  n = up ? n + step : n - step;
  return isSize && n < 4 ? 4 : n;
}

std::string DoorSizeCommand(int64_t spotId, const Box& b) {
  return "~doorsize " + std::to_string(spotId) + " " + std::to_string(b.width) + " " + std::to_string(b.height) + " " +
         std::to_string(b.left) + " " + std::to_string(b.top);
}

int64_t Centred(int64_t pictureSize, int64_t size) { return (pictureSize - size) / 2; }

}  // namespace LayoutBox

// ---- the window's box: every change is the room's own "~doorsize" line, inside an undo
//      bracket, handed to the typed lines' dispatcher without touching the chat input

bool LayoutHelper::FieldsBox(Box& box) {
  int64_t values[4];
  const std::shared_ptr<fw::TextField> fields[4] = {txtLeft(), txtTop(), txtWidth(), txtHeight()};
  for (int i = 0; i < 4; ++i) {
    const auto v = LayoutBox::FieldValue(fields[i]->Text());
    if (!v) {
      fw::Beep();
      fields[i]->SetFocus();
      return false;
    }
    values[i] = *v;
  }
  box = {values[0], values[1], values[2], values[3]};
  return true;
}

bool LayoutHelper::FieldArrow(fw::TextField& field, const std::string& key) {
  const int code = key.empty() ? 0 : int(static_cast<unsigned char>(key[0]));
  if (code == 13 || code == 3) return Globals::DialogKey(this, key);
  if (code != 30 && code != 31) return false;
  const bool isSize = &field == txtWidth().get() || &field == txtHeight().get();
  field.SetText(std::to_string(LayoutBox::ArrowValue(field.Text(), code == 30, fw::Keyboard::AsyncShiftKey(), isSize)));
  // A burst of presses applies once, after the last.
  tmrApply.SetRunMode(fw::Timer::Mode::Single);
  tmrApply.Reset();
  return true;
}

void LayoutHelper::ApplyBox(const Box& box) {
  auto room = RoomNow();
  auto spot = SelectedSpot(room.get());
  if (!room || !spot) {
    fw::Beep();
    return;
  }
  const int64_t id = spot->id;
  PushUndo(room, *spot);
  if (auto& run = ChatBarServices::Current().ChatComs) run(*room, LayoutBox::DoorSizeCommand(id, box), false);
  KeepUndoIfChanged(*room, id);
  mLastBox.clear();
  UpdateInfo();
}

void LayoutHelper::btnApply_Action() {
  Box box;
  if (FieldsBox(box)) ApplyBox(box);
}

void LayoutHelper::tmrApply_Action() { btnApply_Action(); }

void LayoutHelper::CenterBox(bool across) {
  auto room = RoomNow();
  Box box;
  if (!room || !room->CurrentBG || !FieldsBox(box)) return;
  // No clamp to the room: a box wider than the picture gets a negative left.
  if (across) {
    box.left = LayoutBox::Centred(room->CurrentBG->Width(), box.width);
    txtLeft()->SetText(std::to_string(box.left));
  } else {
    box.top = LayoutBox::Centred(room->CurrentBG->Height(), box.height);
    txtTop()->SetText(std::to_string(box.top));
  }
  ApplyBox(box);
}

void LayoutHelper::btnCenterH_Action() { CenterBox(true); }

void LayoutHelper::btnCenterV_Action() { CenterBox(false); }

void LayoutHelper::btnCopy_Action() {
  auto room = RoomNow();
  auto spot = SelectedSpot(room.get());
  Box box;
  if (!spot || !FieldsBox(box)) return;
  fw::Clipboard::SetText(LayoutBox::DoorSizeCommand(spot->id, box));
}
