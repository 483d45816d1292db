#include "platform/gui/Slider.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "platform/gui/ControlSettings.h"
#include "platform/loop/Loop.h"

namespace fw {

namespace {
GtkAdjustment* A(void* a) { return GTK_ADJUSTMENT(a); }
}  // namespace

struct RangeControl::Glue {
  static void onValue(GtkAdjustment*, gpointer self) {
    auto* r = static_cast<RangeControl*>(self);
    Guarded([&] {
      if (!r->holdReport()) r->Event_ValueChanged();
    });
  }
};

RangeControl::RangeControl(void* w) : Control(w) {
  g_signal_connect(adjustment(), "value-changed", G_CALLBACK(Glue::onValue), this);
}

void* RangeControl::adjustment() const { return gtk_range_get_adjustment(GTK_RANGE(widget())); }

int64_t RangeControl::Minimum() const { return int64_t(gtk_adjustment_get_lower(A(adjustment()))); }
int64_t RangeControl::Maximum() const {
  // GTK counts the page inside the range; our Maximum is the largest Value.
  auto* a = A(adjustment());
  return int64_t(std::llround(gtk_adjustment_get_upper(a) - gtk_adjustment_get_page_size(a)));
}
int64_t RangeControl::Value() const { return int64_t(std::llround(gtk_adjustment_get_value(A(adjustment())))); }
int64_t RangeControl::LineStep() const { return int64_t(gtk_adjustment_get_step_increment(A(adjustment()))); }
int64_t RangeControl::PageStep() const { return int64_t(gtk_adjustment_get_page_increment(A(adjustment()))); }

void RangeControl::SetMinimum(int64_t v) {
  gtk_adjustment_set_lower(A(adjustment()), double(v));
  if (Maximum() < v) SetMaximum(v);
  holdValue();
  rangeChanged();
}
void RangeControl::SetMaximum(int64_t v) {
  auto* a = A(adjustment());
  gtk_adjustment_set_upper(a, double(v) + gtk_adjustment_get_page_size(a));
  holdValue();
  rangeChanged();
}
void RangeControl::SetValue(int64_t v) {
  gtk_adjustment_set_value(A(adjustment()), double(std::clamp(v, Minimum(), std::max(Minimum(), Maximum()))));
}
// GTK moves the value into a narrowed range only at the next setting of it: a scroll bar
// whose range shrank would stand past its end until then.
void RangeControl::holdValue() {
  const int64_t v = Value();
  if (v < Minimum() || v > std::max(Minimum(), Maximum())) SetValue(v);
}
void RangeControl::SetLineStep(int64_t v) { gtk_adjustment_set_step_increment(A(adjustment()), double(v)); }
void RangeControl::SetPageStep(int64_t v) { gtk_adjustment_set_page_increment(A(adjustment()), double(v)); }

void RangeControl::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Minimum") SetMinimum(settings::Integer(value));
  else if (key == "Maximum") SetMaximum(settings::Integer(value));
  else if (key == "Value") SetValue(settings::Integer(value));
  else if (key == "LineStep") SetLineStep(settings::Integer(value));
  else if (key == "PageStep") SetPageStep(settings::Integer(value));
  else Control::ApplySetting(key, value);
}

struct Slider::Glue {
  // The toolkit's primary click in the track jumps the thumb to the pointer (a desktop-wide
  // setting that the lists' and text areas' scroll bars keep); with Shift it pages. A press
  // in the track beside the thumb is therefore handed on as a shifted one, and a shifted
  // one as it is, so that Shift still jumps.
  static gboolean press(GtkWidget* w, GdkEventButton* e, gpointer self) {
    auto* s = static_cast<Slider*>(self);
    if (e->type != GDK_BUTTON_PRESS) return FALSE;
    if (!s->held_) {
      s->held_ = true;
      s->heldChange_ = false;
      s->valueAtPress_ = s->Value();
    }
    if (e->button != GDK_BUTTON_PRIMARY || (e->state & GDK_SHIFT_MASK)) return FALSE;
    if (!warps(w)) return FALSE;
    double x = e->x, y = e->y;
    if (!inWidget(w, e->window, x, y)) return FALSE;
    const bool vertical = gtk_orientable_get_orientation(GTK_ORIENTABLE(w)) == GTK_ORIENTATION_VERTICAL;
    gint start = 0, end = 0;
    gtk_range_get_slider_range(GTK_RANGE(w), &start, &end);
    // That is the thumb's margin box; themes draw it larger through negative margins.
    const GtkBorder m = thumbMargins(w);
    start += std::min<gint>(vertical ? m.top : m.left, 0);
    end -= std::min<gint>(vertical ? m.bottom : m.right, 0);
    const double along = vertical ? y : x;
    if (along >= start && along < end) return FALSE;  // on the thumb: a drag
    e->state = GdkModifierType(e->state | GDK_SHIFT_MASK);
    return FALSE;
  }
  static void after(GtkWidget*, GdkEvent* e, gpointer self) {
    if (e->type == GDK_BUTTON_RELEASE) Guarded([&] { static_cast<Slider*>(self)->letGo(); });
  }
  static gboolean broken(GtkWidget*, GdkEventGrabBroken*, gpointer self) {
    Guarded([&] { static_cast<Slider*>(self)->letGo(); });
    return FALSE;
  }
  // The margins the theme gives the thumb of this scale (its node below the trough).
  static GtkBorder thumbMargins(GtkWidget* w) {
    GtkWidgetPath* path = gtk_widget_path_copy(gtk_widget_get_path(w));
    for (const char* node : {"contents", "trough", "slider"}) {
      gtk_widget_path_append_type(path, G_TYPE_NONE);
      gtk_widget_path_iter_set_object_name(path, -1, node);
    }
    GtkStyleContext* style = gtk_style_context_new();
    gtk_style_context_set_path(style, path);
    gtk_style_context_set_parent(style, gtk_widget_get_style_context(w));
    GtkBorder margin {};
    gtk_style_context_get_margin(style, gtk_style_context_get_state(style), &margin);
    g_object_unref(style);
    gtk_widget_path_unref(path);
    return margin;
  }
  static bool warps(GtkWidget* w) {
    gboolean on = FALSE;
    g_object_get(gtk_widget_get_settings(w), "gtk-primary-button-warps-slider", &on, nullptr);
    return on;
  }
  // (x, y) of a window of the widget's, in the widget's own coordinates.
  static bool inWidget(GtkWidget* w, GdkWindow* from, double& x, double& y) {
    GdkWindow* own = gtk_widget_get_window(w);
    for (GdkWindow* at = from; at != own; at = gdk_window_get_parent(at)) {
      if (!at) return false;
      gdk_window_coords_to_parent(at, x, y, &x, &y);
    }
    if (!gtk_widget_get_has_window(w)) {
      GtkAllocation a;
      gtk_widget_get_allocation(w, &a);
      x -= a.x;
      y -= a.y;
    }
    return true;
  }
};

Slider::Slider() : RangeControl(gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1)) {
  gtk_scale_set_draw_value(GTK_SCALE(widget()), FALSE);
  // The desktop theme pads a scale by 12 pixels on each side; in the 23-pixel rows that
  // windows give their sliders that leaves no room and GTK draws nothing at all.
  static GtkCssProvider* fit = [] {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "scale { padding: 4px; }", -1, nullptr);
    return css;
  }();
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(widget())), GTK_STYLE_PROVIDER(fit),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk_range_set_round_digits(GTK_RANGE(widget()), 0);
  gtk_adjustment_set_page_increment(A(adjustment()), 10);
  // Before the toolkit's own handling, which starts the drag or the paging.
  g_signal_connect(widget(), "button-press-event", G_CALLBACK(Glue::press), this);
  // After it, so that the value the release leaves is the one reported.
  g_signal_connect(widget(), "event-after", G_CALLBACK(Glue::after), this);
  g_signal_connect(widget(), "grab-broken-event", G_CALLBACK(Glue::broken), this);
}

Slider::~Slider() { g_signal_handlers_disconnect_matched(widget(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this); }

void Slider::SetLiveScroll(bool live) {
  live_ = live;
  if (live_ && heldChange_) letGo();
}

bool Slider::holdReport() {
  if (live_ || !held_) return false;
  heldChange_ = true;
  return true;
}

void Slider::letGo() {
  if (!held_) return;
  held_ = false;
  const bool changed = heldChange_ && Value() != valueAtPress_;
  heldChange_ = false;
  if (changed) Event_ValueChanged();
}

void Slider::SetTickInterval(int64_t interval) {
  tickInterval_ = std::max<int64_t>(interval, 0);
  rangeChanged();
}

void Slider::rangeChanged() {
  GtkScale* scale = GTK_SCALE(widget());
  gtk_scale_clear_marks(scale);
  if (tickInterval_ < 1) return;
  const int64_t lo = Minimum(), hi = Maximum();
  for (int64_t v = lo; v < hi; v += tickInterval_) gtk_scale_add_mark(scale, double(v), GTK_POS_BOTTOM, nullptr);
  gtk_scale_add_mark(scale, double(hi), GTK_POS_BOTTOM, nullptr);
}

void Slider::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "LiveScroll") SetLiveScroll(settings::Flag(value));
  else if (key == "TickInterval") SetTickInterval(settings::Integer(value));
  else RangeControl::ApplySetting(key, value);
}

ScrollBar::ScrollBar() : RangeControl(gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, gtk_adjustment_new(0, 0, 100, 1, 10, 0))) {}

void ScrollBar::Attached() {
  gtk_orientable_set_orientation(GTK_ORIENTABLE(widget()),
                                 Height() > Width() ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL);
}

}  // namespace fw
