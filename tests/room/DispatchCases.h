#pragma once
// A table of messages and what the dispatcher must hand on for each, run in both orders.
#include <functional>

#include <gtest/gtest.h>

#include "tests/room/DispatchTestKit.h"

namespace dispatch_test {

struct Case {
  const char* what;
  char type[5];
  int64_t reference;
  std::function<void(Body&)> body;
  const char* expect;  // the recorder's calls, joined
  std::function<void(Recorder&)> setup = {};
};

inline void RunCases(const Case* cases, size_t n) {
  for (bool little : { false, true }) {
    for (size_t i = 0; i < n; ++i) {
      const Case& c = cases[i];
      Recorder r;
      if (c.setup) c.setup(r);
      TheRoomDispatch d(r);
      Body b(little);
      if (c.body) c.body(b);
      const auto m = Message(reinterpret_cast<const char(&)[5]>(c.type), c.reference, b.bytes(), little);
      d.PacketReceivedImpl(m.Int32Value(0), m);
      EXPECT_EQ(r.joined(), c.expect) << c.what << (little ? " (little-endian)" : " (big-endian)");
    }
  }
}

}  // namespace dispatch_test
