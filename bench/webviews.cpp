// The web view slot pool over the real room view: claiming a used slot and loading a 1 KB
// page from 127.0.0.1 up to its completion, placing and showing 16 views, and the overlay
// pass-through call with its state unchanged. Needs a display (run under xvfb-run).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/WebViewsInstall.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "ui/webviews/WebView2.h"
#include "ui/webviews/WebViewMac.h"

namespace {

// A loopback server answering every request with the same 1 KB page.
struct PageServer {
  int fd { -1 }, port { 0 };
  std::atomic<bool> stop { false };
  std::thread t;
  PageServer() {
    // The port in the address stays 0, so bind takes a free one from the system; getsockname then
    // reads back which, for the page address.
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, 16);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    t = std::thread([this] {
      const std::string body = "<html><head><title>p</title></head><body>" + std::string(1000, 'x') + "</body></html>";
      // no-store keeps a browser cache from answering a repeated load, so each pass reaches this
      // server.
      const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nCache-Control: no-store\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      // Connections are served one at a time, and one read of up to 4096 bytes is enough because
      // the request is never looked at.
      while (!stop) {
        const int c = accept(fd, nullptr, nullptr);
        if (c < 0) break;
        char buf[4096];
        (void)!read(c, buf, sizeof buf);
        (void)!write(c, reply.data(), reply.size());
        close(c);
      }
    });
  }
  // The thread normally sits blocked in accept. Shutting the socket down makes accept fail, which
  // ends the loop; the join comes last, as a std::thread still joinable when destroyed ends the
  // program.
  ~PageServer() {
    stop = true;
    shutdown(fd, SHUT_RDWR);
    close(fd);
    t.join();
  }
};

// Set up on the first call and shared by the benchmarks below. The word class is needed because a
// function named Main hides the type.
std::shared_ptr<class Main> window() {
  static std::shared_ptr<class Main> w = [] {
    fw::Application::StartForTests();
    Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
    InstallWebViews();
    auto m = Main();
    m->Show();
    fw::DoEvents(100);
    return m;
  }();
  return w;
}

void BM_ClaimUsedSlotAndLoadPage(benchmark::State& state) {
  window();
  PageServer server;
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/page";
  WebViewMac::DestroyView(WebViewMac::CreateView());  // the slot has been used once
  for (auto _ : state) {
    const int32_t h = WebView2::WV2_CreateView(0);
    bool done = false;
    auto v = WebViewMac::ViewerForHandle(h);
    auto keep = v->OnDocumentComplete;
    // The view's own handler still runs first. Only the requested address ends the wait, so
    // completion of another page, such as a blank one, doesn't count.
    v->OnDocumentComplete = [&](fw::HTMLViewer& viewer, const std::string& u) {
      keep(viewer, u);
      if (u == url) done = true;
    };
    WebView2::WV2_NavigateView(h, url);
    fw::RunLoopUntil([&] { return done; }, 10000);
    // The replacement handler refers to locals of this pass, so the former one must be back before
    // they go out of scope.
    v->OnDocumentComplete = keep;
    state.PauseTiming();
    WebView2::WV2_DestroyView(h);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ClaimUsedSlotAndLoadPage)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlaceAndShowSixteenViews(benchmark::State& state) {
  window();
  int32_t handles[16];
  for (auto& h : handles) h = WebViewMac::CreateView();
  int step = 0;
  for (auto _ : state) {
    ++step;
    for (int i = 0; i < 16; ++i) {
      // Views stand in a 4 by 4 grid: i = 6 gives left 200 or 201 and top 80. The left edge moves
      // by one pixel every pass, so the bounds are never the same as in the pass before.
      const int32_t l = (i % 4) * 100 + (step & 1), t = (i / 4) * 80;
      WebView2::WV2_SetBoundsView(handles[i], l, t, l + 90, t + 70);
      WebView2::WV2_SetVisibleView(handles[i], 1);
    }
  }
  for (auto h : handles) WebViewMac::DestroyView(h);
}
BENCHMARK(BM_PlaceAndShowSixteenViews)->Unit(benchmark::kMicrosecond);

void BM_PassThroughUnchanged(benchmark::State& state) {
  window();
  // This first call sets the state, so every timed call finds it already as asked.
  WebViewMac::SetOverlayInputPassThrough(0, true);
  for (auto _ : state) WebViewMac::SetOverlayInputPassThrough(0, true);
}
BENCHMARK(BM_PassThroughUnchanged)->Unit(benchmark::kNanosecond);

}  // namespace
