#pragma once
// The prompt a server's request for prop approval opens: the props in question (at most
// nine) with thumbnails from the prop cache and their ids, a tick for each when there are
// several, "and stop asking me for" some minutes, Refuse and Allow. The answer goes to the
// room that asked, as backtick commands in room talk; closing the prompt decides nothing.
// A new window for every request; the asking room closes its last one first.
//
// Edges: the room is held weakly; an answer after the room is gone, or while it is not
// logged on, sends nothing and closes the prompt.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Window.h"
#include "room/session/SessionHooks.h"

namespace fw {
class Canvas;
class Graphics;
class Picture;
}  // namespace fw
class TheRoom;
class ThemedButton;
class ThemedCheckBox;
class ThemedPopupMenu;

class PropAuthWindow : public fw::Window {
public:
  // Where everything stands for a request, from the ids' count, the open flag, the height
  // of the wrapped question and the request's minutes.
  struct Layout {
    int64_t listLeft, listWidth, listHeight;
    std::vector<int64_t> boxTops;  // of the shown boxes
    int64_t textTop, below, sessionTop, popupTop, buttonTop, windowHeight;
    std::vector<std::string> minuteRows;
    int64_t selectedRow;
  };
  static Layout Compute(int64_t count, bool open, int64_t questionHeight, int64_t minutes);
  // Where a prop picture of w × h is drawn in its 64 × 64 thumbnail: x, y, width, height.
  struct Place {
    int64_t x, y, w, h;
    bool operator==(const Place&) const = default;
  };
  static Place ThumbPlace(int64_t w, int64_t h);
  // The lines an answer sends: empty when nothing is chosen.
  static std::vector<std::string> AnswerLines(const std::string& kind, const std::vector<int64_t>& ids,
                                              const std::vector<bool>& ticked, bool sessionShown, bool sessionTicked,
                                              const std::string& minutesRow);

  // Shows the prompt for the room's request; nothing for an empty list.
  static std::shared_ptr<PropAuthWindow> Open(const std::shared_ptr<TheRoom>& room, const std::vector<int64_t>& ids,
                                              int64_t minutes, bool open);

  PropAuthWindow(std::weak_ptr<TheRoom> room, const std::vector<int64_t>& ids, int64_t minutes, bool open);

  std::vector<std::shared_ptr<ThemedCheckBox>> picks() const;
  std::shared_ptr<ThemedCheckBox> chkSession() const;
  std::shared_ptr<ThemedPopupMenu> popMins() const;
  std::shared_ptr<ThemedButton> btnNo() const;
  std::shared_ptr<ThemedButton> btnYes() const;

  void answer(const std::string& kind);
  void propList_Paint(fw::Graphics& g);
  void Event_Open() override;
  void Event_Paint(fw::Graphics& g) override;
  bool Event_KeyDown(const std::string& key) override;

  std::vector<int64_t> ids;
  std::vector<std::shared_ptr<fw::Picture>> shots;
  std::string question;
  int64_t textTop { 0 };

private:
  std::weak_ptr<TheRoom> asking;
};

// The prompt for the room's request, as the room holds it (it closes the window); none for
// an empty request.
std::shared_ptr<SessionHooks::OpenWindow> OpenPropAuthWindow(TheRoom& room, const std::vector<int64_t>& ids,
                                                             int64_t minutes, bool open);
