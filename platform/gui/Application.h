#pragma once
// The application object: one per program. It owns the run of the event loop, the
// application menu bar and its handlers, and the list of open windows. Every exception
// that a callback from the native toolkit lets out comes to Event_UnhandledException.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class MenuItem;
class Window;

class Application {
public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application object of this program (nullptr before one exists).
  static Application* Current();
  // For tests: initialises the toolkit once and makes a plain application object when
  // the program has none; an application made later takes over from that stand-in.
  // Needs a display (tests run under Xvfb).
  static Application& StartForTests();

  // Initialises the toolkit, raises Open once the loop runs, runs it until Quit.
  int Run(int argc, char** argv);
  // Asks every window (front first) CancelClose(true); when none refuses, closes them,
  // raises Close and ends the loop. False when a window refused.
  bool Quit();

  // The program's name: the caption of a message box that brings no title of its own.
  std::string Name;

  const std::string& CommandLine() const { return commandLine_; }
  // The program's arguments as the system handed them over, the program path first.
  const std::vector<std::string>& Arguments() const { return arguments_; }
  // The folder holding the running program, with a trailing "/".
  std::string ExecutableFolder() const;

  int64_t WindowCount() const;
  std::shared_ptr<Window> WindowAt(int64_t i) const;  // 0 is the front window

  const std::shared_ptr<MenuItem>& MenuBar() const { return menuBar_; }
  void SetMenuBar(std::shared_ptr<MenuItem> bar) { menuBar_ = std::move(bar); }
  using MenuHandler = std::function<bool(MenuItem&)>;
  void AddMenuHandler(const std::string& itemName, MenuHandler handler);
  bool HasMenuHandler(const std::string& itemName) const;
  bool HandleMenu(MenuItem& item);

  virtual void Event_Open() { if (OnOpen) OnOpen(*this); }
  virtual void Event_Close() { if (OnClose) OnClose(*this); }
  virtual void Event_Activate() { if (OnActivate) OnActivate(*this); }
  virtual void Event_Deactivate() { if (OnDeactivate) OnDeactivate(*this); }
  virtual void Event_EnableMenuItems() { if (OnEnableMenuItems) OnEnableMenuItems(*this); }
  // True when handled; otherwise it is written to stderr and the program goes on.
  virtual bool Event_UnhandledException(std::exception_ptr e) {
    return OnUnhandledException ? OnUnhandledException(*this, e) : false;
  }
  std::function<void(Application&)> OnOpen, OnClose, OnActivate, OnDeactivate, OnEnableMenuItems;
  std::function<bool(Application&, std::exception_ptr)> OnUnhandledException;

  // Internal: a window of ours gained or lost the focus.
  void NoteFocus(bool gained);

private:
  std::string commandLine_;
  std::vector<std::string> arguments_;
  std::shared_ptr<MenuItem> menuBar_;
  std::map<std::string, MenuHandler> menuHandlers_;
  bool active_ { false };
  // Dropped with the application, so a focus check still queued never reaches a freed one.
  std::shared_ptr<int> lifetime_ { std::make_shared<int>(0) };
};

// The current application object; StartForTests's when the program made none.
Application& App();

// The frontmost open window of the class T (a window closing counts as gone), or nullptr;
// never makes one. T may also be an interface a window class implements besides Window.
template <class T, class W = Window>  // W: the window type, named late so Window may be incomplete here
std::shared_ptr<T> FirstOpenWindow() {
  auto* app = Application::Current();
  if (!app) return nullptr;
  for (int64_t i = 0, n = app->WindowCount(); i < n; ++i)
    if (std::shared_ptr<W> w = app->WindowAt(i); w && !w->IsClosed())
      if (auto t = std::dynamic_pointer_cast<T>(w)) return t;
  return nullptr;
}

}  // namespace fw
