/*
 * Draws and drives a list of rows and columns on one GTK drawing area, with a scroll bar beside it
 * and a text entry laid over it to edit a cell. GTK signals reach the static handlers of Glue,
 * which turn pixels into rows and columns and let many Event_ hooks take a step over before the
 * list acts itself. Column edges are computed from the width text on demand, so painting, hit
 * tests and the editor agree on them. Outside a batch, adding or removing rows goes through
 * updateScrollbar and then Refresh; paint reads the current state each time.
 */
#include "platform/gui/ListBox.h"
#include "platform/gui/ListMeasure.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/ControlSettings.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/GuiGlue.h"
#include "platform/loop/Loop.h"
#include "platform/draw/PictureGlue.h"

namespace fw {

namespace {
// Gives at least one piece, and empty pieces keep their place: "a", two tabs and "b" give "a", ""
// and "b", while an empty string gives one empty cell.
std::vector<std::string> splitTabs(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = s.find('\t', start);
    out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// The list's font on a layout.
void setFont(PangoLayout* layout, const std::string& family, double size, bool bold) {
  // An empty family falls back to Sans, and a size of 0 or less to 10 points. Pango counts sizes
  // in units of PANGO_SCALE.
  PangoFontDescription* d = pango_font_description_from_string(family.empty() ? "Sans" : family.c_str());
  pango_font_description_set_size(d, int((size > 0 ? size : 10) * PANGO_SCALE));
  if (bold) pango_font_description_set_weight(d, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout, d);
  pango_font_description_free(d);
}

// Draws one line of text in the caller's translated coordinates: x is the left edge, and h the
// height the text is centred in. Text longer than width is cut with an ellipsis.
void drawText(cairo_t* cr, const std::string& text, double x, double h, const std::string& family, double size,
              double width, bool bold, bool centred = false) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  setFont(layout, family, size, bold);
  pango_layout_set_text(layout, text.c_str(), -1);
  // A wide picture in a narrow column can make the width negative, and -1 tells Pango to set no
  // limit at all; one pixel keeps the ellipsis working.
  pango_layout_set_width(layout, int(std::max(width, 1.0) * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  if (centred) pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  int tw = 0, th = 0;
  pango_layout_get_pixel_size(layout, &tw, &th);
  // A text 14 pixels high in a row of 20 starts at y 3.
  cairo_move_to(cr, x, (h - th) / 2);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}
}  // namespace

// The width the list loses to its scroll bar. A hidden bar adds nothing, so the result changes as
// the bar comes and goes.
int64_t ListChromeWidth(const ListBox& list) {
  int chrome = 0;
  GList* kids = gtk_container_get_children(GTK_CONTAINER(list.Handle()));
  for (GList* k = kids; k; k = k->next)
    if (GTK_IS_SCROLLBAR(k->data) && gtk_widget_get_visible(GTK_WIDGET(k->data))) {
      int w = 0;
      gtk_widget_get_preferred_width(GTK_WIDGET(k->data), &w, nullptr);
      chrome += w;
    }
  // The list of children belongs to the caller, the widgets in it do not: only the list is freed.
  g_list_free(kids);
  return chrome;
}

// Unlike ListChromeWidth, this counts the bar even while it is hidden, so a list of this height
// still has room for it when it shows.
int64_t ListOneRowHeight(const ListBox& list) {
  int bar = 0;
  GList* kids = gtk_container_get_children(GTK_CONTAINER(list.Handle()));
  for (GList* k = kids; k; k = k->next)
    if (GTK_IS_SCROLLBAR(k->data)) gtk_widget_get_preferred_height(GTK_WIDGET(k->data), &bar, nullptr);
  g_list_free(kids);
  return std::max<int64_t>(list.HeightForRows(1), bar);
}

// Measures through the widget's own Pango context, so no drawing need be in progress. Headings are
// measured bold because paint draws them bold; a text 50 pixels wide needs 56.
int64_t ListTextNeededWidth(const ListBox& list, const std::string& text, bool heading) {
  PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(list.Handle()), text.c_str());
  setFont(layout, list.FontFamily() == "System" ? std::string() : list.FontFamily(), list.FontSize(), heading);
  int tw = 0, th = 0;
  pango_layout_get_pixel_size(layout, &tw, &th);
  g_object_unref(layout);
  // Cells start 4 pixels in and keep 2 clear at their end; headings 4 and 2 as well.
  return tw + 6;
}

// Measures on the cell's own cairo context, without padding and with fractions of a pixel kept,
// for a handler that paints its own text. Without a context the width is 0.
double ListCellTextWidth(const ListBox& list, const Graphics& cell, const std::string& text) {
  auto* cr = reinterpret_cast<cairo_t*>(static_cast<intptr_t>(cell.Handle(1)));
  if (!cr) return 0;
  PangoLayout* layout = pango_cairo_create_layout(cr);
  setFont(layout, list.FontFamily(), list.FontSize(), false);
  pango_layout_set_text(layout, text.c_str(), -1);
  PangoRectangle logical {};
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return double(logical.width) / PANGO_SCALE;
}

// The GTK callbacks. The user pointer is the ListBox itself, and being nested gives them its
// private state.
struct ListBox::Glue {
  static ListBox& self(gpointer p) { return *static_cast<ListBox*>(p); }

  static gboolean draw(GtkWidget* w, cairo_t* cr, gpointer p) {
    ListBox& l = self(p);
    Guarded([&] { paint(l, w, cr); });
    return FALSE;
  }

  // Serves both the draw signal and PaintToPicture, so it may use only the widget's size and the
  // context it is given. The order is the layering: cells, grid, empty text, headings, and the
  // drop line over them all.
  static void paint(ListBox& l, GtkWidget* w, cairo_t* cr) {
    const int width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Holds one entry more than there are columns, so that lefts[c + 1] is the right edge of
    // column c, the last one included.
    const auto lefts = l.columnLefts();
    const int64_t rh = l.rowHeight_, top = l.headerHeight();
    // Rows, the empty ones below the last included, so that painted backgrounds fill the list.
    for (int64_t y = top, r = l.scroll_; y < height; y += rh, ++r) {
      // Null below the last row. The background hook is still called there, so a handler must
      // accept a row number of RowCount() or more.
      const Row* row = l.rowAt(r);
      for (int64_t c = 0; c < l.columnCount_; ++c) {
        const double cx = double(lefts[size_t(c)]), cw = double(lefts[size_t(c) + 1] - lefts[size_t(c)]);
        // Each cell is clipped and moved to its own origin: hooks draw from 0,0 and cannot spill
        // into the next cell. The restore at the end undoes both.
        cairo_save(cr);
        cairo_rectangle(cr, cx, double(y), cw, double(rh));
        cairo_clip(cr);
        cairo_translate(cr, cx, double(y));
        bool painted = false;
        picture_glue::WithGraphics(cr, int64_t(cw), rh, [&](Graphics& g) { painted = l.Event_CellBackgroundPaint(g, r, c); });
        // A hook that painted the background has also taken over showing the selection; the list's
        // highlight would cover its work.
        if (!painted && row && row->selected) {
          cairo_set_source_rgb(cr, 0.21, 0.52, 0.89);
          cairo_paint(cr);
        }
        bool textDone = false;
        if (row) {
          // A handler that answers false may still choose the colour the list draws the text in.
          std::optional<Color> chosen;
          picture_glue::WithGraphics(cr, int64_t(cw), rh, [&](Graphics& g) {
            // The colour counts as chosen only when it differs from the one the Graphics began
            // with.
            const uint32_t before = g.ForeColor().ToInteger();
            textDone = l.Event_CellTextPaint(g, r, c, 4, rh - 5);
            if (g.ForeColor().ToInteger() != before) chosen = g.ForeColor();
          });
          if (!textDone) {
            double x = 4;
            if (c == 0 && row->picture) {
              cairo_surface_t* s = picture_glue::Surface(*row->picture);
              cairo_set_source_surface(cr, s, 2, (double(rh) - cairo_image_surface_get_height(s)) / 2);
              cairo_paint(cr);
              // The picture starts at 2 and the text moves over by its width and 2 more: beside a
              // picture 16 wide, which ends at 18, the text starts at 22.
              x += cairo_image_surface_get_width(s) + 2;
            }
            if (chosen) cairo_set_source_rgb(cr, chosen->red / 255.0, chosen->green / 255.0, chosen->blue / 255.0);
            else if (row->selected) cairo_set_source_rgb(cr, 1, 1, 1);
            else cairo_set_source_rgb(cr, 0, 0, 0);
            // A row may hold fewer cells than the list has columns; the missing ones show no text.
            if (size_t(c) < row->cells.size())
              drawText(cr, row->cells[size_t(c)].text, x, double(rh), l.fontFamily_, l.FontSize(), cw - x - 2, false,
                       l.ColumnCentred(c));
          }
        }
        cairo_restore(cr);
      }
      if (row && (l.gridDotted_ || l.verticalGridDotted_)) {
        // Over what the cells painted, on the row's last pixel line and the columns' last
        // pixel columns, one pixel on, one off.
        const double dots[] = {1, 1};
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0.63, 0.63, 0.63);
        cairo_set_line_width(cr, 1);
        cairo_set_dash(cr, dots, 2, 0);
        if (l.gridDotted_) {
          // Half a pixel back, a line one pixel wide fills exactly one pixel row: with y + rh at
          // 40 it is centred on 39.5 and covers 39 to 40.
          cairo_move_to(cr, 0, double(y + rh) - 0.5);
          cairo_line_to(cr, double(width), double(y + rh) - 0.5);
        }
        // The loop stops one short, so the last column gets no line at its right edge.
        if (l.verticalGridDotted_)
          for (int64_t c = 0; c + 1 < l.columnCount_; ++c) {
            cairo_move_to(cr, double(lefts[size_t(c) + 1]) - 0.5, double(y));
            cairo_line_to(cr, double(lefts[size_t(c) + 1]) - 0.5, double(y + rh));
          }
        cairo_stroke(cr);
        cairo_restore(cr);
      }
    }
    // The text shown for an empty list takes the place of the first row, 6 pixels in from both
    // sides.
    if (l.rows_.empty() && !l.emptyText_.empty()) {
      cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
      cairo_save(cr);
      cairo_translate(cr, 0, double(top));
      drawText(cr, l.emptyText_, 6, double(rh), l.fontFamily_, l.FontSize(), width - 12, false);
      cairo_restore(cr);
    }
    if (l.hasHeading_) {
      for (int64_t c = 0; c < l.columnCount_; ++c) {
        cairo_save(cr);
        const double cx = double(lefts[size_t(c)]), cw = double(lefts[size_t(c) + 1] - lefts[size_t(c)]);
        cairo_rectangle(cr, cx, 0, cw, double(top));
        cairo_clip(cr);
        cairo_translate(cr, cx, 0);
        // Each hook answers true when it painted, and the list draws nothing of its own there.
        bool background = false, content = false;
        picture_glue::WithGraphics(cr, int64_t(cw), top, [&](Graphics& g) { background = l.Event_HeaderBackgroundPaint(g, c); });
        if (!background) {
          cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
          cairo_paint(cr);
        }
        picture_glue::WithGraphics(cr, int64_t(cw), top, [&](Graphics& g) { content = l.Event_HeaderContentPaint(g, c); });
        if (!content) {
          cairo_set_source_rgb(cr, 0, 0, 0);
          std::string h = l.Heading(c);
          if (c == l.sortColumn_) h += l.sortDirection_ == SortDirection::Descending ? " \u25BC" : " \u25B2";
          drawText(cr, h, 4, double(top), l.fontFamily_, l.FontSize(), cw - 6, true);
        }
        // The divider on the column's last pixel goes with the list's own background; a hook that
        // painted the background draws its own if it wants one.
        if (!background) {
          cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
          cairo_rectangle(cr, cw - 1, 0, 1, double(top));
          cairo_fill(cr);
        }
        cairo_restore(cr);
      }
    }
    if (l.dragging_ && l.dropAt_ >= 0) {
      cairo_set_source_rgb(cr, 0, 0, 0);
      // A bar two pixels high across the boundary above row dropAt_. With top 20, rows of 20,
      // scroll_ 2 and dropAt_ 5 the boundary is at 80, and the bar covers 79 to 81.
      cairo_rectangle(cr, 0, double(top + (l.dropAt_ - l.scroll_) * rh) - 1, width, 2);
      cairo_fill(cr);
    }
  }

  // After the rows and the bar: the border over their outermost pixels.
  static gboolean frame(GtkWidget* w, cairo_t* cr, gpointer p) {
    if (!self(p).border_) return FALSE;
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, gtk_widget_get_allocated_width(w) - 1, gtk_widget_get_allocated_height(w) - 1);
    cairo_stroke(cr);
    return FALSE;
  }

  // Offers the press in a fixed order: double click, open edit, Event_MouseDown, heading, the
  // space below the rows, Event_CellClick, and last the selection. A step that takes the press
  // returns, so the later ones do not see it.
  static gboolean press(GtkWidget* w, GdkEventButton* e, gpointer p) {
    ListBox& l = self(p);
    Guarded([&] {
      gtk_widget_grab_focus(w);
      const int64_t x = int64_t(e->x), y = int64_t(e->y);
      // GTK sends the second click's plain press before this event, so that press has already been
      // through the steps below.
      if (e->type == GDK_2BUTTON_PRESS) {
        const int64_t row = l.RowFromXY(x, y), col = l.ColumnFromXY(x, y);
        if (row >= 0 && col >= 0 && size_t(col) < l.editable_.size() && l.editable_[size_t(col)]) l.EditCellAt(row, col);
        else l.Event_DoubleClick();
        return;
      }
      if (e->type != GDK_BUTTON_PRESS) return;
      // The edit is tied to a row number, so its text must be stored before this press can sort
      // the rows and put another row there.
      if (l.editRow_ >= 0) l.endEdit(true);
      if (l.Event_MouseDown(x, y)) return;
      if (l.hasHeading_ && y < l.headerHeight()) {
        // Column edges are tested before the heading itself, as the pixels near an edge belong to
        // a column too.
        if (const int64_t edge = l.columnsResizable_ ? l.edgeAt(x) : -1; edge >= 0) {
          l.movingEdge_ = edge;  // a resize, not a sort
          return;
        }
        const int64_t col = l.ColumnFromXY(x, y);
        // Past the last column there is no heading to press; a hook that answers true keeps the
        // press from sorting.
        if (col < 0 || l.Event_HeaderPressed(col)) return;
        if (l.sortColumn_ == col)
          l.sortDirection_ = l.sortDirection_ == SortDirection::Descending ? SortDirection::Ascending : SortDirection::Descending;
        else {
          l.sortColumn_ = col;
          l.sortDirection_ = SortDirection::Ascending;
        }
        // A hook that answers true has done the sorting; the list's own Sort is then left out.
        if (!l.Event_SortColumn(col)) l.Sort();
        l.Refresh();
        return;
      }
      const int64_t row = l.RowFromXY(x, y), col = l.ColumnFromXY(x, y);
      if (row < 0) {
        // A press below the last row clears the selection, unless one is required. Event_Change is
        // raised only when something was selected.
        if (l.SelectedRowCount() && !l.requiresSelection_) {
          for (auto& r : l.rows_) r.selected = false;
          l.Event_Change();
        }
        l.Refresh();
        return;
      }
      // The hook gets the point relative to its cell: with a heading of 20, rows of 18 and scroll_
      // 3, y 60 on row 5 gives 60 - 20 - 36 = 4. Past the last column col is -1, and x is then
      // counted from column 0.
      const auto lefts = l.columnLefts();
      if (l.Event_CellClick(row, col, x - lefts[size_t(std::max<int64_t>(col, 0))],
                            y - l.headerHeight() - (row - l.scroll_) * l.rowHeight_))
        return;
      const bool multi = l.selection_ == Selection::Multiple;
      if (multi && e->state & GDK_CONTROL_MASK) {
        l.rows_[size_t(row)].selected = !l.rows_[size_t(row)].selected;
        l.anchor_ = row;
      } else if (multi && e->state & GDK_SHIFT_MASK && l.anchor_ >= 0) {
        // The anchor stays where it is, so a further Shift press measures from the same row: with
        // anchor 2, row 5 selects 2 to 5, and row 1 after it selects 1 to 2.
        for (int64_t i = 0; i < l.RowCount(); ++i)
          l.rows_[size_t(i)].selected = i >= std::min(row, l.anchor_) && i <= std::max(row, l.anchor_);
      } else if (!l.rows_[size_t(row)].selected || !l.dragReorder_) {
        // In a list that reorders by dragging, a press on a row already selected does not come
        // here: the whole selection stays, so that several rows can be dragged together.
        for (auto& r : l.rows_) r.selected = false;
        l.rows_[size_t(row)].selected = true;
        l.anchor_ = row;
      }
      // Motion compares against this point: a drag starts only after the pointer has moved more
      // than 4 pixels up or down.
      l.pressRow_ = row;
      l.pressY_ = y;
      l.Event_Change();
      l.Refresh();
    });
    return TRUE;
  }

  // An edge being moved takes the whole motion. Otherwise the row events come first, then
  // Event_MouseMove, and then one of two drags: a row dragged out of the list, or rows reordered
  // within it.
  static gboolean motion(GtkWidget*, GdkEventMotion* e, gpointer p) {
    ListBox& l = self(p);
    Guarded([&] {
      const int64_t x = int64_t(e->x), y = int64_t(e->y);
      if (l.movingEdge_ >= 0) {
        // A move without the button held ends the resize, which covers a release that did not
        // arrive here.
        if (e->state & GDK_BUTTON1_MASK) l.moveEdge(l.movingEdge_, x);
        else l.movingEdge_ = -1;
        return;
      }
      const int64_t row = l.RowFromXY(x, y);
      // Events come only when the row changes, the exit before the enter. -1 stands for no row and
      // raises neither.
      if (row != l.overRow_) {
        if (l.overRow_ >= 0) l.Event_MouseExitRow(l.overRow_);
        l.overRow_ = row;
        if (row >= 0) l.Event_MouseEnterRow(row);
      }
      l.Event_MouseMove(x, y);
      if (l.pressRow_ >= 0 && !l.dragReorder_ && (e->state & GDK_BUTTON1_MASK) && std::abs(y - l.pressY_) > 4) {
        const int64_t row = l.pressRow_;
        l.pressRow_ = -1;  // one drag per press
        // The item's rectangle is the whole row as it lies on the drawing area now, scrolling
        // taken into account.
        const int64_t top = l.headerHeight() + (row - l.scroll_) * l.rowHeight_;
        DragItem item(l, 0, top, gtk_widget_get_allocated_width(GTK_WIDGET(l.area_)), l.rowHeight_);
        // The drag begins only when the hook answers true for this item.
        if (l.Event_DragRow(item, row)) item.Drag();
        return;
      }
      // Once the reordering has begun it goes on, even when the pointer comes back within 4 pixels
      // of the press.
      if (l.pressRow_ >= 0 && l.dragReorder_ && (e->state & GDK_BUTTON1_MASK) &&
          (l.dragging_ || std::abs(y - l.pressY_) > 4)) {
        static DragItem reordering;
        // Event_DragRow is called once, as the reordering begins; the moves after that go to
        // Event_DragOver.
        if (!l.dragging_) {
          l.dragging_ = true;
          l.Event_DragRow(reordering, l.pressRow_);
        }
        l.Event_DragOver(x, y, reordering, DragItem::ActionMove);
        // Half a row is added to reach the nearest boundary. With a heading of 20, rows of 20 and
        // no scrolling, y 65 gives 55 / 20 = 2, and y 72 gives 62 / 20 = 3. RowCount() itself
        // means after the last row.
        const int64_t at = l.scroll_ + (y - l.headerHeight() + l.rowHeight_ / 2) / l.rowHeight_;
        l.dropAt_ = std::clamp<int64_t>(at, 0, l.RowCount());
        l.Refresh();
      }
    });
    return FALSE;
  }

  static gboolean release(GtkWidget*, GdkEventButton* e, gpointer p) {
    ListBox& l = self(p);
    Guarded([&] {
      if (l.dragging_ && l.dropAt_ >= 0) {
        // The drag state is cleared before the hook runs, so a redraw from inside it shows no drop
        // line. A hook that answers true has moved the rows itself.
        const int64_t to = l.dropAt_;
        l.dragging_ = false;
        l.dropAt_ = -1;
        if (!l.Event_DragReorderRows(to, -1)) l.moveRows(to);
      }
      // Also ends a press that did not become a drag, and a column resize.
      l.dragging_ = false;
      l.pressRow_ = -1;
      l.movingEdge_ = -1;
      l.Event_MouseUp(int64_t(e->x), int64_t(e->y));
      l.Refresh();
    });
    return TRUE;
  }

  static gboolean leave(GtkWidget*, GdkEventCrossing*, gpointer p) {
    ListBox& l = self(p);
    Guarded([&] {
      if (l.overRow_ >= 0) l.Event_MouseExitRow(l.overRow_);
      // With no row remembered, the next motion over the list raises Event_MouseEnterRow again,
      // even for the same row.
      l.overRow_ = -1;
      l.Event_MouseExit();
    });
    return FALSE;
  }

  static gboolean scroll(GtkWidget*, GdkEventScroll* e, gpointer p) {
    ListBox& l = self(p);
    int64_t dx, dy;
    glue::WheelDeltas(e, dx, dy);
    // Three rows for each unit of dy; SetScrollPosition keeps the result within the list.
    Guarded([&] { l.SetScrollPosition(l.scroll_ + dy * 3); });
    return TRUE;
  }

  static gboolean key(GtkWidget* w, GdkEventKey* e, gpointer p) {
    ListBox& l = self(p);
    bool handled = false;
    Guarded([&] {
      // This callback holds a reference to the list, which is why the destructor calls
      // EndComposing.
      const auto late = [&l](const std::string& text) { l.Event_KeyDown(text); };
      if (glue::ComposeKey(w, e, late) == glue::Compose::Pending) {
        handled = true;
        return;
      }
      std::string k = glue::KeyText(e);
      // The hook sees every finished key before the arrows do, and by answering true keeps the
      // selection from moving.
      if (!k.empty() && l.Event_KeyDown(k)) { handled = true; return; }
      if (k.size() == 1 && (k[0] == 30 || k[0] == 31) && l.RowCount()) {
        // 31 moves down and 30 up. With nothing selected either one selects row 0, and at both
        // ends the row stays put.
        int64_t at = l.SelectedRowIndex();
        at = std::clamp<int64_t>(at < 0 ? 0 : at + (k[0] == 31 ? 1 : -1), 0, l.LastIndex());
        l.SetSelectedRowIndex(at);
        // Scrolls just far enough to show the row: with 10 rows in view from row 0, moving to row
        // 10 scrolls to 1.
        if (at < l.scroll_) l.SetScrollPosition(at);
        else if (at >= l.scroll_ + l.VisibleRowCount()) l.SetScrollPosition(at - l.VisibleRowCount() + 1);
        handled = true;
      }
    });
    return handled;
  }

  // Takes the bar's value over into scroll_. SetScrollPosition sets scroll_ before the bar, so the
  // signal it causes finds them equal and stops here.
  static void scrolled(GtkAdjustment* a, gpointer p) {
    ListBox& l = self(p);
    const int64_t v = int64_t(std::lround(gtk_adjustment_get_value(a)));
    if (v == l.scroll_) return;
    l.scroll_ = v;
    gtk_widget_queue_draw(GTK_WIDGET(l.area_));
  }

  // A new height changes how many rows fit, and with it the bar's page and whether the bar is
  // needed.
  static void sized(GtkWidget*, GdkRectangle*, gpointer p) { self(p).updateScrollbar(); }

  // Escape drops the edit; Return, Enter and Tab store it. TRUE ends the key's handling here, so
  // Tab does not also move the focus.
  static gboolean editKey(GtkWidget*, GdkEventKey* e, gpointer p) {
    ListBox& l = self(p);
    if (e->keyval == GDK_KEY_Escape) { Guarded([&] { l.endEdit(false); }); return TRUE; }
    if (e->keyval == GDK_KEY_Return || e->keyval == GDK_KEY_KP_Enter || e->keyval == GDK_KEY_Tab) {
      Guarded([&] { l.endEdit(true); });
      return TRUE;
    }
    return FALSE;
  }
};

// The grid is the control's outer widget, Handle(), and the drawing area its inner one. The
// overlay in the first column holds the drawing area with the editor above it; the scroll bar has
// the second column to itself.
ListBox::ListBox() : Control(gtk_drawing_area_new(), gtk_grid_new()) {
  auto* grid = GTK_WIDGET(Handle());
  area_ = widget();
  auto* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(area_));
  gtk_widget_set_hexpand(overlay, TRUE);
  gtk_widget_set_vexpand(overlay, TRUE);
  gtk_grid_attach(GTK_GRID(grid), overlay, 0, 0, 1, 1);
  scrollbar_ = gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, gtk_adjustment_new(0, 0, 1, 1, 1, 1));
  gtk_grid_attach(GTK_GRID(grid), GTK_WIDGET(scrollbar_), 1, 0, 1, 1);
  editor_ = gtk_entry_new();
  // An entry asks for a width of many characters by default; one character lets EditCellAt make it
  // as narrow as the column.
  gtk_entry_set_width_chars(GTK_ENTRY(editor_), 1);
  // Aligned to the start both ways, the entry is placed by its margins alone, which EditCellAt
  // sets to the cell's corner.
  gtk_widget_set_halign(GTK_WIDGET(editor_), GTK_ALIGN_START);
  gtk_widget_set_valign(GTK_WIDGET(editor_), GTK_ALIGN_START);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), GTK_WIDGET(editor_));
  gtk_widget_show_all(grid);
  gtk_widget_hide(GTK_WIDGET(editor_));
  // A later gtk_widget_show_all on the window must not uncover the editor; from here on EditCellAt
  // shows it.
  gtk_widget_set_no_show_all(GTK_WIDGET(editor_), TRUE);

  auto* a = GTK_WIDGET(area_);
  gtk_widget_set_can_focus(a, TRUE);
  // A drawing area does not ask for these events by itself; without the mask the press, motion,
  // wheel and key handlers would not be called.
  gtk_widget_add_events(a, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                               GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK);
  g_signal_connect(a, "draw", G_CALLBACK(Glue::draw), this);
  g_signal_connect(a, "button-press-event", G_CALLBACK(Glue::press), this);
  g_signal_connect(a, "button-release-event", G_CALLBACK(Glue::release), this);
  g_signal_connect(a, "motion-notify-event", G_CALLBACK(Glue::motion), this);
  g_signal_connect(a, "leave-notify-event", G_CALLBACK(Glue::leave), this);
  g_signal_connect(a, "scroll-event", G_CALLBACK(Glue::scroll), this);
  g_signal_connect(a, "key-press-event", G_CALLBACK(Glue::key), this);
  g_signal_connect(a, "size-allocate", G_CALLBACK(Glue::sized), this);
  g_signal_connect_after(grid, "draw", G_CALLBACK(Glue::frame), this);
  g_signal_connect(gtk_range_get_adjustment(GTK_RANGE(scrollbar_)), "value-changed", G_CALLBACK(Glue::scrolled), this);
  g_signal_connect(editor_, "key-press-event", G_CALLBACK(Glue::editKey), this);
}

ListBox::~ListBox() {
  glue::EndComposing(GTK_WIDGET(area_));
  // These handlers carry the list as their data. Should a widget outlive the list, it must not
  // call back into it.
  g_signal_handlers_disconnect_matched(gtk_range_get_adjustment(GTK_RANGE(scrollbar_)), G_SIGNAL_MATCH_DATA, 0, 0,
                                       nullptr, nullptr, this);
  g_signal_handlers_disconnect_matched(editor_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  g_signal_handlers_disconnect_matched(Handle(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
}

// The one bounds check for row access: null for a row outside the list. The pointer holds only
// until rows_ changes, as an insert may move the rows in memory.
ListBox::Row* ListBox::rowAt(int64_t r) { return r >= 0 && r < RowCount() ? &rows_[size_t(r)] : nullptr; }
const ListBox::Row* ListBox::rowAt(int64_t r) const { return r >= 0 && r < RowCount() ? &rows_[size_t(r)] : nullptr; }

// There is at least one column, which the width computation relies on. Fewer columns drop the
// headings and editable flags past the end, while the rows keep their cells.
void ListBox::SetColumnCount(int64_t n) {
  columnCount_ = std::max<int64_t>(n, 1);
  headings_.resize(size_t(columnCount_));
  editable_.resize(size_t(columnCount_));
  Refresh();
}

// Kept as text and read again at each layout, so shares and percentages follow the list's width. A
// part that is no number makes std::stod throw then, not here.
void ListBox::SetColumnWidths(const std::string& widths) {
  widthSpec_ = widths;
  Refresh();
}

std::vector<int64_t> ListBox::columnLefts() const {
  return columnLeftsAt(std::max<int64_t>(gtk_widget_get_allocated_width(GTK_WIDGET(area_)), 1));
}

int64_t ListBox::HeadingNeededWidth(const std::string& text) const { return ListTextNeededWidth(*this, text, true); }

// Answers the present width when there are no headings, or when they do not fit even with 1000
// pixels added to the drawing area.
int64_t ListBox::HeadingsNeededWidth() const {
  if (!hasHeading_) return Width();
  const int64_t least = headingsLeastWidth(std::max<int64_t>(Width() - ListChromeWidth(*this), 1) + 1000);
  return least > 0 ? least : Width();
}

// Gives 0 when there are no headings or when no area up to 32000 pixels fits them.
int64_t ListBox::HeadingsLeastWidth() const { return hasHeading_ ? std::max<int64_t>(headingsLeastWidth(32000), 0) : 0; }

int64_t ListBox::headingsLeastWidth(int64_t areaLimit) const {
  // The drawing area is the list less its scroll bar, when that shows. The least area at
  // which they fit, whatever the width now: a list wider than that may still be narrowed.
  const int64_t chrome = ListChromeWidth(*this);
  const auto fitsAt = [this](int64_t area) {
    bool fits = false;
    columnLeftsAt(area, &fits);
    return fits;
  };
  // The search below needs an upper end that fits; -1 tells the callers there is none within the
  // limit.
  if (!fitsAt(areaLimit)) return -1;
  int64_t low = 1, high = areaLimit;
  // Halves the range with `high` as a width known to fit, taking it that an area which fits goes
  // on fitting as it widens. The chrome is added last, to turn the area's width into the list's.
  while (low < high) {
    const int64_t mid = low + (high - low) / 2;
    if (fitsAt(mid)) high = mid;
    else low = mid + 1;
  }
  return high + chrome;
}

// Turns the width text into column edges for a drawing area `total` wide. "100,*,2*" at 400 leaves
// 300 for three shares and gives 0, 100, 200, 400. `fits`, when passed, tells whether each column
// holds its heading.
std::vector<int64_t> ListBox::columnLeftsAt(int64_t total, bool* fits) const {
  if (fits) *fits = true;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= widthSpec_.size() && !widthSpec_.empty()) {
    size_t end = widthSpec_.find(',', start);
    parts.push_back(widthSpec_.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::vector<double> widths(size_t(columnCount_), -1);  // -1: a share of the rest
  double fixed = 0, shares = 0;
  for (size_t c = 0; c < widths.size(); ++c) {
    // A column without a part of its own counts as "*", one share.
    std::string p = c < parts.size() ? parts[c] : "*";
    p.erase(std::remove(p.begin(), p.end(), ' '), p.end());
    if (p.empty() || p.back() == '*') {
      // Shares are stored negative to tell them from pixel widths: "2*" becomes -2, and a bare "*"
      // or an empty part -1.
      widths[c] = -(p.size() > 1 ? std::stod(p.substr(0, p.size() - 1)) : 1.0);
      shares += -widths[c];
    } else if (p.back() == '%') {
      // A percentage is of the whole area, not of what the fixed columns leave.
      widths[c] = std::stod(p.substr(0, p.size() - 1)) * double(total) / 100.0;
      fixed += widths[c];
    } else {
      widths[c] = std::stod(p);
      fixed += widths[c];
    }
  }
  // A set column too narrow for its heading gets what the heading needs, from the shared
  // rest, while the sharing columns keep room for theirs.
  std::vector<double> need(widths.size(), 0);
  if (hasHeading_) {
    double sharedNeed = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
      const std::string& h = c < headings_.size() ? headings_[c] : std::string();
      need[c] = h.empty() ? 0 : double(HeadingNeededWidth(h));
      if (widths[c] < 0) sharedNeed += need[c];
    }
    // Without a sharing column there is no rest to take from, so nothing is widened. For "40,*" at
    // 300 with headings needing 60 and 50, the first lacks 20; 300 - 40 - 20 = 240 still covers
    // the 50, so it becomes 60.
    for (size_t c = 0; shares > 0 && c < widths.size(); ++c) {
      const double more = widths[c] >= 0 ? need[c] - widths[c] : 0;
      if (more > 0 && double(total) - fixed - more >= sharedNeed) {
        widths[c] += more;
        fixed += more;
      }
    }
  }
  // A sharing column whose share is short of its heading takes what the heading needs,
  // while the rest holds it; the others share what is left.
  for (bool again = hasHeading_; again;) {
    // Each column that takes its need shrinks the rest for the others, so they are all tested
    // again. Every repeat follows at least one column turned fixed, so the loop ends.
    again = false;
    for (size_t c = 0; c < widths.size(); ++c) {
      if (widths[c] >= 0 || need[c] <= 0) continue;
      const double rest = double(total) - fixed;
      // For "*,*,*" at 300 with needs of 150, 60 and 20, each share is 100. The first takes 150,
      // and the others then get 75 each, enough for both.
      if (rest * -widths[c] / std::max(shares, 1.0) >= need[c] || rest < need[c]) continue;
      // The width is still negative here, so adding it takes the column's shares off the total; it
      // must come before the width is overwritten.
      shares += widths[c];
      widths[c] = need[c];
      fixed += need[c];
      again = true;
    }
  }
  const double rest = std::max(0.0, double(total) - fixed);
  std::vector<int64_t> lefts { 0 };
  double x = 0;
  for (size_t c = 0; c < widths.size(); ++c) {
    x += widths[c] < 0 ? rest * -widths[c] / std::max(shares, 1.0) : widths[c];
    // The running sum is rounded, not each width, so that errors do not add up: three equal shares
    // of 100 give 0, 33, 67, 100.
    lefts.push_back(int64_t(std::lround(x)));
    if (fits && lefts[c + 1] - lefts[c] < int64_t(need[c])) *fits = false;
  }
  return lefts;
}

// The number of the column whose right edge lies within 4 pixels of x, or -1. The last column's
// right edge cannot be moved. Searching from the right picks the later of two edges that coincide,
// so a column dragged shut can be pulled open again.
int64_t ListBox::edgeAt(int64_t x) const {
  const auto lefts = columnLefts();
  for (int64_t b = columnCount_ - 2; b >= 0; --b)
    if (std::abs(x - lefts[size_t(b) + 1]) <= 4) return b;
  return -1;
}

// Moves one boundary and shares the change between the two columns beside it: with edges 0, 100,
// 200, 300, moving edge 0 to 130 gives "130,70,*".
void ListBox::moveEdge(int64_t edge, int64_t x) {
  if (edge < 0 || edge + 1 >= columnCount_) return;
  const auto lefts = columnLefts();
  const size_t b = size_t(edge);
  // Held between the outer edges of the two columns, so neither width goes below 0.
  x = std::clamp<int64_t>(x, lefts[b], lefts[b + 2]);
  // In pixels from now on; the last column takes what the others leave, as the list widens.
  std::string widths;
  for (size_t c = 0; c + 1 < size_t(columnCount_); ++c) {
    const int64_t w = c == b ? x - lefts[b] : c == b + 1 ? lefts[b + 2] - x : lefts[c + 1] - lefts[c];
    widths += std::to_string(w) + ",";
  }
  widths += "*";
  if (widths == widthSpec_) return;
  widthSpec_ = widths;
  Refresh();
}

int64_t ListBox::ColumnWidth(int64_t col) const {
  auto l = columnLefts();
  return col >= 0 && col < columnCount_ ? l[size_t(col) + 1] - l[size_t(col)] : 0;
}

std::string ListBox::Heading(int64_t col) const {
  return col >= 0 && size_t(col) < headings_.size() ? headings_[size_t(col)] : std::string();
}
// The flags grow as needed, so a column may be centred before the column count is set.
void ListBox::SetColumnCentred(int64_t col, bool centred) {
  if (col < 0) return;
  if (size_t(col) >= centred_.size()) centred_.resize(size_t(col) + 1, false);
  centred_[size_t(col)] = centred;
  Refresh();
}

bool ListBox::ColumnCentred(int64_t col) const { return col >= 0 && size_t(col) < centred_.size() && centred_[size_t(col)]; }

// A heading past the present column count is stored but not drawn; SetColumnCount later keeps or
// drops it.
void ListBox::SetHeading(int64_t col, const std::string& text) {
  if (col < 0) return;
  if (size_t(col) >= headings_.size()) headings_.resize(size_t(col) + 1);
  headings_[size_t(col)] = text;
  Refresh();
}
void ListBox::SetHasHeading(bool v) {
  hasHeading_ = v;
  // The heading takes height from the rows, so the number in view changes with it.
  updateScrollbar();
  Refresh();
}
// The same text fills the headings or adds a row, depending on whether the heading is on at this
// moment, so SetHasHeading must come first.
void ListBox::SetInitialValue(const std::string& tabbed) {
  auto cells = splitTabs(tabbed);
  if (hasHeading_)
    for (size_t c = 0; c < cells.size(); ++c) SetHeading(int64_t(c), cells[c]);
  else AddRow(cells);
}

void ListBox::AddRow(const std::vector<std::string>& cells) { AddRowAt(RowCount(), cells); }

void ListBox::AddRowAt(int64_t index, const std::vector<std::string>& cells) {
  // An index out of range adds the row at the nearer end instead of failing.
  index = std::clamp<int64_t>(index, 0, RowCount());
  Row r;
  for (auto& c : cells) r.cells.push_back(Cell { c, {} });
  rows_.insert(rows_.begin() + index, std::move(r));
  // The anchor stays with its row: anchor 3 becomes 4 when a row goes in at 1.
  if (anchor_ >= index) ++anchor_;
  // In a batch the scroll bar and the redraw wait for EndUpdate, so adding many rows pays for them
  // once.
  if (batch_) return;
  updateScrollbar();
  Refresh();
}

void ListBox::EndUpdate() {
  // Batches nest: only the end of the outermost one updates the list, and an end without a batch
  // does nothing.
  if (batch_ > 0 && --batch_ == 0) {
    updateScrollbar();
    Refresh();
  }
}

void ListBox::RemoveRowAt(int64_t index) {
  if (!rowAt(index)) throw OutOfBoundsException("no row " + std::to_string(index));
  const bool wasSelected = rows_[size_t(index)].selected;
  rows_.erase(rows_.begin() + index);
  // The anchor goes with its row, or moves up by one when a row above it goes.
  if (anchor_ == index) anchor_ = -1;
  else if (anchor_ > index) --anchor_;
  updateScrollbar();
  Refresh();
  // Raised last, so that a handler finds the row gone and the scroll bar up to date.
  if (wasSelected) Event_Change();
}

void ListBox::RemoveAllRows() {
  // Read before the rows are cleared, as the answer decides whether Event_Change is raised at the
  // end.
  const bool hadSelection = SelectedRowCount() > 0;
  rows_.clear();
  anchor_ = -1;
  scroll_ = 0;
  // The edited row is gone, so the entry is closed without storing its text.
  if (editRow_ >= 0) endEdit(false);
  updateScrollbar();
  Refresh();
  if (hadSelection) Event_Change();
}

std::string ListBox::CellValueAt(int64_t row, int64_t col) const {
  const Row* r = rowAt(row);
  return r && col >= 0 && size_t(col) < r->cells.size() ? r->cells[size_t(col)].text : std::string();
}
void ListBox::SetCellValueAt(int64_t row, int64_t col, const std::string& v) {
  Row* r = rowAt(row);
  if (!r || col < 0) return;
  // A row shorter than the column gets empty cells up to it.
  if (size_t(col) >= r->cells.size()) r->cells.resize(size_t(col) + 1);
  r->cells[size_t(col)].text = v;
  if (!batch_) Refresh();
}
std::any ListBox::CellTagAt(int64_t row, int64_t col) const {
  const Row* r = rowAt(row);
  return r && col >= 0 && size_t(col) < r->cells.size() ? r->cells[size_t(col)].tag : std::any();
}
// Changes no pixels by itself, so there is no redraw; after a tag that a paint hook reads has
// changed, call Refresh.
void ListBox::SetCellTagAt(int64_t row, int64_t col, std::any tag) {
  Row* r = rowAt(row);
  if (!r || col < 0) return;
  if (size_t(col) >= r->cells.size()) r->cells.resize(size_t(col) + 1);
  r->cells[size_t(col)].tag = std::move(tag);
}
std::any ListBox::RowTagAt(int64_t row) const {
  const Row* r = rowAt(row);
  return r ? r->tag : std::any();
}
void ListBox::SetRowTagAt(int64_t row, std::any tag) {
  if (Row* r = rowAt(row)) r->tag = std::move(tag);
}
std::shared_ptr<Picture> ListBox::RowPictureAt(int64_t row) const {
  const Row* r = rowAt(row);
  return r ? r->picture : nullptr;
}
void ListBox::SetRowPictureAt(int64_t row, std::shared_ptr<Picture> pic) {
  if (Row* r = rowAt(row)) r->picture = std::move(pic);
  Refresh();
}
void ListBox::SetRowHeight(int64_t h) {
  // The floor of 8 also keeps the divisions by rowHeight_ in RowFromXY and VisibleRowCount away
  // from zero.
  rowHeight_ = std::max<int64_t>(h, 8);
  updateScrollbar();
  Refresh();
}

int64_t ListBox::SelectedRowIndex() const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].selected) return int64_t(i);
  return -1;
}
// Selects this row alone; a row outside the list, such as -1, clears the selection. Event_Change
// comes only when some row's state really changed.
void ListBox::SetSelectedRowIndex(int64_t row) {
  bool changed = false;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const bool on = int64_t(i) == row;
    changed = changed || rows_[i].selected != on;
    rows_[i].selected = on;
  }
  anchor_ = row;
  Refresh();
  if (changed) Event_Change();
}
bool ListBox::Selected(int64_t row) const {
  const Row* r = rowAt(row);
  return r && r->selected;
}
void ListBox::SetSelected(int64_t row, bool on) {
  Row* r = rowAt(row);
  if (!r || r->selected == on) return;
  // In single selection the other rows are cleared first. Turning a row off leaves the others
  // alone.
  if (on && selection_ == Selection::Single)
    for (auto& x : rows_) x.selected = false;
  r->selected = on;
  Refresh();
  Event_Change();
}
int64_t ListBox::SelectedRowCount() const {
  return std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.selected; });
}

int64_t ListBox::VisibleRowCount() const {
  const int64_t h = gtk_widget_get_allocated_height(GTK_WIDGET(area_)) - headerHeight();
  // Whole rows only, and at least one: an area of 205 with a heading of 20 and rows of 20 gives
  // 185 / 20 = 9.
  return std::max<int64_t>(h / rowHeight_, 1);
}

void ListBox::SetScrollPosition(int64_t row) {
  // The last page stays full: with 50 rows and 9 in view, the top row can be 41 at most.
  const int64_t maxTop = std::max<int64_t>(RowCount() - VisibleRowCount(), 0);
  scroll_ = std::clamp<int64_t>(row, 0, maxTop);
  gtk_adjustment_set_value(gtk_range_get_adjustment(GTK_RANGE(scrollbar_)), double(scroll_));
  Refresh();
}

// Gives -1 on the heading and below the last row. With a heading of 20, rows of 20 and scroll_ 4,
// y 65 is row 4 + 45 / 20 = 6.
int64_t ListBox::RowFromXY(int64_t x, int64_t y) const {
  (void)x;
  if (y < headerHeight()) return -1;
  const int64_t r = scroll_ + (y - headerHeight()) / rowHeight_;
  return r < RowCount() ? r : -1;
}

// Asks for the pointer's position in the top-level window and translates it to the drawing area.
// Before the list is realized it answers false and leaves x and y untouched.
bool ListBox::PointerPosition(int64_t& x, int64_t& y) const {
  GtkWidget* a = GTK_WIDGET(area_);
  GtkWidget* top = gtk_widget_get_toplevel(a);
  GdkWindow* win = gtk_widget_get_window(top);
  if (!win || !gtk_widget_get_realized(a)) return false;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(win)));
  int px = 0, py = 0, lx = 0, ly = 0;
  gdk_window_get_device_position(win, pointer, &px, &py, nullptr);
  if (!gtk_widget_translate_coordinates(top, a, px, py, &lx, &ly)) return false;
  x = lx;
  y = ly;
  return true;
}

// An edge belongs to the column on its right, and a column of width 0 is not found. Past the last
// column the answer is -1.
int64_t ListBox::ColumnFromXY(int64_t x, int64_t) const {
  auto lefts = columnLefts();
  for (int64_t c = 0; c < columnCount_; ++c)
    if (x >= lefts[size_t(c)] && x < lefts[size_t(c) + 1]) return c;
  return -1;
}

void ListBox::SetFont(const std::string& family, double size) {
  // Both desktop names are stored as an empty family; smallFont_ is what tells them apart.
  fontFamily_ = family == "System" || family == "SmallSystem" ? std::string() : family;
  // A size alone (the family left empty) keeps the small desktop font.
  if (!family.empty()) smallFont_ = family == "SmallSystem";
  fontSize_ = size;
  Refresh();
}

void ListBox::Sort() {
  if (sortColumn_ < 0 || sortDirection_ == SortDirection::None) return;
  const int64_t col = sortColumn_;
  // Row numbers are sorted first and the rows moved afterwards, so Event_CompareRows sees the list
  // in its old order throughout. The sort is stable: equal rows keep their order in both
  // directions.
  std::vector<int64_t> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  // Each row's collation key is made once, the first time a comparison needs it.
  std::vector<std::optional<std::string>> keys(rows_.size());
  auto key = [&](int64_t row) -> const std::string& {
    auto& k = keys[size_t(row)];
    if (!k) {
      // Collation keys compare byte by byte in the locale's order, which is cheaper than collating
      // both texts at each comparison. The key belongs to the caller and is freed once copied.
      gchar* made = g_utf8_collate_key(CellValueAt(row, col).c_str(), -1);
      k = std::string(made);
      g_free(made);
    }
    return *k;
  };
  std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t b) {
    // Descending asks whether b sorts before a: a rule that never answers "equal" still
    // gives a strict order both ways.
    if (sortDirection_ == SortDirection::Descending) std::swap(a, b);
    int64_t result = 0;
    // A hook that answers true has put its verdict in `result`; otherwise the cells' text decides.
    if (!Event_CompareRows(a, b, col, result)) result = key(a).compare(key(b));
    return result < 0;
  });
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  for (int64_t i : order) sorted.push_back(std::move(rows_[size_t(i)]));
  rows_ = std::move(sorted);
  // Row numbers now mean other rows, so a Shift press must not measure from the old one.
  anchor_ = -1;
  Refresh();
}

void ListBox::moveRows(int64_t to) {
  // The selected rows go, in their order, to the drop position.
  std::vector<Row> moving, staying;
  int64_t before = 0;
  for (int64_t i = 0; i < RowCount(); ++i) {
    if (rows_[size_t(i)].selected) {
      // The drop position counts the moving rows above it, which leave first. From A B C D E with
      // B and D selected and `to` 4, two are above, so they go in at 2 of A C E: A C B D E.
      if (i < to) ++before;
      moving.push_back(std::move(rows_[size_t(i)]));
    } else staying.push_back(std::move(rows_[size_t(i)]));
  }
  const int64_t at = std::clamp<int64_t>(to - before, 0, int64_t(staying.size()));
  staying.insert(staying.begin() + at, std::make_move_iterator(moving.begin()), std::make_move_iterator(moving.end()));
  rows_ = std::move(staying);
  Refresh();
}

void ListBox::SetColumnEditable(int64_t col, bool v) {
  if (col < 0) return;
  if (size_t(col) >= editable_.size()) editable_.resize(size_t(col) + 1);
  editable_[size_t(col)] = v;
}

void ListBox::EditCellAt(int64_t row, int64_t col, bool masked) {
  if (!rowAt(row) || col < 0 || col >= columnCount_) return;
  // Must come before the margins are set, as they are measured from scroll_.
  if (row < scroll_ || row >= scroll_ + VisibleRowCount()) SetScrollPosition(row);
  editRow_ = row;
  editCol_ = col;
  auto lefts = columnLefts();
  auto* e = GTK_WIDGET(editor_);
  gtk_widget_set_margin_start(e, int(lefts[size_t(col)]));
  gtk_widget_set_margin_top(e, int(headerHeight() + (row - scroll_) * rowHeight_));
  gtk_widget_set_size_request(e, int(lefts[size_t(col) + 1] - lefts[size_t(col)]), int(rowHeight_));
  // A masked cell shows its characters hidden in the entry; the value stored is the plain text.
  gtk_entry_set_visibility(GTK_ENTRY(e), !masked);
  gtk_entry_set_text(GTK_ENTRY(e), CellValueAt(row, col).c_str());
  gtk_widget_show(e);
  gtk_widget_grab_focus(e);
}

void ListBox::endEdit(bool commit) {
  if (editRow_ < 0) return;
  const int64_t row = editRow_, col = editCol_;
  // Cleared before the entry is hidden and the focus moves, so a call that comes back in meanwhile
  // returns at once.
  editRow_ = editCol_ = -1;
  // Copied, as the string belongs to the entry.
  const std::string text = gtk_entry_get_text(GTK_ENTRY(editor_));
  gtk_widget_hide(GTK_WIDGET(editor_));
  gtk_widget_grab_focus(GTK_WIDGET(area_));
  // The row may have been removed while it was edited; its text is then dropped and no action is
  // raised.
  if (!commit || !rowAt(row)) return;
  SetCellValueAt(row, col, text);
  Event_CellAction(row, col);
}

void ListBox::updateScrollbar() {
  auto* a = gtk_range_get_adjustment(GTK_RANGE(scrollbar_));
  const int64_t visible = VisibleRowCount();
  // The page is the number of rows in view, and the upper end is at least that, so a short list
  // has no travel. GTK clamps the value: at 41 with 9 in view, a list cut to 20 rows goes to 11,
  // and `scrolled` takes that over.
  gtk_adjustment_configure(a, double(scroll_), 0, double(std::max<int64_t>(RowCount(), visible)), 1,
                           double(visible), double(visible));
  // Showing or hiding it changes the rows' width, never their height: no back and forth. It
  // is done from the loop, as this runs in the list's own allocation too, where the grid
  // would not make room anew.
  auto* bar = G_OBJECT(scrollbar_);
  const bool shown = !scrollWhenNeeded_ || RowCount() > visible;
  // The wish is noted before the test below, so an idle call already waiting uses the latest one,
  // and a second is not queued.
  g_object_set_data(bar, "kc-shown", GINT_TO_POINTER(shown ? 1 : 0));
  if (gtk_widget_get_visible(GTK_WIDGET(scrollbar_)) == shown || g_object_get_data(bar, "kc-pending")) return;
  g_object_set_data(bar, "kc-pending", GINT_TO_POINTER(1));
  // The call holds a reference to the bar and touches nothing of the ListBox, so the list may be
  // destroyed before it runs.
  g_idle_add_full(
      G_PRIORITY_HIGH_IDLE,
      +[](gpointer b) -> gboolean {
        g_object_set_data(G_OBJECT(b), "kc-pending", nullptr);
        gtk_widget_set_visible(GTK_WIDGET(b), g_object_get_data(G_OBJECT(b), "kc-shown") != nullptr);
        return G_SOURCE_REMOVE;
      },
      g_object_ref(bar), g_object_unref);
}

void ListBox::SetHasBorder(bool v) {
  if (border_ == v) return;
  border_ = v;
  gtk_widget_queue_draw(GTK_WIDGET(Handle()));
}

void ListBox::SetScrollBarWhenNeeded(bool v) {
  scrollWhenNeeded_ = v;
  // While the bar shows only when needed, a gtk_widget_show_all on the window must not uncover it.
  gtk_widget_set_no_show_all(GTK_WIDGET(scrollbar_), v);
  updateScrollbar();
}

void ListBox::ApplySetting(const std::string& key, const std::string& value) {
  using namespace settings;
  // Some settings go by two names. Changing only the family or the size passes the other along
  // unchanged, and a key not listed here goes to Control.
  if (key == "ColumnCount") SetColumnCount(Integer(value));
  else if (key == "ColumnWidths") SetColumnWidths(value);
  else if (key == "HasHeading" || key == "HeaderVisible") SetHasHeading(Flag(value));
  else if (key == "InitialValue") SetInitialValue(value);
  else if (key == "RowHeight" || key == "DefaultRowHeight") SetRowHeight(Integer(value));
  else if (key == "HeaderHeight") SetHeaderHeight(Integer(value));
  else if (key == "MultiSelect") SetSelectionType(Flag(value) ? Selection::Multiple : Selection::Single);
  else if (key == "SelectionType") SetSelectionType(value == "Multiple" || value == "1" ? Selection::Multiple : Selection::Single);
  else if (key == "AllowDragReorder") SetAllowDragReorder(Flag(value));
  else if (key == "RequiresSelection") SetRequiresSelection(Flag(value));
  else if (key == "ScrollBarWhenNeeded") SetScrollBarWhenNeeded(Flag(value));
  else if (key == "HasBorder") SetHasBorder(Flag(value));
  else if (key == "EmptyText") SetEmptyText(value);
  else if (key == "FontName" || key == "TextFont") SetFont(value, fontSize_);
  else if (key == "FontSize" || key == "TextSize") SetFont(fontFamily_, Number(value));
  else if (key == "SortedColumn") SetSortedColumn(Integer(value));
  else Control::ApplySetting(key, value);
}

}  // namespace fw

namespace fw {

// Paints the rows as scrolled now, at the drawing area's size; the scroll bar and the border
// belong to other widgets and are left out. A list not yet laid out gives a picture of at least
// one pixel each way.
std::shared_ptr<Picture> ListBox::PaintToPicture() {
  GtkWidget* a = GTK_WIDGET(area_);
  const int w = std::max(1, gtk_widget_get_allocated_width(a)), h = std::max(1, gtk_widget_get_allocated_height(a));
  auto pic = Picture::New(w, h);
  cairo_surface_t* s = picture_glue::Surface(*pic);
  cairo_surface_flush(s);
  cairo_t* cr = cairo_create(s);
  Glue::paint(*this, a, cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  // The picture's pixels changed through another context; this tells cairo to drop what it has
  // cached of the surface.
  cairo_surface_mark_dirty(s);
  return pic;
}

}  // namespace fw
