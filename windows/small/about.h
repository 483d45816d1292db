#pragma once
// The about box: the product name, the version line and the logo drawn in a header band,
// over the credits in a chat log view whose web addresses are links. One box, through
// Instance; it is built anew after each close, with the theme and texts of that moment.
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class Graphics;
class Picture;
}
class ChatLog;

class about : public fw::Window {
public:
  static std::shared_ptr<about> Instance();  // shown
  static std::shared_ptr<about> IfOpen();

  about();

  std::shared_ptr<fw::Picture> bg;  // the header, drawn once at opening
  std::shared_ptr<ChatLog> ChatLog1;

  void ChatLog1_Open();
  void Event_Open() override;
  // A press on the header or the margins takes the focus from the credits.
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_Paint(fw::Graphics& g) override;

  // "Version: 5.0.3114 (build date) - x64"
  static std::string VersionLine();
  // The fourteen lines of the credits, joined by line feeds.
  static std::string Credits();

private:
  void keepCreditsShown();
};
