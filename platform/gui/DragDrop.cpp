/*
 * Connects GTK's drag signals to the drop events of controls and windows, and runs the drags the
 * program starts itself. A drag from another program is judged by its target names alone while it
 * hovers; at the drop a control's wanted kinds are fetched, gathered on the target widget and
 * delivered together after the last answer. A drag started here leaves its item in gSourceItem
 * while its modal loop runs, so a control gets a copy of that item with no transfer. No GTK
 * default handling is asked for, so the handlers must answer motions with a status and close drops
 * with gtk_drag_finish themselves.
 */
#include "platform/gui/DragDrop.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>

#include "platform/gui/Control.h"
#include "platform/gui/GuiGlue.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "platform/draw/PictureGlue.h"

namespace fw {

namespace {
// Our own drags hand the very item to our drop targets.
DragItem* gSourceItem = nullptr;

// Stored beside each target in a target list; GTK hands the number back with a request or an
// answer, which tells the handlers the kind without comparing target names.
enum Info : guint { InfoText = 1, InfoPicture = 2, InfoFiles = 3, InfoRaw = 4 };
std::string rawTarget(const std::string& type) { return "application/x-keldar-" + type; }

// Takes a mask as well as a single action: the first match wins, so copy and move together report
// ActionMove. An empty mask gives ActionDefault.
int64_t actionOf(GdkDragAction a) {
  if (a & GDK_ACTION_MOVE) return DragItem::ActionMove;
  if (a & GDK_ACTION_COPY) return DragItem::ActionCopy;
  if (a & GDK_ACTION_LINK) return DragItem::ActionLink;
  return DragItem::ActionDefault;
}

// What the drag could deliver, as far as is known before any data is fetched. For a foreign drag
// only the availability flags and raw type names are filled in; Text, Picture, Files and RawData
// stay empty.
DragItem offered(GdkDragContext* ctx) {
  if (gSourceItem) return *gSourceItem;
  DragItem item;
  bool text = false, picture = false, files = false;
  std::vector<std::string> raw;
  for (GList* l = gdk_drag_context_list_targets(ctx); l; l = l->next) {
    gchar* name = gdk_atom_name(GDK_POINTER_TO_ATOM(l->data));
    std::string n(name);
    g_free(name);
    // The URI list has to be told apart from the plain text names, as it starts with "text/" too.
    // The raw prefix is 21 characters long, so the rest of the name is the type as the control
    // states it.
    if (n == "text/uri-list") files = true;
    else if (n == "UTF8_STRING" || n == "text/plain" || n == "text/plain;charset=utf-8" || n == "STRING") text = true;
    else if (n.rfind("image/", 0) == 0) picture = true;
    else if (n.rfind("application/x-keldar-", 0) == 0) raw.push_back(n.substr(21));
  }
  item.NoteOffered(text, picture, files, raw);
  return item;
}

// The local paths of the dropped URIs.
std::vector<std::string> filesOf(GtkSelectionData* data) {
  std::vector<std::string> files;
  if (gchar** uris = gtk_selection_data_get_uris(data)) {
    for (gchar** u = uris; *u; ++u)
      if (gchar* path = g_filename_from_uri(*u, nullptr, nullptr)) {
        files.push_back(path);
        g_free(path);
      }
    g_strfreev(uris);
  }
  return files;
}

// One matching kind is enough. The extension of a "file:" kind is not looked at, since the paths
// are unknown until the drop; deliver() sorts the files out then.
bool accepts(const Control& c, const DragItem& item) {
  for (auto& k : c.AcceptedDrops()) {
    if (k == "text" && item.TextAvailable()) return true;
    if (k == "picture" && item.PictureAvailable()) return true;
    if (k.rfind("file:", 0) == 0 && item.FolderItemAvailable()) return true;
    if (k.rfind("raw:", 0) == 0 && item.RawDataAvailable(k.substr(4))) return true;
  }
  return false;
}

// A drop whose kinds are being fetched, kept on its target widget until the last arrives.
struct PendingDrop {
  DragItem item;
  // Answers still to come; the drop is delivered when this reaches zero.
  size_t waiting = 0;
  // Together these decide whether a drop without a suitable file is refused: it is when files were
  // the sole kind asked for, and not when another kind came with them.
  bool filesAsked = false, onlyFiles = true;
};
constexpr const char* kPendingKey = "kc-drop-pending";

GtkTargetList* targetsFor(const std::vector<std::string>& kinds);

// The signal handlers of a control that takes drops. The user pointer is the bare Control pointer
// given in acceptDrop, so the control must be alive whenever one of them runs.
struct Target {
  static gboolean motion(GtkWidget*, GdkDragContext* ctx, gint x, gint y, guint time, gpointer p) {
    auto& c = *static_cast<Control*>(p);
    DragItem item = offered(ctx);
    bool refuse = !accepts(c, item);
    // DragOver returns true to refuse. It is asked only when a kind matches, and again on each
    // motion, so a control can refuse one spot and take the next.
    if (!refuse) Guarded([&] { refuse = c.Event_DragOver(x, y, item, actionOf(gdk_drag_context_get_suggested_action(ctx))); });
    gdk_drag_status(ctx, refuse ? GdkDragAction(0) : gdk_drag_context_get_suggested_action(ctx), time);
    // TRUE even for a refusal: the status has been given here, and FALSE would make GTK go on to
    // offer the drag to the parent widgets.
    return TRUE;
  }
  // GTK sends drag-leave just before drag-drop as well, so a control sees DragExit ahead of
  // DropObject too, not just when the pointer moves away.
  static void leave(GtkWidget*, GdkDragContext* ctx, guint, gpointer p) {
    auto& c = *static_cast<Control*>(p);
    DragItem item = offered(ctx);
    Guarded([&] { c.Event_DragExit(item, actionOf(gdk_drag_context_get_selected_action(ctx))); });
  }
  static gboolean drop(GtkWidget* w, GdkDragContext* ctx, gint x, gint y, guint time, gpointer p) {
    auto& c = *static_cast<Control*>(p);
    if (gSourceItem) {
      // Works on a copy, so moving the outlines leaves the item being dragged, and its starting
      // rectangles, as they were.
      DragItem item = *gSourceItem;
      item.MoveOutlinesToDrop(x, y);
      Guarded([&] { c.Event_DropObject(item, actionOf(gdk_drag_context_get_selected_action(ctx))); });
      gtk_drag_finish(ctx, TRUE, FALSE, time);
      return TRUE;
    }
    // Each kind the control takes that the drag offers is fetched: a file manager offers its
    // files as text too, and a browser a picture with its address.
    std::vector<GdkAtom> wanted;
    GtkTargetList* own = gtk_drag_dest_get_target_list(w);
    // One target is chosen per kind, the first that the drag offers and the kind accepts.
    // "file:png" and "file:jpg" both lead to the same URI target, which is fetched once.
    for (const auto& kind : c.AcceptedDrops()) {
      GtkTargetList* one = targetsFor({kind});
      const GdkAtom target = gtk_drag_dest_find_target(w, ctx, one);
      gtk_target_list_unref(one);
      // The widget's own list must hold the target as well: GTK reports no answer for a target
      // outside it, and the count of waiting answers would then never reach zero. File targets can
      // be absent from that list while their idle call is pending.
      if (target != GDK_NONE && own && gtk_target_list_find(own, target, nullptr) &&
          std::find(wanted.begin(), wanted.end(), target) == wanted.end())
        wanted.push_back(target);
    }
    if (wanted.empty()) {
      gtk_drag_finish(ctx, FALSE, FALSE, time);
      return TRUE;
    }
    auto* pending = new PendingDrop;
    // The count is complete and attached to the widget before the first request, because each
    // answer looks it up there and counts it down.
    pending->waiting = wanted.size();
    // The widget owns the record: setting a new one, clearing the key or destroying the widget
    // deletes it.
    g_object_set_data_full(G_OBJECT(w), kPendingKey, pending, +[](gpointer d) { delete static_cast<PendingDrop*>(d); });
    for (GdkAtom target : wanted) gtk_drag_get_data(w, ctx, target, time);
    return TRUE;
  }
  // Runs once per requested target and adds its data to the pending item. An answer that brings no
  // usable text or picture leaves that field alone but is still counted, so one failed kind does
  // not hold up the others.
  static void received(GtkWidget* w, GdkDragContext* ctx, gint, gint, GtkSelectionData* data, guint info, guint time,
                       gpointer p) {
    auto& c = *static_cast<Control*>(p);
    auto* pending = static_cast<PendingDrop*>(g_object_get_data(G_OBJECT(w), kPendingKey));
    if (!pending) return;  // an answer to a drop that has been delivered already
    DragItem& item = pending->item;
    if (info == InfoText) {
      if (guchar* t = gtk_selection_data_get_text(data)) {
        item.SetText(reinterpret_cast<char*>(t));
        g_free(t);
      }
    } else if (info == InfoFiles) {
      item.Files = filesOf(data);
    } else if (info == InfoPicture) {
      if (GdkPixbuf* pb = gtk_selection_data_get_pixbuf(data)) {
        item.Picture = picture_glue::FromPixbuf(pb);
        g_object_unref(pb);
      }
    } else if (info == InfoRaw) {
      gchar* name = gdk_atom_name(gtk_selection_data_get_target(data));
      // Cuts off the same 21-character prefix that rawTarget() puts on.
      item.RawDataType = std::string(name).substr(21);
      g_free(name);
      gint len = 0;
      const guchar* bytes = gtk_selection_data_get_data_with_length(data, &len);
      item.RawData.SetSize(len);
      if (len > 0) std::copy(bytes, bytes + len, item.RawData.Data());
    }
    if (info == InfoFiles) pending->filesAsked = true;
    else pending->onlyFiles = false;
    if (--pending->waiting > 0) return;
    // The drop is delivered once, with every kind that came.
    DragItem whole = std::move(pending->item);
    const bool filesAsked = pending->filesAsked, onlyFiles = pending->onlyFiles;
    // Deletes the pending record, and the item reference into it with it; this is why the item and
    // both flags are taken out first. It also comes before the event, so a late answer finds
    // nothing to add to.
    g_object_set_data(G_OBJECT(w), kPendingKey, nullptr);
    deliver(c, ctx, whole, filesAsked, onlyFiles, time);
  }
  static void deliver(Control& c, GdkDragContext* ctx, DragItem& item, bool filesAsked, bool onlyFiles, guint time) {
    // File drops of one type only let those files through.
    bool ok = true;
    if (filesAsked) {
      std::vector<std::string> kept;
      // A path is kept at its first matching kind and the break stops there, so overlapping kinds
      // do not list it twice. Paths keep their dropped order.
      for (auto& f : item.Files)
        for (auto& k : c.AcceptedDrops()) {
          if (k.rfind("file:", 0) != 0) continue;
          const std::string ext = k.substr(5);
          // An empty extension takes any file. Otherwise the dot must stand right before the
          // ending: for "/tmp/a.PNG" and "png", 10 - 3 - 1 = 6 is the dot's index, and the three
          // characters from 7 on are compared without regard to case.
          const bool match = ext.empty() || (f.size() > ext.size() + 1 && f[f.size() - ext.size() - 1] == '.' &&
                                             g_ascii_strcasecmp(f.c_str() + f.size() - ext.size(), ext.c_str()) == 0);
          if (match) { kept.push_back(f); break; }
        }
      item.Files = kept;
      // With text or a picture in the same drop, the item is still delivered when no file fits,
      // just with Files empty.
      ok = !kept.empty() || !onlyFiles;
    }
    if (ok) Guarded([&] { c.Event_DropObject(item, actionOf(gdk_drag_context_get_selected_action(ctx))); });
    // The second flag stays FALSE, so the source is not asked to delete its data, even after a
    // move.
    gtk_drag_finish(ctx, ok, FALSE, time);
  }
};

// Turns the kind strings into GTK targets; one kind can add several names, as text does. The
// caller owns the list and must unref it.
GtkTargetList* targetsFor(const std::vector<std::string>& kinds) {
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  for (auto& k : kinds) {
    if (k == "text") gtk_target_list_add_text_targets(list, InfoText);
    else if (k == "picture") gtk_target_list_add_image_targets(list, InfoPicture, FALSE);
    else if (k.rfind("file:", 0) == 0) gtk_target_list_add_uri_targets(list, InfoFiles);
    else if (k.rfind("raw:", 0) == 0) gtk_target_list_add(list, gdk_atom_intern(rawTarget(k.substr(4)).c_str(), FALSE), 0, InfoRaw);
  }
  return list;
}
}  // namespace

namespace {
// The simpler handlers for a whole window, which takes files alone. Motion agrees to whatever is
// suggested; a drag without a URI target is turned down at the drop. With one target to fetch, no
// pending record is needed.
struct WindowTarget {
  static gboolean motion(GtkWidget*, GdkDragContext* ctx, gint, gint, guint time, gpointer) {
    gdk_drag_status(ctx, gdk_drag_context_get_suggested_action(ctx), time);
    return TRUE;
  }
  static gboolean drop(GtkWidget* w, GdkDragContext* ctx, gint, gint, guint time, gpointer) {
    // A null list means the one set on the widget itself.
    GdkAtom target = gtk_drag_dest_find_target(w, ctx, nullptr);
    if (target == GDK_NONE) gtk_drag_finish(ctx, FALSE, FALSE, time);
    else gtk_drag_get_data(w, ctx, target, time);
    return TRUE;
  }
  static void received(GtkWidget*, GdkDragContext* ctx, gint, gint, GtkSelectionData* data, guint, guint time,
                       gpointer p) {
    auto& win = *static_cast<Window*>(p);
    DragItem item;
    item.Files = filesOf(data);
    // A drop whose URIs name no local file raises no event and is reported to the source as
    // failed.
    const bool ok = !item.Files.empty();
    if (ok) Guarded([&] { win.Event_DropObject(item, actionOf(gdk_drag_context_get_selected_action(ctx))); });
    gtk_drag_finish(ctx, ok, FALSE, time);
  }
};
}  // namespace

void Window::AcceptFileDrops() {
  auto* w = static_cast<GtkWidget*>(Handle());
  // The key marks a window already set up; a second call would connect the handlers again and
  // deliver each drop twice.
  if (g_object_get_data(G_OBJECT(w), "kc-file-drop")) return;
  g_object_set_data(G_OBJECT(w), "kc-file-drop", this);
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_uri_targets(list, InfoFiles);
  gtk_drag_dest_set(w, GtkDestDefaults(0), nullptr, 0, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
  gtk_drag_dest_set_target_list(w, list);
  gtk_target_list_unref(list);
  g_signal_connect(w, "drag-motion", G_CALLBACK(WindowTarget::motion), this);
  g_signal_connect(w, "drag-drop", G_CALLBACK(WindowTarget::drop), this);
  g_signal_connect(w, "drag-data-received", G_CALLBACK(WindowTarget::received), this);
}

void Control::AcceptTextDrop() { acceptDrop("text"); }
void Control::AcceptPictureDrop() { acceptDrop("picture"); }
void Control::AcceptFileDrop(const std::string& fileType) {
  std::string ext = fileType;
  // ".png" and "png" become the same kind, "file:png", so they count as duplicates. An empty type
  // gives "file:", which takes any file.
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  acceptDrop("file:" + ext);
}
void Control::AcceptRawDataDrop(const std::string& type) { acceptDrop("raw:" + type); }

namespace {
// GTK makes the first target list that holds files only after asking the desktop's file
// transfer portal over D-Bus, and waits for the answer: tens of milliseconds, more when
// the bus has to be started first. Until one such list exists, a control whose window is
// not on the screen yet gets its file targets when the loop is next idle, so that the
// window is not held back by it; its other targets are set at once.
bool gFileTargetsMade = false;

bool isFileKind(const std::string& kind) { return kind.rfind("file:", 0) == 0; }
}  // namespace

void Control::acceptDrop(const std::string& kind) {
  if (std::find(accepted_.begin(), accepted_.end(), kind) != accepted_.end()) return;
  auto* w = static_cast<GtkWidget*>(widget_);
  // The handlers are connected with the first kind only, so this test has to come before the kind
  // is added to accepted_.
  if (accepted_.empty()) {
    gtk_drag_dest_set(w, GtkDestDefaults(0), nullptr, 0, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
    g_signal_connect(w, "drag-motion", G_CALLBACK(Target::motion), this);
    g_signal_connect(w, "drag-leave", G_CALLBACK(Target::leave), this);
    g_signal_connect(w, "drag-drop", G_CALLBACK(Target::drop), this);
    g_signal_connect(w, "drag-data-received", G_CALLBACK(Target::received), this);
  }
  accepted_.push_back(kind);
  applyDropTargets(false);
}

// Rebuilds the widget's whole target list from accepted_. filesNow is true from the idle call and
// forbids putting the file targets off again.
void Control::applyDropTargets(bool filesNow) {
  auto* w = static_cast<GtkWidget*>(widget_);
  const bool files = std::any_of(accepted_.begin(), accepted_.end(), isFileKind);
  std::vector<std::string> kinds = accepted_;
  if (files && !filesNow && !gFileTargetsMade && !gtk_widget_get_mapped(gtk_widget_get_toplevel(w))) {
    std::weak_ptr<Control> self = weak_from_this();
    // A control that no shared_ptr owns cannot be watched until the idle call, so its file targets
    // are made at once.
    if (!self.expired()) {
      kinds.erase(std::remove_if(kinds.begin(), kinds.end(), isFileKind), kinds.end());
      // One queued call serves several file kinds: it reads accepted_ when it runs, so kinds added
      // in the meantime are included.
      if (!fileTargetsQueued_) {
        fileTargetsQueued_ = true;
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            +[](gpointer p) -> gboolean {
              // The idle call holds a weak reference, so it neither keeps the control alive nor
              // touches one that has gone.
              auto c = static_cast<std::weak_ptr<Control>*>(p)->lock();
              if (c && gtk_drag_dest_get_target_list(static_cast<GtkWidget*>(c->widget_))) {
                c->fileTargetsQueued_ = false;
                c->applyDropTargets(true);  // once, whether or not its window is shown by now
              }
              return G_SOURCE_REMOVE;
            },
            new std::weak_ptr<Control>(std::move(self)), +[](gpointer p) { delete static_cast<std::weak_ptr<Control>*>(p); });
      }
    }
  }
  GtkTargetList* list = targetsFor(kinds);
  gtk_drag_dest_set_target_list(w, list);
  gtk_target_list_unref(list);
  // Tests the kinds actually used, not accepted_: when the file kinds were put off, no such list
  // has been made yet.
  if (std::any_of(kinds.begin(), kinds.end(), isFileKind)) gFileTargetsMade = true;
}

// Reads the list GTK holds at this moment, so file targets still waiting for their idle call do
// not appear.
std::vector<std::string> Control::DropTargetNames() const {
  std::vector<std::string> names;
  GtkTargetList* list = gtk_drag_dest_get_target_list(static_cast<GtkWidget*>(widget_));
  if (!list) return names;
  gint n = 0;
  GtkTargetEntry* table = gtk_target_table_new_from_list(list, &n);
  for (gint i = 0; i < n; ++i) names.emplace_back(table[i].target);
  gtk_target_table_free(table, n);
  return names;
}

DragItem::DragItem(Control& owner, int64_t left, int64_t top, int64_t width, int64_t height) : owner_(&owner) {
  AddItem(left, top, width, height);
}

void DragItem::AddItem(int64_t left, int64_t top, int64_t width, int64_t height) {
  rects_.push_back(Rect {left, top, width, height});
}

// True when non-empty bytes of that type are already here, or when the type was noted as offered
// and its bytes are still to be fetched.
bool DragItem::RawDataAvailable(const std::string& type) const {
  return (RawDataType == type && RawData.Size() > 0) || std::find(rawTypes_.begin(), rawTypes_.end(), type) != rawTypes_.end();
}

void DragItem::NoteOffered(bool text, bool picture, bool files, std::vector<std::string> rawTypes) {
  hasText_ = text;
  hasPicture_ = picture;
  hasFiles_ = files;
  rawTypes_ = std::move(rawTypes);
}

// Shifts all outlines by one distance, so their spacing stays. With the first at (10, 20) and
// grabbed at (15, 25), the offset is (5, 5); a drop at (100, 60) gives a shift of (85, 35) and
// puts the first at (95, 55). Without a recorded grab nothing moves.
void DragItem::MoveOutlinesToDrop(int64_t x, int64_t y) {
  if (!grabbed_ || rects_.empty()) return;
  const int64_t dx = (x - grabX_) - rects_[0].Left, dy = (y - grabY_) - rects_[0].Top;
  for (auto& r : rects_) {
    r.Left += dx;
    r.Top += dy;
  }
}

std::function<int64_t(DragItem&)> DragItem::DragTestHook;

// Blocks in a modal loop until GTK reports the drag's end. Without an owner it returns
// ActionDefault before even the test hook is asked.
int64_t DragItem::Drag() {
  if (!owner_) return ActionDefault;
  if (DragTestHook) return DragTestHook(*this);
  auto* w = static_cast<GtkWidget*>(owner_->Handle());
  // Files are not among the kinds offered to other programs; a control of this program can still
  // see them, as it receives the item itself.
  std::vector<std::string> kinds;
  if (TextAvailable()) kinds.push_back("text");
  if (Picture) kinds.push_back("picture");
  if (!RawDataType.empty()) kinds.push_back("raw:" + RawDataType);
  GtkTargetList* list = targetsFor(kinds);
  // Lives on this stack frame and is handed to both signal handlers, so they must be disconnected
  // before returning.
  struct Run {
    DragItem* item;
    bool done = false;
    GdkDragAction action = GdkDragAction(0);
  } run { this };
  // Data is handed over only when a target asks for it, in the form its info number names.
  gulong get = g_signal_connect(w, "drag-data-get", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, GtkSelectionData* data,
                                                                    guint info, guint, gpointer p) {
    auto* item = static_cast<Run*>(p)->item;
    if (info == InfoText) gtk_selection_data_set_text(data, item->Text.c_str(), int(item->Text.size()));
    else if (info == InfoRaw)
      gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8, item->RawData.Data(), int(item->RawData.Size()));
    else if (info == InfoPicture && item->Picture) {
      cairo_surface_t* s = picture_glue::Surface(*item->Picture);
      GdkPixbuf* pb = gdk_pixbuf_get_from_surface(s, 0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
      gtk_selection_data_set_pixbuf(data, pb);
      g_object_unref(pb);
    }
  }), &run);
  gulong end = g_signal_connect(w, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext* ctx, gpointer p) {
    auto* r = static_cast<Run*>(p);
    r->action = gdk_drag_context_get_selected_action(ctx);
    r->done = true;
  }), &run);
  if (!rects_.empty()) {
    // Where the pointer holds the first outline, so a drop can tell where it lies then.
    GdkWindow* win = gtk_widget_get_window(w);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(w));
    if (win && seat) {
      gint px = 0, py = 0;
      gdk_window_get_device_position(win, gdk_seat_get_pointer(seat), &px, &py, nullptr);
      // A widget without a window of its own reports its parent's, so the position is relative to
      // that; taking off the allocation's corner makes it relative to the widget, as the
      // rectangles are.
      if (!gtk_widget_get_has_window(w)) {
        GtkAllocation a;
        gtk_widget_get_allocation(w, &a);
        px -= a.x;
        py -= a.y;
      }
      grabbed_ = true;
      grabX_ = px - rects_[0].Left;
      grabY_ = py - rects_[0].Top;
    }
  }
  // This is a copy that has to be freed, and it is null when the drag was not started from an
  // event.
  GdkEvent* current = gtk_get_current_event();
  GdkDragContext* ctx = gtk_drag_begin_with_coordinates(w, list, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE), 1,
                                                        current, -1, -1);
  if (current) gdk_event_free(current);
  gtk_target_list_unref(list);
  if (ctx) {
    if (DragPicture) gtk_drag_set_icon_surface(ctx, picture_glue::Surface(*DragPicture));
    else if (!rects_.empty()) {
      // The outlines, drawn relative to the first rectangle's corner.
      int64_t minX = rects_[0].Left, minY = rects_[0].Top, maxX = minX + 1, maxY = minY + 1;
      for (auto& r : rects_) {
        minX = std::min(minX, r.Left);
        minY = std::min(minY, r.Top);
        maxX = std::max(maxX, r.Left + r.Width);
        maxY = std::max(maxY, r.Top + r.Height);
      }
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(maxX - minX), int(maxY - minY));
      cairo_t* cr = cairo_create(s);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
      cairo_set_line_width(cr, 1);
      // Half a pixel centres the one-pixel line on the pixel grid, and width - 1 keeps the far
      // edge inside: a 50-wide outline at the left edge runs from 0.5 to 49.5.
      for (auto& r : rects_) cairo_rectangle(cr, double(r.Left - minX) + 0.5, double(r.Top - minY) + 0.5, double(r.Width - 1), double(r.Height - 1));
      cairo_stroke(cr);
      cairo_destroy(cr);
      gtk_drag_set_icon_surface(ctx, s);
      cairo_surface_destroy(s);
    }
    // Set just for the length of the loop: offered() and the drop handler take any drag for our
    // own while it is set, so it must be cleared before a foreign one can arrive.
    gSourceItem = this;
    glue::RunModalLoop([&] { return run.done; });
    gSourceItem = nullptr;
  }
  g_signal_handler_disconnect(w, get);
  g_signal_handler_disconnect(w, end);
  return ctx ? actionOf(run.action) : ActionDefault;
}

}  // namespace fw
