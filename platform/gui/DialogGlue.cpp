#include "platform/gui/DialogGlue.h"

#include "platform/gui/Application.h"
#include "platform/gui/GuiGlue.h"
#include "platform/gui/MenuGlue.h"
#include "platform/gui/Window.h"

namespace fw::dialog_glue {

int Run(GtkWidget* dialog, const std::function<bool()>& answered, GtkWidget* owner) {
  glue::EnsureGui();
  if (!owner)
    if (Window* front = menu_glue::FrontWindow()) owner = GTK_WIDGET(front->Handle());
  if (owner) {
    gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(owner));
    // Centred by the toolkit itself: with no window manager it would open in the corner.
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  }
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  int response = GTK_RESPONSE_NONE;
  bool done = false;
  struct Ctx {
    int* response;
    bool* done;
  } ctx { &response, &done };
  gulong id = g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, int r, gpointer p) {
    auto* c = static_cast<Ctx*>(p);
    *c->response = r;
    *c->done = true;
  }), &ctx);
  // Escape and the close box send a delete event, whose default would destroy the dialog
  // under us; it answers as a close instead, and the one destroy below ends it. The
  // reference keeps it valid until then whatever else happens to it.
  g_object_ref(dialog);
  gulong deleteId = g_signal_connect(dialog, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer p) -> gboolean {
    auto* c = static_cast<Ctx*>(p);
    if (!*c->done) *c->response = GTK_RESPONSE_DELETE_EVENT;
    *c->done = true;
    return TRUE;
  }), &ctx);
  gtk_widget_show_all(dialog);
  glue::RunModalLoop([&] { return done; }, [&] {
    if (!done && answered && answered()) {
      response = kAnsweredByTest;
      done = true;
    }
  });
  g_signal_handler_disconnect(dialog, id);
  g_signal_handler_disconnect(dialog, deleteId);
  if (GTK_IS_FILE_CHOOSER(dialog)) {
    // A file chooser checks its name field on a short timer of its own after each change,
    // and a destroy does not stop that timer: it would then reach the chooser's file list
    // after it was gone. The chooser is hidden now and destroyed once such a check is over.
    gtk_widget_hide(dialog);
    g_timeout_add_seconds(2, +[](gpointer d) -> gboolean {
      gtk_widget_destroy(GTK_WIDGET(d));
      g_object_unref(d);
      return G_SOURCE_REMOVE;
    }, dialog);
    return response;
  }
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
  return response;
}

void SetCaption(GtkWidget* dialog, const std::string& title) {
  const Application* app = Application::Current();
  const std::string& caption = !title.empty() ? title : app ? app->Name : title;
  if (!caption.empty()) gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
}

namespace {
constexpr const char* kBoxes = "kc-frame-boxes";
constexpr intptr_t kStated = 1, kMinimise = 2, kMaximise = 4;

intptr_t boxesOf(GtkWidget* window) { return reinterpret_cast<intptr_t>(g_object_get_data(G_OBJECT(window), kBoxes)); }

// What the frame offers: the boxes a window states, else, for a window typed as a dialog,
// a close box alone; the window manager's own choice for any other.
void applyFrame(GtkWidget* window) {
  GdkWindow* own = gtk_widget_get_window(window);
  GtkWindow* w = GTK_WINDOW(window);
  if (!own || gtk_window_get_window_type(w) == GTK_WINDOW_POPUP) return;
  const intptr_t boxes = boxesOf(window);
  if (!(boxes & kStated) && gtk_window_get_type_hint(w) != GDK_WINDOW_TYPE_HINT_DIALOG) return;
  const bool resizable = gtk_window_get_resizable(w);
  const bool minimise = boxes & kMinimise, maximise = boxes & kMaximise;
  gdk_window_set_functions(own, GdkWMFunction(GDK_FUNC_MOVE | (gtk_window_get_deletable(w) ? GDK_FUNC_CLOSE : 0) |
                                              (minimise ? GDK_FUNC_MINIMIZE : 0) | (maximise ? GDK_FUNC_MAXIMIZE : 0) |
                                              (resizable ? GDK_FUNC_RESIZE : 0)));
  // A window drawn without a frame keeps none.
  if (gtk_window_get_decorated(w))
    gdk_window_set_decorations(own, GdkWMDecoration(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU |
                                                    (minimise ? GDK_DECOR_MINIMIZE : 0) |
                                                    (maximise ? GDK_DECOR_MAXIMIZE : 0) |
                                                    (resizable ? GDK_DECOR_RESIZEH : 0)));
}

// A window manager may offer to minimise a modal window whatever its frame asks (one gives
// every dialog the box), and takes the windows it holds with it: the program would vanish
// behind a question nobody can see. A modal window put away comes straight back, unless it
// offers a minimise box of its own.
gboolean onState(GtkWidget* w, GdkEventWindowState* e, gpointer) {
  if (e->changed_mask & GDK_WINDOW_STATE_ICONIFIED && e->new_window_state & GDK_WINDOW_STATE_ICONIFIED &&
      gtk_window_get_modal(GTK_WINDOW(w)) && !(boxesOf(w) & kMinimise))
    gtk_window_deiconify(GTK_WINDOW(w));
  return FALSE;
}

// Runs after the toolkit's own realize, which sets the frame it would choose itself.
gboolean onRealize(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
  GObject* object = static_cast<GObject*>(g_value_get_object(&params[0]));
  if (!GTK_IS_WINDOW(object)) return TRUE;
  static const char* const kFollowed = "kc-dialog-frame";
  if (!g_object_get_data(object, kFollowed)) {
    g_object_set_data(object, kFollowed, GINT_TO_POINTER(1));
    for (const char* change : {"notify::resizable", "notify::decorated", "notify::deletable"})
      g_signal_connect(object, change, G_CALLBACK(+[](GObject* w, GParamSpec*, gpointer) { applyFrame(GTK_WIDGET(w)); }),
                       nullptr);
    g_signal_connect(object, "window-state-event", G_CALLBACK(onState), nullptr);
  }
  applyFrame(GTK_WIDGET(object));
  return TRUE;  // stays for every window to come
}
}  // namespace

void SpaceMessage(GtkWidget* messageDialog) {
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(messageDialog));
  GtkWidget* row = area ? gtk_widget_get_parent(area) : nullptr;  // the icon beside the text
  if (!row) return;
  gtk_widget_set_margin_top(row, 18);
  gtk_widget_set_margin_bottom(row, 18);
  gtk_widget_set_margin_start(row, 12);
  gtk_widget_set_margin_end(row, 12);
}

void SetFrameBoxes(GtkWidget* window, bool minimise, bool maximise) {
  g_object_set_data(G_OBJECT(window), kBoxes,
                    reinterpret_cast<gpointer>(kStated | (minimise ? kMinimise : 0) | (maximise ? kMaximise : 0)));
  applyFrame(window);
}

bool HasMinimiseBox(GtkWidget* window) { return boxesOf(window) & kMinimise; }
bool HasMaximiseBox(GtkWidget* window) { return boxesOf(window) & kMaximise; }

void FrameDialogs() {
  g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, onRealize, nullptr, nullptr);
}

}  // namespace fw::dialog_glue
