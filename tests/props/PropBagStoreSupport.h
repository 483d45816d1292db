#pragma once
// A prop bag on disk in a fresh folder: the store's state back to its start, the data folder
// pointed at the folder, retries without real pauses, message boxes answered and counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropNameLoader.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"

namespace bagtest {

namespace fs = std::filesystem;

inline std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}
inline void Put(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}
inline std::string BE32(uint32_t v) {
  return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
}
inline std::string BE16(uint16_t v) { return { char(v >> 8), char(v) }; }
inline std::string Entry(int32_t id, uint32_t crc, uint32_t start, uint32_t len) {
  return BE32(uint32_t(id)) + BE32(crc) + BE32(start) + BE32(len);
}
// A classic record: the name field, six header words (flags last), the data.
inline std::string Record(const std::string& name, int16_t flags, const std::string& data) {
  std::string r(32, '\0');
  r[0] = char(name.size());
  r.replace(1, name.size(), name);
  r += BE16(44) + BE16(44) + BE16(3) + BE16(uint16_t(-4)) + BE16(0) + BE16(uint16_t(flags));
  return r + data;
}
// An advanced record whose payload length field reads stated and which carries payload.
inline std::string Advanced(int32_t stated, const std::string& payload) {
  std::string r = Record("adv", 0x800, std::string(4840, '\x11'));
  r += BE32(uint32_t(stated)) + BE16(100) + BE16(80) + BE16(5) + BE16(6) + BE16(150) + BE16(0x800);
  return r + payload;
}

struct BagFixture : testing::Test {
  fs::path data;
  fs::path bag() const { return data / "PropBag.bundle"; }
  fw::FolderItem savedSupport;
  std::vector<std::string> boxes;
  std::vector<std::string> fatal;
  std::string shownFolder;  // the folder the last fatal message showed
  int64_t slept = 0;

  void SetUp() override {
    PropM::ResetBagStore();
    PropM::ResetPropCache();
    kc_test::ClearCrashRing();
    Globals::pendingBagBackupMsg.clear();
    Pref::disableZirnPropNames = false;
    Pref::editPropSaveMode = 0;
    data = kc_test::FreshFolder("propbag");
    savedSupport = Globals::App.UserSupport;
    Globals::App.UserSupport = fw::FolderItem(data.string());
    hooks();
    fw::MessageBoxTestHook = [this](const std::string& text) {
      boxes.push_back(text);
      return true;
    };
    PropM::InstallDiskPropBag();
  }
  void hooks() {
    PropM::StoreHooks().Sleep = [this](int64_t ms) { slept += ms; };
    PropM::StoreHooks().FatalMessage = [this](const std::string& text, const fw::FolderItem& folder) {
      fatal.push_back(text);
      shownFolder = folder ? folder.NativePath() : "";
    };
  }
  void TearDown() override {
    PropM::ResetBagStore();
    PropM::ResetPropCache();
    PropM::StopPropNameLoader();
    PropM::PBCachePropNames.clear();
    fw::MessageBoxTestHook = nullptr;
    Globals::App.UserSupport = savedSupport;
    Globals::pendingBagBackupMsg.clear();
    Pref::editPropSaveMode = 0;
  }
  // Closes and opens the bag again, as the next start does.
  void reopen() {
    PropM::ResetBagStore();
    hooks();
    PropM::InstallDiskPropBag();
    PropM::PropBagInitialize();
  }
  void flush() {
    PropM::FlushTimer t;
    t.Event_Action();
  }
  static int64_t logged(const std::string& text) {
    const std::string dump = Globals::DumpCrashLog();
    int64_t n = 0;
    for (size_t at = 0; (at = dump.find(text, at)) != std::string::npos; ++at) ++n;
    return n;
  }
};

}  // namespace bagtest
