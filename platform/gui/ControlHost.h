#pragma once
// Internal: the children of one exact-placement area (a window's content, a container
// control, a page) and the anchoring that follows its resizes.
#include <gtk/gtk.h>

#include <vector>

namespace fw {
class Control;
namespace detail {

struct Host {
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  GtkWidget* layout;  // an FwFixedLayout, held by a reference of ours
  std::vector<Control*> kids;  // creation order: stacking and default tab order
  int width = 0, height = 0;   // the size the kids' anchors are measured from
  // A page inside a notebook learns its real size only when first laid out.
  bool adoptFirstSize = false;

  void SetDesignSize(int w, int h);
  // Placed on top of the others, or under `below` when that is one of them.
  void Add(Control& c, const Control* below = nullptr);
  void Remove(Control& c);
  void Resized(int w, int h);
  void UpdateFocusChain();
};

}  // namespace detail
}  // namespace fw
