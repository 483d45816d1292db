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

}  // namespace fw::dialog_glue
