// SHOWPAINT: the room's paint strokes, oldest first, written to its chat log as the pen
// and drawing statements that would paint them again. Pen settings are written only where
// they differ from the stroke before; nothing is sent and nothing changes.
#include "host/HostCommandFrame.h"
#include "host/KeldarPictureCommands.h"
#include "props/PropM.h"
#include "room/model/DrawInfo.h"

using namespace HostFrame;

namespace {

std::string rgb(const fw::Color& c) {
  return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue);
}
bool sameRgb(const fw::Color& a, const fw::Color& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

std::string quotedText(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '\\';
    out += ch;
  }
  return out + "\"";
}

// The lines of one listing, each handed to `write` as soon as it is made.
template <class Write>
void listStrokes(const std::vector<std::shared_ptr<DrawInfo>>& strokes, Write write) {
  bool listed = false, front = false;
  int64_t size = 0;
  fw::Color pen, fill;
  uint8_t penAlpha = 0, fillAlpha = 0;
  for (const auto& stroke : strokes) {
    const DrawInfo& d = *stroke;
    const bool isFront = PropM::GetFlag(d.type, DrawInfo::kFront);
    if (!listed || isFront != front) write(isFront ? "PENFRONT" : "PENBACK");
    if (!listed || d.pensize != size) write(std::to_string(d.pensize) + " PENSIZE");
    if (!listed || !sameRgb(d.rgbcolor, pen)) write(rgb(d.rgbcolor) + " PENCOLOR");
    if (!listed || !sameRgb(d.colorfill, fill)) write(rgb(d.colorfill) + " PENFILLCOLOR");
    if (!listed || d.penAlpha != penAlpha) write(std::to_string(d.penAlpha) + " PENOPACITY");
    if (!listed || d.fillAlpha != fillAlpha) write(std::to_string(d.fillAlpha) + " PENFILLOPACITY");
    front = isFront;
    size = d.pensize;
    pen = d.rgbcolor;
    fill = d.colorfill;
    penAlpha = d.penAlpha;
    fillAlpha = d.fillAlpha;
    listed = true;

    const int64_t k = d.pensize / 2;
    const size_t points = d.pointsMac.size() / 2;
    const auto at = [&](size_t j, int64_t less) {
      return std::to_string(d.pointsMac[2 * j] - less) + " " + std::to_string(d.pointsMac[2 * j + 1] - less);
    };
    if (PropM::GetFlag(d.type, DrawInfo::kText)) {
      // The font name as stored, unescaped; in the text only the double quote is escaped.
      write("\"" + d.textfont + "\" PENFONT " + ZirnUtil::bool2zirnString(d.bold) +
            " PENBOLD " + ZirnUtil::bool2zirnString(d.italic) + " PENITALIC " + ZirnUtil::bool2zirnString(d.underline) +
            " PENUNDERLINE");
      write(quotedText(d.msg) + " " + std::to_string(d.x2) + " " + std::to_string(d.y2) + " DRAWTEXT");
    } else if (PropM::GetFlag(d.type, DrawInfo::kEllipse)) {
      write(std::to_string(d.x2) + " " + std::to_string(d.y2) + " " + std::to_string(d.w) + " " + std::to_string(d.h) +
            " OVAL");
    } else if (points == 2) {
      write(at(0, k) + " " + at(1, k) + " LINE");
    } else if (points >= 1) {
      const int64_t o = PropM::GetFlag(d.type, DrawInfo::kClosed) ? 0 : k;
      std::string line = "[ ";
      for (size_t j = 0; j < points; ++j) line += at(j, o) + " ";
      write(line + "] POLYGON");
    }
  }
}

const HostCommandRow kRows[] = {
    {"SHOWPAINTCommand",
     [](ZirnExecutionContext& c) {
       KeldarController* kc = Controller(c);
       TheRoom* room = kc ? kc->parentroom : nullptr;
       if (!room) return;
       // A snapshot: writing to the log must not see the list change under the walk.
       const std::vector<std::shared_ptr<DrawInfo>> strokes(room->draw.begin(), room->draw.end());
       // The listing's lines are a script's lines in the log and share their budget: a room
       // listing its painting in a loop would else fill the log file without end.
       listStrokes(strokes, [&](const std::string& line) { kc->LOGMSG(line); });
     }},
};

}  // namespace

void KeldarPictureCommands::RegisterPaintListing() { HostFrame::Register(kRows); }
