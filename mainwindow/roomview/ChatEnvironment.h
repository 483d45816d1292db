#pragma once
// The room view of the main window in its basic form: a container holding the room canvas
// `bg`, which shows the shown room at its display size. The layout of the room view
// around the canvas (status label, chat field, chat bar buttons and scroll bars) is done
// by SetEnvoLocation for the window's present size.
#include <cstdint>
#include <memory>

#include "platform/gui/Canvas.h"
#include "platform/gui/ContainerControl.h"

class Main;

class ChatEnvironment : public fw::ContainerControl {
public:
  ChatEnvironment();
  const char* KindName() const override { return "ChatEnvironment"; }

  std::shared_ptr<fw::Canvas> bg;  // the room canvas
  int64_t BGdragX { 0 }, BGdragY { 0 };
  bool bgfocus { false };
  bool webView2Ready { false };
  int64_t webEmbedFocusGuardTicks { 0 };

  // Puts the canvas at (left, top) inside the view and lays the chat row out below the
  // view; true when anything moved.
  bool SetEnvoLocation(int64_t left, int64_t top, bool keepCanvas);
  // The canvas back at the view's left edge, with the arrow pointer.
  void resetbgloc();
  // Web pages embedded in the room: none in this form.
  int64_t WebSlotCount() const { return 0; }
  std::shared_ptr<fw::Control> WebViewerAt(int64_t) const { return nullptr; }

  class Main* owner { nullptr };

protected:
  void Attached() override;
};
