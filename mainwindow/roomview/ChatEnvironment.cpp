#include "mainwindow/roomview/ChatEnvironment.h"

#include "mainwindow/Main.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Label.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"

ChatEnvironment::ChatEnvironment() : bg(std::make_shared<fw::Canvas>()) { bg->SetBounds(0, 0, 900, 506); }

void ChatEnvironment::Attached() {
  if (!bg->TrueWindow()) AddControl(bg, "bg");
}

bool ChatEnvironment::SetEnvoLocation(int64_t left, int64_t top, bool keepCanvas) {
  (void)keepCanvas;
  const bool moved = bg->Left() != left || bg->Top() != top;
  if (moved) bg->SetBounds(left, top, bg->Width(), bg->Height());
  if (!owner) return moved;
  // The chat row under the view: the status labels (the compact bar shows its status in
  // the band instead), then the chat field with its icons at its right end.
  Main& w = *owner;
  const bool compact = w.ChatBarCompact();
  const int64_t below = Top() + Height() + 2;
  auto status = w.StaticText2();
  auto people = w.population();
  auto field = w.TextField2();
  const int64_t labelH = status ? status->Height() : 24;
  if (people) {
    people->SetTop(below);
    people->SetVisible(!compact);
  }
  if (status) {
    status->SetBounds(status->Left(), below, std::max<int64_t>(0, w.Width() - status->Left() - 116), labelH);
    status->SetVisible(!compact);
  }
  if (auto toggle = w.btnMultiWhisper()) toggle->SetTop(below + 2);
  const int64_t fieldTop = compact ? below : below + labelH;
  if (field) field->SetBounds(10, fieldTop, std::max<int64_t>(0, w.Width() - 20), field->Height());
  int64_t iconLeft = w.Width() - 34;
  for (auto icon : {w.btnEmojiPicker(), w.btnTranslate(), w.btnGroupPM()}) {
    if (!icon) continue;
    icon->SetBounds(iconLeft, fieldTop, icon->Width(), icon->Height());
    iconLeft -= 28;
  }
  if (auto pill = w.btnWhisperPill()) pill->SetTop(fieldTop + 1);
  return moved;
}

void ChatEnvironment::resetbgloc() {
  bg->SetLeft(0);
  SetMouseCursor(nullptr);
}
