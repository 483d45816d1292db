#include "platform/net/URLConnection.h"

#include <libsoup/soup.h>
#include <strings.h>

#include <memory>
#include <unordered_map>

#include "platform/loop/Loop.h"

namespace fw {
namespace {

// One session for the whole program, so that kept-alive connections are reused.
SoupSession* session() {
  // Our own idle timer counts the time-out, per request; the session has none of its own.
  // Every request comes from a caller that bounds its own (the download places, a tab's
  // script requests, the translator's six): a limit of the library's, shared by all tabs,
  // would hold a tab's request back inside it, unseen by those bounds, behind the
  // transfers of other tabs. The library takes its limits only here, so they are set past
  // any count the callers' bounds can reach.
  static SoupSession* shared = soup_session_new_with_options("timeout", 0u, "idle-timeout", 30u, "max-conns-per-host",
                                                             G_MAXINT, "max-conns", G_MAXINT, nullptr);
  return shared;
}

// The socket under each of the session's connections, by connection id, held weakly. The
// library tells a connection's socket only to the request that opens it; a later request on
// the kept-alive connection finds it here.
struct WeakSocket {
  GWeakRef ref;
  explicit WeakSocket(GSocket* socket) { g_weak_ref_init(&ref, socket); }
  ~WeakSocket() { g_weak_ref_clear(&ref); }
  WeakSocket(const WeakSocket&) = delete;
  WeakSocket& operator=(const WeakSocket&) = delete;
  // A reference to the socket while it is open, else nullptr.
  GSocket* open() {
    auto* socket = static_cast<GSocket*>(g_weak_ref_get(&ref));
    if (socket && g_socket_is_closed(socket)) {
      g_object_unref(socket);
      socket = nullptr;
    }
    return socket;
  }
};

std::unordered_map<guint64, std::unique_ptr<WeakSocket>>& connectionSockets() {
  static auto* sockets = new std::unordered_map<guint64, std::unique_ptr<WeakSocket>>;
  return *sockets;
}

void keepConnectionSocket(guint64 id, GSocket* socket) {
  auto& sockets = connectionSockets();
  if (id == 0 || sockets.contains(id)) return;
  // Those closed since go now, so the table holds about the connections open.
  std::erase_if(sockets, [](auto& entry) {
    GSocket* open = entry.second->open();
    if (open) g_object_unref(open);
    return !open;
  });
  sockets.emplace(id, std::make_unique<WeakSocket>(socket));
}

GTlsCertificate*& extraCA() {
  static GTlsCertificate* ca = nullptr;
  return ca;
}

// Called when the system refused the server's certificate: it may still chain to the
// extra CA, checked against the same host name.
gboolean acceptWithExtraCA(SoupMessage* msg, GTlsCertificate* peer, GTlsCertificateFlags, gpointer) {
  const char* named = static_cast<const char*>(g_object_get_data(G_OBJECT(msg), "kc-identity"));
  GUri* uri = soup_message_get_uri(msg);
  GSocketConnectable* identity =
      g_network_address_new(named ? named : g_uri_get_host(uri), static_cast<guint16>(g_uri_get_port(uri)));
  bool good = extraCA() && g_tls_certificate_verify(peer, identity, extraCA()) == 0;
  if (!good && named) {
    // The address was the listed one: the system's trust decides, for the host's own name.
    GTlsDatabase* db = g_tls_backend_get_default_database(g_tls_backend_get_default());
    if (db) {
      good = g_tls_database_verify_chain(db, peer, G_TLS_DATABASE_PURPOSE_AUTHENTICATE_SERVER, identity, nullptr,
                                         G_TLS_DATABASE_VERIFY_NONE, nullptr, nullptr) == 0;
      g_object_unref(db);
    }
  }
  g_object_unref(identity);
  return good;
}

}  // namespace

// One request in flight. The owner drops it on Cancel, Send or destruction; the native
// callbacks hold it by shared_ptr and find owner == nullptr then.
struct URLConnection::Request : std::enable_shared_from_this<URLConnection::Request> {
  URLConnection* owner { nullptr };
  SoupMessage* msg { nullptr };
  GCancellable* cancellable { g_cancellable_new() };
  GInputStream* stream { nullptr };
  Timer idle;
  std::string url;
  int64_t status { 0 };
  int64_t total { -1 };
  int64_t received { 0 };
  int64_t bodySent { 0 };  // of the request body
  std::string body;
  bool timedOut { false };
  bool tooLarge { false };  // the body passed its limit
  int64_t bodyLimit { 0 };
  Timer whole;  // the limit on the whole request's time
  bool refused { false };  // the address rule refused a connection
  bool done { false };  // the final event is being raised
  guint64 connection { 0 };  // the library's connection the message is on now; 0 none
  std::function<bool(const std::string&, const std::string&)> addressAllowed;

  ~Request() {
    if (stream) g_object_unref(stream);
    if (msg) g_object_unref(msg);
    g_object_unref(cancellable);
  }

  void abandon() {
    owner = nullptr;
    idle.SetRunMode(Timer::Mode::Off);
    whole.SetRunMode(Timer::Mode::Off);
    end();
  }

  // Cancels the request. One whose answer is not whole leaves its connection unusable, and
  // the library closes that on the loop, a TLS close alert written with a blocking send: a
  // host that stopped reading our body would hold the program as long as it likes. Its
  // socket is shut down first, so that nothing waits for the host.
  void end() {
    // (A connection of HTTP/2 carries other requests, and a cancel leaves it open; one opened
    // for a request with an address rule is that request's alone.)
    if (!done && (addressAllowed || soup_message_get_http_version(msg) != SOUP_HTTP_2_0)) shutConnection();
    g_cancellable_cancel(cancellable);
  }

  void shutConnection() {
    if (connection == 0) return;
    auto& sockets = connectionSockets();
    if (auto found = sockets.find(connection); found != sockets.end()) {
      if (GSocket* socket = found->second->open()) {
        g_socket_shutdown(socket, TRUE, TRUE, nullptr);
        g_object_unref(socket);
      }
    }
  }

  // A request with an address rule opened its connection itself, and no later request may
  // take it: it closes as the request ends, so that idle ones never pile up. Over HTTP/1.1 the
  // request asked the host to close it; one of HTTP/2 is shut here, which its reader sees.
  void closeOwnConnection() {
    if (addressAllowed && soup_message_get_http_version(msg) == SOUP_HTTP_2_0) shutConnection();
  }

  // Runs fn on the owner; false when the handler cancelled, resent or destroyed it.
  template <typename Fn>
  bool raise(Fn&& fn) {
    auto keep = shared_from_this();
    if (!owner) return false;
    Guarded([&] { fn(*owner); });
    return owner != nullptr;
  }

  void start(int64_t timeoutSeconds, int64_t totalSeconds) {
    if (totalSeconds > 0) {
      whole.SetPeriod(totalSeconds * 1000);
      whole.Action = [this](Timer&) {
        timedOut = true;
        end();
      };
      whole.SetRunMode(Timer::Mode::Single);
    }
    if (timeoutSeconds > 0) {
      idle.SetPeriod(timeoutSeconds * 1000);
      idle.Action = [this](Timer&) {
        timedOut = true;
        end();
      };
      idle.SetRunMode(Timer::Mode::Single);
    }
    auto* hold = new std::shared_ptr<Request>(shared_from_this());
    soup_session_send_async(session(), msg, G_PRIORITY_DEFAULT, cancellable, &Request::sent, hold);
  }

  void progressed() {
    if (idle.Enabled()) idle.Reset();
  }

  static void sent(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Request>> hold(static_cast<std::shared_ptr<Request>*>(data));
    Request& r = **hold;
    GError* error = nullptr;
    GInputStream* stream = soup_session_send_finish(session(), result, &error);
    if (!r.owner) {
      if (stream) g_object_unref(stream);
      if (error) g_error_free(error);
      return;
    }
    if (!stream) return r.failed(error);
    r.stream = stream;
    r.headersArrived();
    if (!r.owner) return;
    r.readMore(hold.release());
  }

  void headersArrived() {
    progressed();
    status = soup_message_get_status(msg);
    char* text = g_uri_to_string(soup_message_get_uri(msg));
    url = text;
    g_free(text);
    SoupMessageHeaders* headers = soup_message_get_response_headers(msg);
    total = soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH
                ? soup_message_headers_get_content_length(headers)
                : -1;
    URLConnection& o = *owner;
    o.status_ = status;
    o.responseHeaders_.clear();
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer list) {
          static_cast<std::vector<std::pair<std::string, std::string>>*>(list)->emplace_back(name, value);
        },
        &o.responseHeaders_);
    if (!raise([&](URLConnection& c) { c.Event_HeadersReceived(url, status); })) return;
    if (owner->OnHeadersReceived) {
      auto handler = owner->OnHeadersReceived;
      raise([&](URLConnection& c) { handler(c, url, status); });
    }
  }

  void readMore(std::shared_ptr<Request>* hold) {
    g_input_stream_read_bytes_async(stream, 65536, G_PRIORITY_DEFAULT, cancellable, &Request::readDone, hold);
  }

  static void readDone(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Request>> hold(static_cast<std::shared_ptr<Request>*>(data));
    Request& r = **hold;
    GError* error = nullptr;
    GBytes* bytes = g_input_stream_read_bytes_finish(r.stream, result, &error);
    if (!r.owner) {
      if (bytes) g_bytes_unref(bytes);
      if (error) g_error_free(error);
      return;
    }
    if (!bytes) return r.failed(error);
    gsize size = 0;
    const char* data_ = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string piece(data_ ? data_ : "", size);
    g_bytes_unref(bytes);
    if (size == 0) return r.finished();
    r.progressed();
    r.received += static_cast<int64_t>(size);
    if (r.bodyLimit > 0 && r.received > r.bodyLimit) {
      r.tooLarge = true;
      r.body.clear();
      return r.failed(nullptr);
    }
    r.body += piece;
    if (!r.raise([&](URLConnection& c) { c.Event_ReceivingProgressed(r.received, r.total, piece); })) return;
    if (r.owner->OnReceivingProgressed) {
      auto handler = r.owner->OnReceivingProgressed;
      if (!r.raise([&](URLConnection& c) { handler(c, r.received, r.total, piece); })) return;
    }
    r.readMore(hold.release());
  }

  void finished() {
    idle.SetRunMode(Timer::Mode::Off);
    whole.SetRunMode(Timer::Mode::Off);
    done = true;
    closeOwnConnection();
    if (!raise([&](URLConnection& c) { c.Event_ContentReceived(url, status, body); })) return;
    if (owner->OnContentReceived) {
      auto handler = owner->OnContentReceived;
      if (!raise([&](URLConnection& c) { handler(c, url, status, body); })) return;
    }
    release();
  }

  // The last event has been raised: the owner lets go of this request.
  void release() {
    URLConnection* o = owner;
    owner = nullptr;
    if (o->current_.get() == this) o->current_.reset();  // may destroy this
  }

  // A slow upload moves too: every piece the library writes keeps the time-out off.
  static void wroteBody(SoupMessage*, guint size, gpointer data) {
    auto r = static_cast<std::weak_ptr<Request>*>(data)->lock();
    if (!r || !r->owner) return;
    r->bodySent += int64_t(size);
    r->progressed();
  }

  // The message is written on a connection, a kept-alive one too: the one an early end
  // shuts down. A restarted message (a redirect, a retry) may go on another.
  static void wroteHeaders(SoupMessage* msg, gpointer data) {
    if (auto r = static_cast<std::weak_ptr<Request>*>(data)->lock()) r->connection = soup_message_get_connection_id(msg);
  }
  static void restarted(SoupMessage*, gpointer data) {
    if (auto r = static_cast<std::weak_ptr<Request>*>(data)->lock()) r->connection = 0;
  }

  // A connection the message opens: its socket is kept for whichever request ends early on
  // it. About to be made, the rule sees the address it will go to (GIO tells it while
  // connecting); one it refuses, or that cannot be told, cancels the request.
  static void networkEvent(SoupMessage* msg, GSocketClientEvent event, GIOStream* connection, gpointer data) {
    if (!G_IS_SOCKET_CONNECTION(connection)) return;
    keepConnectionSocket(soup_message_get_connection_id(msg), g_socket_connection_get_socket(G_SOCKET_CONNECTION(connection)));
    auto r = static_cast<std::weak_ptr<Request>*>(data)->lock();
    if (r) r->connection = soup_message_get_connection_id(msg);
    // An address the rule passed connected: a refusal of an earlier one is not this request's end.
    if (r && event == G_SOCKET_CLIENT_CONNECTED) r->refused = false;
    if (event != G_SOCKET_CLIENT_CONNECTING) return;
    if (!r || !r->owner || !r->addressAllowed) return;
    std::string address;
    if (GSocketAddress* remote = g_socket_connection_get_remote_address(G_SOCKET_CONNECTION(connection), nullptr)) {
      if (G_IS_INET_SOCKET_ADDRESS(remote)) {
        char* text = g_inet_address_to_string(g_inet_socket_address_get_address(G_INET_SOCKET_ADDRESS(remote)));
        address = text;
        g_free(text);
      }
      g_object_unref(remote);
    }
    const char* host = g_uri_get_host(soup_message_get_uri(r->msg));
    bool ok = false;
    try {
      ok = !address.empty() && r->addressAllowed(host ? host : "", address);
    } catch (...) {
      ok = false;
    }
    if (ok) return;
    r->refused = true;
    // GIO connects right after this event: a closed socket makes that connect fail before any
    // packet leaves, and GIO goes on to the name's next address. The request ends refused
    // when none is left.
    g_socket_close(g_socket_connection_get_socket(G_SOCKET_CONNECTION(connection)), nullptr);
  }

  void failed(GError* error) {
    idle.SetRunMode(Timer::Mode::Off);
    whole.SetRunMode(Timer::Mode::Off);
    if (tooLarge) end();  // nothing more is read
    std::string message = tooLarge   ? "The answer passed " + std::to_string(bodyLimit) + " bytes"
                          : timedOut ? "The request timed out"
                          : refused  ? "The address is not open to this request"
                                     : (error ? error->message : "request failed");
    const int64_t code = tooLarge   ? kAnswerTooLarge
                         : timedOut ? int64_t(G_IO_ERROR_TIMED_OUT)
                         : refused  ? kAddressRefused
                                    : (error ? int64_t(error->code) : 0);
    if (error) g_error_free(error);
    const RuntimeException e(message, code);
    if (addressAllowed && !done) end();  // its connection closes with it, answered or not
    done = true;
    if (!raise([&](URLConnection& c) { c.Event_Error(e); })) return;
    if (owner->OnError) {
      auto handler = owner->OnError;
      if (!raise([&](URLConnection& c) { handler(c, e); })) return;
    }
    release();
  }
};

URLConnection::URLConnection() = default;

URLConnection::~URLConnection() { Cancel(); }

void URLConnection::SetRequestHeader(const std::string& name, const std::string& value) {
  for (auto& header : requestHeaders_) {
    if (strcasecmp(header.first.c_str(), name.c_str()) == 0) {
      header.second = value;
      return;
    }
  }
  requestHeaders_.emplace_back(name, value);
}

void URLConnection::SetRequestContent(const std::string& content, const std::string& mimeType) {
  content_ = content;
  contentType_ = mimeType;
  hasContent_ = true;
}

void URLConnection::Send(const std::string& method, const std::string& url, int64_t timeoutSeconds) {
  Cancel();
  GUri* uri = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  const char* scheme = uri ? g_uri_get_scheme(uri) : nullptr;
  const bool web = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0);
  if (!web || !g_uri_get_host(uri) || !*g_uri_get_host(uri)) {
    if (uri) g_uri_unref(uri);
    throw InvalidArgumentException("not an http or https address: " + url);
  }
  SoupMessage* msg = soup_message_new_from_uri(method.c_str(), uri);
  g_uri_unref(uri);
  if (!msg) throw InvalidArgumentException("cannot make a request of " + method + " " + url);

  auto request = std::make_shared<Request>();
  request->owner = this;
  request->msg = msg;
  SoupMessageHeaders* headers = soup_message_get_request_headers(msg);
  for (const auto& [name, value] : requestHeaders_) soup_message_headers_replace(headers, name.c_str(), value.c_str());
  if (hasContent_) {
    GBytes* bytes = g_bytes_new(content_.data(), content_.size());
    soup_message_set_request_body_from_bytes(msg, contentType_.empty() ? nullptr : contentType_.c_str(), bytes);
    g_bytes_unref(bytes);
  }
  if (!allowRedirects_) soup_message_add_flags(msg, SOUP_MESSAGE_NO_REDIRECT);
  if (AddressAllowed) {
    request->addressAllowed = AddressAllowed;
    soup_message_add_flags(msg, SOUP_MESSAGE_NEW_CONNECTION);
    // Its connection serves it alone (the library leaves the header out of HTTP/2).
    soup_message_headers_replace(headers, "Connection", "close");
  }
  const auto watch = [&](const char* signal, GCallback callback) {
    g_signal_connect_data(msg, signal, callback, new std::weak_ptr<Request>(request),
                          [](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<Request>*>(data); },
                          GConnectFlags(0));
  };
  watch("network-event", G_CALLBACK(&Request::networkEvent));
  watch("wrote-headers", G_CALLBACK(&Request::wroteHeaders));
  watch("restarted", G_CALLBACK(&Request::restarted));
  if (hasContent_) watch("wrote-body-data", G_CALLBACK(&Request::wroteBody));
  if (!identity_.empty()) g_object_set_data_full(G_OBJECT(msg), "kc-identity", g_strdup(identity_.c_str()), g_free);
  g_signal_connect(msg, "accept-certificate", G_CALLBACK(acceptWithExtraCA), nullptr);
  responseHeaders_.clear();
  status_ = 0;
  request->bodyLimit = bodyLimit_;
  current_ = request;
  request->start(timeoutSeconds, totalLimit_);
}

void URLConnection::Cancel() {
  if (!current_) return;
  current_->abandon();
  current_.reset();
}

bool URLConnection::Busy() const { return current_ && !current_->done; }

int64_t URLConnection::BytesSent() const { return current_ ? current_->bodySent : 0; }

std::string URLConnection::ResponseHeader(const std::string& name) const {
  for (const auto& [key, value] : responseHeaders_)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return {};
}

void URLConnection::TrustExtraCAFile(const std::string& pemPath) {
  GError* error = nullptr;
  GTlsCertificate* ca = g_tls_certificate_new_from_file(pemPath.c_str(), &error);
  if (!ca) {
    std::string message = error ? error->message : "unreadable";
    if (error) g_error_free(error);
    throw IOException("cannot load CA file " + pemPath + ": " + message);
  }
  if (extraCA()) g_object_unref(extraCA());
  extraCA() = ca;
}

}  // namespace fw
