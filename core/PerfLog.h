#pragma once
// Performance probes. Code all over the program calls these at the moments that matter
// (start-up, connect, room ready, paints, tab switches, media); they count cheaply and
// write lines to "perf.log" in the logs folder: one line per event worth a line, and a
// summary line every minute while the application is active. Before the data folder is
// known the lines wait in memory. While the debug console is on every line goes there too.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace PerfLog {

// What the probes stamp on a connection and read of it. The connection class lives in a
// higher layer and derives from this, so the stamps keep their names there.
struct RoomProbe {
  virtual ~RoomProbe() = default;
  double perfConnectUs = 0;
  double perfNavUs = 0;
  double perfDescUs = 0;
  double perfEndUs = 0;
  bool perfRoomPending = false;
  virtual std::string PerfHost() const { return {}; }  // the server address
  virtual std::string PerfRoomName() const { return {}; }
  virtual int64_t PerfUserCount() const { return 0; }
  virtual int64_t PerfSpotCount() const { return 0; }
  // When the room data ends and no background is on its way, the room is ready at once.
  virtual bool PerfBackgroundPending() const { return true; }
};

// ---- hooks that later subsystems install; empty ones read as nothing
extern std::function<std::string()> ShownRoomName;  // the room of the visible tab
struct BagFigures {
  int64_t props = 0;
  double bytes = 0;
};
extern std::function<BagFigures()> BagTotals;  // the prop bag as loaded
struct BagCategory {
  bool exists = false;  // false: no current category
  std::string name;
  int64_t props = 0;
};
extern std::function<BagCategory()> CurrentBagCategory;

// ---- writing
void WriteLine(const std::string& line);
// The name in double quotes, its own double quotes turned into apostrophes.
std::string Quoted(const std::string& name);

// ---- start-up
void AppOpenBegin();
void AppOpenEnd();
void BagLoaded(double microseconds);

// ---- connection and room (none: nothing)
void ConnectStart(RoomProbe* room);
void NavStart(RoomProbe* room);
void RoomDesc(RoomProbe* room);
void RoomEnd(RoomProbe* room);
void RoomReady(RoomProbe* room, const std::string& source);  // "net", "cache" or "video"

// ---- tab switches
void TabBegin();
void TabEnd(RoomProbe* room, int64_t webIn);
void ScreenBlit(double microseconds);

// ---- room paints; only the outermost paint (depth 1) is timed
bool PaintEnter();  // true for the outermost paint
void PaintLeave(bool outer, double microseconds);
double PaintPhase(int64_t phase, double start);  // returns now
std::string PhaseName(int64_t phase);
void OvCall();
double OvPhase(int64_t phase, double start);  // returns now
void ScreenOffer(bool fresh);
void ScreenPaint(bool rebuilt);
double RefreshBegin();  // returns now
void RefreshEnd(double start);
void PaintEventBegin();
void PaintEventEnd();
void InputEvent();

// ---- media
void VideoTick(double pullUs, double mediaMs);
void VideoHiddenPull(double microseconds);
void VideoHiddenRest();
void GifFrameBuilt(double microseconds);
void GifKept(const std::string& name, int64_t width, int64_t height, int64_t frames, int64_t kept,
             double keptBytes, int64_t passes, bool released);
void GifLoaded(const std::string& name, int64_t width, int64_t height, int64_t frames, double bytes,
               double totalUs, double openUs, double frame0Us, double delaysUs, const std::string& mode);
void EmbedLoaded(int64_t slot, double beginUs, double loadUs, const std::string& url);
void BagWindowPainted(const std::string& label, double microseconds, double paintUs);

// ---- the session
void Mark(const std::string& text);
void ResetSession();
std::vector<std::string> SummaryLines();  // the first begins "Perf this session: "

}  // namespace PerfLog
