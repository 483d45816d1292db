#pragma once
// The what's-new window: a frame around the viewer of the carousel page. It turns the
// page's "kchat:close" and "kchat:track?..." navigations into a close and a tracking post,
// and at its close marks the newest release shown as seen, unless the Help menu opened it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class HTMLViewer;
}

class WhatsNew : public fw::Window {
public:
  // The window, built hidden when none is open.
  static std::shared_ptr<WhatsNew> Instance();
  static std::shared_ptr<WhatsNew> IfOpen();

  WhatsNew();

  std::shared_ptr<fw::HTMLViewer> viewer;
  int64_t mCurrentVersionCode { 0 };
  bool mReinvokedFromMenu { false };

  bool viewer_CancelLoad(const std::string& url);
  void Event_Open() override;
  void Event_Close() override;

  static void ParseAndDispatchTrack(const std::string& url);
  static std::string DecodeURLComponent(const std::string& text);
};
