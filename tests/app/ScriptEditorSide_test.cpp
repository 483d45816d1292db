// The packet log as the program installs it: a tab's sent and received messages, with
// packet logging on, come up in the Error window's log (also while script reports are
// suppressed), long bodies cut to their start and length, the log itself kept bounded.
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptEditorSide.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/base/MemoryBlock.h"
#include "platform/base/String.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "ui/chatlog/ChatLog.h"
#include "windows/ScriptErrors.h"
#include "wire/KeldarSocketHooks.h"

namespace {

std::string Message(const char* type, const std::string& body) {
  fw::MemoryBlock m(12 + int64_t(body.size()));
  m.SetLittleEndian(false);
  m.SetStringValue(0, std::string_view(type, 4));
  m.SetInt32Value(4, int32_t(body.size()));
  m.SetInt32Value(8, 7);
  if (!body.empty()) m.SetStringValue(12, body);
  return m.ToString();
}

class ProgramPacketLog : public ::testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    InstallScriptEditorSide();
    Pref::scriptErrorsHidden = true;  // reports off: the packet log still writes
    room.logpackets = 1;
  }
  void TearDown() override {
    if (auto w = ScriptErrors::IfOpen()) w->Close();
    KeldarSocketHooks::PacketLog = nullptr;
    Globals::ScriptMessageBoxAsk = nullptr;
    Pref::scriptErrorsHidden = false;
    room.Destroy();
    fw::DoEvents(1);
  }
  std::string Log() {
    auto w = ScriptErrors::IfOpen();
    return w ? w->edtScriptErrorssLog->Text() : std::string();
  }
  TheRoom room;
};

TEST_F(ProgramPacketLog, SentAndReceivedEntriesReachTheErrorWindow) {
  room.servertype = false;
  room.Write(Message("usrF", std::string("\x01\xAB", 2)));
  ASSERT_TRUE(ScriptErrors::IfOpen()) << "the first entry opens the window";
  EXPECT_NE(Log().find("usrF[2][7]"), std::string::npos) << Log();
  EXPECT_NE(Log().find("\\x01\\xAB"), std::string::npos);
  fw::MemoryBlock in = fw::MemoryBlock::FromString(Message("talk", "hi"));
  in.SetLittleEndian(false);
  room.PacketReceivedImpl(in.UInt32Value(0), in);
  EXPECT_NE(Log().find("talk[2][7]"), std::string::npos) << Log();
  EXPECT_NE(Log().find("\\x68\\x69"), std::string::npos);
  // Sent green, received red, as the view shows them on its background.
  auto& view = *ScriptErrors::IfOpen()->edtScriptErrorssLog;
  const std::string text = view.Text();
  const auto sent = view.CharTextColor(fw::String::Len(text.substr(0, text.find("usrF"))));
  const auto received = view.CharTextColor(fw::String::Len(text.substr(0, text.find("talk["))));
  EXPECT_GT(sent.green, sent.red);
  EXPECT_GT(received.red, received.green);
  // A room description carries the room's password: its type and length only.
  fw::MemoryBlock desc = fw::MemoryBlock::FromString(Message("room", std::string(40, 'p')));
  desc.SetLittleEndian(false);
  room.PacketReceivedImpl(desc.UInt32Value(0), desc);
  EXPECT_NE(Log().find("(40 bytes not logged)"), std::string::npos);
  EXPECT_EQ(Log().find("\\x70\\x70"), std::string::npos);
}

TEST_F(ProgramPacketLog, AMegabyteTransferIsCutAndTheLogStaysBounded) {
  room.Write(Message("prPn", std::string(3 * 1024 * 1024, 'z')));
  EXPECT_NE(Log().find("... (3145728 bytes)"), std::string::npos);
  EXPECT_LT(Log().size(), 20000u) << "4,096 bytes written out, not three megabytes";
  auto& view = *ScriptErrors::IfOpen()->edtScriptErrorssLog;
  const int64_t bound = view.TrimmedAbove();
  ASSERT_GT(bound, 0) << "the log is cut at some size";
  // Long entries through the socket's packet log, past the room's own output budget.
  const std::string body(12000, 'q');
  int64_t entry = 0, longest = 0, written = 0;
  for (int i = 0; i < 5000 && written <= 2 * bound; ++i) {
    const int64_t before = view.Length();
    KeldarSocketHooks::PacketLog("xtlk", fw::Color::RGB(0, 0x80, 0), body);
    entry = std::max<int64_t>(entry, view.Length() - before);
    written += std::max<int64_t>(0, view.Length() - before);
    longest = std::max(longest, view.Length());
  }
  EXPECT_LE(longest, bound + entry) << "the oldest lines are cut past the log's size";
  EXPECT_GT(written, bound * 2) << "enough was written to need cutting";
}

// A long packet-logged session keeps its first lines: what a classic chat log would have
// cut long ago is all still there.
TEST_F(ProgramPacketLog, ALongSessionKeepsItsFirstLines) {
  room.Write(Message("usrF", "first"));
  ASSERT_TRUE(ScriptErrors::IfOpen());
  auto& view = *ScriptErrors::IfOpen()->edtScriptErrorssLog;
  const std::string first = view.Text();
  ASSERT_NE(first.find("usrF"), std::string::npos);
  const std::string body(3000, 'q');
  for (int i = 0; i < 5000 && view.Length() <= 4 * ChatLog::kTrimAbove; ++i) room.Write(Message("xtlk", body));
  ASSERT_GT(view.Length(), 4 * ChatLog::kTrimAbove);
  EXPECT_EQ(view.Text().substr(0, first.size()), first) << "the first lines are cut";
}

}  // namespace
