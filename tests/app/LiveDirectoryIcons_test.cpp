// The classic server directory's icons when the program has no default icon file: a row
// whose picture failed shows the portal's logo from the icon folder; a picture that could
// not be kept is logged with where it failed.
#include "core/Globals.h"
#include "graphics/PngBuild.h"
#include "platform/base/Exceptions.h"
#include "tests/app/LiveDirectoryFixture.h"
#include "tests/support/CrashRing.h"

namespace kc_directory_test {
namespace {

TEST_F(LiveDirectoryTest, WithoutTheDefaultIconAFailedRowShowsThePortalLogoKeptInTheIconFolder) {
  fs::remove(data_ / "res" / "defaultKeldarLogo.png");
  const fs::path icons = data_ / "Live Directory Icons";
  fs::create_directories(icons);
  const fs::path logo = icons / LiveDirectory::IconFileName(LiveDirectory::DefaultLogoAddress(true));
  std::ofstream(logo, std::ios::binary) << picturePNG(100, 100);
  fw::FolderItem(logo.string()).SetLocked(true);
  directory_ = R"({"directory":[{"name":"Gone","address":"a.example","picture":")" + pictureBase() +
               R"(/gone.png"}]})";
  Pref::LiveDirectorySize = 25;
  auto d = openAndWait(1);
  ASSERT_FALSE(d->DefaultIcon());
  d->Listbox1->Refresh();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    d->Listbox1->Refresh();
    const std::any tag = d->Listbox1->CellTagAt(0, 0);
    const auto* file = std::any_cast<fw::FolderItem>(&tag);
    return file && file->NativePath() == logo.string();
  }, 30000)) << "the failed row never shows the portal's logo";
  EXPECT_EQ(requestsFor("/gone.png"), 1u);

  kc_test::ClearCrashRing();
  d->IconKeepFailed("https://x.example/p.png", fw::IOException("disk full", 28));
  bool logged = false;
  for (const std::string& line : Globals::mCrashRing)
    if (line.find("[DIR] the picture of https://x.example/p.png could not be kept: IOException 28 disk full | ") !=
            std::string::npos &&
        line.find(" < ") != std::string::npos)
      logged = true;
  EXPECT_TRUE(logged) << "the line names the failure and the frames where it was made";
}

// A picture whose 100 x 100 icon cannot be written over the download is not taken for a
// complete icon: the address fails, its row shows the default icon, the file stays unlocked.
TEST_F(LiveDirectoryTest, AnIconThatCannotBeSavedFailsItsAddress) {
  const std::string address = pictureBase() + "/wide.png";
  directory_ = R"({"directory":[{"name":"Wide","address":"a.example","picture":")" + address + R"("}]})";
  {
    std::lock_guard<std::mutex> lock(m_);
    files_["/wide.png"] = kc_test::HttpReply::Full(200, picturePNG(300, 150), {"Content-Type: image/png"});
  }
  const fs::path icons = data_ / "Live Directory Icons";
  const fs::path icon = icons / LiveDirectory::IconFileName(address);
  // A folder where the icon's new bytes would first be written: the save cannot be made.
  fs::create_directories(fs::path(icon.string() + ".tmp"));
  Pref::LiveDirectorySize = 25;
  auto d = openAndWait(1);
  d->Listbox1->Refresh();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    const std::any tag = d->Listbox1->CellTagAt(0, 0);
    return std::any_cast<fw::FolderItem>(&tag) != nullptr;
  }, 30000)) << "the row never got an icon";
  const std::any tag = d->Listbox1->CellTagAt(0, 0);
  EXPECT_EQ(std::any_cast<fw::FolderItem>(&tag)->Name(), "defaultKeldarLogo.png");
  EXPECT_TRUE(d->FailedIconUrls.count(address));
  EXPECT_FALSE(fw::FolderItem(icon.string()).Locked()) << "the unscaled download was kept as a complete icon";
}

// A PNG of the given length: a small picture with a private chunk that decoders pass over.
std::string paddedPNG(int64_t length) {
  const std::string png = picturePNG(8, 8);
  const size_t afterHeader = 8 + 25;  // the signature and IHDR
  std::string chunk;
  PngBuild::WriteChunk(chunk, "kcPd", std::string(size_t(length) - png.size() - 12, 'p'));
  return png.substr(0, afterHeader) + chunk + png.substr(afterHeader);
}

// A listed server names its icon's address: a download past the icon limit, announced or
// not, is stopped and fails as a broken icon, while one of the limit is kept.
TEST_F(LiveDirectoryTest, AnIconDownloadPastTheSizeLimitIsStopped) {
  struct Case {
    const char* path;
    int64_t length;
    bool announced, kept;
  } cases[] = {{"/at.png", LiveDirectory::kMaxIconBytes, true, true},
               {"/over.png", LiveDirectory::kMaxIconBytes + 1, true, false},
               {"/streamed.png", LiveDirectory::kMaxIconBytes + 1, false, false}};
  std::string list;
  for (const auto& c : cases) {
    const std::string body = paddedPNG(c.length);
    ASSERT_EQ(int64_t(body.size()), c.length);
    kc_test::HttpReply reply = kc_test::HttpReply::Full(200, body, {"Content-Type: image/png"});
    if (!c.announced)
      reply.chunks = {kc_test::HttpTestServer::StatusLine(200) + "Content-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n" +
                      kc_test::HttpTestServer::Chunked(body, 65536)};
    {
      std::lock_guard<std::mutex> lock(m_);
      files_[c.path] = reply;
    }
    list += std::string(list.empty() ? "" : ",") + R"({"name":")" + (c.path + 1) + R"(","address":"a.example","picture":")" +
            pictureBase() + c.path + R"("})";
  }
  directory_ = R"({"directory":[)" + list + "]}";
  Pref::LiveDirectorySize = 25;
  auto d = openAndWait(std::size(cases));
  const fs::path icons = data_ / "Live Directory Icons";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    int64_t row = d->Listbox1->RowCount();
    while (row-- > 0 && d->Listbox1->CellValueAt(row, 0) != c.path + 1) {
    }
    ASSERT_GE(row, 0);
    const std::string address = pictureBase() + c.path;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] {
      d->Listbox1->Refresh();
      const std::any tag = d->Listbox1->CellTagAt(row, 0);
      return std::any_cast<fw::FolderItem>(&tag) != nullptr;
    }, 30000)) << "the row never got an icon";
    const std::any tag = d->Listbox1->CellTagAt(row, 0);
    const fs::path icon = icons / LiveDirectory::IconFileName(address);
    EXPECT_EQ(std::any_cast<fw::FolderItem>(&tag)->Name(), c.kept ? icon.filename().string() : "defaultKeldarLogo.png");
    EXPECT_EQ(d->FailedIconUrls.count(address), c.kept ? 0u : 1u);
    EXPECT_EQ(fs::exists(icon), c.kept) << "a stopped download leaves nothing";
  }
}

// A listed server names its picture's address, so no picture is fetched from this machine
// but at the portal's own host: a loopback port, a name resolving to loopback and a
// redirect to loopback are asked nothing and their rows show the default icon.
TEST_F(LiveDirectoryTest, APictureOnThisMachineIsRefusedButThePortalsOwn) {
  kc_test::HttpTestServer trap {[](const kc_test::HttpRequest&) {
    return kc_test::HttpReply::Full(200, picturePNG(100, 100), {"Content-Type: image/png"});
  }};
  const std::string at = ":" + std::to_string(trap.Port());
  {
    std::lock_guard<std::mutex> lock(m_);
    files_["/own.png"] = kc_test::HttpReply::Full(200, picturePNG(100, 100), {"Content-Type: image/png"});
    files_["/moved.png"] = kc_test::HttpReply::Full(302, "", {"Location: http://127.0.0.1" + at + "/admin?r"});
  }
  struct Case {
    std::string name, picture;
    bool shown;
  } cases[] = {{"Own", pictureBase() + "/own.png", true},
               {"Loopback", "http://127.0.0.1" + at + "/admin?x", false},
               {"Named", "http://localhost" + at + "/admin?y", false},
               {"Moved", pictureBase() + "/moved.png", false}};
  std::string list;
  for (const auto& c : cases)
    list += std::string(list.empty() ? "" : ",") + R"({"name":")" + c.name + R"(","address":"a.example","picture":")" +
            c.picture + R"("})";
  directory_ = R"({"directory":[)" + list + "]}";
  Pref::LiveDirectorySize = 25;
  auto d = openAndWait(std::size(cases));
  const fs::path icons = data_ / "Live Directory Icons";
  const std::string own = (icons / LiveDirectory::IconFileName(cases[0].picture)).string();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    d->Listbox1->Refresh();
    return d->FailedIconUrls.size() == 3 && fw::FolderItem(own).Locked();
  }, 30000)) << d->FailedIconUrls.size() << " failed";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t row = d->Listbox1->RowCount();
    while (row-- > 0 && d->Listbox1->CellValueAt(row, 0) != c.name) {
    }
    ASSERT_GE(row, 0);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] {
      d->Listbox1->Refresh();
      const std::any tag = d->Listbox1->CellTagAt(row, 0);
      return std::any_cast<fw::FolderItem>(&tag) != nullptr;
    }, 10000));
    const std::any tag = d->Listbox1->CellTagAt(row, 0);
    EXPECT_EQ(std::any_cast<fw::FolderItem>(&tag)->Name(),
              c.shown ? LiveDirectory::IconFileName(c.picture) : "defaultKeldarLogo.png");
  }
  EXPECT_EQ(requestsFor("/moved.png"), 1u);
  EXPECT_EQ(trap.Connections(), 0) << "a host of this machine was reached";
}

}  // namespace
}  // namespace kc_directory_test
