#pragma once
// A control made of controls, built on its own and embedded in a window or a page at
// run time. Its children are found through it by name, or name and index.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/gui/Control.h"

namespace fw {

class PagePanel;

class ContainerControl : public Control {
public:
  ContainerControl();
  ~ContainerControl() override;
  const char* KindName() const override { return "ContainerControl"; }
  int64_t PageCount() const override { return 1; }

  // Adds a child on top of the others, or under `below` (one of its children), which keeps
  // a child made late in the stacking place it was designed for.
  void AddControl(const std::shared_ptr<Control>& c, const std::string& name, int64_t index = -1,
                  const Control* below = nullptr);
  std::shared_ptr<Control> ControlByName(const std::string& name) const;
  std::shared_ptr<Control> ControlByName(const std::string& name, int64_t index) const;
  const std::vector<std::shared_ptr<Control>>& Controls() const { return controls_; }
  // The child of that name as T; null when absent, TypeMismatchException for another class.
  template <class T>
  std::shared_ptr<T> ControlAs(const std::string& name) const {
    auto c = ControlByName(name);
    if (!c) return nullptr;
    auto t = std::dynamic_pointer_cast<T>(c);
    if (!t) throw TypeMismatchException("control " + name + " is a " + c->KindName());
    return t;
  }
  // Placed in a window by its control table, the children open with the container.
  void Event_Open() override;

  void EmbedWithin(Window& w, int64_t left, int64_t top, int64_t width, int64_t height);
  void EmbedWithinPanel(PagePanel& panel, int64_t page, int64_t left, int64_t top, int64_t width, int64_t height);
  // Takes it out of its window again; its Close event runs.
  void Close();
  // The children show and take the pointer only within the container's own rectangle, also
  // one placed partly outside it (a large child scrolled by moving it): the container gets a
  // window of its own, which clips theirs. Without it a child's window lies over whatever
  // is beside the container.
  void ClipChildren();

  virtual bool Event_MouseDown(int64_t x, int64_t y) { return OnMouseDown ? OnMouseDown(*this, x, y) : false; }
  virtual void Event_MouseDrag(int64_t x, int64_t y) { if (OnMouseDrag) OnMouseDrag(*this, x, y); }
  virtual void Event_MouseUp(int64_t x, int64_t y) { if (OnMouseUp) OnMouseUp(*this, x, y); }
  // The wheel over the container's own surface; a child's wheel it did not take goes on to
  // the window without passing here.
  virtual bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) {
    return OnMouseWheel ? OnMouseWheel(*this, x, y, dx, dy) : false;
  }
  std::function<bool(ContainerControl&, int64_t, int64_t)> OnMouseDown;
  std::function<void(ContainerControl&, int64_t, int64_t)> OnMouseDrag, OnMouseUp;
  std::function<bool(ContainerControl&, int64_t, int64_t, int64_t, int64_t)> OnMouseWheel;

  struct Glue;

protected:
  detail::Host* ChildHost(int64_t page) override;
  std::vector<detail::Host*> ChildHosts() override { return {host_.get()}; }
  void Attached() override;

private:
  std::unique_ptr<detail::Host> host_;
  std::vector<std::shared_ptr<Control>> controls_;
  std::map<std::string, std::shared_ptr<Control>> byName_;
  bool pressed_ { false };
};

}  // namespace fw
