#include "platform/gui/TextArea.h"

#include <gtk/gtk.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "platform/base/String.h"
#include "platform/gui/ControlSettings.h"
#include "platform/gui/EditGlue.h"
#include "platform/gui/GuiGlue.h"
#include "platform/gui/MenuGlue.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/loop/Loop.h"

namespace fw {

namespace {
constexpr const char* kEndMark = "kc-end";
constexpr const char* kTopMark = "kc-top";

GtkTextView* V(void* w) { return GTK_TEXT_VIEW(w); }
GtkTextBuffer* B(void* w) { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(w)); }

bool hasAny(const TextStyle& s) { return s.color || s.bold || s.underline || s.italic || s.font || s.size; }

GtkTextIter iterAt(GtkTextBuffer* b, int64_t pos) {
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_offset(b, &it, int(pos));
  return it;
}

// The attributes in force at a character, from the tags applied there (later tags win).
GtkTextAttributes* attributesAt(GtkTextView* v, int64_t pos) {
  GtkTextIter it = iterAt(gtk_text_view_get_buffer(v), pos);
  GtkTextAttributes* a = gtk_text_view_get_default_attributes(v);
  gtk_text_iter_get_attributes(&it, a);
  return a;
}
// The text between two places, less the characters that carry the tag (none: all of it).
std::string textLeavingOut(GtkTextTag* tag, const GtkTextIter& from, const GtkTextIter& to) {
  std::string out;
  GtkTextIter at = from;
  while (gtk_text_iter_compare(&at, &to) < 0) {
    const bool left = tag && gtk_text_iter_has_tag(&at, tag);
    GtkTextIter next = at;
    if (!tag || !gtk_text_iter_forward_to_tag_toggle(&next, tag) || gtk_text_iter_compare(&next, &to) > 0) next = to;
    if (!left) {
      gchar* t = gtk_text_iter_get_visible_text(&at, &next);
      out += t;
      g_free(t);
    }
    at = next;
  }
  return out;
}
}  // namespace

// One tag per attribute value (a colour, bold on, a size ...), made on first use and kept:
// a log of thousands of styled runs then holds a few dozen tags, where a tag per run made
// every insert slower. Applying a value first takes the other values of that attribute
// off the range, so the last one applied wins as it did with a fresh tag.
struct TextArea::Tags {
  // Values are looked up by number (a colour's RGB, on or off, a size in thousandths of a
  // point); only a font goes by its name.
  struct Family {
    std::map<int64_t, GtkTextTag*> byNumber;
    std::map<std::string, GtkTextTag*> byName;
    size_t size() const { return byNumber.size() + byName.size(); }
  };
  enum { kColor, kBold, kItalic, kUnderline, kFont, kSize, kFamilies };
  Family families[kFamilies];
  using Set = std::array<GtkTextTag*, kFamilies>;  // a style's tag in each family, or none

  std::map<GtkTextTag*, const Family*> familyOf;
  static constexpr size_t kFewValues = 16;

  template <class Map, class Key, class Setup>
  GtkTextTag* get(GtkTextBuffer* b, Family& f, Map& map, const Key& value, Setup setup) {
    auto it = map.find(value);
    if (it != map.end()) return it->second;
    GtkTextTag* t = gtk_text_buffer_create_tag(b, nullptr, nullptr);
    setup(t);
    map.emplace(value, t);
    familyOf[t] = &f;
    return t;
  }

  Set tagsFor(GtkTextBuffer* b, const TextStyle& st) {
    Set set {};
    if (st.color) {
      const Color c = *st.color;
      Family& f = families[kColor];
      set[kColor] = get(b, f, f.byNumber, (int64_t(c.red) << 16) | (int64_t(c.green) << 8) | c.blue, [c](GtkTextTag* t) {
        GdkRGBA rgba { c.red / 255.0, c.green / 255.0, c.blue / 255.0, 1.0 };
        g_object_set(t, "foreground-rgba", &rgba, nullptr);
      });
    }
    // The on-off attributes: one tag for on, one for off, each an integer property.
    auto flag = [&](int i, const std::optional<bool>& v, const char* property, int on, int off) {
      if (!v) return;
      const int value = *v ? on : off;
      Family& f = families[i];
      set[size_t(i)] = get(b, f, f.byNumber, int64_t(*v), [property, value](GtkTextTag* t) { g_object_set(t, property, value, nullptr); });
    };
    flag(kBold, st.bold, "weight", PANGO_WEIGHT_BOLD, PANGO_WEIGHT_NORMAL);
    flag(kItalic, st.italic, "style", PANGO_STYLE_ITALIC, PANGO_STYLE_NORMAL);
    flag(kUnderline, st.underline, "underline", PANGO_UNDERLINE_SINGLE, PANGO_UNDERLINE_NONE);
    if (st.font) {
      const std::string name = *st.font;
      Family& f = families[kFont];
      set[kFont] = get(b, f, f.byName, name, [name](GtkTextTag* t) { g_object_set(t, "family", name.c_str(), nullptr); });
    }
    if (st.size && *st.size > 0) {
      const double pt = *st.size;
      Family& f = families[kSize];
      set[kSize] = get(b, f, f.byNumber, std::llround(pt * 1000), [pt](GtkTextTag* t) { g_object_set(t, "size-points", pt, nullptr); });
    }
    return set;
  }

  // The tags that lie anywhere in the range: those at its start and those switched on in it.
  static std::vector<GtkTextTag*> tagsIn(const GtkTextIter& s, const GtkTextIter& e) {
    std::vector<GtkTextTag*> found;
    auto take = [&found](GSList* list) {
      for (GSList* l = list; l; l = l->next) found.push_back(GTK_TEXT_TAG(l->data));
      g_slist_free(list);
    };
    take(gtk_text_iter_get_tags(&s));
    GtkTextIter it = s;
    while (gtk_text_iter_forward_to_tag_toggle(&it, nullptr) && gtk_text_iter_compare(&it, &e) < 0)
      take(gtk_text_iter_get_toggled_tags(&it, TRUE));
    return found;
  }

  // Only the family's other values that lie in the range are taken off (each removal
  // repaints the range), so the cost does not grow with the number of values in use.
  // Whether the tag lies anywhere in the range; a search for one tag skips what lacks it,
  // where a search for any toggle walks the text to the next one (past the range's end).
  static bool inRange(GtkTextTag* tag, const GtkTextIter& s, const GtkTextIter& e) {
    if (gtk_text_iter_has_tag(&s, tag)) return true;
    GtkTextIter it = s;
    return gtk_text_iter_forward_to_tag_toggle(&it, tag) && gtk_text_iter_compare(&it, &e) < 0;
  }

  void Apply(GtkTextBuffer* b, const GtkTextIter& s, const GtkTextIter& e, const TextStyle& st) {
    if (gtk_text_iter_equal(&s, &e)) return;
    const Set set = tagsFor(b, st);
    std::optional<std::vector<GtkTextTag*>> present;
    for (int i = 0; i < kFamilies; ++i) {
      GtkTextTag* t = set[size_t(i)];
      if (!t) continue;
      Family& f = families[i];
      auto takeOff = [&](GtkTextTag* other) {
        if (other != t && inRange(other, s, e)) gtk_text_buffer_remove_tag(b, other, &s, &e);
      };
      if (f.size() <= kFewValues) {
        // Few values: each is looked for by itself, at a cost that does not grow with the
        // text after the range (many styled stretches painted one after another).
        for (const auto& [value, other] : f.byNumber) takeOff(other);
        for (const auto& [name, other] : f.byName) takeOff(other);
      } else {
        if (!present) present = tagsIn(s, e);
        for (GtkTextTag* other : *present) {
          auto owner = familyOf.find(other);
          if (other != t && owner != familyOf.end() && owner->second == &f) gtk_text_buffer_remove_tag(b, other, &s, &e);
        }
      }
      gtk_text_buffer_apply_tag(b, t, &s, &e);
    }
  }

  // Runs of text just added at the end, from start on, each `chars` long: such text carries
  // no tags yet, so nothing is looked for or taken off, and neighbouring runs that share a
  // value get one application of its tag (each one invalidates the layout of its range).
  void ApplyFresh(GtkTextBuffer* b, const GtkTextIter& start, const std::vector<TextRun>& runs,
                  const std::vector<int>& chars) {
    std::vector<Set> sets;
    sets.reserve(runs.size());
    for (const TextRun& r : runs) sets.push_back(tagsFor(b, r.style));
    for (size_t i = 0; i < kFamilies; ++i) {
      GtkTextIter s = start;
      for (size_t r = 0; r < runs.size();) {
        GtkTextTag* t = sets[r][i];
        int n = 0;
        size_t q = r;
        for (; q < runs.size() && sets[q][i] == t; ++q) n += chars[q];
        GtkTextIter e = s;
        gtk_text_iter_forward_chars(&e, n);
        if (t && n > 0) gtk_text_buffer_apply_tag(b, t, &s, &e);
        s = e;
        r = q;
      }
    }
  }

  size_t Count() const {
    size_t n = 0;
    for (const Family& f : families) n += f.size();
    return n;
  }
};

struct TextArea::Glue {
  static gboolean focusChanged(GtkWidget* w, GdkEventFocus* e, gpointer p) {
    GtkStyleContext* style = gtk_widget_get_style_context(w);
    if (e->in) gtk_style_context_remove_class(style, "kc-unfocused");
    else gtk_style_context_add_class(style, "kc-unfocused");
    if (e->in) showKept(static_cast<TextArea*>(p));
    else hide(static_cast<TextArea*>(p));
    return FALSE;
  }
  // The selection as the area holds it: the kept one while it is hidden.
  static bool bounds(const TextArea* self, GtkTextIter* s, GtkTextIter* e) {
    GtkTextBuffer* b = B(self->widget());
    if (!self->hiding_) return gtk_text_buffer_get_selection_bounds(b, s, e);
    GtkTextIter from, to;
    gtk_text_buffer_get_iter_at_mark(b, &from, GTK_TEXT_MARK(self->keptInsert_));
    gtk_text_buffer_get_iter_at_mark(b, &to, GTK_TEXT_MARK(self->keptBound_));
    gtk_text_iter_order(&from, &to);
    if (s) *s = from;
    if (e) *e = to;
    return !gtk_text_iter_equal(&from, &to);
  }
  // Without the focus, the view's selection is emptied at the caret and kept between the
  // area's marks; the desktop's primary selection, held by the view, stays its text, now
  // offered by the area. No selection event: the selection has not changed.
  static void hide(TextArea* self) {
    GtkWidget* w = GTK_WIDGET(self->widget());
    if (!self->hideSelection_ || self->hiding_ || gtk_widget_has_focus(w)) return;
    GtkTextBuffer* b = B(w);
    GtkTextIter at, bound;
    gtk_text_buffer_get_iter_at_mark(b, &at, gtk_text_buffer_get_insert(b));
    gtk_text_buffer_get_iter_at_mark(b, &bound, gtk_text_buffer_get_selection_bound(b));
    if (gtk_text_iter_equal(&at, &bound)) return;
    if (!self->keptInsert_) {
      // Moving with the text as the view's own marks do.
      self->keptInsert_ = gtk_text_buffer_create_mark(b, nullptr, &at, FALSE);
      self->keptBound_ = gtk_text_buffer_create_mark(b, nullptr, &bound, FALSE);
    } else {
      gtk_text_buffer_move_mark(b, GTK_TEXT_MARK(self->keptInsert_), &at);
      gtk_text_buffer_move_mark(b, GTK_TEXT_MARK(self->keptBound_), &bound);
    }
    self->hiding_ = true;
    self->movingMarks_ = true;
    if (!ownsPrimary(self) && gtk_widget_has_screen(w) && gtk_clipboard_get_owner(primary(self)) == G_OBJECT(b))
      offer(self, givePrimary, keptCleared);
    gtk_text_buffer_move_mark(b, gtk_text_buffer_get_selection_bound(b), &at);
    self->movingMarks_ = false;
  }
  // The kept selection back in the view, with the focus or before the program acts on it.
  static void showKept(TextArea* self) {
    if (!self->hiding_) return;
    self->hiding_ = false;
    GtkTextBuffer* b = B(self->widget());
    GtkTextIter at, bound;
    gtk_text_buffer_get_iter_at_mark(b, &at, GTK_TEXT_MARK(self->keptInsert_));
    gtk_text_buffer_get_iter_at_mark(b, &bound, GTK_TEXT_MARK(self->keptBound_));
    // The view takes the primary selection for its selection again only where the area
    // held it for the kept one; another program's stays.
    const bool viewOffers = !ownsPrimary(self) && gtk_widget_get_realized(GTK_WIDGET(self->widget()));
    GtkClipboard* clip = viewOffers ? primary(self) : nullptr;
    const bool held = clip && gtk_clipboard_get_owner(clip) == G_OBJECT(self->widget());
    self->movingMarks_ = true;
    if (viewOffers && !held) gtk_text_buffer_remove_selection_clipboard(b, clip);
    gtk_text_buffer_select_range(b, &at, &bound);
    if (viewOffers && !held) gtk_text_buffer_add_selection_clipboard(b, clip);
    self->movingMarks_ = false;
  }
  // The kept selection given up for the view's own (empty, or a new one the caller makes):
  // the primary selection offered for it goes, as the view gives its own up.
  static void dropKept(TextArea* self) {
    if (!self->hiding_) return;
    self->hiding_ = false;
    GtkWidget* w = GTK_WIDGET(self->widget());
    if (ownsPrimary(self)) offerPrimary(self);
    else if (gtk_widget_has_screen(w) && gtk_clipboard_get_owner(primary(self)) == G_OBJECT(w))
      gtk_clipboard_clear(primary(self));
  }
  // Another program, or another area, took the primary selection from the kept one: it
  // goes, as the view's own does then.
  static void keptCleared(GtkClipboard*, gpointer owner) {
    auto* self = static_cast<TextArea*>(g_object_get_data(G_OBJECT(owner), kArea));
    if (self && self->hiding_ && !self->movingMarks_) self->hiding_ = false;
  }
  static gboolean userScroll(GtkWidget*, GdkEvent*, gpointer p) {
    static_cast<TextArea*>(p)->endPending_ = false;
    static_cast<TextArea*>(p)->topPending_ = false;
    return FALSE;
  }
  static gboolean barMoved(GtkRange*, GtkScrollType, gdouble, gpointer p) {
    static_cast<TextArea*>(p)->endPending_ = false;
    static_cast<TextArea*>(p)->topPending_ = false;
    return FALSE;
  }
  static gboolean motion(GtkWidget*, GdkEventMotion* e, gpointer p) {
    Guarded([&] { static_cast<TextArea*>(p)->Event_MouseMove(int64_t(e->x), int64_t(e->y)); });
    return FALSE;
  }
  static gboolean leave(GtkWidget*, GdkEventCrossing*, gpointer p) {
    Guarded([&] { static_cast<TextArea*>(p)->Event_MouseExit(); });
    return FALSE;
  }
  static gboolean release(GtkWidget*, GdkEventButton* e, gpointer p) {
    Guarded([&] { static_cast<TextArea*>(p)->Event_MouseUp(int64_t(e->x), int64_t(e->y)); });
    return FALSE;
  }
  static gboolean key(GtkWidget* w, GdkEventKey* e, gpointer p) {
    bool handled = false;
    Guarded([&] {
      std::string k = glue::KeyText(e);
      if (!k.empty()) handled = static_cast<TextArea*>(p)->Event_KeyDown(k);
    });
    if (handled) glue::EndFieldComposing(w);
    return handled;
  }
  static gboolean keyUp(GtkWidget*, GdkEventKey* e, gpointer p) {
    Guarded([&] {
      std::string k = glue::KeyText(e);
      if (!k.empty()) static_cast<TextArea*>(p)->Event_KeyUp(k);
    });
    return FALSE;
  }
  static gboolean enter(GtkWidget*, GdkEventCrossing*, gpointer p) {
    Guarded([&] { static_cast<TextArea*>(p)->Event_MouseEnter(); });
    return FALSE;
  }
  // The view places a scroll to a line by the heights of the lines above it as laid out so
  // far: asked before the area has its size, or before new text is laid out, it lands short
  // (at the top, for an area just shown). Each change of the laid-out height or of the page
  // places it again, until the user moves. A scroll to the end lands short the same way, when
  // the lines below were not yet laid out: it keeps to the bottom as the height grows.
  static void rangeChanged(GtkAdjustment* adj, gpointer p) {
    auto* self = static_cast<TextArea*>(p);
    if (self->topPending_ && !self->placingTop_) self->scrollToTopMark();
    else if (self->endPending_) {
      const double bottom = std::max(0.0, gtk_adjustment_get_upper(adj) - gtk_adjustment_get_page_size(adj));
      if (gtk_adjustment_get_value(adj) != bottom) gtk_adjustment_set_value(adj, bottom);
    }
  }
  static gboolean userMoved(GtkWidget*, GdkEvent*, gpointer p) {
    static_cast<TextArea*>(p)->topPending_ = false;
    static_cast<TextArea*>(p)->endPending_ = false;
    return FALSE;
  }
  static void offsetChanged(GtkAdjustment*, gpointer p) {
    Guarded([&] { static_cast<TextArea*>(p)->Event_VerticalOffsetChange(); });
  }
  static void changed(GtkTextBuffer*, gpointer p) {
    auto* self = static_cast<TextArea*>(p);
    if (self->hiding_ && !bounds(self, nullptr, nullptr)) dropKept(self);  // its text has gone
    Guarded([&] { self->Event_TextChange(); });
  }
  static void markSet(GtkTextBuffer*, GtkTextIter*, GtkTextMark* m, gpointer p) {
    auto* self = static_cast<TextArea*>(p);
    if (m == gtk_text_buffer_get_insert(B(self->widget())) || m == gtk_text_buffer_get_selection_bound(B(self->widget()))) {
      if (self->movingMarks_) return;  // the area hiding or showing its own selection
      dropKept(self);                  // moved from elsewhere: that selection stands
      offerPrimary(self);
    }
    if (g_strcmp0(gtk_text_mark_get_name(m), "insert") == 0)
      Guarded([&] { static_cast<TextArea*>(p)->Event_SelChange(); });
  }
  // The selection the desktop pastes with the middle button: an area that put breaks in
  // offers it itself, as given, in place of the view, which offers it as shown.
  static constexpr const char* kOwnPrimary = "kc-own-primary";
  static constexpr const char* kArea = "kc-text-area";
  static GtkClipboard* primary(TextArea* self) {
    return gtk_widget_get_clipboard(GTK_WIDGET(self->widget()), GDK_SELECTION_PRIMARY);
  }
  static bool ownsPrimary(TextArea* self) { return g_object_get_data(G_OBJECT(self->widget()), kOwnPrimary) != nullptr; }
  static void takePrimary(TextArea* self) {
    if (!self->addedBreak_ || ownsPrimary(self) || !gtk_widget_get_realized(GTK_WIDGET(self->widget()))) return;
    gtk_text_buffer_remove_selection_clipboard(B(self->widget()), primary(self));
    g_object_set_data(G_OBJECT(self->widget()), kOwnPrimary, self);
    offerPrimary(self);
  }
  static void realized(GtkWidget*, gpointer p) { takePrimary(static_cast<TextArea*>(p)); }
  // The view takes its buffer off the selection as it goes: it finds it there again.
  static void unrealizing(GtkWidget* w, gpointer p) {
    auto* self = static_cast<TextArea*>(p);
    showKept(self);
    if (!ownsPrimary(self)) return;
    if (gtk_clipboard_get_owner(primary(self)) == G_OBJECT(w)) gtk_clipboard_clear(primary(self));
    g_object_set_data(G_OBJECT(w), kOwnPrimary, nullptr);
    gtk_text_buffer_add_selection_clipboard(B(w), primary(self));
  }
  static void offerPrimary(TextArea* self) {
    if (!ownsPrimary(self)) return;
    GtkClipboard* clip = primary(self);
    GObject* view = G_OBJECT(self->widget());
    if (bounds(self, nullptr, nullptr)) {
      if (gtk_clipboard_get_owner(clip) == view) return;
      offer(self, givePrimary, nullptr);
    } else if (gtk_clipboard_get_owner(clip) == view) {
      gtk_clipboard_clear(clip);
    }
  }
  // The view holds the primary selection, its text handed out by the area.
  static void offer(TextArea* self, GtkClipboardGetFunc give, GtkClipboardClearFunc cleared) {
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_text_targets(list, 0);
    int n = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &n);
    gtk_clipboard_set_with_owner(primary(self), targets, guint(n), give, cleared, G_OBJECT(self->widget()));
    gtk_target_table_free(targets, n);
    gtk_target_list_unref(list);
  }
  static void givePrimary(GtkClipboard*, GtkSelectionData* data, guint, gpointer owner) {
    // The view's area: the one whose data names it.
    auto* self = static_cast<TextArea*>(g_object_get_data(G_OBJECT(owner), kArea));
    if (!self || !bounds(self, nullptr, nullptr)) return;
    const std::string t = self->selectedAsGiven();
    gtk_selection_data_set_text(data, t.c_str(), int(t.size()));
  }
  // Before the text goes in: beyond the limit only the characters that fit are inserted
  // (that insert leaves the caller's place after them, as the whole one would have).
  static void inserting(GtkTextBuffer* b, GtkTextIter* at, gchar* text, gint len, gpointer p) {
    auto* self = static_cast<TextArea*>(p);
    if (self->maxChars_ <= 0 || self->cutting_) return;
    const glong room = glong(self->maxChars_) - gtk_text_buffer_get_char_count(b);
    const glong chars = g_utf8_strlen(text, len);
    if (chars <= room) return;
    g_signal_stop_emission_by_name(b, "insert-text");
    if (room <= 0) return;
    self->cutting_ = true;
    gtk_text_buffer_insert(b, at, text, int(g_utf8_offset_to_pointer(text, room) - text));
    self->cutting_ = false;
  }
  static void inserted(GtkTextBuffer* b, GtkTextIter* end, gchar* text, gint len, gpointer p) {
    auto* self = static_cast<TextArea*>(p);
    const TextStyle& s = self->typing_;
    if (!hasAny(s)) return;
    GtkTextIter start = *end;
    gtk_text_iter_backward_chars(&start, int(g_utf8_strlen(text, len)));
    self->tags_->Apply(b, start, *end, s);
  }
  // A copy or cut of a selection that may hold breaks the area put in hands out the text as
  // given; any other is the view's own.
  static bool copyGiven(TextArea* self, bool cut) {
    GtkTextBuffer* b = B(self->widget());
    if (!self->addedBreak_ || !bounds(self, nullptr, nullptr)) return false;
    const std::string t = self->selectedAsGiven();
    gtk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(self->widget()), GDK_SELECTION_CLIPBOARD), t.c_str(),
                           int(t.size()));
    if (cut) gtk_text_buffer_delete_selection(b, TRUE, gtk_text_view_get_editable(V(self->widget())));
    return true;
  }
  static void copying(GtkWidget* w, gpointer p) {
    if (copyGiven(static_cast<TextArea*>(p), false)) g_signal_stop_emission_by_name(w, "copy-clipboard");
  }
  static void cutting(GtkWidget* w, gpointer p) {
    if (copyGiven(static_cast<TextArea*>(p), true)) g_signal_stop_emission_by_name(w, "cut-clipboard");
  }
  // After the view's own answer to a drop target asking for the dragged text.
  static void dragData(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer p) {
    auto* self = static_cast<TextArea*>(p);
    if (!self->addedBreak_) return;
    GdkAtom target = gtk_selection_data_get_target(data);
    const std::string t = self->selectedAsGiven();
    if (gtk_targets_include_text(&target, 1)) {
      gtk_selection_data_set_text(data, t.c_str(), int(t.size()));
    } else if (target == gdk_atom_intern_static_string("GTK_TEXT_BUFFER_CONTENTS")) {
      // A text view of this program takes the text from the buffer it is handed: one that
      // holds the text as given, all of it selected, with tags of its own.
      if (!self->dragCopy_) self->dragCopy_ = gtk_text_buffer_new(nullptr);
      auto* copy = GTK_TEXT_BUFFER(self->dragCopy_);
      gtk_text_buffer_set_text(copy, t.c_str(), int(t.size()));
      GtkTextIter s, e;
      gtk_text_buffer_get_bounds(copy, &s, &e);
      gtk_text_buffer_select_range(copy, &s, &e);
      gtk_selection_data_set(data, target, 8, reinterpret_cast<const guchar*>(&copy), sizeof(copy));
    }
  }
  static gboolean press(GtkWidget*, GdkEventButton* e, gpointer p) {
    bool handled = false;
    if (e->type != GDK_BUTTON_PRESS) return FALSE;
    auto* self = static_cast<TextArea*>(p);
    Guarded([&] { handled = self->Event_MouseDown(int64_t(e->x), int64_t(e->y)); });
    if (!handled && e->button == 3) {
      // Our own menu in place of GTK's when the area builds one; it pops up once the
      // press is over, raised by a copy of the press (its grab and its owner come from
      // it). An area that builds none keeps GTK's.
      auto menu = MenuItem::Create("ContextualMenu");
      bool show = false;
      Guarded([&] { show = self->Event_ConstructContextualMenu(*menu, int64_t(e->x), int64_t(e->y)); });
      if (show && menu->Count() > 0) {
        std::weak_ptr<Control> weak = self->shared_from_this();
        std::shared_ptr<GdkEvent> press(gdk_event_copy(reinterpret_cast<GdkEvent*>(e)), gdk_event_free);
        CallLater(0, [weak, menu, press] {
          if (auto c = weak.lock()) {
            menu_glue::HeldTrigger held(press.get());
            static_cast<TextArea*>(c.get())->popUp(*menu);
          }
        });
        handled = true;
      }
    }
    return handled;
  }
};

TextArea::TextArea()
    : Control(gtk_text_view_new(), gtk_scrolled_window_new(nullptr, nullptr)), tags_(std::make_unique<Tags>()) {
  auto* sw = GTK_WIDGET(Handle());
  gtk_container_add(GTK_CONTAINER(sw), GTK_WIDGET(widget()));
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(sw), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(sw), GTK_SHADOW_IN);
  gtk_widget_show(GTK_WIDGET(widget()));
  gtk_text_view_set_wrap_mode(V(widget()), GTK_WRAP_WORD_CHAR);
  g_object_set_data(G_OBJECT(widget()), Glue::kArea, this);
  g_signal_connect(widget(), "key-press-event", G_CALLBACK(Glue::key), this);
  g_signal_connect(widget(), "button-press-event", G_CALLBACK(Glue::press), this);
  g_signal_connect(B(widget()), "changed", G_CALLBACK(Glue::changed), this);
  g_signal_connect(B(widget()), "mark-set", G_CALLBACK(Glue::markSet), this);
  g_signal_connect(B(widget()), "insert-text", G_CALLBACK(Glue::inserting), this);
  g_signal_connect_after(B(widget()), "insert-text", G_CALLBACK(Glue::inserted), this);
  edit_glue::TrackViewUndo(widget());
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(B(widget()), &end);
  gtk_text_buffer_create_mark(B(widget()), kEndMark, &end, FALSE);
  gtk_text_buffer_create_mark(B(widget()), kTopMark, &end, TRUE);
  // The user's own scrolling ends a pending scroll to the end.
  g_signal_connect(widget(), "scroll-event", G_CALLBACK(Glue::userScroll), this);
  if (GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(sw)))
    g_signal_connect(bar, "change-value", G_CALLBACK(Glue::barMoved), this);
  g_signal_connect(widget(), "motion-notify-event", G_CALLBACK(Glue::motion), this);
  g_signal_connect(widget(), "leave-notify-event", G_CALLBACK(Glue::leave), this);
  g_signal_connect(widget(), "enter-notify-event", G_CALLBACK(Glue::enter), this);
  g_signal_connect(widget(), "key-release-event", G_CALLBACK(Glue::keyUp), this);
  g_signal_connect(widget(), "button-release-event", G_CALLBACK(Glue::release), this);
  gtk_widget_add_events(GTK_WIDGET(widget()), GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_ENTER_NOTIFY_MASK |
                                                    GDK_KEY_RELEASE_MASK);
  if (GtkAdjustment* adj = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(widget()))) {
    g_signal_connect(adj, "value-changed", G_CALLBACK(Glue::offsetChanged), this);
    g_signal_connect(adj, "changed", G_CALLBACK(Glue::rangeChanged), this);
  }
  // A key or a click moves the caret, which the view then keeps in sight: a line asked to
  // show at the top, or the end, is not placed again over it.
  g_signal_connect(widget(), "key-press-event", G_CALLBACK(Glue::userMoved), this);
  g_signal_connect(widget(), "button-press-event", G_CALLBACK(Glue::userMoved), this);
  g_signal_connect_after(widget(), "realize", G_CALLBACK(Glue::realized), this);
  g_signal_connect(widget(), "unrealize", G_CALLBACK(Glue::unrealizing), this);
  g_signal_connect(widget(), "copy-clipboard", G_CALLBACK(Glue::copying), this);
  g_signal_connect(widget(), "cut-clipboard", G_CALLBACK(Glue::cutting), this);
  g_signal_connect_after(widget(), "drag-data-get", G_CALLBACK(Glue::dragData), this);
  g_signal_connect(widget(), "focus-in-event", G_CALLBACK(Glue::focusChanged), this);
  g_signal_connect(widget(), "focus-out-event", G_CALLBACK(Glue::focusChanged), this);
  if (!gtk_widget_has_focus(GTK_WIDGET(widget())))
    gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(widget())), "kc-unfocused");
}

void TextArea::SetHideSelection(bool hide) {
  // One rule for the screen, matching only the areas marked, as the fields' rules do.
  static const bool rule = glue::AddScreenStyle(
      "textview.kc-hide-selection.kc-unfocused text selection { background-color: transparent; color: inherit; }");
  (void)rule;
  hideSelection_ = hide;
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(widget()));
  if (hide) gtk_style_context_add_class(style, "kc-hide-selection");
  else gtk_style_context_remove_class(style, "kc-hide-selection");
  if (hide) Glue::hide(this);
  else Glue::showKept(this);
}

TextArea::~TextArea() {
  if (Glue::ownsPrimary(this)) Glue::unrealizing(GTK_WIDGET(widget()), this);
  // The primary selection the area offers for a hidden one goes with it, as the view's own.
  if (keptInsert_ && gtk_widget_has_screen(GTK_WIDGET(widget())) &&
      gtk_clipboard_get_owner(Glue::primary(this)) == G_OBJECT(widget()))
    gtk_clipboard_clear(Glue::primary(this));
  g_object_set_data(G_OBJECT(widget()), Glue::kArea, nullptr);
  g_signal_handlers_disconnect_matched(B(widget()), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  g_signal_handlers_disconnect_matched(widget(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  if (dragCopy_) g_object_unref(dragCopy_);
}

std::string TextArea::Text() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_bounds(B(widget()), &s, &e);
  gchar* t = gtk_text_buffer_get_text(B(widget()), &s, &e, TRUE);
  std::string r(t);
  g_free(t);
  return r;
}

void TextArea::SetText(const std::string& t) { edit_glue::ReplaceViewText(widget(), t); }

void TextArea::SetTextBreakingLongWords(const std::string& t, int64_t longest) {
  std::vector<int64_t> added;
  SetText(String::WithBreaksInLongWords(t, longest, &added));
  if (added.empty()) return;
  GtkTextBuffer* b = B(widget());
  if (!addedBreak_) addedBreak_ = gtk_text_buffer_create_tag(b, nullptr, nullptr);
  for (int64_t at : added) {
    GtkTextIter s = iterAt(b, at), e = iterAt(b, at + 1);
    gtk_text_buffer_apply_tag(b, static_cast<GtkTextTag*>(addedBreak_), &s, &e);
  }
  Glue::takePrimary(this);
}

std::string TextArea::selectedAsGiven() const {
  GtkTextIter s, e;
  Glue::bounds(this, &s, &e);
  return textLeavingOut(static_cast<GtkTextTag*>(addedBreak_), s, e);
}

void TextArea::AppendText(const std::string& t, const TextStyle& style) { AppendRuns({{t, style}}); }

void TextArea::AppendRuns(const std::vector<TextRun>& runs) {
  GtkTextBuffer* b = B(widget());
  // Attributes for typing would go onto the new text first: the run's own then override
  // them run by run, as separate appends did.
  if (hasAny(typing_)) {
    for (const TextRun& r : runs) {
      const int64_t start = Length();
      GtkTextIter end;
      gtk_text_buffer_get_end_iter(b, &end);
      gtk_text_buffer_insert(b, &end, r.text.c_str(), int(r.text.size()));
      if (hasAny(r.style)) SetStyle(start, Length() - start, r.style);
    }
    return;
  }
  // One insert for all the runs: each insert invalidates the layout and wakes the view's
  // handlers. Text added at the end never takes on the tags before it (GTK inserts after a
  // tag's end toggle), so each run gets its tags without a look at what lies there.
  std::string all;
  for (const TextRun& r : runs) all += r.text;
  if (all.empty()) return;
  const int64_t start = Length();
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(b, &end);
  gtk_text_buffer_insert(b, &end, all.data(), int(all.size()));
  std::vector<int> chars;
  chars.reserve(runs.size());
  for (const TextRun& r : runs) chars.push_back(int(g_utf8_strlen(r.text.data(), gssize(r.text.size()))));
  tags_->ApplyFresh(b, iterAt(b, start), runs, chars);
}

int64_t TextArea::Length() const { return gtk_text_buffer_get_char_count(B(widget())); }

void TextArea::SetStyle(int64_t start, int64_t length, const TextStyle& style) {
  GtkTextIter s = iterAt(B(widget()), start), e = iterAt(B(widget()), start + length);
  tags_->Apply(B(widget()), s, e, style);
}

void TextArea::ClearStyles(int64_t start, int64_t length) {
  if (length <= 0) return;
  GtkTextBuffer* b = B(widget());
  GtkTextIter s = iterAt(b, start), e = iterAt(b, start + length);
  // The breaks the area put in stay its own.
  std::vector<std::pair<int, int>> added;
  if (auto* tag = static_cast<GtkTextTag*>(addedBreak_))
    for (GtkTextIter at = s; gtk_text_iter_compare(&at, &e) < 0;) {
      const bool on = gtk_text_iter_has_tag(&at, tag);
      const int from = gtk_text_iter_get_offset(&at);
      if (!gtk_text_iter_forward_to_tag_toggle(&at, tag) || gtk_text_iter_compare(&at, &e) > 0) at = e;
      if (on) added.emplace_back(from, gtk_text_iter_get_offset(&at));
    }
  gtk_text_buffer_remove_all_tags(b, &s, &e);
  for (auto [from, to] : added) {
    GtkTextIter f = iterAt(b, from), t = iterAt(b, to);
    gtk_text_buffer_apply_tag(b, static_cast<GtkTextTag*>(addedBreak_), &f, &t);
  }
}

size_t TextArea::StyleTagCount() const { return tags_->Count(); }

bool TextArea::ReadOnly() const { return !gtk_text_view_get_editable(V(widget())); }
void TextArea::SetReadOnly(bool r) {
  gtk_text_view_set_editable(V(widget()), !r);
  gtk_text_view_set_cursor_visible(V(widget()), !r);
}
void TextArea::SetCentered(bool c) { gtk_text_view_set_justification(V(widget()), c ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT); }
void TextArea::SetMultiline(bool wrap) { gtk_text_view_set_wrap_mode(V(widget()), wrap ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE); }

void TextArea::SetBackColor(Color c) {
  backColor_ = c;
  glue::SetColourSheet(widget(), "textview text", &*backColor_, hasTextColor_ ? &textColor_ : nullptr);
}

void TextArea::SetTextColor(Color c) {
  textColor_ = c;
  hasTextColor_ = true;
  glue::SetColourSheet(widget(), "textview text", backColor_ ? &*backColor_ : nullptr, &textColor_);
}

void TextArea::SetTextFont(const std::string& family, double size) {
  textFont_ = family;
  textSize_ = size;
  PangoFontDescription* d = pango_font_description_new();
  if (!family.empty() && family != "System" && family != "SmallSystem") pango_font_description_set_family(d, family.c_str());
  if (size > 0) pango_font_description_set_size(d, int(size * PANGO_SCALE));
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_widget_override_font(GTK_WIDGET(widget()), d);
  G_GNUC_END_IGNORE_DEPRECATIONS
  pango_font_description_free(d);
}

int64_t TextArea::SelectionStart() const {
  GtkTextIter s, e;
  Glue::bounds(this, &s, &e);
  return gtk_text_iter_get_offset(&s);
}
int64_t TextArea::SelectionLength() const {
  GtkTextIter s, e;
  Glue::bounds(this, &s, &e);
  return gtk_text_iter_get_offset(&e) - gtk_text_iter_get_offset(&s);
}
std::string TextArea::SelectedText() const {
  GtkTextIter s, e;
  if (!Glue::bounds(this, &s, &e)) return {};
  gchar* t = gtk_text_buffer_get_text(B(widget()), &s, &e, TRUE);
  std::string r(t);
  g_free(t);
  return r;
}
void TextArea::SetSelection(int64_t start, int64_t length) {
  GtkTextIter s = iterAt(B(widget()), start), e = iterAt(B(widget()), start + std::max<int64_t>(length, 0));
  Glue::dropKept(this);  // the new selection replaces the kept one, and is hidden in its turn
  gtk_text_buffer_select_range(B(widget()), &e, &s);
  typing_ = {};
  Glue::hide(this);
}

Color TextArea::CharTextColor(int64_t pos) const {
  GtkTextAttributes* a = attributesAt(V(widget()), pos);
  const GdkRGBA* fg = a->appearance.rgba[1];
  Color c = textColor_;
  if (fg) c = Color::RGB(int(fg->red * 255 + 0.5), int(fg->green * 255 + 0.5), int(fg->blue * 255 + 0.5));
  gtk_text_attributes_unref(a);
  return c;
}

TextStyle TextArea::CharStyle(int64_t pos) const {
  TextStyle st;
  st.color = CharTextColor(pos);
  GtkTextAttributes* a = attributesAt(V(widget()), pos);
  st.bold = pango_font_description_get_weight(a->font) >= PANGO_WEIGHT_BOLD;
  st.italic = pango_font_description_get_style(a->font) != PANGO_STYLE_NORMAL;
  st.underline = a->appearance.underline != PANGO_UNDERLINE_NONE;
  st.size = double(pango_font_description_get_size(a->font)) / PANGO_SCALE;
  gtk_text_attributes_unref(a);
  return st;
}

Color TextArea::SelectionTextColor() const {
  if (SelectionLength() == 0 && typing_.color) return *typing_.color;
  return CharTextColor(SelectionStart());
}
bool TextArea::SelectionBold() const {
  if (SelectionLength() == 0 && typing_.bold) return *typing_.bold;
  GtkTextAttributes* a = attributesAt(V(widget()), SelectionStart());
  bool b = pango_font_description_get_weight(a->font) >= PANGO_WEIGHT_BOLD;
  gtk_text_attributes_unref(a);
  return b;
}
bool TextArea::SelectionUnderline() const {
  if (SelectionLength() == 0 && typing_.underline) return *typing_.underline;
  GtkTextAttributes* a = attributesAt(V(widget()), SelectionStart());
  bool u = a->appearance.underline != PANGO_UNDERLINE_NONE;
  gtk_text_attributes_unref(a);
  return u;
}

void TextArea::applyAtSelection(const TextStyle& s) {
  if (SelectionLength() == 0) {
    if (s.color) typing_.color = s.color;
    if (s.bold) typing_.bold = s.bold;
    if (s.underline) typing_.underline = s.underline;
    return;
  }
  SetStyle(SelectionStart(), SelectionLength(), s);
}
void TextArea::SetSelectionTextColor(Color c) { TextStyle s; s.color = c; applyAtSelection(s); }
void TextArea::SetSelectionBold(bool b) { TextStyle s; s.bold = b; applyAtSelection(s); }
void TextArea::SetSelectionUnderline(bool u) { TextStyle s; s.underline = u; applyAtSelection(s); }

int64_t TextArea::CharPosAtXY(int64_t x, int64_t y) const {
  int bx = 0, by = 0;
  gtk_text_view_window_to_buffer_coords(V(widget()), GTK_TEXT_WINDOW_WIDGET, int(x), int(y), &bx, &by);
  GtkTextIter it;
  gtk_text_view_get_iter_at_location(V(widget()), &it, bx, by);
  return gtk_text_iter_get_offset(&it);
}

// The buffer's own copy, paste and replacement act on the view's selection: a hidden one
// is put back for them.
void TextArea::Copy() {
  if (Glue::copyGiven(this, false)) return;
  Glue::showKept(this);
  gtk_text_buffer_copy_clipboard(B(widget()), gtk_widget_get_clipboard(GTK_WIDGET(widget()), GDK_SELECTION_CLIPBOARD));
  Glue::hide(this);
}

void TextArea::Paste() {
  Glue::showKept(this);
  gtk_text_buffer_paste_clipboard(B(widget()), gtk_widget_get_clipboard(GTK_WIDGET(widget()), GDK_SELECTION_CLIPBOARD),
                                  nullptr, gtk_text_view_get_editable(V(widget())));
}

void TextArea::DeleteText(int64_t start, int64_t length) {
  GtkTextBuffer* b = B(widget());
  GtkTextIter s = iterAt(b, start), e = iterAt(b, start + std::max<int64_t>(length, 0));
  gtk_text_iter_order(&s, &e);
  const int64_t from = gtk_text_iter_get_offset(&s);
  int64_t left = gtk_text_iter_get_offset(&e) - from;
  // A piece at a time: GTK gathers every tag toggle of a deleted range where the range was
  // and pairs each with the others there, which grows with the square of their number, so
  // cutting the first half of a long styled log at once stalls for tens of milliseconds.
  constexpr int64_t kPiece = 1000;
  while (left > 0) {
    const int64_t piece = std::min(left, kPiece);
    GtkTextIter ps = iterAt(b, from), pe = iterAt(b, from + piece);
    gtk_text_buffer_delete(b, &ps, &pe);
    left -= piece;
  }
}

void TextArea::SetSelectedText(const std::string& t) {
  GtkTextBuffer* b = B(widget());
  Glue::showKept(this);
  gtk_text_buffer_delete_selection(b, TRUE, TRUE);
  gtk_text_buffer_insert_at_cursor(b, t.data(), int(t.size()));
}

namespace {
GtkAdjustment* vAdjustment(void* w) { return gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(w)); }

int64_t lineAtY(void* w, double y) {
  GtkTextIter it;
  int top = 0;
  gtk_text_view_get_line_at_y(V(w), &it, int(y), &top);
  return gtk_text_iter_get_line(&it);
}
}  // namespace

int64_t TextArea::ScrollPosition() const {
  if (!gtk_widget_get_mapped(GTK_WIDGET(widget()))) return scrollLine_;
  GtkAdjustment* adj = vAdjustment(widget());
  const double bottom = std::max(0.0, gtk_adjustment_get_upper(adj) - gtk_adjustment_get_page_size(adj));
  // A scroll to the end waits for the new lines' layout; until then, and whenever the end
  // shows, the answer is the last line, so both read alike and no earlier place reads as far.
  if (endPending_ || gtk_adjustment_get_value(adj) >= bottom - 1)
    return std::max<int64_t>(0, gtk_text_buffer_get_line_count(B(widget())) - 1);
  if (topPending_) return scrollLine_;
  return lineAtY(widget(), gtk_adjustment_get_value(adj));
}

int64_t TextArea::ScrollPositionX() const {
  return int64_t(gtk_adjustment_get_value(gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(widget()))));
}

void TextArea::SetScrollPositionX(int64_t pixels) {
  GtkAdjustment* adj = gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(widget()));
  gtk_adjustment_set_value(adj, double(std::max<int64_t>(0, pixels)));
}

void TextArea::SetScrollPosition(int64_t line) {
  if (line >= gtk_text_buffer_get_line_count(B(widget()))) {
    ScrollToEnd();
    return;
  }
  endPending_ = false;
  topPending_ = true;
  scrollLine_ = std::max<int64_t>(0, line);
  // Through a mark as the scroll to the end goes, so that this one replaces a scroll to the
  // end still waiting for layout, and lands where the laid-out line really is.
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_line(B(widget()), &it, int(scrollLine_));
  gtk_text_buffer_move_mark(B(widget()), gtk_text_buffer_get_mark(B(widget()), kTopMark), &it);
  scrollToTopMark();
}

void TextArea::scrollToTopMark() {
  placingTop_ = true;
  gtk_text_view_scroll_to_mark(V(widget()), gtk_text_buffer_get_mark(B(widget()), kTopMark), 0.0, TRUE, 0.0, 0.0);
  placingTop_ = false;
}

double TextArea::VerticalOffset() const { return gtk_adjustment_get_value(vAdjustment(widget())); }

void TextArea::SetVerticalOffset(double pixels) {
  endPending_ = false;
  topPending_ = false;
  GtkAdjustment* adj = vAdjustment(widget());
  // The view's own clamp to its range applies.
  if (gtk_adjustment_get_value(adj) != pixels) gtk_adjustment_set_value(adj, pixels);
}

void TextArea::SetScrollBarsShown(bool shown) {
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(Handle()), shown ? GTK_POLICY_AUTOMATIC : GTK_POLICY_EXTERNAL,
                                 shown ? GTK_POLICY_AUTOMATIC : GTK_POLICY_EXTERNAL);
}

void TextArea::SetCentred(bool centred) {
  gtk_text_view_set_justification(V(widget()), centred ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
}

void TextArea::ShowContextualMenu(int64_t x, int64_t y) {
  auto menu = MenuItem::Create("ContextualMenu");
  if (Event_ConstructContextualMenu(*menu, x, y) && menu->Count() > 0) popUp(*menu);
}

void TextArea::popUp(MenuItem& menu) {
  if (auto chosen = menu.PopUp()) Event_ContextualMenuAction(*chosen);
}

void TextArea::ScrollToEnd() {
  // The mark keeps to the end as text comes; the view scrolls to it once the lines are laid
  // out, so a burst of lines ends at its last one without waiting for the layout here.
  GtkTextMark* m = gtk_text_buffer_get_mark(B(widget()), kEndMark);
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(B(widget()), &end);
  gtk_text_buffer_move_mark(B(widget()), m, &end);
  endPending_ = true;
  topPending_ = false;
  scrollLine_ = std::max<int64_t>(0, gtk_text_buffer_get_line_count(B(widget())) - 1);
  gtk_text_view_scroll_to_mark(V(widget()), m, 0.0, TRUE, 0.0, 1.0);
}

bool TextArea::HasBorder() const {
  return gtk_scrolled_window_get_shadow_type(GTK_SCROLLED_WINDOW(Handle())) != GTK_SHADOW_NONE;
}
void TextArea::SetHasBorder(bool b) {
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(Handle()), b ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
}

void TextArea::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Text") SetText(value);
  else if (key == "ReadOnly") SetReadOnly(settings::Flag(value));
  else if (key == "Multiline") SetMultiline(settings::Flag(value));
  else if (key == "BackColor") SetBackColor(settings::ColorValue(value));
  else if (key == "TextColor") SetTextColor(settings::ColorValue(value));
  else if (key == "HasBorder") SetHasBorder(settings::Flag(value));
  else if (key == "HideSelection") SetHideSelection(settings::Flag(value));
  else if (key == "LimitText" || key == "MaximumCharactersAllowed") SetMaximumCharactersAllowed(settings::Integer(value));
  else if (key == "TextFont" || key == "FontName") SetTextFont(value);
  else if (key == "TextSize" || key == "FontSize") SetTextFont({}, settings::Number(value));
  // A sideways scroll bar means the lines are not wrapped.
  else if (key == "ScrollbarHorizontal") { if (settings::Flag(value)) SetMultiline(false); }
  else if (key == "Styled" || key == "ScrollbarVertical") {}
  else Control::ApplySetting(key, value);
}

}  // namespace fw
