/*
 * Plays one address through a playbin element, and puts a checking resolver in place of GLib's
 * default one. HoldLookUpsOf stores one host and its rule in held(), and its first call swaps in
 * the resolver. From then on the ByName functions ask the parent class first and pass what it
 * finds through Checked, the asynchronous ones by way of Looked. There is one held host for the
 * whole program: a new call replaces the old one.
 */
#include "platform/media/MediaPlayer.h"

#include <gio/gio.h>
#include <gst/gst.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/media/AudioSink.h"

namespace fw {

namespace {
GstElement* E(void* p) { return GST_ELEMENT(p); }

// The web source follows no redirect by itself.
void SourceSetUp(GstElement*, GstElement* source, gpointer) {
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(source), "automatic-redirect"))
    g_object_set(source, "automatic-redirect", FALSE, nullptr);
}

// The held host and its rule, read on the resolver's threads.
struct Held {
  std::mutex lock;
  std::string host;
  std::function<bool(const std::string&)> allowed;
};
Held& held() {
  static Held h;
  return h;
}

// Puts a host name in one form, so that spellings of the same name compare equal: "Example.ORG."
// and "example.org" both give "example.org". Null gives an empty string.
std::string Bare(const char* name) {
  std::string s = name ? name : "";
  while (!s.empty() && s.back() == '.') s.pop_back();
  for (char& c : s) c = char(g_ascii_tolower(c));
  return s;
}

// The addresses, or an error when the host is held and its rule refuses one of them.
GList* Checked(const char* hostname, GList* addresses, GError** error) {
  std::function<bool(const std::string&)> allowed;
  {
    // The rule is copied under the lock and called after it is let go, so a slow rule holds up
    // neither other look-ups nor HoldLookUpsOf.
    std::lock_guard<std::mutex> l(held().lock);
    if (!held().host.empty() && held().host == Bare(hostname)) allowed = held().allowed;
  }
  if (!allowed || !addresses) return addresses;
  for (GList* a = addresses; a; a = a->next) {
    gchar* text = g_inet_address_to_string(G_INET_ADDRESS(a->data));
    const bool ok = text && allowed(text);
    g_free(text);
    if (ok) continue;
    // One refused address drops the whole list, even when the others would pass. The list is owned
    // here, so it is freed before null goes back with the error.
    g_resolver_free_addresses(addresses);
    g_set_error(error, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, "%s: an address the stream may not reach",
                hostname);
    return nullptr;
  }
  return addresses;
}

// The program's resolver: the toolkit's own, whose name look-ups pass Checked.
GResolverClass* parentClass = nullptr;

// Carries one asynchronous look-up to its callback; the host name is a copy because the caller's
// string need not live that long.
struct Pending {
  GTask* task;
  std::string hostname;
};

// Ends both kinds of asynchronous look-up: flags tells which parent finish function matches the
// call that was started. The task takes over the error or the list, and frees an unclaimed list
// itself; then the reference from g_task_new is given back.
void Looked(GObject* resolver, GAsyncResult* result, gpointer data, bool flags) {
  auto* p = static_cast<Pending*>(data);
  GError* error = nullptr;
  GList* list = flags ? parentClass->lookup_by_name_with_flags_finish(G_RESOLVER(resolver), result, &error)
                      : parentClass->lookup_by_name_finish(G_RESOLVER(resolver), result, &error);
  if (!error) list = Checked(p->hostname.c_str(), list, &error);
  if (error) g_task_return_error(p->task, error);
  else g_task_return_pointer(p->task, list, reinterpret_cast<GDestroyNotify>(g_resolver_free_addresses));
  g_object_unref(p->task);
  delete p;
}

GList* ByName(GResolver* r, const gchar* hostname, GCancellable* c, GError** error) {
  GList* list = parentClass->lookup_by_name(r, hostname, c, error);
  return list ? Checked(hostname, list, error) : nullptr;
}

GList* ByNameWithFlags(GResolver* r, const gchar* hostname, GResolverNameLookupFlags f, GCancellable* c, GError** error) {
  GList* list = parentClass->lookup_by_name_with_flags(r, hostname, f, c, error);
  return list ? Checked(hostname, list, error) : nullptr;
}

void ByNameAsync(GResolver* r, const gchar* hostname, GCancellable* c, GAsyncReadyCallback done, gpointer data) {
  // The caller's callback belongs to the task, not to the parent's look-up, so it hears the answer
  // only after Checked has seen it.
  auto* p = new Pending {g_task_new(r, c, done, data), hostname};
  parentClass->lookup_by_name_async(r, hostname, c, [](GObject* o, GAsyncResult* res, gpointer d) { Looked(o, res, d, false); }, p);
}

void ByNameWithFlagsAsync(GResolver* r, const gchar* hostname, GResolverNameLookupFlags f, GCancellable* c,
                          GAsyncReadyCallback done, gpointer data) {
  auto* p = new Pending {g_task_new(r, c, done, data), hostname};
  parentClass->lookup_by_name_with_flags_async(
      r, hostname, f, c, [](GObject* o, GAsyncResult* res, gpointer d) { Looked(o, res, d, true); }, p);
}

GList* ByNameFinish(GResolver*, GAsyncResult* result, GError** error) {
  return static_cast<GList*>(g_task_propagate_pointer(G_TASK(result), error));
}

GList* ByNameWithFlagsFinish(GResolver*, GAsyncResult* result, GError** error) {
  return static_cast<GList*>(g_task_propagate_pointer(G_TASK(result), error));
}

void ClassInit(gpointer klass, gpointer) {
  parentClass = static_cast<GResolverClass*>(g_type_class_peek_parent(klass));
  auto* k = static_cast<GResolverClass*>(klass);
  k->lookup_by_name = ByName;
  k->lookup_by_name_async = ByNameAsync;
  k->lookup_by_name_finish = ByNameFinish;
  // The look-ups with flags are replaced together or not at all, since each wrapper calls its
  // counterpart in the parent.
  if (!parentClass->lookup_by_name_with_flags || !parentClass->lookup_by_name_with_flags_async ||
      !parentClass->lookup_by_name_with_flags_finish)
    return;
  k->lookup_by_name_with_flags = ByNameWithFlags;
  k->lookup_by_name_with_flags_async = ByNameWithFlagsAsync;
  k->lookup_by_name_with_flags_finish = ByNameWithFlagsFinish;
}

// Put in once, in place of the toolkit's default resolver, the one it wraps.
void InstallResolver() {
  static std::once_flag once;
  std::call_once(once, [] {
    GResolver* standard = g_resolver_get_default();
    // The parent type is whatever class the default resolver has at run time, so the sizes of its
    // class and instance are asked of GLib rather than known at compile time.
    const GType parent = G_OBJECT_TYPE(standard);
    g_object_unref(standard);
    GTypeQuery q;
    g_type_query(parent, &q);
    if (!q.type) return;
    const GTypeInfo info {guint16(q.class_size), nullptr, nullptr, ClassInit, nullptr, nullptr,
                          guint16(q.instance_size), 0, nullptr, nullptr};
    const GType type = g_type_register_static(parent, "KeldarChatCheckedResolver", &info, GTypeFlags(0));
    auto* mine = static_cast<GResolver*>(g_object_new(type, nullptr));
    g_resolver_set_default(mine);
    g_object_unref(mine);
  });
}
}  // namespace

void MediaPlayer::HoldLookUpsOf(const std::string& host, std::function<bool(const std::string& address)> allowed) {
  InstallResolver();
  std::lock_guard<std::mutex> l(held().lock);
  // Without a rule the host is emptied too, which lifts the hold. This line tests allowed, so it
  // must come before the move below.
  held().host = allowed ? Bare(host.c_str()) : std::string();
  held().allowed = allowed ? std::move(allowed) : nullptr;
}

std::shared_ptr<MediaPlayer> MediaPlayer::Create(const std::string& uri) {
  if (uri.empty()) return nullptr;
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  GstElement* bin = gst_element_factory_make("playbin", "KeldarChatPlayer");
  if (!bin) return nullptr;
  g_object_set(bin, "uri", uri.c_str(), nullptr);
  g_signal_connect(bin, "source-setup", G_CALLBACK(SourceSetUp), nullptr);
  if (auto* sink = static_cast<GstElement*>(media_detail::MakeAudioSink())) g_object_set(bin, "audio-sink", sink, nullptr);
  if (GstElement* none = gst_element_factory_make("fakesink", nullptr)) g_object_set(bin, "video-sink", none, nullptr);
  std::shared_ptr<MediaPlayer> p(new MediaPlayer());
  p->element_ = gst_object_ref_sink(bin);
  p->uri_ = uri;
  return p;
}

MediaPlayer::~MediaPlayer() {
  // GStreamer wants an element in the NULL state before its last reference goes.
  gst_element_set_state(E(element_), GST_STATE_NULL);
  gst_object_unref(element_);
}

void MediaPlayer::Play() {
  requested_ = "playing";
  gst_element_set_state(E(element_), GST_STATE_PLAYING);
}

void MediaPlayer::Pause() {
  requested_ = "paused";
  gst_element_set_state(E(element_), GST_STATE_PAUSED);
}

void MediaPlayer::Stop() {
  requested_ = "null";
  gst_element_set_state(E(element_), GST_STATE_NULL);
}

void MediaPlayer::SetVolume(double linear) {
  volume_ = std::clamp(linear, 0.0, 1.0);
  // playbin's own volume is the linear one of its stream-volume interface.
  g_object_set(element_, "volume", volume_, nullptr);
}

int64_t MediaPlayer::PositionMs() const {
  gint64 ns = 0;
  if (!gst_element_query_position(E(element_), GST_FORMAT_TIME, &ns)) return -1;
  return NanosToMs(ns);
}

std::string MediaPlayer::CurrentState() const {
  GstState state = GST_STATE_NULL;
  // A time-out of 0 gives the state at this moment, even while a change is still under way.
  gst_element_get_state(E(element_), &state, nullptr, 0);
  switch (state) {
    case GST_STATE_READY: return "ready";
    case GST_STATE_PAUSED: return "paused";
    case GST_STATE_PLAYING: return "playing";
    default: return "null";
  }
}

}  // namespace fw
