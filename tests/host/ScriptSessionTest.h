#pragma once
// A session under test with the script host installed as the program installs it, and the
// room model's hooks as the program leaves them unset, before and after.
#include <string>

#include "host/HostHooks.h"
#include "host/ScriptHostInstall.h"
#include "room/model/RoomModelHooks.h"
#include "tests/room/TheRoomFixture.h"

namespace kc_test {

class ScriptSessionTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    RoomModelHooks::Current() = RoomModelHooks();
    HostHooks::Install(std::make_shared<HostHooks>());
    InstallScriptHost();
  }
  void TearDown() override {
    UninstallScriptHost();
    HostHooks::Install(nullptr);
    RoomModelHooks::Current() = RoomModelHooks();
    SessionTest::TearDown();
  }
  // How many times the bytes stand in all.
  static int count(const std::string& all, const std::string& bytes) {
    int n = 0;
    for (size_t at = all.find(bytes); at != std::string::npos; at = all.find(bytes, at + 1)) ++n;
    return n;
  }
};

}  // namespace kc_test
