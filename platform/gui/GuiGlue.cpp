#include "platform/gui/GuiGlue.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "platform/base/Exceptions.h"
#include "platform/gui/DialogGlue.h"
#include "platform/gui/WindowList.h"
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include "platform/loop/Loop.h"

namespace fw::glue {

namespace {
std::bitset<256> gHeld;
std::bitset<256> gFromDisplay;           // held keys whose press came from the display
std::array<unsigned, 256> gHardware {};  // and the display's code of each
std::array<unsigned long, 256> gPressedIn {};  // and the window each went down in
std::array<uint64_t, 256> gPressSerial {};  // when each held key went down
uint64_t gSerial = 0;
int gButtons = 0;
bool gContextual = false;
bool gSecondary = false;  // the press being handled is of the right button
const GdkEventKey* gKeyEvent = nullptr;  // the key press or release being handled
// By the display's key code: the character a composed key's press gave, until its release.
std::array<std::string, 256> gComposed;

// Linux input codes (X keycode - 8) to the framework's key codes.
constexpr std::array<int16_t, 128> kEvdevToRaw = [] {
  std::array<int16_t, 128> t {};
  for (auto& v : t) v = -1;
  const int16_t pairs[][2] = {
      {1, 53},    {2, 18},    {3, 19},    {4, 20},   {5, 21},   {6, 23},   {7, 22},   {8, 26},   {9, 28},
      {10, 25},   {11, 29},   {12, 27},   {13, 24},  {14, 51},  {15, 48},  {16, 12},  {17, 13},  {18, 14},
      {19, 15},   {20, 17},   {21, 16},   {22, 32},  {23, 34},  {24, 31},  {25, 35},  {26, 33},  {27, 30},
      {28, 36},   {29, 59},   {30, 0},    {31, 1},   {32, 2},   {33, 3},   {34, 5},   {35, 4},   {36, 38},
      {37, 40},   {38, 37},   {39, 41},   {40, 39},  {41, 50},  {42, 56},  {43, 42},  {44, 6},   {45, 7},
      {46, 8},    {47, 9},    {48, 11},   {49, 45},  {50, 46},  {51, 43},  {52, 47},  {53, 44},  {54, 60},
      {55, 67},   {56, 58},   {57, 49},   {58, 57},  {59, 122}, {60, 120}, {61, 99},  {62, 118}, {63, 96},
      {64, 97},   {65, 98},   {66, 100},  {67, 101}, {68, 109}, {69, 71},  {71, 89},  {72, 91},  {73, 92},
      {74, 78},   {75, 86},   {76, 87},   {77, 88},  {78, 69},  {79, 83},  {80, 84},  {81, 85},  {82, 82},
      {83, 65},   {87, 103},  {88, 111},  {96, 76},  {97, 62},  {98, 75},  {100, 61}, {102, 115}, {103, 126},
      {104, 116}, {105, 123}, {106, 124}, {107, 119}, {108, 125}, {109, 121}, {110, 114}, {111, 117},
      {117, 81},  {125, 55},  {126, 54}};
  for (auto& p : pairs) t[size_t(p[0])] = p[1];
  return t;
}();

// A key that went down in a window that has gone since (closed on the press) may have had
// its release go to no window of ours, when none was under the pointer: it would count as
// held for good. At the user's next press the display tells which of those it still holds;
// the others were let go. Keys pressed in a window still shown get their release there.
void forgetKeysLetGoElsewhere(int pressedCode) {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  std::bitset<256> doubtful;
  for (size_t k = 0; k < gHeld.size(); ++k) {
    if (!gHeld[k] || !gFromDisplay[k] || int(k) == pressedCode || gHardware[k] > 255) continue;
    GdkWindow* in = gdk_x11_window_lookup_for_display(display, gPressedIn[k]);
    doubtful[k] = !in || !gdk_window_is_viewable(in);
  }
  if (doubtful.none()) return;
  char keys[32] = {};
  XQueryKeymap(GDK_DISPLAY_XDISPLAY(display), keys);
  for (size_t k = 0; k < gHeld.size(); ++k)
    if (doubtful[k] && !((keys[gHardware[k] / 8] >> (gHardware[k] % 8)) & 1)) gHeld[k] = gFromDisplay[k] = false;
#else
  (void)pressedCode;
#endif
}

// A key goes to the focus of the window it is typed in. A focus moved as a key went down
// (Ctrl+L opening a file chooser's location entry, a window opened by the press) can stand
// on a widget that only the next layout realizes, and the toolkit refuses it the key with a
// complaint. A press realizes it first, so that what is typed reaches it; a release, whose
// press that widget never had, is not handed on.
bool focusTakesKey(GdkEvent* e) {
  GtkWidget* at = gtk_get_event_widget(e);
  GtkWidget* top = at ? gtk_widget_get_toplevel(at) : nullptr;
  GtkWidget* focus = top && GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
  const auto realized = [&] {
    for (GtkWidget* w = focus; w && w != top; w = gtk_widget_get_parent(w))
      if (!gtk_widget_get_realized(w)) return false;
    return true;
  };
  if (!focus || realized()) return true;
  if (e->type == GDK_KEY_RELEASE) return false;
  if (gtk_widget_get_realized(top)) gtk_widget_realize(focus);
  return true;
}

void eventHook(GdkEvent* e, gpointer) {
  // A press is contextual only while it is handled; one handled inside another (a box
  // opened from a press handler) gives the outer press its own answer back.
  const bool press = e->type == GDK_BUTTON_PRESS;
  const bool outerContextual = gContextual, outerSecondary = gSecondary;
  if (e->type == GDK_KEY_PRESS || e->type == GDK_KEY_RELEASE) {
    const int code = RawCodeForHardware(e->key.hardware_keycode);
    if (e->type == GDK_KEY_PRESS && !e->key.send_event) forgetKeysLetGoElsewhere(code);
    NoteKey(e->key.hardware_keycode, e->type == GDK_KEY_PRESS);
    if (code >= 0) gFromDisplay[size_t(code)] = e->type == GDK_KEY_PRESS && !e->key.send_event;
#ifdef GDK_WINDOWING_X11
    if (code >= 0 && e->key.window && GDK_IS_X11_WINDOW(e->key.window))
      gPressedIn[size_t(code)] = GDK_WINDOW_XID(e->key.window);
#endif
  }
  else if (e->type == GDK_BUTTON_PRESS) {
    if (!e->button.send_event) forgetKeysLetGoElsewhere(-1);
    gButtons |= 1 << (e->button.button & 7);
    gContextual = e->button.button == 3 || (e->button.button == 1 && e->button.state & GDK_CONTROL_MASK);
    gSecondary = e->button.button == 3;
  } else if (e->type == GDK_BUTTON_RELEASE) gButtons &= ~(1 << (e->button.button & 7));
  else if (e->type == GDK_FOCUS_CHANGE && !e->focus_change.in) {
    // Keys released while another program has the focus never reach us: the keys held
    // when the focus left are forgotten once none of our windows is active any more.
    // Focus moving between two of our windows keeps them.
    g_timeout_add(50, [](gpointer upTo) -> gboolean {
      GList* tops = gtk_window_list_toplevels();
      bool active = false;
      for (GList* l = tops; l; l = l->next) active = active || gtk_window_is_active(GTK_WINDOW(l->data));
      g_list_free(tops);
      if (!active)
        for (size_t k = 0; k < gHeld.size(); ++k)
          if (gPressSerial[k] <= GPOINTER_TO_SIZE(upTo)) gHeld[k] = false;
      return G_SOURCE_REMOVE;
    }, GSIZE_TO_POINTER(gSerial));
  }
  if ((e->type == GDK_KEY_PRESS || e->type == GDK_KEY_RELEASE) && !focusTakesKey(e)) return;
  if (press || e->type == GDK_KEY_PRESS) window_list::TakeUserInput(e);
  const GdkEventKey* outerKey = gKeyEvent;
  if (e->type == GDK_KEY_PRESS || e->type == GDK_KEY_RELEASE) {
    gKeyEvent = &e->key;
    // A press starts as its own key; only a control's input method makes it another.
    if (e->type == GDK_KEY_PRESS && e->key.hardware_keycode < gComposed.size()) gComposed[e->key.hardware_keycode].clear();
  }
  gtk_main_do_event(e);
  gKeyEvent = outerKey;
  if (e->type == GDK_KEY_RELEASE && e->key.hardware_keycode < gComposed.size()) gComposed[e->key.hardware_keycode].clear();
  if (press) gContextual = outerContextual, gSecondary = outerSecondary;
}

gboolean modalPoll(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_CONTINUE;
}
}  // namespace

void KeepNumbersPlain() {
  // The toolkit takes the whole locale from the environment; numbers the program writes to
  // and reads from files, settings, the wire, scripts and pages keep "." whatever it says.
  setlocale(LC_NUMERIC, "C");
}

void EnsureGui() {
  static bool done = false;
  if (done) return;
  if (!gtk_init_check(nullptr, nullptr)) throw UnsupportedOperationException("no display to open windows on");
  done = true;
  KeepNumbersPlain();
  gdk_event_handler_set(eventHook, nullptr, nullptr);
  dialog_glue::FrameDialogs();
}

bool AddScreenStyle(const char* css) {
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return false;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css, -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
  return true;
}

void RunModalLoop(const std::function<bool()>& done, const std::function<void()>& poll) {
  guint id = 0;
  std::function<void()> guardedPoll = [&] { Guarded(poll); };
  if (poll) id = g_timeout_add(10, modalPoll, &guardedPoll);
  while (!done()) g_main_context_iteration(nullptr, TRUE);
  if (id) g_source_remove(id);
}

int RawCodeForHardware(unsigned hardwareKeycode) {
  int evdev = int(hardwareKeycode) - 8;
  return evdev >= 0 && evdev < int(kEvdevToRaw.size()) ? kEvdevToRaw[size_t(evdev)] : -1;
}

void NoteKey(unsigned hardwareKeycode, bool down) {
  int code = RawCodeForHardware(hardwareKeycode);
  if (code < 0) return;
  gHeld[size_t(code)] = down;
  gFromDisplay[size_t(code)] = false;
  gHardware[size_t(code)] = hardwareKeycode;
  if (down) gPressSerial[size_t(code)] = ++gSerial;
}

bool ButtonHeld() { return gButtons != 0; }
bool LastPressContextual() { return gContextual; }
bool LastPressSecondary() { return gSecondary; }

bool KeyHeld(int code) { return code >= 0 && code < 256 && gHeld[size_t(code)]; }

void ForgetHeldKeys() {
  gHeld.reset();
  gFromDisplay.reset();
}

namespace {
// What a control's smooth scrolling has not yet handed on as a whole step.
struct WheelRest {
  double x { 0 }, y { 0 };
};

// The whole steps of `rest`, taken out of it (toward zero, so the sign's fraction stays).
int64_t wholeSteps(double& rest) {
  const double steps = std::trunc(rest);
  rest -= steps;
  return int64_t(steps);
}

// The last smooth event counted: a handler up the widget chain asks for the same event
// again when the one below did not take it, and must get the same steps, not add twice.
struct LastSmooth {
  const GdkEventScroll* event { nullptr };
  guint32 time { 0 };
  double deltaX { 0 }, deltaY { 0 }, x { 0 }, y { 0 };
  int64_t dx { 0 }, dy { 0 };
  bool Same(const GdkEventScroll* e) const {
    return event == e && time == e->time && deltaX == e->delta_x && deltaY == e->delta_y && x == e->x && y == e->y;
  }
} gLastSmooth;
}  // namespace

void WheelDeltas(const GdkEventScroll* e, int64_t& dx, int64_t& dy) {
  dx = dy = 0;
  switch (e->direction) {
    case GDK_SCROLL_UP: dy = -1; return;
    case GDK_SCROLL_DOWN: dy = 1; return;
    case GDK_SCROLL_LEFT: dx = -1; return;
    case GDK_SCROLL_RIGHT: dx = 1; return;
    default: break;
  }
  if (gLastSmooth.Same(e)) {
    dx = gLastSmooth.dx;
    dy = gLastSmooth.dy;
    return;
  }
  // A touchpad's deltas are fractions of a step: each control adds up its own and is
  // handed the whole steps as they fill.
  GtkWidget* control = gtk_get_event_widget(reinterpret_cast<GdkEvent*>(const_cast<GdkEventScroll*>(e)));
  WheelRest scratch;
  WheelRest* rest = &scratch;
  if (control) {
    rest = static_cast<WheelRest*>(g_object_get_data(G_OBJECT(control), "kc-wheel-rest"));
    if (!rest) {
      rest = new WheelRest();
      g_object_set_data_full(G_OBJECT(control), "kc-wheel-rest", rest, [](gpointer p) { delete static_cast<WheelRest*>(p); });
    }
  }
  rest->x += e->delta_x;
  rest->y += e->delta_y;
  dx = wholeSteps(rest->x);
  dy = wholeSteps(rest->y);
  gLastSmooth = {e, e->time, e->delta_x, e->delta_y, e->x, e->y, dx, dy};
}

std::string Fold(const std::string& name) {
  gchar* f = g_utf8_casefold(name.c_str(), -1);
  std::string r(f);
  g_free(f);
  return r;
}

std::string KeyText(const GdkEventKey* e) {
  if (e->hardware_keycode < gComposed.size() && !gComposed[e->hardware_keycode].empty()) return gComposed[e->hardware_keycode];
  switch (e->keyval) {
    case GDK_KEY_Left: case GDK_KEY_KP_Left: return std::string(1, char(28));
    case GDK_KEY_Right: case GDK_KEY_KP_Right: return std::string(1, char(29));
    case GDK_KEY_Up: case GDK_KEY_KP_Up: return std::string(1, char(30));
    case GDK_KEY_Down: case GDK_KEY_KP_Down: return std::string(1, char(31));
    case GDK_KEY_Return: case GDK_KEY_ISO_Enter: return "\r";
    case GDK_KEY_KP_Enter: return std::string(1, char(3));
    case GDK_KEY_BackSpace: return std::string(1, char(8));
    case GDK_KEY_Delete: case GDK_KEY_KP_Delete: return std::string(1, char(127));
    case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: return "\t";
    case GDK_KEY_Escape: return std::string(1, char(27));
    case GDK_KEY_Home: case GDK_KEY_KP_Home: return std::string(1, char(1));
    case GDK_KEY_End: case GDK_KEY_KP_End: return std::string(1, char(4));
    case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: return std::string(1, char(11));
    case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: return std::string(1, char(12));
    // The keypad's middle and bottom keys without Num Lock have no character of their own:
    // they come as their digits, as with Num Lock, so that a key of the keypad always comes.
    case GDK_KEY_KP_Begin: return "5";
    case GDK_KEY_KP_Insert: return "0";
    default: break;
  }
  // F1 to F12 come as the characters 200 to 211, the codes the framework gives them.
  if (e->keyval >= GDK_KEY_F1 && e->keyval <= GDK_KEY_F12) {
    char buf[8];
    return std::string(buf, size_t(g_unichar_to_utf8(gunichar(kFirstFunctionKeyCode + (e->keyval - GDK_KEY_F1)), buf)));
  }
  gunichar u = gdk_keyval_to_unicode(e->keyval);
  if (!u) return {};
  char buf[8];
  int n = g_unichar_to_utf8(u, buf);
  return std::string(buf, size_t(n));
}

void SetComposedText(unsigned hardwareKeycode, const std::string& text) {
  if (hardwareKeycode < gComposed.size()) gComposed[hardwareKeycode] = text;
}

bool UntypedKeyEvent(const std::string& key) {
  if (!gKeyEvent) return false;
  const guint k = gKeyEvent->keyval;
  const bool untyped = (k >= GDK_KEY_F1 && k <= GDK_KEY_F12) || k == GDK_KEY_KP_Begin || k == GDK_KEY_KP_Insert;
  return untyped && key == KeyText(gKeyEvent);
}

void SetColourSheet(void* widget, const char* selector, const Color* back, const Color* text, double points) {
  auto* css = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), "kc-colours"));
  if (!css) {
    css = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(widget)), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_set_data_full(G_OBJECT(widget), "kc-colours", css, g_object_unref);
  }
  std::string rule = std::string(selector) + " {";
  char part[80];
  if (back) {
    g_snprintf(part, sizeof part, " background-color: #%02x%02x%02x; background-image: none;", back->red,
               back->green, back->blue);
    rule += part;
  }
  if (text) {
    // The caret in the text's own colour, so that it shows on the background set beside it
    // whatever the theme gives the caret.
    g_snprintf(part, sizeof part, " color: #%02x%02x%02x; caret-color: #%02x%02x%02x;", text->red, text->green,
               text->blue, text->red, text->green, text->blue);
    rule += part;
  }
  if (points > 0) {
    g_snprintf(part, sizeof part, " font-size: %dpt;", int(points));
    rule += part;
  }
  rule += " }";
  if (text) {
    // The state belongs to the widget's own node, the selector's first.
    std::string disabled(selector);
    disabled.insert(std::min(disabled.find(' '), disabled.size()), ":disabled");
    g_snprintf(part, sizeof part, " { color: alpha(#%02x%02x%02x, 0.5); }", text->red, text->green, text->blue);
    rule += disabled + part;
  }
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
}

}  // namespace fw::glue
