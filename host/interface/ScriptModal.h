#pragma once
// Sets a running script aside while a modal window of its is open (the script boxes, the
// prompt, file and picture choosers). The loop keeps serving the tab while it waits, so
// the tab's manager may run alarms and events on its own then; they must not step the
// waiting script's items. Made before the window opens, Resume after it has closed.
// A box opened while a server's message is handled does not hold up that connection: with
// the script set aside, its next messages are read and handled while the box is open.
//
// Edges:
// - A box opened while another of the tab is open (an alarm's, say) nests in it, up to
//   kMaxNested deep: each nest is a loop on the stack, and an alarm opening one a tick
//   would otherwise nest without end. Past that, and for every box of a room whose
//   scripts opened more than three within ten seconds (for the rest of that visit), the
//   box is refused: answered at once as if cancelled. A new visit counts afresh.
// - Events handled while the box is open set the room's event data (the subject WHOCHAT
//   and the event variables read, the whisper flag, the text): Resume puts back the data of
//   the event the script was running for.
// - The tab and its controller are held while the box is open. When the tab was torn
//   down or the room changed meanwhile, Resume puts nothing back: the waiting script's
//   run ends after its command, which still pushes its answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/TCPSocket.h"
#include "script/engine/ZirnManager.h"

class KeldarController;
class TheRoom;
class ZirnExecutionContext;

class ScriptModal {
public:
  static constexpr int64_t kBurstBoxes = 3;
  static constexpr int64_t kBurstWindowUs = 10'000'000;
  static constexpr int64_t kMaxNested = 8;

  explicit ScriptModal(ZirnExecutionContext& ctx);
  ~ScriptModal();
  ScriptModal(const ScriptModal&) = delete;
  ScriptModal& operator=(const ScriptModal&) = delete;

  // False: the box is not to open; answer as cancelled.
  bool open() const { return open_; }
  // Who speaks, by the kind of script that asked.
  const std::string& title() const { return title_; }
  // The tab's room, held while the box is open (null when refused).
  TheRoom* room() const { return room_; }
  // Puts the script back after the window closed; false when the run ends instead.
  bool Resume();

private:
  std::shared_ptr<KeldarController> kc_;
  std::shared_ptr<void> roomHold_;
  TheRoom* room_ { nullptr };
  ZirnManager* manager_ { nullptr };
  std::vector<ZirnCallItem> saved_;
  std::optional<fw::TCPSocket::NestedReading> reading_;
  bool roomScript_ { false };
  int64_t spot_ { 0 };
  int64_t visit_ { 0 };
  struct EventData {
    int64_t subject { 0 };
    int64_t whisper { 0 };
    std::string text;
  } event_;
  bool open_ { false };
  bool resumed_ { false };
  std::string title_;
};
