// The software update: the offer in the real window (sentence, beta mode, answers), the
// addresses an update may come from, the header tests and commands of the hand-off, and
// whole downloads from a loopback TLS release host, each ending verified or deleted.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "net/HTTP11Socket.h"
#include "net/TransferHooks.h"
#include "net/VersionCheck.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/Application.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "platform/net/Shell.h"
#include "services/update/SoftwareUpdate.h"
#include "services/update/UpdateHandOff.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"
#include "ui/ThemedButton.h"

namespace fs = std::filesystem;
using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

namespace {

// The file's raw bytes; a path that cannot be opened reads as empty.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
// The digest as hex text, the form in which the served .sha256 files carry it.
std::string sha256(const std::string& bytes) { return fw::Codec::EncodeHex(fw::Digest::SHA256(bytes), true); }

// An AppImage header with the given type byte, padded to a small program.
std::string appImage(char type, const std::string& tail = std::string(64, 'x')) {
  // Bytes 0 to 3 are the ELF mark, 4 to 7 filler, 8 and 9 "AI", and 10 the type, passed as the
  // number 2 and not the digit '2'. The literals are split where E or A would otherwise be read as
  // part of the hex escape before it.
  std::string h = std::string("\x7F" "ELF", 4) + "\x02\x01\x01\x09" + "AI" + std::string(1, type);
  return h + tail;
}

// Saves an environment variable and puts it back.
struct EnvKeep {
  std::string name;
  std::optional<std::string> old;
  // Copies the value, since the pointer from getenv may not outlast a later setenv. An unset
  // variable leaves old empty, so the destructor can unset it again instead of setting it to "".
  explicit EnvKeep(std::string n) : name(std::move(n)) {
    if (const char* v = std::getenv(name.c_str())) old = v;
  }
  ~EnvKeep() {
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
};

// The words a shell reads from the command, with every program it names replaced by one
// that only prints its arguments: nothing is removed, unpacked or installed.
std::vector<std::string> shellWords(const std::string& command) {
  // Defines shell functions with the programs' names in front of the command; the shell finds
  // these before any program. Each prints its name and arguments one to a line and then a "|", so
  // "sudo apt install x" gives sudo, apt, install, x, |. A path split by bad quoting would show up
  // as several words.
  fw::Shell sh;
  sh.TimeOut = 20000;
  std::string printer;
  for (const char* name : {"sudo", "rm", "mkdir", "bsdtar", "cd", "bash"})
    printer += std::string(name) + "() { printf '%s\\n' '" + name + "' \"$@\"; printf '|\\n'; }; ";
  sh.Execute({"sh", "-c", printer + command});
  std::vector<std::string> words;
  std::string all = sh.Result(), line;
  for (char c : all) {
    if (c == '\n') {
      words.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return words;
}

// With -n the shell reads the command without running it. The tests check this first, so broken
// quoting is reported as such and not as a puzzling list of words.
bool parses(const std::string& command) {
  fw::Shell sh;
  sh.TimeOut = 20000;
  sh.Execute({"sh", "-n", "-c", command});
  return sh.ExitCode() == 0;
}

TEST(UpdateAddresses, OnlyHttpsOnTheReleaseHostsAndSafeNames) {
  // The host is compared whole and without regard to case. The refused rows put the right name
  // where it does not decide the destination: as the start of a longer host, as the end of
  // another, before an @, and in the path. A port that is no number is refused too.
  struct Case {
    const char* url;
    bool release;
  } cases[] = {
      {"https://dl.keldarchat.example/k.AppImage", true},
      {"HTTPS://DL.KeldarChat.Example:443/k.deb", true},
      {"https://keldarchat.example/k.deb", true},
      {"http://dl.keldarchat.example/k.deb", false},
      {"https://dl.keldarchat.example.evil.test/k.deb", false},
      {"https://evilkeldarchat.example/k.deb", false},
      {"https://dl.keldarchat.example@evil.test/k.deb", false},
      {"https://evil.test/dl.keldarchat.example/k.deb", false},
      {"https://dl.keldarchat.example:x/k.deb", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UpdateHandOff::IsReleaseAddress(c.url), c.release) << c.url;

  // The name is what follows the last slash, query included. An empty name, one that begins with a
  // dot or one with a backslash gives way to KeldarChat.deb, so an address can choose neither a
  // hidden file nor another folder.
  struct Name {
    const char* url;
    const char* name;
  } names[] = {{"https://h/a/k.deb", "k.deb"},           {"https://h/a/", "KeldarChat.deb"},
               {"https://h/a/.", "KeldarChat.deb"},      {"https://h/a/..", "KeldarChat.deb"},
               {"https://h/k.deb?v=2", "k.deb?v=2"},     {"https://h/.bashrc", "KeldarChat.deb"},
               {"https://h/a\\..\\..\\x", "KeldarChat.deb"}, {"k.pkg", "k.pkg"}};
  for (const auto& n : names) EXPECT_EQ(UpdateHandOff::DownloadFileName(n.url), n.name) << n.url;
}

TEST(UpdateHandOffChecks, HeaderTestsReadExactlyTheHeader) {
  const auto folder = kc_test::FreshFolder("update-headers");
  std::string scrambled = appImage(2);
  // Fills bytes 4 to 7 with A4 to A7. The header must still pass, because the test for an AppImage
  // goes by bytes 0 to 3 and 8 to 10.
  for (int i = 4; i < 8; ++i) scrambled[i] = char(0xA0 + i);
  // The rows sit on the edges: 11 bytes are just enough to hold the type of an AppImage and 10 are
  // not; a Debian package needs the 8 bytes "!<arch>" and line feed, so 7 bytes or another eighth
  // byte fail. The plain ELF is built with its length because it contains zero bytes.
  struct Case {
    const char* what;
    std::string bytes;
    bool appImageOk, debOk;
  } cases[] = {
      {"type 2 AppImage", appImage(2), true, false},
      {"any bytes 4 to 7", scrambled, true, false},
      {"type 1", appImage(1), false, false},
      {"10 bytes", appImage(2).substr(0, 10), false, false},
      {"exactly 11 bytes", appImage(2).substr(0, 11), true, false},
      {"plain ELF", std::string("\x7F" "ELF\x02\x01\x01\x00\x00\x00\x00\x00", 12) + "rest", false, false},
      {"ar archive", "!<arch>\ndebian-binary   ", false, true},
      {"ar without line feed", "!<arch>x", false, false},
      {"7 bytes", "!<arch>", false, false},
      {"empty", "", false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path p = folder / ("f" + std::to_string(n++));
    writeFile(p, c.bytes);
    // Both tests run on every row, so a file that passes as one kind is also shown not to pass as
    // the other.
    EXPECT_EQ(UpdateHandOff::IsAppImage(fw::FolderItem(p.string())), c.appImageOk) << c.what;
    EXPECT_EQ(UpdateHandOff::IsDebianPackage(fw::FolderItem(p.string())), c.debOk) << c.what;
  }
  // A file that does not exist is simply no AppImage; the test of the header must not throw.
  EXPECT_FALSE(UpdateHandOff::IsAppImage(fw::FolderItem((folder / "missing").string())));
}

TEST(UpdateHandOffChecks, CommandsKeepEveryPathOneLiteralWord) {
  // Holds the characters a shell would act on: both quotes, a variable, a command in backquotes, a
  // backslash and spaces. The path must reach the program unchanged.
  const std::string hostile = "/tmp/it's a \"$HOME\" `id` \\ dir";
  const std::string deb = UpdateHandOff::DebCommand(hostile + "/k.deb");
  ASSERT_TRUE(parses(deb)) << deb;
  EXPECT_EQ(shellWords(deb), (std::vector<std::string> {"sudo", "apt", "install", hostile + "/k.deb", "|"}));

  const std::string work = hostile + "/keldarchat-update";
  // The folder may come with or without its closing slash and must give the same work folder,
  // since the command removes and refills exactly that one.
  EXPECT_EQ(UpdateHandOff::ArchWorkFolder(hostile + "/"), work) << "no second slash";
  EXPECT_EQ(UpdateHandOff::ArchWorkFolder(hostile), work);
  // The order matters: the old work folder is removed before it is made anew, because folders left
  // from an earlier archive would give the later glob more than one match.
  const std::string arch = UpdateHandOff::ArchCommand(hostile + "/k.pkg.tar", hostile);
  ASSERT_TRUE(parses(arch)) << arch;
  // The glob after the quoted folder matches nothing here, so the shell hands it on as written.
  EXPECT_EQ(shellWords(arch), (std::vector<std::string> {"rm", "-rf", work, "|", "mkdir", "-p", work, "|", "bsdtar",
                                                         "-xf", hostile + "/k.pkg.tar", "-C", work, "|", "cd",
                                                         work + "/*/", "|", "bash", "install.sh", "|"}));
}

// The window against a loopback release host ("dl.keldarchat.example", over TLS) and a
// fake running AppImage; message boxes are answered and recorded.
class SoftwareUpdateTest : public ::testing::Test {
protected:
  // Guards files, which the test fills while the server's handler looks things up in it.
  std::mutex lock;
  std::map<std::string, std::string> files;  // path -> body; no entry: 404
  std::string truncatedPath;                  // announced longer than sent, then closed
  // Declared after the mutex, the map and the path its handler uses. Members are destroyed in
  // reverse order, so the server stops before they go; keep it below them.
  HttpTestServer release {[this](const HttpRequest& r) {
                            std::lock_guard<std::mutex> g(lock);
                            if (r.path == truncatedPath) {
                              HttpReply reply;
                              // Announces 100000 bytes, sends 5000 and closes, which the client
                              // must take for a broken download and not for a short file.
                              reply.chunks = {HttpTestServer::StatusLine(200) + "Content-Length: 100000\r\n\r\n" +
                                              std::string(5000, 'p')};
                              reply.close = true;
                              return reply;
                            }
                            auto it = files.find(r.path);
                            return it == files.end() ? HttpReply::Full(404, "") : HttpReply::Full(200, it->second);
                          },
                          true, kc_test::TestCerts().makerCert, kc_test::TestCerts().makerKey};
  fs::path folder;
  std::vector<std::string> messages;
  // These live as long as the fixture, so the variables return to their old values after TearDown,
  // also when a test stops early.
  EnvKeep appimageEnv {"APPIMAGE"}, pathEnv {"PATH"}, homeEnv {"HOME"};
  std::string oldCA;

  void SetUp() override {
    fw::Application::StartForTests();
    folder = kc_test::FreshFolder("update-window");
    fs::create_directories(folder / "home" / "Downloads");
    fs::create_directories(folder / "bin");
    // Moves the home folder into the test's own, so fallbacks to Downloads or to the home folder
    // never touch the real one.
    setenv("HOME", (folder / "home").c_str(), 1);
    oldCA = HTTP11Socket::sExtraCAFile;
    HTTP11Socket::sExtraCAFile = kc_test::TestCerts().caFile;
    // Sends connections meant for the release host to the loopback port. The addresses keep their
    // real name and so pass the release host test unchanged.
    Pref::kdns.emplace();
    (*Pref::kdns)["dl.keldarchat.example:443"] = "127.0.0.1:" + std::to_string(release.Port());
    fw::MessageBoxTestHook = [this](const std::string& text) {
      messages.push_back(text);
      return true;
    };
    Pref::skippedBetaCode = 0;
  }
  void TearDown() override {
    if (auto w = SoftwareUpdate::IfOpen()) w->Close();
    fw::MessageBoxTestHook = nullptr;
    Pref::kdns.reset();
    HTTP11Socket::sExtraCAFile = oldCA;
    Pref::skippedBetaCode = 0;
  }

  void serve(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> g(lock);
    files[path] = body;
  }
  // A fake "xdg-user-dir" first on PATH, printing the text and exiting with the code.
  void fakeUserDir(const std::string& output, int code) {
    const fs::path tool = folder / "bin" / "xdg-user-dir";
    // The answer lies in a file that the script prints, so quotes and dollar signs in it are not
    // read by the script's shell. Empty output stays empty, without even a line feed.
    writeFile(folder / "bin" / "answer", output.empty() ? std::string() : output + "\n");
    writeFile(tool, "#!/bin/sh\ncat '" + (folder / "bin" / "answer").string() + "'\nexit " + std::to_string(code) + "\n");
    fs::permissions(tool, fs::perms::owner_all);
    // Built from the PATH saved at the start, so repeated calls do not pile up entries. The rest
    // of PATH stays in because the script itself needs cat.
    setenv("PATH", ((folder / "bin").string() + ":" + pathEnv.old.value_or("/usr/bin:/bin")).c_str(), 1);
  }
  // Shows an offer like the one a version check makes, with the sum at the download's address plus
  // ".sha256". The result is the open window, or null if none opened.
  std::shared_ptr<SoftwareUpdate> offer(const std::string& kind, const std::string& path, bool beta = false) {
    TransferHooks::UpdateOffer o;
    o.newversionurl = "https://dl.keldarchat.example" + path;
    o.checksumURL = o.newversionurl + ".sha256";
    o.linuxKind = kind;
    o.beta = beta;
    o.code = 51002303;
    o.offerText = "KeldarChat 5.1.23.3 is now available";
    o.notesURL = "about:blank";
    SoftwareUpdate::ShowOffer(o);
    return SoftwareUpdate::IfOpen();
  }
  // Presses Update Now and waits for the message that ends it.
  std::string install(const std::shared_ptr<SoftwareUpdate>& w) {
    // Counts the messages first, so one from an earlier case cannot end the wait. The window must
    // be gone after the message as well; if none comes within 30 seconds the answer is an empty
    // string.
    const size_t before = messages.size();
    w->btnInstall()->Push();
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return messages.size() > before; }, 30000));
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !SoftwareUpdate::IfOpen(); }, 10000)) << "the window stays";
    return messages.size() > before ? messages.back() : std::string();
  }
};

TEST_F(SoftwareUpdateTest, AnAppImageReplacesTheRunningOneOnlyWhenItsSumAndHeaderPass) {
  const fs::path apps = folder / "apps";
  fs::create_directories(apps);
  // The download is stored beside the running file under its name plus ".download", so the names
  // checked below follow from this one.
  const fs::path running = apps / "APPIMAGE";
  setenv("APPIMAGE", running.c_str(), 1);
  fakeUserDir((folder / "home" / "Downloads").string(), 0);
  struct Case {
    const char* what;
    std::string bytes;
    // "good" is replaced by the real digest of the bytes when the sum is served; other text is
    // served as it stands.
    std::string sum;  // "" serves none
    bool replaced;
    std::string message;
  } cases[] = {
      {"good", appImage(2, "new version"), "good", true, UpdateHandOff::UpdatedMessage()},
      {"wrong sum", appImage(2, "evil"), std::string(64, 'a'), false, UpdateHandOff::NotVerifiedMessage()},
      {"no sum", appImage(2, "evil"), "", false, UpdateHandOff::NotVerifiedMessage()},
      {"type 1", appImage(1), "good", false, UpdateHandOff::NotAppImageMessage()},
      {"10 bytes", appImage(2).substr(0, 10), "good", false, UpdateHandOff::NotAppImageMessage()},
      {"plain ELF", std::string("\x7F" "ELF\x02\x01\x01\x00\x00\x00\x00\x00", 12), "good", false,
       UpdateHandOff::NotAppImageMessage()},
  };
  int n = 0;
  for (const auto& c : cases) {
    writeFile(running, "old version");
    // Starts without the execute bit, so the 0755 expected after a replacement must come from the
    // update and not from the old file.
    fs::permissions(running, fs::perms::owner_read | fs::perms::owner_write);
    // A fresh path for each case, /c0, /c1 and so on. With a shared path, the "no sum" case would
    // find the sum of the case before it instead of a 404.
    const std::string path = "/c" + std::to_string(n++) + "/KeldarChat.AppImage";
    serve(path, c.bytes);
    // The sum file has the form digest, two spaces, name. The next test serves the bare digest, so
    // both forms must be understood.
    if (!c.sum.empty()) serve(path + ".sha256", (c.sum == "good" ? sha256(c.bytes) : c.sum) + "  KeldarChat.AppImage\n");
    auto w = offer("appimage", path);
    ASSERT_TRUE(w);
    EXPECT_EQ(install(w), c.message) << c.what;
    // Whatever the outcome, neither the finished download nor its partial file may stay next to
    // the program.
    EXPECT_FALSE(fs::exists(apps / "APPIMAGE.download")) << c.what;
    EXPECT_FALSE(fs::exists(apps / "APPIMAGE.download.part")) << c.what;
    // A refused update must leave the old program byte for byte as it was.
    EXPECT_EQ(readFile(running), c.replaced ? c.bytes : "old version") << c.what;
    if (c.replaced) { EXPECT_EQ(fs::status(running).permissions() & fs::perms::all, fs::perms(0755)) << c.what; }
    EXPECT_TRUE(fs::is_empty(folder / "home" / "Downloads")) << c.what;
  }
}

// With nothing to replace, the checked file is still made executable and kept, and the message
// names where it lies.
TEST_F(SoftwareUpdateTest, AnAppImageThatCannotTakeThePlaceOfTheRunningOneStaysInTheDownloadFolder) {
  const fs::path downloads = folder / "home" / "Downloads";
  fakeUserDir(downloads.string(), 0);
  const std::string bytes = appImage(2, "fresh");
  serve("/r/KeldarChat.AppImage", bytes);
  serve("/r/KeldarChat.AppImage.sha256", sha256(bytes));
  struct Case {
    const char* what;
    std::optional<std::string> appimage;
    fs::path expected;
  } cases[] = {
      {"no running AppImage", std::nullopt, downloads / "KeldarChat.AppImage"},
      // A running file that is gone is no place to swap into, and the download never
      // takes its name.
      {"running AppImage gone", (downloads / "KeldarChat.AppImage").string(), downloads / "new-KeldarChat.AppImage"},
  };
  for (const auto& c : cases) {
    // The second case names a running file that does not exist but would carry the very name of
    // the download in the same folder. The download must then be stored with "new-" in front.
    if (c.appimage) setenv("APPIMAGE", c.appimage->c_str(), 1);
    else unsetenv("APPIMAGE");
    auto w = offer("appimage", "/r/KeldarChat.AppImage");
    EXPECT_EQ(install(w), UpdateHandOff::NewFileMessage(c.expected.string(), c.appimage.value_or(""))) << c.what;
    EXPECT_EQ(readFile(c.expected), bytes) << c.what;
    EXPECT_EQ(fs::status(c.expected).permissions() & fs::perms::all, fs::perms(0755)) << c.what;
    // Clears the name for the next case, so that its "new-" prefix is due to APPIMAGE and not to a
    // file already there.
    fs::remove(c.expected);
  }
}

TEST_F(SoftwareUpdateTest, PackagesGetTheirCommandOnTheClipboardAndStay) {
  // The folder's name holds quotes, a variable, backquotes and spaces, so the commands stay
  // correct only if the path is quoted on the whole way from the tool's answer to the clipboard.
  const fs::path downloads = folder / "home" / "it's a \"$HOME\" `dl`";
  fs::create_directories(downloads);
  fakeUserDir(downloads.string(), 0);
  const std::string deb = "!<arch>\ndebian-binary   1\n";
  // The arch kind has no header test here: arbitrary bytes are accepted once the sum matches.
  const std::string pkg = "any archive bytes";
  serve("/p/k.deb", deb);
  serve("/p/k.deb.sha256", sha256(deb));
  serve("/p/k.pkg.tar.zst", pkg);
  serve("/p/k.pkg.tar.zst.sha256", sha256(pkg));
  struct Case {
    const char* kind;
    const char* path;
    std::string command;
  } cases[] = {
      {"deb", "/p/k.deb", UpdateHandOff::DebCommand((downloads / "k.deb").string())},
      {"arch", "/p/k.pkg.tar.zst",
       UpdateHandOff::ArchCommand((downloads / "k.pkg.tar.zst").string(), downloads.string())},
  };
  for (const auto& c : cases) {
    auto w = offer(c.kind, c.path);
    // The file keeps the name from its address, k.deb or k.pkg.tar.zst, and must still be there
    // afterwards because the command refers to it.
    const fs::path got = downloads / fs::path(c.path).filename();
    EXPECT_EQ(install(w), UpdateHandOff::CommandMessage(got.string(), true, c.command)) << c.kind;
    EXPECT_EQ(fw::Clipboard::Text(), c.command) << c.kind;
    EXPECT_TRUE(fs::exists(got)) << c.kind;
  }
  // A file that is no Debian package is deleted, even with a matching sum.
  serve("/p/bad.deb", "!<arch>x");
  serve("/p/bad.deb.sha256", sha256("!<arch>x"));
  // The sum is right, so the refusal comes from the header: the eighth byte is an x where the line
  // feed belongs.
  EXPECT_EQ(install(offer("deb", "/p/bad.deb")), UpdateHandOff::NotPackageMessage());
  EXPECT_FALSE(fs::exists(downloads / "bad.deb"));
}

TEST_F(SoftwareUpdateTest, AnUnknownKindDownloadsIntoAPrivateFolder) {
  const std::string deb = "!<arch>\nrest";
  serve("/o/k.deb", deb);
  serve("/o/k.deb.sha256", sha256(deb));
  // The kind is not a known one, yet the file passes as a Debian package and so gets the Debian
  // command.
  const std::string message = install(offer("rpm", "/o/k.deb"));
  const fw::FolderItem privateFolder = SoftwareUpdate::PrivateUpdateFolder();
  ASSERT_TRUE(privateFolder);
  const fs::path got = fs::path(privateFolder.NativePath()) / "k.deb";
  EXPECT_EQ(message, UpdateHandOff::CommandMessage(got.string(), true, UpdateHandOff::DebCommand(got.string())));
  // Only the owner may enter the folder, so no other user can swap the file between the check and
  // the installation.
  EXPECT_EQ(fs::status(privateFolder.NativePath()).permissions() & fs::perms::all, fs::perms::owner_all);
  fs::remove(got);
}

TEST_F(SoftwareUpdateTest, AConnectionErrorLeavesNoPartialFile) {
  fakeUserDir((folder / "home" / "Downloads").string(), 0);
  truncatedPath = "/t/k.deb";
  EXPECT_EQ(install(offer("deb", "/t/k.deb")), "Connection error");
  // Neither the 5000 bytes received nor an empty file may remain.
  EXPECT_TRUE(fs::is_empty(folder / "home" / "Downloads"));
}

TEST_F(SoftwareUpdateTest, AnOfferFromAnotherHostOrWithoutTlsIsOfferedAsAWebPage) {
  // One address has the wrong host, the other the right host without TLS. Either fault alone must
  // turn the offer into a link to the update page.
  for (const std::string url : {"https://evil.test/k.AppImage", "http://dl.keldarchat.example/k.AppImage"}) {
    TransferHooks::UpdateOffer o;
    o.newversionurl = url;
    o.checksumURL = VersionCheck::ChecksumURL(url);
    o.linuxKind = "appimage";
    SoftwareUpdate::ShowOffer(o);
    auto w = SoftwareUpdate::IfOpen();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->linuxKind, "web") << url;
    EXPECT_EQ(w->newversionurl, TransferHooks::updateServiceBase) << url;
    w->Close();
  }
  // The release host was not contacted, so the refusal came from the address alone.
  EXPECT_EQ(release.RequestCount(), 0u);
}

TEST_F(SoftwareUpdateTest, AnAurInstallationIsToldHowToUpdateAndNothingIsFetched) {
  TransferHooks::UpdateOffer o;
  o.newversionurl = TransferHooks::updateServiceBase;
  o.linuxKind = "aur";
  SoftwareUpdate::ShowOffer(o);
  auto w = SoftwareUpdate::IfOpen();
  ASSERT_TRUE(w);
  // The install helper is not used because nothing is downloaded: the message appears and the
  // window closes within the button press.
  w->btnInstall()->Push();
  EXPECT_EQ(messages, std::vector<std::string> {UpdateHandOff::AurMessage()});
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(release.RequestCount(), 0u);
}

TEST_F(SoftwareUpdateTest, TheDownloadFolderComesFromXdgUserDirThenFallsBack) {
  const fs::path home = folder / "home";
  const fs::path elsewhere = folder / "elsewhere";
  fs::create_directories(elsewhere);
  // The tool's answer counts if it exits with 0, prints something and names a folder that exists;
  // otherwise Downloads in the home folder is taken.
  struct Case {
    const char* what;
    std::string output;
    int code;
    fs::path expected;
  } cases[] = {
      {"named folder", elsewhere.string(), 0, elsewhere},
      {"non-zero exit", elsewhere.string(), 1, home / "Downloads"},
      {"no output", "", 0, home / "Downloads"},
      {"missing folder", (folder / "nowhere").string(), 0, home / "Downloads"},
  };
  for (const auto& c : cases) {
    fakeUserDir(c.output, c.code);
    EXPECT_EQ(SoftwareUpdate::LinuxDownloadsFolder().NativePath(), c.expected.string()) << c.what;
  }
  // The path names a folder that was not created, so the tool cannot be found at all. This counts
  // like a failed answer.
  setenv("PATH", (folder / "bin" / "empty").c_str(), 1);  // no tool at all
  EXPECT_EQ(SoftwareUpdate::LinuxDownloadsFolder().NativePath(), (home / "Downloads").string());
  // With Downloads gone as well, the home folder itself is the last resort.
  fs::remove(home / "Downloads");
  EXPECT_EQ(SoftwareUpdate::LinuxDownloadsFolder().NativePath(), home.string());
}

// The version check's offer in the window: the sentence, beta mode and the two answers.
class SoftwareUpdateOfferTest : public SoftwareUpdateTest {
protected:
  std::mutex fileLock;
  std::string versionFile;
  // Answers any path with the current version file. It stands below the lock and the text its
  // handler uses, so it is destroyed before them.
  HttpTestServer service {[this](const HttpRequest&) {
    std::lock_guard<std::mutex> g(fileLock);
    return HttpReply::Full(200, versionFile);
  }};
  std::string oldBase;
  std::array<int64_t, 4> keptVersion {};
  void SetUp() override {
    SoftwareUpdateTest::SetUp();
    oldBase = TransferHooks::updateServiceBase;
    TransferHooks::updateServiceBase = service.BaseURL() + "/";
    // Joins the two halves under test: the version check reports through this hook, and the window
    // opens from it.
    TransferHooks::ShowUpdateOffer = SoftwareUpdate::ShowOffer;
    TransferHooks::RoomLocalChat = [this](const std::string&) { ++latestSaid; };
    // Fixed, so the result does not depend on how the program is installed on the machine running
    // the tests.
    VersionCheck::sInstallKind = [] { return std::string("deb"); };
    keptVersion = {Globals::App.MajorVersion, Globals::App.MinorVersion, Globals::App.BugVersion,
                   Globals::App.NonReleaseVersion};
    Globals::App.MajorVersion = 5;
    Globals::App.MinorVersion = 0;
    Globals::App.BugVersion = 1;
    Globals::App.NonReleaseVersion = 0;
    Globals::App.PackageName = "KeldarChat";
  }
  void TearDown() override {
    // The hooks get empty or default bodies again. The one for room chat matters most: it counts
    // in a member of this fixture.
    TransferHooks::ShowUpdateOffer = [](const TransferHooks::UpdateOffer&) {};
    TransferHooks::RoomLocalChat = [](const std::string&) {};
    TransferHooks::updateServiceBase = oldBase;
    VersionCheck::sInstallKind = [] { return Globals::LinuxInstallKind(); };
    Globals::updateTestOnce = false;
    Globals::App.MajorVersion = keptVersion[0];
    Globals::App.MinorVersion = keptVersion[1];
    Globals::App.BugVersion = keptVersion[2];
    Globals::App.NonReleaseVersion = keptVersion[3];
    // The base part comes last and closes a window that a test left open.
    SoftwareUpdateTest::TearDown();
  }
  int latestSaid { 0 };
  // The check's outcome: the window shown, or the room told that this is the latest.
  std::shared_ptr<SoftwareUpdate> check(const std::string& code, bool beta, bool manual = false) {
    {
      std::lock_guard<std::mutex> g(fileLock);
      // The check reads the code from the fifth line and the download address from the sixth; the
      // four lines before them are filler.
      versionFile = "a\nb\nc\nd\n" + code + "\nhttps://dl.keldarchat.example/k.deb\n";
    }
    // A window from an earlier check would otherwise be taken for the outcome of this one.
    if (auto w = SoftwareUpdate::IfOpen()) w->Close();
    Globals::updateTestOnce = true;  // offered whatever the running version
    // Counted before the start, so that requests of earlier checks do not satisfy the wait. The
    // object returned by Start is held until the outcome is in.
    const size_t before = service.RequestCount();
    auto held = VersionCheck::Start(beta, manual);
    EXPECT_TRUE(service.WaitForRequests(before + 1));
    const int said = latestSaid;
    // Either outcome ends the wait: the window is visible, or the room was told. After 20 seconds
    // without one, whatever is open is returned, possibly null.
    kc_test::RunLoopUntil(
        [&] { return latestSaid > said || (SoftwareUpdate::IfOpen() && SoftwareUpdate::IfOpen()->Visible()); }, 20000);
    return SoftwareUpdate::IfOpen();
  }
};

TEST_F(SoftwareUpdateOfferTest, TheSentenceAndHeaderFollowTheOffer) {
  struct Case {
    const char* code;
    bool beta;
    std::string sentence;
  } cases[] = {
      {"51002303", false, "KeldarChat 5.1.23.3 is now available - you have 5.0.1.0\nWould you like to download it now?"},
      {"51023", false, "KeldarChat 5.1.023 is now available - you have 5.0.1.0\nWould you like to download it now?"},
      {"51002303", true,
       "KeldarChat 5.1.23.3 beta is now available - you have 5.0.1.0\nA beta may still have bugs. Would you like to "
       "download it now?"},
  };
  for (const auto& c : cases) {
    auto w = check(c.code, c.beta);
    ASSERT_TRUE(w) << c.code;
    EXPECT_EQ(w->StTNewVersion()->Text(), c.sentence);
    EXPECT_EQ(w->StTHeader()->Text(), c.beta ? "A new beta of KeldarChat is available!"
                                             : "A new version of KeldarChat is available!");
    // Skipping is offered for betas alone; a release can merely be put off.
    EXPECT_EQ(w->btnSkipBeta()->Visible(), c.beta);
    EXPECT_EQ(w->linuxKind, "deb");
    EXPECT_EQ(w->checksumURL, "https://dl.keldarchat.example/k.deb.sha256");
  }
}

TEST_F(SoftwareUpdateOfferTest, SkipThisBetaKeepsItsCodeAndNotNowKeepsNothing) {
  auto w = check("51002303", true);
  ASSERT_TRUE(w);
  // Putting the offer off stores nothing, which is why the same beta can be offered again right
  // below.
  w->btnRemindMeLater()->Push();
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(Pref::skippedBetaCode, 0);
  w = check("51002303", true);
  ASSERT_TRUE(w);
  w->btnSkipBeta()->Push();
  EXPECT_TRUE(w->IsClosed());
  // The full code is stored, so 51002303 is silenced and 51002304, a later beta, still opens the
  // window.
  EXPECT_EQ(Pref::skippedBetaCode, 51002303);
  // The same beta is not offered again by the automatic check; a beta after it is.
  check("51002303", true);
  EXPECT_FALSE(SoftwareUpdate::IfOpen());
  EXPECT_TRUE(check("51002304", true));
}

}  // namespace
