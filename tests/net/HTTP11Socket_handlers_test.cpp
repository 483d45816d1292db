// A handler that closes the socket, resets it or starts the next request: nothing of the
// old request may follow, on any of the three transports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "net/HTTP11Socket.h"
#include "tests/net/HTTPRecorder.h"
#include "tests/net/NetTestHelpers.h"
#include "tests/support/HttpTestServer.h"

using kc_net_test::Recorder;
using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

namespace {

// RawGet and URLConnection both go through Get, where the scheme of the URL makes the difference;
// OwnConnection is reached by sending a PUT.
enum class Way { RawGet, OwnConnection, URLConnection };
// Name() uses these values as indexes into its array, so both lists must keep the same order.
enum class At { HeadBytes, Headers, BodyBytes, Authorizing, Authorization };
enum class How { Close, ShutDown, Restart };

std::string Name(Way w) {
  return w == Way::RawGet ? "plain GET" : w == Way::OwnConnection ? "PUT on the own connection" : "https GET";
}
std::string Name(At a) {
  const char* names[] = {"head bytes", "headers", "body bytes", "authorizing", "authorization"};
  return names[int(a)];
}
std::string Name(How h) { return h == How::Close ? "Close" : h == How::ShutDown ? "ShutDown" : "a new Get"; }

// Acts once, at the chosen handler, and marks in the log where it did.
struct Ender : Recorder {
  At at { At::Headers };
  How how { How::Close };
  std::string nextURL;
  fw::FolderItem nextFile;
  bool acted { false };

  void act(At where) {
    // acted is set before the socket is touched, so handlers that run during the call below, or
    // later for the new request, do not act again.
    if (acted || where != at) return;
    acted = true;
    // The mark goes in before the action, so that whatever the action itself logs counts as having
    // followed it.
    log.push_back("acted");
    if (how == How::Close) Close();
    else if (how == How::ShutDown) ShutDown(false);
    else Get(nextURL, nextFile);
  }
  void Event_DataReceived(std::string_view) override {
    // While pageHeaders is unset the bytes are taken as part of the head, afterwards as body.
    bool head = !pageHeaders;
    log.push_back(head ? "head bytes" : "body bytes");
    act(head ? At::HeadBytes : At::BodyBytes);
  }
  void Event_ReceiveProgress(uint64_t, uint64_t, std::string_view) override { log.push_back("progress"); }
  void Event_HeadersReceived(const HTTPHeaders& h, int64_t s) override {
    // The base records the headers first, so its entry stands before the mark and is not mistaken
    // for a late event.
    Recorder::Event_HeadersReceived(h, s);
    act(At::Headers);
  }
  void Event_Authorizing(const std::string&, const fw::FolderItem&, const HTTPHeaders&) override {
    log.push_back("authorizing");
    act(At::Authorizing);
  }
  void Event_Authorization(const std::string&, const fw::FolderItem&, bool) override {
    log.push_back("authorization");
    act(At::Authorization);
  }
  // Also empty when the mark is missing, so callers first make sure that acted is set.
  std::vector<std::string> afterActing() const {
    auto it = std::find(log.begin(), log.end(), "acted");
    return it == log.end() ? std::vector<std::string> {} : std::vector<std::string>(it + 1, log.end());
  }
};

HttpReply Answer(const HttpRequest& r) {
  if (r.path == "/empty") return HttpReply::Full(200, "");
  if (r.path == "/body") return HttpReply::Full(200, "hello");
  if (r.path == "/next") return HttpReply::Full(200, "fresh");
  if (r.path == "/slow") {
    // Two blocks well apart, so that the first arrives on its own.
    HttpReply slow;
    // The head and half of the 20000 bytes go out together; the request is still unfinished when
    // the first body handler acts.
    slow.chunks = {HttpTestServer::StatusLine(200) + "Content-Length: 20000\r\n\r\n" + std::string(10000, 'o'),
                   std::string(10000, 'o')};
    slow.delayMs = 300;
    return slow;
  }
  // Any other path, /auth among them, is challenged whether or not the request carries an answer.
  return HttpReply::Full(401, "who", {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", qop=\"auth\""});
}

void Start(Ender& s, Way way, const std::string& url, const fw::FolderItem& file = {}) {
  if (way == Way::OwnConnection) s.SendRequest("PUT", url, file);
  else s.Get(url, file);
}

}  // namespace

TEST(HTTP11SocketHandlers, NothingOfARequestFollowsItsEndInsideAHandler) {
  kc_net_test::TrustTestCA();
  HttpTestServer plain(Answer);
  HttpTestServer tls(Answer, true);
  int prompts = 0;
  // Declining keeps a challenged request from being sent again, while the count still shows
  // whether a prompt opened.
  HTTP11Socket::PromptCredentials = [&](const std::string&, HTTPAuth&) {
    ++prompts;
    return false;
  };
  struct Case {
    At at;
    How how;
    const char* path;
  };
  // Headers are tried with an empty page too, because there the end of the page follows the head
  // with no body handler in between.
  std::vector<Case> cases = {
      {At::Headers, How::Close, "/empty"},     {At::Headers, How::Close, "/body"},
      {At::Headers, How::ShutDown, "/empty"},  {At::Headers, How::Restart, "/empty"},
      {At::HeadBytes, How::Close, "/body"},    {At::HeadBytes, How::ShutDown, "/body"},
      {At::Authorizing, How::Close, "/auth"},  {At::Authorization, How::Close, "/auth"},
  };
  for (Way way : {Way::RawGet, Way::OwnConnection, Way::URLConnection}) {
    const HttpTestServer& server = way == Way::URLConnection ? tls : plain;
    for (const auto& c : cases) {
      // The URL connection hands over no head bytes.
      if (way == Way::URLConnection && c.at == At::HeadBytes) continue;
      SCOPED_TRACE(Name(way) + " " + c.path + ": " + Name(c.how) + " at " + Name(c.at));
      auto sock = std::make_shared<Ender>();
      sock->at = c.at;
      sock->how = c.how;
      sock->nextURL = server.BaseURL() + "/next";
      // prompts runs on over all the cases, so each one compares with its own starting value.
      int promptsBefore = prompts;
      Start(*sock, way, server.BaseURL() + c.path);
      // An ended request delivers no final event, so the wait is for the handler to have acted.
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return sock->acted; }, 20000));
      if (c.how == How::Restart) {
        ASSERT_TRUE(sock->Wait());
        // Keeps the loop running after the new page, so that a late end of the old request would
        // raise finals to 2.
        kc_test::RunLoopUntil([] { return false; }, 300);
        EXPECT_EQ(sock->finals, 1);
        EXPECT_EQ(sock->content, "fresh");
        EXPECT_EQ(sock->url, sock->nextURL);
        continue;
      }
      // The condition is never true, so the loop runs for the whole 300 ms and late events have
      // time to show up.
      kc_test::RunLoopUntil([] { return false; }, 300);
      EXPECT_EQ(sock->afterActing(), std::vector<std::string> {});
      EXPECT_EQ(sock->finals, 0);
      // Closing in the authorizing event must keep the prompt from opening. At Authorization the
      // prompt has already been answered, so nothing is compared there.
      if (c.at == At::Authorizing) {
        EXPECT_EQ(prompts, promptsBefore);
      }
    }
  }
  // The hook holds a reference to the local prompts and must be gone before that is.
  HTTP11Socket::PromptCredentials = nullptr;
}

// Ends the request while its first body block is being handed over, then looks for that block in
// the old file, the new file or the new page.
TEST(HTTP11SocketHandlers, ABlockIsStoredOnlyForTheRequestThatReceivedIt) {
  kc_net_test::TrustTestCA();
  HttpTestServer plain(Answer);
  HttpTestServer tls(Answer, true);
  for (Way way : {Way::RawGet, Way::OwnConnection, Way::URLConnection}) {
    const HttpTestServer& server = way == Way::URLConnection ? tls : plain;
    for (bool toFile : {true, false}) {
      for (How how : {How::Close, How::ShutDown, How::Restart}) {
        SCOPED_TRACE(Name(way) + (toFile ? " into a file: " : " as a page: ") + Name(how));
        auto folder = kc_test::FreshFolder("handlers");
        auto oldFile = folder / "old.bin", nextFile = folder / "next.bin";
        auto sock = std::make_shared<Ender>();
        sock->at = At::BodyBytes;
        sock->how = how;
        sock->nextURL = server.BaseURL() + "/next";
        // The new request writes to a file as well, so a block of the old one stored under the
        // wrong request would show in next.bin.
        if (toFile) sock->nextFile = fw::FolderItem(nextFile.string());
        Start(*sock, way, server.BaseURL() + "/slow", toFile ? fw::FolderItem(oldFile.string()) : fw::FolderItem());
        ASSERT_TRUE(kc_test::RunLoopUntil([&] { return sock->acted; }, 20000));
        if (how == How::Restart) {
          ASSERT_TRUE(sock->Wait());
          EXPECT_EQ(sock->finals, 1);
          EXPECT_EQ(sock->url, sock->nextURL);
          std::string got = toFile ? net_test::readFile(nextFile) : sock->content;
          // Prints only the size, as a wrong result may hold thousands of old bytes: a stray first
          // block would make it 10005 and not 5.
          EXPECT_TRUE(got == "fresh") << got.size() << " bytes";
        } else {
          kc_test::RunLoopUntil([] { return false; }, 700);  // past the second block
          EXPECT_EQ(sock->afterActing(), std::vector<std::string> {});
          EXPECT_EQ(sock->finals, 0);
        }
        // The handler runs before its block is stored, so ending the request there must leave the
        // old file uncreated. In the page cases no file was named at all.
        EXPECT_FALSE(std::filesystem::exists(oldFile));
      }
    }
  }
}
