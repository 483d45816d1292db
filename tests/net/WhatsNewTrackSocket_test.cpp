/*
 * Checks that WhatsNewTrackSocket posts an event and is then let go, whether the server answers
 * 200 or 500. The test plays the owner: it keeps the senders in a vector, and the forget hook
 * removes the one that reports itself. Two senders overlap in each round, and the round ends when
 * both the vector and the sockets' own held count are empty.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/TransferHooks.h"
#include "net/WhatsNewTrackSocket.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

TEST(WhatsNewTrackSocket, EachPostForgetsOnlyItselfWhateverTheAnswer) {
  int status = 200;
  HttpTestServer server([&](const HttpRequest&) {
    // Holds the answer back so that both senders are still in the vector when its size is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return HttpReply::Full(status, "ignored");
  });
  TransferHooks::whatsNewBase = server.BaseURL() + "/";
  std::vector<std::shared_ptr<WhatsNewTrackSocket>> senders;
  // Compares raw pointers and erases just the matching entry, which drops the owner's reference;
  // the other sender stays listed. It returns at once because a sender is listed only once.
  TransferHooks::WhatsNewForgetTrackSender = [&](WhatsNewTrackSocket* s) {
    for (size_t i = senders.size(); i-- > 0;)
      if (senders[i].get() == s) {
        senders.erase(senders.begin() + long(i));
        return;
      }
  };
  for (int answer : { 200, 500 }) {
    status = answer;
    for (const char* event : { "{\"event\":\"open\"}", "{\"event\":\"next\"}" }) {
      senders.push_back(std::make_shared<WhatsNewTrackSocket>());
      senders.back()->Send(event);
    }
    EXPECT_EQ(senders.size(), 2u);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return senders.empty(); }, 20000)) << answer;
    // a refused post is closed by its own handler and raises no final event: still let go
    EXPECT_TRUE(kc_test::RunLoopUntil([] { return HTTP11Socket::HeldCount() == 0; }, 10000)) << answer;
  }
  const auto requests = server.Requests();
  // Two events in each of the two rounds make four posts, so the 500 answer caused no repeat.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/support/whatsnew/track.php");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  EXPECT_NE(requests[0].body.find("\"event\""), std::string::npos);
  TransferHooks::WhatsNewForgetTrackSender = [](WhatsNewTrackSocket*) {};
}
