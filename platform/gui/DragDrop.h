#pragma once
// Drag and drop. A DragItem carries what is dragged (text, a picture, a block of bytes of
// a named type, files) and, for a drag we start, the outline rectangles or picture shown
// while dragging. Controls that accept a kind of drop receive DragOver, DragExit and
// DropObject with the DragItem and the action.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/MemoryBlock.h"

namespace fw {

class Control;
class MouseCursor;
class Picture;

class DragItem {
public:
  enum Action : int64_t { ActionDefault = 0, ActionCopy = 1, ActionMove = 2, ActionLink = 3 };
  struct Rect {
    int64_t Left = 0, Top = 0, Width = 0, Height = 0;
  };

  DragItem() = default;
  // A drag started from the control; the rectangle, in its coordinates, is the first outline.
  DragItem(Control& owner, int64_t left, int64_t top, int64_t width, int64_t height);
  void AddItem(int64_t left, int64_t top, int64_t width, int64_t height);  // another outline
  const std::vector<Rect>& Rects() const { return rects_; }

  std::string Text;
  bool TextAvailable() const { return hasText_ || !Text.empty(); }
  void SetText(const std::string& t) { Text = t; hasText_ = true; }
  std::shared_ptr<fw::Picture> Picture;
  bool PictureAvailable() const { return hasPicture_ || Picture != nullptr; }
  std::shared_ptr<fw::Picture> DragPicture;  // shown under the pointer while dragging
  std::shared_ptr<MouseCursor> Cursor;
  std::string RawDataType;  // the type the bytes are offered as
  MemoryBlock RawData;
  bool RawDataAvailable(const std::string& type) const;
  std::vector<std::string> Files;  // paths of dropped files
  bool FolderItemAvailable() const { return hasFiles_ || !Files.empty(); }

  // Runs the drag; returns once it has ended, with the action the drop took (or
  // ActionDefault when nothing took it).
  int64_t Drag();
  // Tests answer drags through this hook instead of a person: it gets the drag as it
  // would start and returns the action of its drop.
  static std::function<int64_t(DragItem&)> DragTestHook;

  // Internal: what an incoming drag offers, before its data arrives.
  void NoteOffered(bool text, bool picture, bool files, std::vector<std::string> rawTypes);
  // Internal: one of our own drags dropped at (x, y) of the target: the outlines move
  // with the pointer, so they report where they lie at the drop, in the target's pixels.
  void MoveOutlinesToDrop(int64_t x, int64_t y);

private:
  Control* owner_ { nullptr };
  std::vector<Rect> rects_;
  bool grabbed_ { false };
  int64_t grabX_ { 0 }, grabY_ { 0 };  // the pointer's offset from the first outline at the start
  bool hasText_ { false }, hasPicture_ { false }, hasFiles_ { false };
  std::vector<std::string> rawTypes_;
};

}  // namespace fw
