/*
 * Exercises the step that puts script-made spots and pictures back into a room's lists once the
 * room has been saved. The tests pass small local structs by shared pointer, so id changes made
 * inside the call show up in the objects they still hold. Results are read from those objects, the
 * two lists and the crash log.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "room/dispatch/RoomSetReload.h"
#include "tests/support/CrashRing.h"

namespace {

struct State { int64_t picId = 0; bool temp = false; };
struct Spot {
  int64_t id = 0;
  bool temp = false;
  std::vector<std::shared_ptr<State>> stateInfos;
};
struct Picture { int64_t id = 0; std::string fullname; };

using SpotP = std::shared_ptr<Spot>;
using PicP = std::shared_ptr<Picture>;

SpotP MakeSpot(int64_t id, bool temp, std::vector<std::pair<int64_t, bool>> states) {
  auto s = std::make_shared<Spot>();
  s->id = id;
  s->temp = temp;
  for (auto [pic, t] : states) s->stateInfos.push_back(std::make_shared<State>(State { pic, t }));
  return s;
}
PicP Pic(int64_t id, const std::string& name) { return std::make_shared<Picture>(Picture { id, name }); }

TEST(RoomSetReload, NothingOfScriptsSkipsTheWholeStep) {
  kc_test::ClearCrashRing();  // another test may have logged the line before
  std::vector<SpotP> door { MakeSpot(1, false, { { 1, false } }), MakeSpot(1, false, {}) };
  std::vector<PicP> pictures { Pic(1, "a.png") };
  // There are no script spots, and the one picture is already in the room under the same id and
  // name. The two spots with id 1 would be logged if the step ran.
  RoomSetReload::PutBackScriptContent(door, pictures, {}, { Pic(1, "a.png") });
  EXPECT_EQ(door.size(), 2u);
  EXPECT_EQ(Globals::DumpCrashLog().find("spot ids shared"), std::string::npos);
}

TEST(RoomSetReload, ScriptPicturesComeBackOrMoveToFreeIds) {
  kc_test::ClearCrashRing();
  const auto scriptSpot = MakeSpot(5, true, { { 7, false }, { 8, false }, { 9, false } });
  auto saved = MakeSpot(5, false, { { 1, false }, { 20000, true } });
  std::vector<SpotP> door { saved };
  // The saved room now uses 7 for another file, 8 for the same file, and has no 9.
  std::vector<PicP> pictures { Pic(1, "bg.png"), Pic(7, "other.png"), Pic(8, "Same.PNG") };
  // One picture for each case: 7 clashes with another file, 8 differs from the room's name only in
  // letter case, 9 is free, and 20000 is used by a state but by no picture.
  const auto p7 = Pic(7, "mine.png"), p8 = Pic(8, "same.png"), p9 = Pic(9, "nine.png"), p20 = Pic(20000, "x.png");
  RoomSetReload::PutBackScriptContent(door, pictures, { scriptSpot }, { p7, p8, p9, p20 });
  ASSERT_EQ(door.size(), 2u);
  EXPECT_EQ(door[1], scriptSpot);
  EXPECT_EQ(p7->id, 20001);  // 20000 is taken by a script state
  EXPECT_EQ(scriptSpot->stateInfos[0]->picId, 20001);
  EXPECT_EQ(saved->stateInfos[0]->picId, 1);  // saved states keep their ids
  std::vector<int64_t> ids;
  for (const auto& p : pictures) ids.push_back(p->id);
  // 8 is not added twice; the others are appended in the order they were passed, 7 under its new
  // id.
  EXPECT_EQ(ids, (std::vector<int64_t> { 1, 7, 8, 20001, 9, 20000 }));
  const std::string ring = Globals::DumpCrashLog();
  EXPECT_NE(ring.find("[ROOMSET] script picture id 7 (mine.png) clashed with the saved room's other.png -- moved to 20001"),
            std::string::npos);
  // Both spots keep id 5: the clash is reported, not resolved.
  EXPECT_NE(ring.find("[ROOMSET] spot ids shared by two spots after the room was saved: 5"), std::string::npos);
}

}  // namespace
