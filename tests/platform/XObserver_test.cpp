// The observer's leniency about X failures covers its own reads of windows that went away;
// a failure of any other connection of the test process (the code under test) still reaches
// the handler that was there before, so that a window test can fail on it.
#include "tests/support/XObserver.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <vector>

namespace {

std::vector<Display*> gFailed;  // the connections whose failures reached the handler before

int NoteFailure(Display* d, XErrorEvent*) {
  gFailed.push_back(d);
  return 0;
}

TEST(XObserverFailures, OnlyItsOwnAreIgnored) {
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr) << "no X display";
  const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(other, gone);
  XSync(other, False);
  const XErrorHandler before = XSetErrorHandler(NoteFailure);
  struct Case {
    const char* what;
    bool byObserver;  // made on the observer's connection, else on the other one
    bool passedOn;
  } cases[] = {
      {"the observer reading a window that is gone", true, false},
      {"another connection asking for a window that is gone", false, true},
  };
  for (const auto& c : cases) {
    gFailed.clear();
    {
      kc_test::XObserver x;
      ASSERT_TRUE(x.Ok());
      kc_test::XObserver second;  // two alive at once, as a fixture and a helper may hold them
      if (c.byObserver) EXPECT_EQ(x.Title(gone), "");
      else {
        XMapWindow(other, gone);
        XSync(other, False);
      }
    }
    EXPECT_EQ(gFailed.size(), c.passedOn ? 1u : 0u) << c.what;
    if (c.passedOn && !gFailed.empty()) {
      EXPECT_EQ(gFailed[0], other) << c.what;
    }
  }
  // With no observer left, the handler from before is the process's again.
  EXPECT_EQ(XSetErrorHandler(before), NoteFailure);
  XCloseDisplay(other);
}

}  // namespace
