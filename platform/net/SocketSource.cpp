/*
 * Hooks a file descriptor into the GLib main loop and tells a plain callback when it is ready. The
 * constructor attaches the source to the default context, Watch changes what it waits for, and
 * dispatchSource turns GLib's flags into a Ready.
 */
#include "platform/net/SocketSource.h"

#include <glib.h>

namespace fw {

// GLib allocates this and hands it back as a GSource*, so base has to stay first for the casts to
// hold.
struct SocketSource::Source {
  GSource base;
  gpointer tag;
  Callback callback;
  void* context;
};

namespace {

gboolean dispatchSource(GSource* g, GSourceFunc, gpointer) {
  auto* s = reinterpret_cast<SocketSource::Source*>(g);
  const GIOCondition got = g_source_query_unix_fd(g, s->tag);
  SocketSource::Ready ready;
  ready.readable = (got & G_IO_IN) != 0;
  ready.writable = (got & G_IO_OUT) != 0;
  ready.failed = (got & (G_IO_ERR | G_IO_HUP | G_IO_NVAL)) != 0;
  // The callback may destroy the owner and with it this source; GLib holds a reference
  // for the length of the dispatch, so nothing here is touched afterwards.
  if (s->callback) s->callback(s->context, ready);
  return G_SOURCE_CONTINUE;
}

GSourceFuncs gFuncs = { nullptr, nullptr, dispatchSource, nullptr, nullptr, nullptr };

}  // namespace

SocketSource::SocketSource(int fd, Callback callback, void* context, bool writeSide) : writeSide_(writeSide) {
  GSource* g = g_source_new(&gFuncs, sizeof(Source));
  source_ = reinterpret_cast<Source*>(g);
  source_->callback = callback;
  source_->context = context;
  const int cond = writeSide ? 0 : G_IO_IN | G_IO_ERR | G_IO_HUP;
  source_->tag = g_source_add_unix_fd(g, fd, static_cast<GIOCondition>(cond));
  g_source_attach(g, nullptr);
}

SocketSource::~SocketSource() {
  GSource* g = &source_->base;
  source_->callback = nullptr;
  g_source_destroy(g);
  g_source_unref(g);
}

// On the write side, Watch(true, false) asks for nothing at all; Watch(false, true) asks for
// output, errors and hang-ups.
void SocketSource::Watch(bool readable, bool writable) {
  if (writeSide_ && !writable) readable = false;
  int cond = writeSide_ && !writable ? 0 : G_IO_ERR | G_IO_HUP;
  if (readable) cond |= G_IO_IN;
  if (writable) cond |= G_IO_OUT;
  g_source_modify_unix_fd(&source_->base, source_->tag, static_cast<GIOCondition>(cond));
}

}  // namespace fw
