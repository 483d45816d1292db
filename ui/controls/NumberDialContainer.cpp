#include "ui/controls/NumberDialContainer.h"

#include <cmath>

#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/gui/TextField.h"
#include "platform/gui/UpDownArrows.h"

NumberDialContainer::NumberDialContainer() {
  SetBounds(0, 0, 50, 27);
  SetLocks(false, false, false, false);
  auto field = std::make_shared<fw::TextField>();
  field->SetBounds(3, 4, 30, 20);
  field->SetLocks(true, true, false, false);
  field->SetBackColor(fw::Color::RGB(255, 255, 255));
  field->SetTextColor(fw::Color::RGB(0, 0, 0));
  // The desktop's font ("System") at 9 points, framed; the dial is reached by the pointer
  // only, so neither part takes the Tab key.
  field->SetTextSize(9);
  field->SetHasBorder(true);
  field->SetTabStop(false);
  // A click gives the field the focus; it keeps its plain frame then.
  field->SetAllowFocusRing(false);
  // Three digit places: no letters, and no more digits than a byte's value needs.
  field->SetValidationMask("###");
  AddControl(field, "efield");
  auto arrows = std::make_shared<fw::UpDownArrows>();
  arrows->SetBounds(34, 2, 13, 23);
  arrows->SetLocks(true, true, false, false);
  arrows->SetTabStop(false);
  arrows->OnUp = [this](fw::UpDownArrows& a) { UpDownArrows1_Up(a); };
  arrows->OnDown = [this](fw::UpDownArrows& a) { UpDownArrows1_Down(a); };
  AddControl(arrows, "UpDownArrows1");
}

fw::TextField& NumberDialContainer::efield() const {
  auto f = std::dynamic_pointer_cast<fw::TextField>(ControlByName("efield"));
  if (!f) throw fw::NilObjectException("the dial has no field");
  return *f;
}

fw::UpDownArrows& NumberDialContainer::UpDownArrows1() const {
  auto a = std::dynamic_pointer_cast<fw::UpDownArrows>(ControlByName("UpDownArrows1"));
  if (!a) throw fw::NilObjectException("the dial has no arrows");
  return *a;
}

int64_t NumberDialContainer::held(double number) const {
  // NaN, infinities and numbers beyond 64 bits are held as doubles, so nothing overflows.
  if (std::isnan(number)) return minlimit;
  double v = std::trunc(number);
  if (double(maxlimit) < v) v = double(maxlimit);
  if (v < double(minlimit)) v = double(minlimit);
  return int64_t(v);
}

uint8_t NumberDialContainer::intValue() {
  fw::TextField& f = efield();
  intVal = uint8_t(held(fw::String::Val(f.Text())));
  if (fw::String::Val(f.Text()) != double(intVal)) f.SetText(fw::String::Str(int64_t(intVal)));
  return intVal;
}

void NumberDialContainer::SetIntValue(uint8_t v) {
  intVal = v;
  if (maxlimit < int64_t(intVal)) intVal = uint8_t(maxlimit);
  if (int64_t(intVal) < minlimit) intVal = uint8_t(minlimit);
  efield().SetText(fw::String::Str(int64_t(intVal)));
}

void NumberDialContainer::UpDownArrows1_Up(fw::UpDownArrows&) {
  if (int64_t(intVal) == maxlimit) return;
  const int64_t next = std::min<int64_t>(int64_t(intValue()) + 1, maxlimit);
  SetIntValue(uint8_t(next));
}

void NumberDialContainer::UpDownArrows1_Down(fw::UpDownArrows&) {
  if (int64_t(intVal) == minlimit) return;
  const int64_t next = std::max<int64_t>(int64_t(intValue()) - 1, minlimit);
  SetIntValue(uint8_t(next));
}
