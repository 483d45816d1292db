/*
 * Gives each test a directory window whose data folder, web service address and name map are
 * swapped for its own during SetUp and put back in TearDown. A test first fills directory_ and
 * files_, then opens the window through AppMenuServices. The window's requests reach server_,
 * whose handler answers from those two members while holding m_, so a test that changes them while
 * requests may arrive takes the same lock. Since the swapped settings are process-wide, the window
 * has to be closed and its sockets gone before they are restored.
 */
#pragma once
// The server directory window opened as the program's installs open it, against a loopback
// directory service, with a data and a resource folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "app/AppMenuServices.h"
#include "app/BookmarksSide.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "net/HTTP11Socket.h"
#include "net/TransferHooks.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "services/bookmarks/BookmarkStatus.h"
#include "services/directory/LiveDirectory.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"
#include "ui/ThemedButton.h"
#include "ui/controls/SuperListBox.h"

namespace kc_directory_test {

namespace fs = std::filesystem;

// Returns encoded bytes, one opaque colour throughout, that serve equally as a file's content or
// as a reply's body.
inline std::string picturePNG(int w, int h) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int i = 0; i < w * h; ++i) px[i] = 0xFF2266AAu;
  return p->ToData(fw::Picture::FormatPNG).ToString();
}

class LiveDirectoryTest : public testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    data_ = kc_test::FreshFolder("livedirectory");
    fs::create_directories(data_ / "res");
    std::ofstream(data_ / "res" / "defaultKeldarLogo.png", std::ios::binary) << picturePNG(8, 8);
    keptData_ = Globals::App.UserSupport;
    keptRes_ = Globals::App.ResourceFiles;
    Globals::App.UserSupport = fw::FolderItem(data_.string());
    Globals::App.ResourceFiles = fw::FolderItem((data_ / "res").string());
    keptBase_ = TransferHooks::webServiceBase;
    TransferHooks::webServiceBase = server_.BaseURL() + "/";
    keptKdns_ = Pref::kdns;
    const std::string port = std::to_string(server_.Port());
    Pref::kdns = Globals::TextMap {{LiveDirectory::PortalHost() + ":" + port, "127.0.0.1:" + port}};
    Pref::classicDirectory = true;
    Pref::LiveDirectortCats = 0;
    // A held answer would fill the window without a request, so one left by an earlier test is
    // dropped here.
    Bookmarks::liveDirectoryDic.reset();
    InstallBookmarks();
    StringUtils::LoadAccentFilters();  // as the start-up does
  }
  void TearDown() override {
    if (auto d = LiveDirectory::IfOpen()) d->Close();
    // Transfers may outlive the window; waiting for their sockets keeps them from running on while
    // the addresses and folders below change back.
    kc_test::RunLoopUntil([] { return HTTP11Socket::HeldCount() == 0; }, 10000);
    LiveDirectory::AskAdultAge = keptAsk_;
    Bookmarks::liveDirectoryDic.reset();
    TransferHooks::webServiceBase = keptBase_;
    Pref::kdns = keptKdns_;
    Globals::App.UserSupport = keptData_;
    Globals::App.ResourceFiles = keptRes_;
    AppMenuServices::Install(nullptr);
  }
  // As Bookmarks > Live Directory and the toolbar's button open it.
  std::shared_ptr<LiveDirectory> open() {
    AppMenuServices::Get().ShowLiveDirectory();
    EXPECT_TRUE(AppMenuServices::Get().LiveDirectoryOpen());
    return LiveDirectory::IfOpen();
  }
  std::shared_ptr<LiveDirectory> openAndWait(size_t rows) {
    auto d = open();
    // The row count alone would already hold for an expected 0 rows before any answer came, so the
    // enabled Refresh button is awaited as well.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return size_t(d->Listbox1->RowCount()) == rows && d->refreshButton->Enabled(); },
                                      20000))
        << d->Listbox1->RowCount();
    return d;
  }
  static std::vector<std::string> names(const LiveDirectory& d) {
    std::vector<std::string> out;
    for (int64_t r = 0; r < d.Listbox1->RowCount(); ++r) out.push_back(d.Listbox1->CellValueAt(r, 0));
    return out;
  }
  // Where the listed servers' pictures lie: the portal's own host at the test server's port,
  // which the profile's name map takes to the test server (a picture at any other host of
  // this machine is refused).
  std::string pictureBase() const { return "http://" + LiveDirectory::PortalHost() + ":" + std::to_string(server_.Port()); }
  size_t requestsFor(const std::string& path) {
    size_t n = 0;
    for (const auto& r : server_.Requests()) n += r.path == path;
    return n;
  }

  // Declared before server_, these are built before its handler can run and destroyed after it has
  // gone.
  std::mutex m_;
  std::string directory_;
  std::map<std::string, kc_test::HttpReply> files_;
  kc_test::HttpTestServer server_ {[this](const kc_test::HttpRequest& r) {
    std::lock_guard<std::mutex> lock(m_);
    if (r.path == "/webservice/directory/get/") return kc_test::HttpReply::Full(200, directory_);
    if (auto it = files_.find(r.path); it != files_.end()) return it->second;
    return kc_test::HttpReply::Full(404, "");
  }};
  fs::path data_;
  fw::FolderItem keptData_, keptRes_;
  std::string keptBase_;
  decltype(Pref::kdns) keptKdns_;
  // Taken when the fixture is constructed, so a test may replace the question freely and TearDown
  // still has the earlier one.
  std::function<bool()> keptAsk_ = LiveDirectory::AskAdultAge;
};

}  // namespace kc_directory_test
