#pragma once
// Internal to the platform layer: the GTK side shared by windows, controls and dialogs.
// Never included by a public fw header.
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Color.h"

namespace fw::glue {

// Initialises GTK once (a display is required) and hooks the event stream so that key
// and button state can be read at any moment.
void EnsureGui();
// After the toolkit has set the locale: numbers keep the C locale's form in the C library.
void KeepNumbersPlain();
// A style rule for the whole screen, above the desktop theme; false without a screen.
bool AddScreenStyle(const char* css);

// Runs a nested loop until done() holds; timers and sockets keep running meanwhile.
// poll, when set, is called every 10 ms and may make done() true.
void RunModalLoop(const std::function<bool()>& done, const std::function<void()>& poll = {});

// A GtkWidget reference kept for a C++ object's lifetime.
struct WidgetRef {
  GtkWidget* w = nullptr;
  explicit WidgetRef(GtkWidget* widget = nullptr) : w(widget) { if (w) g_object_ref_sink(w); }
  ~WidgetRef() { if (w) g_object_unref(w); }
  WidgetRef(const WidgetRef&) = delete;
  WidgetRef& operator=(const WidgetRef&) = delete;
};

// Key state tracked from the event stream (raw codes are the framework's key codes). A key
// whose release the program never got stops counting as held at the user's next press.
bool KeyHeld(int code);
void ForgetHeldKeys();
void NoteKey(unsigned hardwareKeycode, bool down);
int RawCodeForHardware(unsigned hardwareKeycode);
// Button state from the event stream (synthetic events included).
bool ButtonHeld();
bool LastPressContextual();
bool LastPressSecondary();

// Wheel steps of a scroll event (positive: right, down). Smooth scrolling's fractions are
// added up per widget the events land on, and handed on as whole steps.
void WheelDeltas(const GdkEventScroll* e, int64_t& dx, int64_t& dy);
// The widget's own colour sheet: one per widget, loaded anew at each change, so that
// re-colouring (every theme switch) does not pile sheets up. Unset colours stay the desktop's.
// An own text colour is drawn at half strength while the widget is disabled, which the
// desktop's disabled look would otherwise show and the own colour hides.
void SetColourSheet(void* widget, const char* selector, const Color* back, const Color* text, double points = 0);

// Names compared without regard to letter case.
std::string Fold(const std::string& name);

// The framework's one-character key text for a key event ("" when it has none).
std::string KeyText(const GdkEventKey* e);
inline constexpr int kFirstFunctionKeyCode = 200;  // F1's character; F12 is 211
// Keys typed on a control that takes no text of its own (the room canvas, a list), and the
// keys no control took that a window hands on, compose as a text field's would, through the
// same kind of input method: a dead key or the compose key starts a sequence the control is
// not given (Pending), and the key that ends it comes as the composed character (Composed):
// KeyText gives that character for its press, to the window after the control too, and for
// its release. Keys outside a sequence are left as they are (Plain). A character the input
// method gives later, outside any key, goes to late.
enum class Compose { Plain, Pending, Composed };
Compose ComposeKey(GtkWidget* control, const GdkEventKey* e, std::function<void(const std::string&)> late);
// A shortcut pressed in the window (Ctrl, Alt or the Meta key with a key), or a key with a
// job of its own (a control code's key, a function key), ends the sequence its focused
// control, or the window itself, has pending, wherever the key then goes (the menus take
// their shortcuts, a slider its arrows, before the control's or the window's composing sees
// them): the next dead key begins a sequence anew. A shortcut ends a text field's own too.
void WindowKeyEndsComposing(GtkWindow* window, const GdkEventKey* e);
// A text field's (entry's or text view's) own input method ends the sequence it holds: for a
// key taken before it, which it would never see, so its dead key would go on to the key after.
void EndFieldComposing(GtkWidget* field);
// The control's owner goes: its input method, and what it would give late, go with it.
void EndComposing(GtkWidget* control);
// What KeyText gives for a key's press being handled, and for its release (KeyCompose.cpp).
void SetComposedText(unsigned hardwareKeycode, const std::string& text);
// True while a press or release of F1 to F12, or of the keypad's 5 or 0 without Num Lock, is
// handled and key is its text: that key, not a typed character of the same code.
bool UntypedKeyEvent(const std::string& key);

}  // namespace fw::glue
