/*
 * Runs the GTK colour dialog and converts between 0 to 255 channels and GTK's 0.0 to 1.0. A test
 * hook can answer in place of the user; both ways change color only on confirmation.
 */
#include "platform/gui/ColorChooser.h"

#include <gtk/gtk.h>

#include <cmath>

#include "platform/gui/DialogGlue.h"

namespace fw {

std::function<std::optional<ColorAnswer>(const std::string&, Color)> SelectColorTestHook;

bool SelectColor(Color& color, const std::string& prompt) {
  GtkWidget* d = gtk_color_chooser_dialog_new(prompt.c_str(), nullptr);
  GdkRGBA start { color.red / 255.0, color.green / 255.0, color.blue / 255.0, 1.0 };
  gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(d), FALSE);
  gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(d), &start);
  std::optional<ColorAnswer> answer;
  // Copied, so replacing the global hook while the dialog is open does not affect this call.
  auto hook = SelectColorTestHook;
  const Color from = color;
  // The dialog is gone once Run returns, so its colour is read in the response.
  GdkRGBA chosen = start;
  g_signal_connect(d, "response", G_CALLBACK(+[](GtkDialog* dlg, int, gpointer p) {
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dlg), static_cast<GdkRGBA*>(p));
  }), &chosen);
  // The hook ends the dialog by returning a value, which is kept in answer; nullopt leaves it
  // open.
  const int r = dialog_glue::Run(d, hook ? std::function<bool()>([&] { return (answer = hook(prompt, from)).has_value(); })
                                         : std::function<bool()>());
  if (r == dialog_glue::kAnsweredByTest) {
    if (answer->confirmed) color = answer->color;
    return answer->confirmed;
  }
  if (r != GTK_RESPONSE_OK) return false;
  // Rounded, not cut off: 128 goes in as about 0.502 and comes back as 128, and 0.5 gives 127.5,
  // hence 128.
  color = Color::RGB(int(std::lround(chosen.red * 255)), int(std::lround(chosen.green * 255)),
                     int(std::lround(chosen.blue * 255)));
  return true;
}

}  // namespace fw
