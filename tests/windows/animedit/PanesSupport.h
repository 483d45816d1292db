#pragma once
// The editor panes under a real X display: pictures from words, the pane shown with its
// own modal call and answered from inside that call once it is on screen, and pixels of
// the mapped window read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"

namespace panes_test {

inline std::shared_ptr<MyPicture> Made(int64_t w, int64_t h, const std::vector<uint32_t>& words) {
  auto p = MyPicture::New(w, h);
  p->mNativePic = fw::Picture::New(w, h);
  std::copy(words.begin(), words.end(), p->mNativePic->PixelsForWriting());
  return p;
}
inline std::shared_ptr<MyPicture> Filled(int64_t w, int64_t h, uint32_t word) {
  return Made(w, h, std::vector<uint32_t>(size_t(w * h), word));
}
inline std::vector<uint32_t> Words(MyPicture& p) { return p.PixelValues(p.Width, p.Height); }

// Once find() gives a window on screen, answer runs (inside whatever modal call is under
// way; it must end it, by a button, a key or the close box). A window that never maps is
// closed after the limit, so a fault fails the test instead of hanging it. Returns a flag
// that tells whether answer ran.
struct AnswerPoll : std::enable_shared_from_this<AnswerPoll> {
  std::function<fw::Window*()> find;
  std::function<void()> answer;
  double deadline = 0;
  std::shared_ptr<bool> answered = std::make_shared<bool>(false);
  void step() {
    fw::Window* w = find();
    if (*answered) {
      // An answer that left the pane up: closed at the limit, so the modal call ends.
      if (w && !w->IsClosed() && w->Visible()) {
        if (fw::Microseconds() > deadline) {
          ADD_FAILURE() << "the answer did not end the pane";
          w->Close();
        } else {
          fw::CallLater(50, [self = shared_from_this()] { self->step(); });
        }
      }
    } else if (w && !w->IsClosed() && w->OnScreen()) {
      *answered = true;
      answer();
      deadline = fw::Microseconds() + 60e6;
      fw::CallLater(50, [self = shared_from_this()] { self->step(); });
    } else if (fw::Microseconds() > deadline) {
      if (w) w->Close();
    } else {
      fw::CallLater(10, [self = shared_from_this()] { self->step(); });
    }
  }
};
inline std::shared_ptr<AnswerPoll> StartAnswerPoll(std::function<fw::Window*()> find, std::function<void()> answer,
                                                   int64_t limitMs) {
  auto poll = std::make_shared<AnswerPoll>();
  poll->find = std::move(find);
  poll->answer = std::move(answer);
  poll->deadline = fw::Microseconds() + double(limitMs) * 1000;
  fw::CallLater(0, [poll] { poll->step(); });
  return poll;
}
inline std::shared_ptr<bool> AnswerWhenShown(std::function<fw::Window*()> find, std::function<void()> answer,
                                             int64_t limitMs = 60000) {
  return StartAnswerPoll(std::move(find), std::move(answer), limitMs)->answered;
}

// Shows w modally and answers it (see AnswerWhenShown). Once the modal show returns the
// poll looks at w no more: the caller may let it go before the poll's next turn.
inline void ShowModalAnswering(fw::Window& w, std::function<void()> answer, int64_t limitMs = 60000) {
  auto poll = StartAnswerPoll([&w] { return &w; }, std::move(answer), limitMs);
  w.ShowModal();
  poll->find = [] { return static_cast<fw::Window*>(nullptr); };
  EXPECT_TRUE(*poll->answered) << "the pane never came on screen";
}

// A pixel of the mapped window titled title, in its content coordinates; waits until
// the condition on it holds (the pane draws on a later turn).
struct Screen {
  kc_test::XObserver x;
  std::optional<uint32_t> pixel(const std::string& title, int px, int py) {
    auto id = x.MappedWindowTitled(getpid(), title);
    if (!id) return std::nullopt;
    x.Raise(*id);  // what lies over it reads as black
    auto img = x.Grab(*id);
    if (!img || px >= img->width || py >= img->height) return std::nullopt;
    return img->At(px, py) & 0xFFFFFFu;
  }
  bool waitPixel(const std::string& title, int px, int py, const std::function<bool(uint32_t)>& ok) {
    // DoEvents, not RunLoopUntil: inside a modal call only a full turn of the loop paints.
    const double deadline = fw::Microseconds() + 30e6;
    while (fw::Microseconds() < deadline) {
      if (auto p = pixel(title, px, py); p && ok(*p)) return true;
      fw::DoEvents(20);
    }
    return false;
  }
  bool waitPixel(const std::string& title, int px, int py, uint32_t rgb) {
    return waitPixel(title, px, py, [rgb](uint32_t v) { return v == rgb; });
  }
};

inline bool Near(uint32_t a, uint32_t b, int slack = 3) {
  for (int s : {0, 8, 16})
    if (std::abs(int(a >> s & 255) - int(b >> s & 255)) > slack) return false;
  return true;
}

}  // namespace panes_test
