/*
 * Puts the layout of a single host inside a GTK frame to hold the box's controls; settings other
 * than the caption go on to Control.
 */
#include "platform/gui/GroupBox.h"

#include "platform/gui/ControlHost.h"

namespace fw {

GroupBox::GroupBox() : Control(gtk_frame_new(nullptr)), host_(std::make_unique<detail::Host>()) {
  gtk_container_add(GTK_CONTAINER(widget()), host_->layout);
  gtk_widget_show(host_->layout);
}

GroupBox::~GroupBox() = default;

std::string GroupBox::Caption() const {
  const char* l = gtk_frame_get_label(GTK_FRAME(widget()));
  return l ? l : "";
}
// An empty caption removes the label, and Caption reads that back as "".
void GroupBox::SetCaption(const std::string& c) { gtk_frame_set_label(GTK_FRAME(widget()), c.empty() ? nullptr : c.c_str()); }

// The box has just page 0; other numbers get null.
detail::Host* GroupBox::ChildHost(int64_t page) { return page == 0 ? host_.get() : nullptr; }

void GroupBox::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Caption" || key == "Text") SetCaption(value);
  else Control::ApplySetting(key, value);
}

}  // namespace fw
