/*
 * Shows either a fraction or a repeating pulse, and update alone chooses between them after each
 * setter. pulse_ is the timer's id, 0 while none runs.
 */
#include "platform/gui/ProgressBar.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/gui/ControlSettings.h"

namespace fw {

ProgressBar::ProgressBar() : Control(gtk_progress_bar_new()) {}

ProgressBar::~ProgressBar() {
  // The timer holds a bare pointer to the bar, so it must end with the control.
  if (pulse_) g_source_remove(pulse_);
}

void ProgressBar::SetMaximum(int64_t m) { maximum_ = std::max<int64_t>(m, 0); update(); }
void ProgressBar::SetValue(int64_t v) { value_ = v; update(); }

void ProgressBar::update() {
  auto* bar = GTK_PROGRESS_BAR(widget());
  if (maximum_ == 0) {
    if (!pulse_)
      pulse_ = g_timeout_add(100, [](gpointer b) -> gboolean { gtk_progress_bar_pulse(GTK_PROGRESS_BAR(b)); return G_SOURCE_CONTINUE; }, bar);
    return;
  }
  if (pulse_) {
    g_source_remove(pulse_);
    pulse_ = 0;
  }
  // 30 of 120 gives 0.25; 150 of 100 is held at 1.0, while value_ stays 150.
  gtk_progress_bar_set_fraction(bar, std::clamp(double(value_) / double(maximum_), 0.0, 1.0));
}

void ProgressBar::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Maximum") SetMaximum(settings::Integer(value));
  else if (key == "Value") SetValue(settings::Integer(value));
  else Control::ApplySetting(key, value);
}

}  // namespace fw
