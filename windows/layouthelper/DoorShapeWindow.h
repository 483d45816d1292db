#pragma once
// "New Door with Shape": a modal dialog that designs a new spot's outline from a kind, a
// corner count, a thickness, a width, a height and a turn, with a preview. Made anew for
// each use; the opener shows it modally and reads `shape` once it has closed: empty after
// Cancel, Escape or the close box, at least three points after Create.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/Window.h"

namespace fw {
class Canvas;
class Graphics;
class Label;
class TextField;
}  // namespace fw
class ThemedButton;
class ThemedPopupMenu;

class DoorShapeWindow : public fw::Window {
public:
  // The six kinds in the popup's order.
  static const std::vector<std::string>& KindWords();
  // A field's number: blanks trimmed, an empty or non-numeric text the fallback, else the
  // value cut toward zero and held to minimum..maximum (held as a double first, so a huge
  // number never overflows; NaN is the fallback).
  static int64_t NumberIn(std::string_view text, int64_t minimum, int64_t maximum, int64_t fallback);
  struct Measures {
    std::string kind;
    int64_t count, width, height, thickness;
    double turn;
  };
  // What the fields' texts come to for the kind.
  static Measures Read(const std::string& kind, std::string_view points, std::string_view thick,
                       std::string_view width, std::string_view height, std::string_view turn);

  DoorShapeWindow();

  std::vector<int64_t> shape;
  std::string mLastKind;

#define KC_SHAPE_CONTROLS(X) \
  X(fw::Label, lblShape) X(ThemedPopupMenu, popShape) X(fw::Label, lblPoints) X(fw::TextField, txtPoints) \
  X(fw::Label, lblThick) X(fw::TextField, txtThick) X(fw::Label, lblWidth) X(fw::TextField, txtWidth) \
  X(fw::Label, lblHeight) X(fw::TextField, txtHeight) X(fw::Label, lblTurn) X(fw::TextField, txtTurn) \
  X(fw::Canvas, preview) X(fw::Label, lblHint) X(ThemedButton, btnCreate) X(ThemedButton, btnCancel)
#define KC_SHAPE_DECLARE(type, name) std::shared_ptr<type> name() const;
  KC_SHAPE_CONTROLS(KC_SHAPE_DECLARE)
#undef KC_SHAPE_DECLARE

  std::string Kind() const;
  std::vector<int64_t> CurrentShape() const;
  void UpdateFields();
  void preview_Paint(fw::Graphics& g);
  void btnCreate_Action();
  void btnCancel_Action();
  void Event_Open() override;
  bool Event_KeyDown(const std::string& key) override;
};
