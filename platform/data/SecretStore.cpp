#include "platform/data/SecretStore.h"

#include <libsecret/secret.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/Exceptions.h"

namespace fw::SecretStore {
namespace {

// One asynchronous libsecret call, run on a private main context so that waiting for it
// neither runs the program's own loop nor blocks past the time-out.
struct Call {
  GMainContext* context = g_main_context_new();
  GCancellable* cancellable = g_cancellable_new();
  GAsyncResult* result = nullptr;
  bool done = false;

  ~Call() {
    if (result) g_object_unref(result);
    g_object_unref(cancellable);
    g_main_context_unref(context);
  }
};

// Calls whose answer never came even after cancelling: their callback may still fire one
// day, so they stay alive for the rest of the run rather than be freed under it.
std::vector<std::shared_ptr<Call>>& abandoned() {
  static std::vector<std::shared_ptr<Call>> calls;
  return calls;
}

void finished(GObject*, GAsyncResult* result, gpointer data) {
  auto* call = static_cast<Call*>(data);
  call->result = G_ASYNC_RESULT(g_object_ref(result));
  call->done = true;
}

gboolean flagTimeout(gpointer data) {
  *static_cast<bool*>(data) = true;
  return G_SOURCE_REMOVE;
}

// Runs the context until the call is done or `ms` pass.
void waitFor(Call& call, int64_t ms) {
  bool timedOut = false;
  GSource* timer = g_timeout_source_new(static_cast<guint>(ms < 1 ? 1 : ms));
  g_source_set_callback(timer, flagTimeout, &timedOut, nullptr);
  g_source_attach(timer, call.context);
  while (!call.done && !timedOut) g_main_context_iteration(call.context, TRUE);
  g_source_destroy(timer);
  g_source_unref(timer);
}

// Starts the call with `start`, waits, and gives back its result (owned by the Call).
std::shared_ptr<Call> run(const std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>& start) {
  auto call = std::make_shared<Call>();
  g_main_context_push_thread_default(call->context);
  start(call->cancellable, finished, call.get());
  waitFor(*call, TimeoutMs);
  if (!call->done) {
    g_cancellable_cancel(call->cancellable);
    waitFor(*call, TimeoutMs < 1000 ? TimeoutMs : 1000);
  }
  g_main_context_pop_thread_default(call->context);
  if (!call->done) {
    abandoned().push_back(call);
    throw IOException("the secret store did not answer in time");
  }
  return call;
}

[[noreturn]] void raise(GError* error) {
  std::string message = "secret store: ";
  bool timedOut = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  message += timedOut ? "no answer in time" : (error ? error->message : "unknown error");
  int64_t code = error ? error->code : 0;
  g_clear_error(&error);
  throw IOException(message, code);
}

// A schema naming each attribute as text; DONT_MATCH_NAME so secrets stay found when
// another writer used the same attributes.
struct Schema {
  SecretSchema* schema = nullptr;
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  Schema(const std::string& name, const Attributes& attrs) {
    GHashTable* types = g_hash_table_new(g_str_hash, g_str_equal);
    for (const auto& [key, value] : attrs) {
      g_hash_table_insert(types, const_cast<char*>(key.c_str()), GINT_TO_POINTER(SECRET_SCHEMA_ATTRIBUTE_STRING));
      g_hash_table_insert(attributes, const_cast<char*>(key.c_str()), const_cast<char*>(value.c_str()));
    }
    schema = secret_schema_newv(name.c_str(), SECRET_SCHEMA_DONT_MATCH_NAME, types);
    g_hash_table_unref(types);
  }
  ~Schema() {
    secret_schema_unref(schema);
    g_hash_table_unref(attributes);
  }
};

void checkAttributes(const Attributes& attrs) {
  if (attrs.empty()) throw InvalidArgumentException("a secret needs at least one attribute");
}

}  // namespace

void Store(const std::string& schema, const Attributes& attributes, const std::string& label, const std::string& secret) {
  checkAttributes(attributes);
  Schema s(schema, attributes);
  auto call = run([&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
    secret_password_storev(s.schema, s.attributes, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), c, cb, data);
  });
  GError* error = nullptr;
  if (!secret_password_store_finish(call->result, &error)) raise(error);
}

std::optional<std::string> Lookup(const std::string& schema, const Attributes& attributes) {
  checkAttributes(attributes);
  Schema s(schema, attributes);
  auto call = run([&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
    secret_password_lookupv(s.schema, s.attributes, c, cb, data);
  });
  GError* error = nullptr;
  gchar* password = secret_password_lookup_finish(call->result, &error);
  if (error) raise(error);
  if (!password) return std::nullopt;
  std::string out(password);
  secret_password_free(password);
  return out;
}

bool Clear(const std::string& schema, const Attributes& attributes) {
  checkAttributes(attributes);
  Schema s(schema, attributes);
  auto call = run([&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
    secret_password_clearv(s.schema, s.attributes, c, cb, data);
  });
  GError* error = nullptr;
  gboolean removed = secret_password_clear_finish(call->result, &error);
  if (error) raise(error);
  return removed;
}

}  // namespace fw::SecretStore
