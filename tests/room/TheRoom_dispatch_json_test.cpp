/*
 * Sends "json" messages, whose body is an object with a "name" that picks the action and a "body"
 * that holds its arguments. The first test maps such texts to the calls they cause. The second
 * sends bodies of the wrong kind and expects the dispatcher's guard to catch the error and log it,
 * with no action run.
 */
#include "core/Globals.h"
#include "tests/room/DispatchCases.h"
#include "tests/support/CrashRing.h"

using namespace dispatch_test;

namespace {

// Gives the client its own user id before a case runs. The rejpriv and attest replies go out as
// talk under that id, hence the "talk 7" in their expected lines.
void Me(Recorder& r) { r.myId = 7; }

TEST(TheRoomDispatchJson, Messages) {
  // A key that is present can matter more than its value: "say" set to null still reports, with
  // empty text, while "ready" beside "say" leaves the report out. A missing "on" means off. The
  // propauth row gives no duration and expects 30. The deeply nested row has a valid "on" in front
  // of its 5000 brackets, so an empty result shows that the whole text was refused, not just the
  // part after it.
  const Case cases[] = {
    { "token", "json", 0, [](Body& b) { b.raw(R"({"name":"ptoken","body":{"t":"abc","u":"https://a/ https://b/"}})"); },
      "token abc https://a/ https://b/" },
    { "gag on", "json", 0, [](Body& b) { b.raw(R"({"name":"zirngag","body":{"on":1}})"); }, "zirngag on" },
    { "gag off", "json", 0, [](Body& b) { b.raw(R"({"name":"zirngag","body":{}})"); }, "zirngag off" },
    { "no body", "json", 0, [](Body& b) { b.raw(R"({"name":"zirngag"})"); }, "" },
    { "null body", "json", 0, [](Body& b) { b.raw(R"({"name":"jail","body":null})"); }, "" },
    { "punish", "json", 0, [](Body& b) { b.raw(R"({"name":"punish","body":{"uid":5,"g":"sp"}})"); }, "punish 5 sp" },
    { "rejpriv ready wins over say", "json", 0,
      [](Body& b) { b.raw(R"({"name":"rejpriv","body":{"ready":1,"say":"added"}})"); },
      "rejpriv ready | talk 7 `clientcaps rejpriv", Me },
    { "rejpriv report", "json", 0, [](Body& b) { b.raw(R"({"name":"rejpriv","body":{"say":null}})"); },
      "rejpriv say " },
    { "rejpriv state", "json", 0, [](Body& b) { b.raw(R"({"name":"rejpriv","body":{"uid":5,"on":1,"left":900}})"); },
      "rejpriv 5 on 900" },
    { "jail", "json", 0, [](Body& b) { b.raw(R"({"name":"jail","body":{"on":1}})"); }, "jail on" },
    { "nick password", "json", 0,
      [](Body& b) { b.raw(R"({"name":"nickpw","body":{"mode":"ask","salt":"s","nick":"Bob"}})"); },
      "nickpw ask s Bob" },
    { "prop authorisation", "json", 0, [](Body& b) { b.raw(R"({"name":"propauth","body":{"ids":[1,2],"open":1}})"); },
      "propauth 1,2 30 open" },
    { "prop authorisation without ids", "json", 0, [](Body& b) { b.raw(R"({"name":"propauth","body":{}})"); }, "" },
    { "attest", "json", 0, [](Body& b) { b.raw(R"({"name":"attest","body":{"nonce":1}})"); },
      "talk 7 'verifyreply 1", Me },
    { "attest without nonce", "json", 0, [](Body& b) { b.raw(R"({"name":"attest","body":{"nonce":-3}})"); }, "", Me },
    { "no-action names", "json", 0, [](Body& b) { b.raw(R"({"name":"version","body":{}})"); }, "" },
    { "unknown name", "json", 0, [](Body& b) { b.raw(R"({"name":"other","body":{"on":1}})"); }, "" },
    { "not JSON", "json", 0, [](Body& b) { b.raw(R"({"name" "jail"})"); }, "" },
    { "empty body", "json", 0, {}, "" },
    { "deep nesting is refused", "json", 0,
      [](Body& b) { b.raw(R"({"name":"jail","body":{"on":1,"x":)" + std::string(5000, '[') + std::string(5000, ']') + "}}"); },
      "" },
  };
  RunCases(cases, std::size(cases));
}

// A body of another kind fails the whole message: an array, read as a body with every key
// missing, would switch the jail off.
TEST(TheRoomDispatchJson, BodyThatIsNoObjectReachesTheGuard) {
  // A missing or null body also causes no call in the table above. These kinds must in addition
  // leave an entry from the guard.
  for (const char* text : {R"({"name":"jail","body":"x"})", R"({"name":"jail","body":[]})",
                           R"({"name":"zirngag","body":[1]})", R"({"name":"jail","body":0})",
                           R"({"name":"jail","body":true})"}) {
    SCOPED_TRACE(text);
    // Without this, the entry left by one text would satisfy the search for the next.
    kc_test::ClearCrashRing();
    Recorder r;
    TheRoomDispatch d(r);
    const auto m = Message("json", 0, text, false);
    d.PacketReceivedImpl(m.Int32Value(0), m);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_NE(Globals::DumpCrashLog().find("[PacketReceived] caught"), std::string::npos);
  }
}

}  // namespace
