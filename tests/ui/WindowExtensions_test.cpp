// The program's CSS on the screen (a real X display): the scroll-bar sheet in the theme's
// colours replaces the one before, the menu bar and tooltip label take their fixed looks,
// and the dark preference follows.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "tests/ui/ThemeTestSupport.h"
#include "platform/gui/Application.h"
#include "platform/gui/Window.h"
#include "ui/WindowExtensions.h"

namespace {

struct WindowExtensionsTest : testing::Test {
  void SetUp() override { kc_test::ResetThemeState(); }
  void TearDown() override {
    fw::NativeLook::SetScreenStyleSheet("");
    fw::NativeLook::SetPreferDarkTheme(false);
    kc_test::ResetThemeState();
  }
};

// The colour a widget of that CSS node path takes on the screen.
GdkRGBA ColourOf(const char* path, bool background) {
  GtkWidget* menubar = gtk_menu_bar_new();
  GtkWidget* item = gtk_menu_item_new_with_label("File");
  gtk_menu_shell_append(GTK_MENU_SHELL(menubar), item);
  GtkWidget* label = gtk_label_new("tip");
  gtk_widget_set_name(label, "kctooltiplabel");
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(box), menubar);
  gtk_container_add(GTK_CONTAINER(box), label);
  gtk_container_add(GTK_CONTAINER(window), box);
  GtkStyleContext* ctx = gtk_widget_get_style_context(std::string(path) == "menubar" ? menubar : label);
  GdkRGBA c{};
  if (background) {
    GdkRGBA* bg = nullptr;
    gtk_style_context_get(ctx, GTK_STATE_FLAG_NORMAL, "background-color", &bg, nullptr);
    if (bg) {
      c = *bg;
      gdk_rgba_free(bg);
    }
  } else {
    gtk_style_context_get_color(ctx, GTK_STATE_FLAG_NORMAL, &c);
  }
  gtk_widget_destroy(window);
  return c;
}

int Byte(double v) { return int(v * 255 + 0.5); }

TEST_F(WindowExtensionsTest, TheScrollBarSheetFollowsTheThemeAndIsReplaced) {
  const std::string first = Theme::ScrollbarStyleSheet();
  const std::string W = Theme::HexFromColor(Theme::GetColor("bg_window")), B = Theme::HexFromColor(Theme::GetColor("border"));
  EXPECT_EQ(first.rfind("scrollbar { background-color: " + W + "; background-image: none; border: none; }"
                        "scrollbar.vertical { border-left: 1px solid " + B + "; }",
                        0),
            0u);
  EXPECT_NE(first.find("border-radius: 8px; min-width: 8px; min-height: 8px; margin: 4px; }"
                       "scrollbar.vertical slider { min-height: 28px; }"),
            std::string::npos);
  EXPECT_EQ(first.size() - first.rfind("scrollbar.overlay-indicator.horizontal:not(.hovering) slider { min-width: 28px; }"),
            std::string("scrollbar.overlay-indicator.horizontal:not(.hovering) slider { min-width: 28px; }").size());
  WindowExtensions::ApplyLinuxScrollbarCSS();
  WindowExtensions::ApplyLinuxScrollbarCSS();
  EXPECT_EQ(fw::NativeLook::ScreenStyleSheetsAttached(), 1);
  EXPECT_EQ(fw::NativeLook::ScreenStyleSheet(), first);
  for (bool dark : {true, false}) {
    WindowExtensions::SetLinuxGtkDarkPreference(dark);
    EXPECT_EQ(fw::NativeLook::PreferDarkTheme(), dark);
  }
}

TEST_F(WindowExtensionsTest, TheMenuBarAndTooltipLabelTakeTheirFixedLook) {
  // As two openings of the main window ask for them.
  for (int i = 0; i < 2; ++i) {
    WindowExtensions::InjectLinuxMenubarCSS();
    WindowExtensions::InjectLinuxTooltipCSS();
    WindowExtensions::ApplyLinuxScrollbarCSS();
  }
  EXPECT_EQ(fw::NativeLook::ScreenStyleSheetsAttached(), 1);
  const GdkRGBA bar = ColourOf("menubar", true), ink = ColourOf("menubar", false), tip = ColourOf("label", false);
  EXPECT_EQ(Byte(bar.red), 0xec);
  EXPECT_EQ(Byte(bar.green), 0xec);
  EXPECT_EQ(Byte(ink.red), 0x1a);
  EXPECT_EQ(Byte(tip.red), 0x1a);
  EXPECT_EQ(Byte(tip.blue), 0x1a);
  // Under a dark preference the menu bar stays light.
  WindowExtensions::SetLinuxGtkDarkPreference(true);
  EXPECT_EQ(Byte(ColourOf("menubar", true).red), 0xec);
}

}  // namespace

namespace {

// The other desktop's window styles change nothing here, whatever they are given.
TEST_F(WindowExtensionsTest, TheWindowStyleExtensionsLeaveTheWindowAsItWas) {
  fw::Application::StartForTests();
  fw::Window w(fw::Window::Kind::Document, 300, 200);
  w.SetTitle("Styles");
  for (bool on : {true, false}) {
    WindowExtensions::IsToolbarWindow(w, on);
    WindowExtensions::overlaywindow(w, on);
    WindowExtensions::Resizable(w, on);
    WindowExtensions::ChangeWindowStyle(w, -1, on);
    WindowExtensions::ChangeWindowStyleEx(w, -1, on);
  }
  WindowExtensions::FlashWindowEx(w, 1);
  WindowExtensions::SetEraseColor(w, fw::Color::RGB(1, 2, 3));
  WindowExtensions::UnfreezeUpdate(w);
  EXPECT_EQ(w.Title(), "Styles");
  EXPECT_EQ(w.Width(), 300);
  EXPECT_EQ(w.Height(), 200);
  EXPECT_EQ(w.MaximumWidth(), 0);
  EXPECT_TRUE(w.HasTitleBar());
  EXPECT_FALSE(w.Visible());
}

}  // namespace
