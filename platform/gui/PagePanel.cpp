/*
 * Keeps a row of pages, one child host each, and shows the page numbered value_. PagePanel does
 * the bookkeeping and leaves the widget work to addNative and showNative, which TabPanel replaces
 * to drive a notebook instead of a stack. The order of pages_ must match the native order, since
 * page numbers are used for both. Changes from code go through SetValue; a click on a tab arrives
 * through the switch-page signal.
 */
#include "platform/gui/PagePanel.h"

#include <algorithm>

#include "platform/gui/ControlHost.h"
#include "platform/gui/ControlSettings.h"
#include "platform/loop/Loop.h"

namespace fw {

struct PagePanel::Glue {
  static void switched(GtkNotebook*, GtkWidget*, guint page, gpointer p) {
    auto* panel = static_cast<PagePanel*>(p);
    // SetValue stores value_ before it switches the notebook, so the signal that follows stops
    // here and Event_Change is not raised twice.
    if (panel->value_ == int64_t(page)) return;
    panel->value_ = page;
    Guarded([&] { panel->Event_Change(); });
  }
};

PagePanel::PagePanel() : PagePanel(gtk_stack_new()) {}
PagePanel::PagePanel(void* w) : Control(w) {}
PagePanel::~PagePanel() = default;

void PagePanel::AppendPage() { InsertPage(PageCount()); }

void PagePanel::InsertPage(int64_t index) {
  // An index out of range is pulled in: with 2 pages, 9 becomes 2 (append) and -1 becomes 0.
  index = std::clamp<int64_t>(index, 0, PageCount());
  auto host = std::make_unique<detail::Host>();
  host->SetDesignSize(int(Width()), int(Height()));
  // A page of the stack is the panel's size, so its controls follow every size the panel
  // takes; a notebook's page learns its size (the panel less its tabs) when first laid out.
  host->adoptFirstSize = PageSizeUnknown();
  // GTK does not switch to a hidden page, so the layout is made visible before showNative runs.
  gtk_widget_show(host->layout);
  addNative(index, host->layout);
  pages_.insert(pages_.begin() + index, std::move(host));
  showNative(value_);
}

void PagePanel::RemovePage(int64_t index) {
  if (index < 0 || index >= PageCount()) return;
  gtk_container_remove(GTK_CONTAINER(widget()), pages_[size_t(index)]->layout);
  pages_.erase(pages_.begin() + index);
  // With pages 0 to 2 and value_ 2, removing page 2 leaves two pages and value_ becomes 1. With no
  // page left it rests at 0.
  if (value_ >= PageCount()) value_ = std::max<int64_t>(PageCount() - 1, 0);
  showNative(value_);
}

void PagePanel::SetValue(int64_t page) {
  if (page < 0 || page >= PageCount() || page == value_) return;
  value_ = page;
  showNative(page);
  Event_Change();
}

// Creates missing pages on demand: page 2 of an empty panel appends three. Growth stops at 64
// pages, so asking for page 70 yields nullptr, as does a negative number.
detail::Host* PagePanel::ChildHost(int64_t page) {
  while (PageCount() <= page && PageCount() < 64) AppendPage();  // tables place on pages by number
  return page >= 0 && page < PageCount() ? pages_[size_t(page)].get() : nullptr;
}

std::vector<detail::Host*> PagePanel::ChildHosts() {
  std::vector<detail::Host*> hosts;
  for (auto& p : pages_) hosts.push_back(p.get());
  return hosts;
}

void PagePanel::addNative(int64_t index, void* layout) {
  char name[24];
  // Named after the layout's address, which keeps the names of the stack's children distinct.
  g_snprintf(name, sizeof name, "p%p", layout);
  gtk_stack_add_named(GTK_STACK(widget()), GTK_WIDGET(layout), name);
  // gtk_stack_add_named puts the child last; the position moves it to its index.
  gtk_container_child_set(GTK_CONTAINER(widget()), GTK_WIDGET(layout), "position", int(index), nullptr);
}

void PagePanel::showNative(int64_t page) {
  if (page >= 0 && page < PageCount()) gtk_stack_set_visible_child(GTK_STACK(widget()), pages_[size_t(page)]->layout);
}

void PagePanel::ApplySetting(const std::string& key, const std::string& value) {
  // Only grows the panel: a count below the present one removes nothing.
  if (key == "PanelCount" || key == "PageCount") {
    while (PageCount() < settings::Integer(value)) AppendPage();
  } else if (key == "Value") SetValue(settings::Integer(value));
  else Control::ApplySetting(key, value);
}

TabPanel::TabPanel() : PagePanel(gtk_notebook_new()) {
  g_signal_connect(widget(), "switch-page", G_CALLBACK(Glue::switched), this);
}

void TabPanel::addNative(int64_t index, void* layout) {
  gtk_notebook_insert_page(GTK_NOTEBOOK(widget()), GTK_WIDGET(layout), nullptr, int(index));
}

void TabPanel::showNative(int64_t page) { gtk_notebook_set_current_page(GTK_NOTEBOOK(widget()), int(page)); }

std::string TabPanel::Caption(int64_t page) const {
  if (page < 0 || page >= PageCount()) return {};
  const char* t = gtk_notebook_get_tab_label_text(GTK_NOTEBOOK(widget()), pages_[size_t(page)]->layout);
  return t ? t : "";
}

void TabPanel::SetCaption(int64_t page, const std::string& caption) {
  // Called for its side effect of creating the pages up to this one; the range check below catches
  // numbers it could not reach.
  ChildHost(page);
  if (page >= 0 && page < PageCount())
    gtk_notebook_set_tab_label_text(GTK_NOTEBOOK(widget()), pages_[size_t(page)]->layout, caption.c_str());
}

void TabPanel::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Captions") {
    // Tab captions separated by tabs, page 0 first.
    int64_t page = 0;
    size_t start = 0;
    // A value of "A", tab, "B" captions page 0 "A" and page 1 "B". The last piece has no tab after
    // it and ends the loop; two tabs in a row give the page between them an empty caption.
    for (;;) {
      size_t end = value.find('\t', start);
      SetCaption(page++, value.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  } else PagePanel::ApplySetting(key, value);
}

}  // namespace fw
