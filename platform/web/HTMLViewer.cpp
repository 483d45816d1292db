/*
 * Drives a WebKitGTK web view: the calls of the class go to the view and its settings, and the
 * view's signals come back through the static functions of Glue, which turn them into the viewer's
 * events. Navigations and permission requests may be answered after the signal has returned, so
 * their engine objects are kept referenced until then. Scripts and snapshots finish asynchronously
 * on a heap-allocated call record that the finishing function owns. They share one cancellable,
 * which the destructor cancels so that a late result is dropped. While scripts are held, calls
 * queue up in order until ReleaseScripts.
 */
#include "platform/web/HTMLViewer.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <utility>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/MenuGlue.h"
#include "platform/loop/Loop.h"

namespace fw {

namespace {
WebKitWebView* V(void* w) { return WEBKIT_WEB_VIEW(w); }
// The engine returns null for a missing title or address; here that becomes an empty string.
std::string str(const char* s) { return s ? s : ""; }
}  // namespace

// The signal handlers. Each gets the viewer as its user data, as passed by the constructor and
// SetMediaSettings, so the pointer must be a HTMLViewer.
struct HTMLViewer::Glue {
  static HTMLViewer& self(gpointer p) { return *static_cast<HTMLViewer*>(p); }

  // Two stages: Event_CancelNavigation can refuse at once, then OnCheckNavigation, when set, may
  // answer at any later time. FALSE leaves the decision to the engine's default handling, TRUE
  // says it is dealt with here.
  static gboolean decide(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType type, gpointer p) {
    // Decisions about a response go to the engine's default; the cast below holds only for the two
    // navigation types.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
      return FALSE;
    WebKitNavigationAction* a = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(d));
    WebKitURIRequest* req = webkit_navigation_action_get_request(a);
    Navigation n;
    n.url = str(webkit_uri_request_get_uri(req));
    n.linkClick = webkit_navigation_action_get_navigation_type(a) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
    n.userGesture = webkit_navigation_action_is_user_gesture(a);
    n.newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    n.redirect = webkit_navigation_action_is_redirect(a);
    // Starts as false, so only a true answer from the event refuses the navigation.
    bool cancel = false;
    Guarded([&] { cancel = self(p).Event_CancelNavigation(n); });
    if (cancel) {
      webkit_policy_decision_ignore(d);
      return TRUE;
    }
    auto& check = self(p).OnCheckNavigation;
    if (!check) return FALSE;
    // The decision waits for the answer; one never given is a refusal.
    struct Waiting {
      // The signal lends the decision only for the length of the emission; the reference keeps it
      // usable for an answer that comes later.
      explicit Waiting(WebKitPolicyDecision* d) : decision(WEBKIT_POLICY_DECISION(g_object_ref(d))) {}
      Waiting(const Waiting&) = delete;
      Waiting& operator=(const Waiting&) = delete;
      WebKitPolicyDecision* decision;
      bool answered = false;
      // Runs when the last copy of the answer callback is gone, which is how a checker that drops
      // it without calling it ends in a refusal.
      ~Waiting() {
        if (!answered) webkit_policy_decision_ignore(decision);
        g_object_unref(decision);
      }
    };
    auto waiting = std::make_shared<Waiting>(d);
    Guarded([&] {
      check(self(p), n, [waiting](bool allowed) {
        // The first answer counts: exchange sets the flag and returns its old value, so a second
        // call stops here and the decision is not used twice.
        if (std::exchange(waiting->answered, true)) return;
        if (allowed) webkit_policy_decision_use(waiting->decision);
        else webkit_policy_decision_ignore(waiting->decision);
      });
    });
    // TRUE even when no answer has come yet: the engine then waits, because the decision is still
    // referenced by the callback.
    return TRUE;
  }

  // Only the start and the end of a load are passed on; the redirected and committed stages raise
  // nothing. The engine also reports a failed load as finished, so DocumentComplete does not prove
  // success.
  static void loadChanged(WebKitWebView* v, WebKitLoadEvent e, gpointer p) {
    const std::string url = str(webkit_web_view_get_uri(v));
    Guarded([&] {
      if (e == WEBKIT_LOAD_STARTED) self(p).Event_DocumentBegin(url);
      else if (e == WEBKIT_LOAD_FINISHED) self(p).Event_DocumentComplete(url);
    });
  }

  static void title(WebKitWebView* v, GParamSpec*, gpointer p) {
    const std::string t = str(webkit_web_view_get_title(v));
    Guarded([&] { self(p).Event_TitleChanged(t); });
  }

  // Asks Event_PermissionAsk first, with an object that can be answered later, and falls back to
  // the yes-or-no Event_PermissionRequest. It returns TRUE on both paths, so the engine's default
  // handler does not answer as well.
  static gboolean permission(WebKitWebView*, WebKitPermissionRequest* r, gpointer p) {
    const char* kind = WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(r)            ? "geolocation"
                       : WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(r)         ? "notification"
                       : WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(r)           ? "media"
                       : WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(r)         ? "pointer-lock"
                       : WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(r)            ? "clipboard"
                                                                              : "other";
    std::shared_ptr<PermissionRequest> req(new PermissionRequest());
    req->kind = kind;
    req->typeName = G_OBJECT_TYPE_NAME(r);
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(r)) {
      auto* m = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(r);
      req->audio = webkit_user_media_permission_is_for_audio_device(m);
      req->video = webkit_user_media_permission_is_for_video_device(m);
      req->display = webkit_user_media_permission_is_for_display_device(m);
    }
    // This reference is given back in the destructor of PermissionRequest, so the request can
    // outlive the signal.
    req->native_ = g_object_ref(r);
    bool taken = false;
    Guarded([&] { taken = self(p).Event_PermissionAsk(req); });
    // From here the answer belongs to whoever kept a copy. If no one did, req is the last owner
    // and its destructor denies the request on return.
    if (taken) return TRUE;
    // Without this the destructor would deny a request that was just granted, and a kept copy
    // could still answer it.
    req->answered_ = true;  // answered below through the plain path
    bool allow = false;
    Guarded([&] { allow = self(p).Event_PermissionRequest(kind); });
    if (allow) webkit_permission_request_allow(r);
    else webkit_permission_request_deny(r);
    return TRUE;
  }
};

// Switches off only the scripts found in the page's markup, not JavaScript as a whole, which is
// why ExecuteJavaScript keeps working.
void HTMLViewer::SetPageScriptsEnabled(bool enabled) {
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(widget()));
  webkit_settings_set_enable_javascript_markup(settings, enabled);
}

// Deny must come before the unref, as it still uses the native request.
PermissionRequest::~PermissionRequest() {
  if (!answered_) Deny();
  if (native_) g_object_unref(native_);
}

void PermissionRequest::Allow() {
  if (answered_) return;
  // Set before the engine is called, so a call coming back in during the answer finds the request
  // already answered.
  answered_ = true;
  allowed = true;
  if (native_) webkit_permission_request_allow(WEBKIT_PERMISSION_REQUEST(native_));
}

void PermissionRequest::Deny() {
  if (answered_) return;
  answered_ = true;
  allowed = false;
  if (native_) webkit_permission_request_deny(WEBKIT_PERMISSION_REQUEST(native_));
}

// native_ stays null, so Allow and Deny only set the flags and the destructor has nothing to
// release.
std::shared_ptr<PermissionRequest> PermissionRequest::Fake(const std::string& kind, bool audio, bool video,
                                                           bool display, const std::string& typeName) {
  std::shared_ptr<PermissionRequest> r(new PermissionRequest());
  r->kind = kind;
  r->audio = audio;
  r->video = video;
  r->display = display;
  r->typeName = typeName;
  return r;
}

namespace {
std::string gCacheFolder;
// Null while no cache folder is set, which makes newView use the engine's default context.
// Otherwise the context is made on first use and then shared by later viewers; it is kept for the
// life of the process.
WebKitWebContext* sharedContext() {
  static WebKitWebContext* ctx = nullptr;
  if (gCacheFolder.empty()) return nullptr;
  if (!ctx) {
    WebKitWebsiteDataManager* m =
        webkit_website_data_manager_new("base-cache-directory", gCacheFolder.c_str(), nullptr);
    ctx = webkit_web_context_new_with_website_data_manager(m);
    // The context holds its own reference to the manager.
    g_object_unref(m);
  }
  return ctx;
}
GtkWidget* newView() {
  if (WebKitWebContext* c = sharedContext()) return webkit_web_view_new_with_context(c);
  return webkit_web_view_new();
}
}  // namespace

void HTMLViewer::SetCacheFolder(const std::string& folder) { gCacheFolder = folder; }

// The view has to exist before the base class is built, so newView picks its context there;
// SetCacheFolder therefore has no effect on a viewer already made.
HTMLViewer::HTMLViewer() : Control(newView()) {
  auto* v = widget();
  g_signal_connect(v, "decide-policy", G_CALLBACK(Glue::decide), this);
  g_signal_connect(v, "load-changed", G_CALLBACK(Glue::loadChanged), this);
  g_signal_connect(v, "notify::title", G_CALLBACK(Glue::title), this);
  g_signal_connect(v, "permission-request", G_CALLBACK(Glue::permission), this);
  pending_ = g_cancellable_new();
}

HTMLViewer::~HTMLViewer() {
  // Pending scripts and snapshots then finish with a cancelled error, on which evalFinished and
  // snapshotFinished return without calling done. The operations keep their own reference to the
  // cancellable, so it can be released right after.
  g_cancellable_cancel(G_CANCELLABLE(pending_));
  g_object_unref(pending_);
  webkit_web_view_stop_loading(V(widget()));
}

void HTMLViewer::LoadURL(const std::string& url) { webkit_web_view_load_uri(V(widget()), url.c_str()); }

void HTMLViewer::LoadPage(const std::string& html, const std::string& baseURL) {
  // A null base address makes the engine use about:blank.
  webkit_web_view_load_html(V(widget()), html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
}

void HTMLViewer::ExecuteJavaScript(const std::string& script) {
  if (held_) {
    // The empty EvalDone marks a call that wants no answer; ReleaseScripts tells the two kinds
    // apart by it.
    heldScripts_.emplace_back(script, EvalDone());
    // A size of 1 means the queue was empty before, so the event comes once per waiting queue and
    // not for the second or third call.
    if (heldScripts_.size() == 1 && OnScriptHeld) OnScriptHeld(*this);
    return;
  }
  ExecuteJavaScriptAhead(script);
}

void HTMLViewer::ExecuteJavaScriptAhead(const std::string& script) {
  // With no callback the engine drops the result, and without pending_ the script is not cancelled
  // when the viewer goes.
  webkit_web_view_evaluate_javascript(V(widget()), script.c_str(), gssize(script.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

void HTMLViewer::HoldScripts() { held_ = true; }

void HTMLViewer::ReleaseScripts() {
  held_ = false;
  // A call answered now may hold the viewer again: what it did not reach waits on.
  std::vector<std::pair<std::string, EvalDone>> due;
  // Emptying the member first means that calls held again during the loop land in a fresh queue
  // and do not change the vector being walked.
  due.swap(heldScripts_);
  for (size_t i = 0; i < due.size(); ++i) {
    if (held_) {
      // The rest goes in front of newer calls to keep the order. With three due calls and a hold
      // set during the first, i is 1 here: the second and third go back ahead of any call queued
      // meanwhile.
      heldScripts_.insert(heldScripts_.begin(), std::make_move_iterator(due.begin() + long(i)),
                          std::make_move_iterator(due.end()));
      return;
    }
    if (due[i].second) run(due[i].first, std::move(due[i].second));
    else ExecuteJavaScriptAhead(due[i].first);
  }
}

namespace {
struct EvalCall {
  std::function<void(const std::string&, const std::string&)> done;
};
void evalFinished(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes ownership of the record made in run, so it is freed on each way out, the cancelled one
  // included.
  std::unique_ptr<EvalCall> call(static_cast<EvalCall*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  // At most one of the two is filled: message on an error, json on a value.
  std::string json, message;
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    // The viewer is gone, and with it whatever the answer was for.
    g_error_free(error);
    if (value) g_object_unref(value);
    return;
  }
  if (error) {
    message = str(error->message);
    g_error_free(error);
  } else if (value) {
    char* text = jsc_value_to_json(value, 0);
    // A value without a JSON form, such as undefined, is handed back as the text null, so the
    // receiver still gets valid JSON.
    json = text ? text : "null";
    g_free(text);
  }
  if (value) g_object_unref(value);
  // Comes last, when the engine's objects are released and the texts are copies, so nothing here
  // depends on what the handler does.
  if (call->done) Guarded([&] { call->done(json, message); });
}
}  // namespace

void HTMLViewer::EvaluateJavaScript(const std::string& script,
                                    std::function<void(const std::string&, const std::string&)> done) {
  // An empty done would be taken for an ExecuteJavaScript call in the held queue; a function that
  // does nothing keeps the two apart.
  if (!done) done = [](const std::string&, const std::string&) {};
  if (held_) {
    heldScripts_.emplace_back(script, std::move(done));
    if (heldScripts_.size() == 1 && OnScriptHeld) OnScriptHeld(*this);
    return;
  }
  run(script, std::move(done));
}

// The one way to a script with an answer, used directly and by ReleaseScripts. The new record
// belongs to evalFinished, which the engine calls once, also after a cancel.
void HTMLViewer::run(const std::string& script, EvalDone done) {
  webkit_web_view_evaluate_javascript(V(widget()), script.c_str(), gssize(script.size()), nullptr, nullptr,
                                      G_CANCELLABLE(pending_), evalFinished, new EvalCall{std::move(done)});
}

namespace {
// Carries the widget's size as it was when the snapshot was asked for, since the finishing
// function gets no viewer.
struct SnapshotCall {
  std::function<void(std::shared_ptr<Picture>)> done;
  int width = 0, height = 0;
};
void snapshotFinished(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<SnapshotCall> call(static_cast<SnapshotCall*>(data));
  GError* error = nullptr;
  cairo_surface_t* shot = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  // Must be read before the error is freed on the next line.
  const bool gone = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (error) g_error_free(error);
  if (gone) {
    if (shot) cairo_surface_destroy(shot);
    return;
  }
  // Stays null when the engine gave no usable surface or the widget had no size; done is then
  // still called, with nullptr.
  std::shared_ptr<Picture> picture;
  if (shot && cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && call->width > 0 && call->height > 0) {
    // Drawn at the widget's size into the picture, whatever surface and scale the engine gave.
    picture = Picture::New(call->width, call->height);
    std::shared_ptr<Graphics> g = picture->Graphics();
    auto* cr = static_cast<cairo_t*>(g->NativeContext());
    cairo_save(cr);
    if (cairo_surface_get_type(shot) == CAIRO_SURFACE_TYPE_IMAGE) {
      double sx = 1, sy = 1;
      cairo_surface_get_device_scale(shot, &sx, &sy);
      const int w = cairo_image_surface_get_width(shot), h = cairo_image_surface_get_height(shot);
      // An image surface is drawn at its pixel size divided by its device scale, and this
      // stretches that to the widget's size. For a widget 800 wide, a shot of 1600 pixels at scale
      // 2 gives 800 * 2 / 1600 = 1; the same shot at scale 1 gives 0.5.
      if (w > 0 && h > 0) cairo_scale(cr, double(call->width) * sx / w, double(call->height) * sy / h);
    }
    cairo_set_source_surface(cr, shot, 0, 0);
    // SOURCE replaces the picture's pixels, alpha included, so a transparent page stays
    // transparent instead of being blended over what was there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  if (shot) cairo_surface_destroy(shot);
  Guarded([&] { call->done(picture); });
}
}  // namespace

void HTMLViewer::SnapshotVisible(std::function<void(std::shared_ptr<Picture>)> done) {
  // The allocated size is in the widget's own units, not device pixels, so the picture comes out
  // at that size on a scaled display too.
  auto* call = new SnapshotCall { std::move(done), gtk_widget_get_allocated_width(GTK_WIDGET(widget())),
                                  gtk_widget_get_allocated_height(GTK_WIDGET(widget())) };
  webkit_web_view_get_snapshot(V(widget()), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                               G_CANCELLABLE(pending_), snapshotFinished, call);
}

void HTMLViewer::SetKeysBeforeMenus(std::vector<std::string> shortcuts) {
  menu_glue::SetKeysFirst(GTK_WIDGET(widget()), std::move(shortcuts));
}

void HTMLViewer::SetPageClipboardWrite(bool on) {
  webkit_settings_set_javascript_can_access_clipboard(webkit_web_view_get_settings(V(widget())), on);
}

void HTMLViewer::SetSoftwareDrawingOnly() {
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(V(widget())),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

void HTMLViewer::RunEditingCommand(const std::string& command) {
  webkit_web_view_execute_editing_command(V(widget()), command.c_str());
}

void HTMLViewer::StopLoading() { webkit_web_view_stop_loading(V(widget())); }
std::string HTMLViewer::Title() const { return str(webkit_web_view_get_title(V(widget()))); }
std::string HTMLViewer::URL() const { return str(webkit_web_view_get_uri(V(widget()))); }
bool HTMLViewer::IsLoading() const { return webkit_web_view_is_loading(V(widget())); }

void HTMLViewer::SetZoom(double level) { webkit_web_view_set_zoom_level(V(widget()), level); }
double HTMLViewer::Zoom() const { return webkit_web_view_get_zoom_level(V(widget())); }

void HTMLViewer::SetBackgroundTransparent(bool transparent) {
  // One number serves all four channels: 0 gives fully transparent black, 1 gives opaque white.
  const double c = transparent ? 0.0 : 1.0;
  GdkRGBA rgba { c, c, c, c };
  webkit_web_view_set_background_color(V(widget()), &rgba);
}

bool HTMLViewer::TerminateWebProcess() {
  webkit_web_view_terminate_web_process(V(widget()));
  // The engine call reports no result, so the answer here is a constant.
  return true;
}

bool HTMLViewer::IsPlayingAudio() const { return webkit_web_view_is_playing_audio(V(widget())); }

// Returns early with the report filled so far when the view or its settings are missing, so the
// fields left at their defaults show how far it came.
HTMLViewer::MediaSetup HTMLViewer::SetMediaSettings(bool mediaStream) {
  MediaSetup r;
  // The control's own widget is the web view: the search ends on its first level.
  GtkWidget* w = GTK_WIDGET(widget());
  if (!w) return r;
  r.walk.emplace_back(0, G_OBJECT_TYPE_NAME(w));
  r.viewFound = WEBKIT_IS_WEB_VIEW(w);
  if (!r.viewFound) return r;
  WebKitSettings* s = webkit_web_view_get_settings(V(w));
  r.settingsFound = s != nullptr;
  if (!s) return r;
  webkit_settings_set_media_playback_requires_user_gesture(s, FALSE);
  webkit_settings_set_media_playback_allows_inline(s, TRUE);
  webkit_settings_set_enable_mediasource(s, TRUE);
  webkit_settings_set_hardware_acceleration_policy(s, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  if (const guint signal = g_signal_lookup("permission-request", WEBKIT_TYPE_WEB_VIEW)) {
    r.signalFound = true;
    // One by one: GLib's disconnect by match removes nothing when only the signal is given.
    while (const gulong h = g_signal_handler_find(w, G_SIGNAL_MATCH_ID, signal, 0, nullptr, nullptr, nullptr)) {
      g_signal_handler_disconnect(w, h);
      ++r.handlersRemoved;
    }
    r.handlerId = g_signal_connect(w, "permission-request", G_CALLBACK(Glue::permission), this);
  }
  // Camera and microphone requests are enabled only if our handler was connected, as it is what
  // puts them to the viewer's events.
  r.mediaStream = mediaStream && r.handlerId != 0;
  webkit_settings_set_enable_media_stream(s, r.mediaStream);
  if (r.mediaStream) {
#if WEBKIT_CHECK_VERSION(2, 38, 0)
    webkit_settings_set_enable_webrtc(s, TRUE);
    r.webrtc = MediaSetup::WebRTC::On;
#else
    r.webrtc = MediaSetup::WebRTC::Missing;
#endif
  }
  gtk_widget_set_can_focus(w, TRUE);
  gtk_widget_set_focus_on_click(w, TRUE);
  return r;
}

// Sets both switches to the same value, so unlike SetMediaSettings it also turns WebRTC off, and
// it leaves the permission handlers alone.
void HTMLViewer::SetMediaStream(bool on) {
  WebKitSettings* s = webkit_web_view_get_settings(V(widget()));
  webkit_settings_set_enable_media_stream(s, on);
  webkit_settings_set_enable_webrtc(s, on);
}

void HTMLViewer::SetUserAgent(const std::string& agent) {
  webkit_settings_set_user_agent(webkit_web_view_get_settings(V(widget())), agent.empty() ? nullptr : agent.c_str());
}

void HTMLViewer::SetDeveloperExtras(bool on) {
  webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(V(widget())), on);
}

void HTMLViewer::SetMockCaptureDevices(bool on) {
  webkit_settings_set_enable_mock_capture_devices(webkit_web_view_get_settings(V(widget())), on);
}

}  // namespace fw
