// "~doorshape": a generated outline (rectangle, polygon, star, arrow, diamond, circle) in
// the spot's box or a given one, committed through the room's one spot commit.
#include <vector>

#include "app/chatcommands/Handlers.h"
#include "app/chatcommands/SpotArgs.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/authoring/DoorShapes.h"
#include "room/model/DoorInfo.h"

namespace ChatCommands {

// Parses a typed shape request, checks it step by step and commits a generated outline to one
// spot. Each check logs its own message and returns before anything is changed, in the order
// syntax, spot, author mode, point count and size. DoorShapes then makes the corners, which are
// moved into the spot's own coordinates and handed to SaveDoorShape.
End SpotShape(Command& c) {
  static const std::string kUsage =
      "Usage: ~doorshape <spot id> rect|polygon|star|arrow|diamond|circle [<points>|right|left|up|down] [<width> "
      "<height> [<left> <top>]]   (example: ~doorshape 17 star 5 180 40)";
  // Two blanks in a row yield an empty piece. Dropping those keeps the id at words[0] and the
  // shape at words[1].
  std::vector<std::string> words;
  for (const auto& piece : fw::String::Split(fw::String::Trim(c.rest), " "))
    if (auto w = fw::String::Trim(piece); !w.empty()) words.push_back(w);
  const std::string kind = words.size() >= 2 ? DoorShapes::KindFromWord(words[1]) : "";
  std::vector<int64_t> n;
  int64_t turn = 0;
  bool stray = false;
  // Numbers and directions may be mixed after the shape, since only the order among the numbers
  // matters. A direction is accepted for an arrow alone; "star left" counts as stray and brings up
  // the usage.
  for (size_t i = 2; i < words.size(); ++i) {
    if (fw::String::IsNumeric(words[i])) n.push_back(fw::String::ToInteger(words[i]));
    else if (kind == "arrow" && DoorShapes::DirectionFromWord(words[i]) >= 0) turn = DoorShapes::DirectionFromWord(words[i]);
    else stray = true;
  }
  int64_t count = DoorShapes::DefaultCount(kind);
  const bool counted = kind == "polygon" || kind == "star" || kind == "circle";
  // Sizes and positions come in pairs, so an odd amount of numbers means the first is the point
  // count. "star 5 180 40" gives n = {5, 180, 40}, so count becomes 5 and {180, 40} stays as the
  // size.
  if (counted && n.size() % 2 == 1) {
    count = n.front();
    n.erase(n.begin());
  }
  if (words.size() < 2 || kind.empty() || stray || (n.size() != 0 && n.size() != 2 && n.size() != 4)) {
    c.log(kUsage, kBlue);
    return End::Common;
  }
  auto spot = fw::String::IsNumeric(words[0]) ? AuthoredSpot(c.room, fw::String::ToInteger(words[0])) : nullptr;
  if (!spot) {
    c.log("~doorshape: this room has no spot " + words[0] + " (spots made by a script do not count).", kRed);
    return End::Common;
  }
  if (!AuthorModeOn()) {
    c.log("~doorshape: turn on author mode first (the same as moving a spot by hand).", kRed);
    return End::Common;
  }
  const int64_t low = kind == "circle" ? 8 : 3, high = kind == "circle" ? 48 : 12;
  if (counted && (count < low || count > high)) {
    c.log("~doorshape: a polygon or a star has 3 to 12 points, a circle 8 to 48.", kRed);
    return End::Common;
  }
  // A spot without points gives an all-zero box, so the range check below rejects it unless a size
  // was typed.
  const SpotBox box = BoxOf(*spot);
  const int64_t w = n.size() >= 2 ? n[0] : box.Width(), h = n.size() >= 2 ? n[1] : box.Height();
  if (w < 4 || w > 5000 || h < 4 || h > 5000) {
    c.log("~doorshape: width and height go from 4 to 5000 (give them when the spot has no size yet).", kRed);
    return End::Common;
  }
  std::vector<int64_t> corners = DoorShapes::Make(kind, count, w, h, double(turn), DoorShapes::DefaultThick(kind));
  // Corners are stored relative to the spot's position. Adding the old minimum keeps the outline
  // where it was: with minX -40, a generated 0 becomes -40.
  for (size_t i = 0; i + 1 < corners.size(); i += 2) {
    corners[i] += box.minX;
    corners[i + 1] += box.minY;
  }
  // The typed left is a room coordinate, while x is the spot's own position. For left 100 and minX
  // -40, x is 140, and 140 - 40 puts the edge at 100 again.
  const int64_t x = n.size() == 4 ? n[2] - box.minX : spot->x;
  const int64_t y = n.size() == 4 ? n[3] - box.minY : spot->y;
  if (c.room.SaveDoorShape(*spot, corners, x, y))
    c.log("Spot " + std::to_string(spot->id) + NameSuffix(*spot) + " is now a " + DoorShapes::Describe(kind, count) +
              ", " + std::to_string(w) + " x " + std::to_string(h) + ", top-left at " + std::to_string(box.minX + x) +
              "," + std::to_string(box.minY + y) + ".",
          kGreen);
  return End::Common;
}

}  // namespace ChatCommands
