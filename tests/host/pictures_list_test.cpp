// The picture lists of a real room's spots as scripts change and read them.
#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "host/KeldarZirnManager.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "script/engine/ZirnHostTokens.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;

namespace {

class PictureLists : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // Spot 5 shows picture 1 in state 0 and picture 3 in state 1; spot 6 shows picture 3.
    for (int64_t id : {0, 1, 3}) {
      auto p = std::make_shared<PictureInfo>();
      p->id = id;
      p->name = "p" + std::to_string(id) + ".png";
      p->fullname = "http://media.invalid/p" + std::to_string(id) + ".png";
      room->PICTURES.push_back(p);
    }
    auto five = addSpot(5, "");
    five->stateInfos.push_back(std::make_shared<DoorStateInfo>(1, 0, 0, false));
    five->stateInfos.push_back(std::make_shared<DoorStateInfo>(3, 0, 0, false));
    addSpot(6, "")->stateInfos.push_back(std::make_shared<DoorStateInfo>(3, 0, 0, false));
  }
  DoorInfo& spot(size_t i) { return *room->door[i]; }
  std::string picIds(size_t i) {
    std::string out;
    for (auto& s : spot(i).stateInfos) out += (out.empty() ? "" : " ") + std::to_string(s->picId) + (s->temp ? "t" : "");
    return out;
  }
  std::string records() {
    std::string out;
    for (auto& p : room->PICTURES) out += (out.empty() ? "" : " ") + std::to_string(p->id) + ":" + p->name;
    return out;
  }
};

TEST_F(PictureLists, AddInsertRemoveAndRead) {
  struct Case {
    const char* script;
    const char* states;   // spot 5's picture ids, "t" for temporary
    const char* records;  // id:name of the room's pictures
  };
  const Case cases[] = {
      {"\"new.png\" 99 ADDPIC", "1 3", "0:p0.png 1:p1.png 3:p3.png"},
      {"\"new.png\" 5 ADDPIC \"NEW.png\" 5 ADDPIC", "1 3 2t 2t", "0:p0.png 1:p1.png 3:p3.png 2:new.png"},
      {"\"\" 5 ADDPIC 5 5 ADDPIC", "1 3 2t 2t 0t 4t", "0:p0.png 1:p1.png 3:p3.png 2:new.png 4:5"},
      // By name: a known name shows its record whatever the full name; an empty one nothing.
      {"\"http://else.invalid/x.png\" \"p0.png\" 5 ADDPICNAME \"x\" \"\" 5 ADDPICNAME", "1 3 2t 2t 0t 4t 0t 0t",
       "0:p0.png 1:p1.png 3:p3.png 2:new.png 4:5"},
      {"\"http://media.invalid/p1.png\" 0 5 INSERTPIC \"in.png\" 10 5 INSERTPIC \"in.png\" -1 5 INSERTPIC",
       "1t 1 3 2t 2t 0t 4t 0t 0t", "0:p0.png 1:p1.png 3:p3.png 2:new.png 4:5"},
      {"\"end.png\" 9 5 INSERTPIC", "1t 1 3 2t 2t 0t 4t 0t 0t 5t", "0:p0.png 1:p1.png 3:p3.png 2:new.png 4:5 5:end.png"},
      // Out of range removals do nothing; the last index removes the last state, and a
      // record no state shows any more goes.
      {"10 5 REMOVEPIC -1 5 REMOVEPIC 9 5 REMOVEPIC", "1t 1 3 2t 2t 0t 4t 0t 0t",
       "0:p0.png 1:p1.png 3:p3.png 2:new.png 4:5"},
      // Picture 3 is still shown by spot 6: kept.
      {"2 5 REMOVEPIC", "1t 1 2t 2t 0t 4t 0t 0t", "0:p0.png 1:p1.png 3:p3.png 2:new.png 4:5"},
  };
  for (const Case& c : cases) {
    runScript(c.script);
    EXPECT_EQ(picIds(0), c.states) << c.script << "\n" << errorText();
    EXPECT_EQ(records(), c.records) << c.script;
  }
  EXPECT_EQ(runScript("-1 5 GETPICNAME SAY 3 5 GETPICNAME SAY 40 5 GETPICNAME \"[\" SWAP & SAY -1 99 GETPICNAME \"[\" SWAP & SAY"),
            "talk http://media.invalid/p1.png|talk new.png|talk [|talk [");
}

TEST_F(PictureLists, ScriptsAddAtMost256StatesAndStaleRunsNone) {
  runScript("0 I = { \"many.png\" 6 ADDPIC I ++ } { I 300 < } WHILE");
  EXPECT_EQ(spot(1).stateInfos.size(), 256u) << errorText();
  kc().staleRun = true;
  runScript("\"stale.png\" 5 ADDPIC 0 5 REMOVEPIC");
  kc().staleRun = false;
  EXPECT_EQ(picIds(0), "1 3");
  runScript("{ } 5 ADDPIC 5 GETPICNAME");
  EXPECT_NE(errorText().find("Cannot pop from an empty stack."), std::string::npos) << errorText();
}

TEST_F(PictureLists, AChosenFileIsCopiedIntoTheServersPictures) {
  namespace fs = std::filesystem;
  const fs::path data = FreshFolder("picturelists");
  Globals::App.UserSupport = fw::FolderItem(data.string());
  Globals::SetDataFolder(Globals::App.UserSupport);
  room->serverMedia = "Testbed";
  const fs::path chosen = data / "chosen.png";
  std::ofstream(chosen, std::ios::binary) << "PNG bytes";
  // As SELECTFILE leaves it: a file token in a variable of the user's script.
  auto ctx = kc().scriptManager->newExecutionContext(0);
  ctx->variableStore->getVariable("F")->setValue(
      zirnMake<FileToken>(std::make_shared<fw::FolderItem>(chosen.string()), int64_t(-1)));
  kc().scriptManager->executeWithContext("F 5 ADDPIC", *ctx, false);
  kc().scriptManager->run();
  ctx->Destructor();
  const fs::path copy = data / "Media" / "Testbed" / "Pictures" / "chosen.png";
  EXPECT_TRUE(fs::exists(copy)) << errorText();
  std::ifstream in(copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "PNG bytes");
  EXPECT_EQ(records(), "0:p0.png 1:p1.png 3:p3.png 2:chosen.png");
  EXPECT_EQ(picIds(0), "1 3 2t");
  Globals::App.UserSupport = fw::FolderItem();
  Globals::SetDataFolder(fw::FolderItem());
}

}  // namespace
