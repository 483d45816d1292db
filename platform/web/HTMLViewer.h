#pragma once
// A web view on the desktop's web engine. CancelLoad is asked before every navigation,
// those of inner frames included; a true answer stops it. Requests for permissions
// (camera, location, notifications, ...) are refused unless PermissionRequest says yes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Control.h"

namespace fw {

class Picture;

// A page's request for a permission, kept alive until it is answered. Answered once:
// later Allow or Deny calls do nothing. One dropped unanswered is denied.
class PermissionRequest {
public:
  ~PermissionRequest();
  PermissionRequest(const PermissionRequest&) = delete;
  PermissionRequest& operator=(const PermissionRequest&) = delete;
  // "media", "geolocation", "notification", "pointer-lock", "clipboard", "other"
  std::string kind;
  bool audio { false }, video { false }, display { false };
  std::string typeName;  // the engine's type name of the request
  void Allow();
  void Deny();
  bool Answered() const { return answered_; }
  // For tests: a request of no engine, answered into the recorded flags.
  static std::shared_ptr<PermissionRequest> Fake(const std::string& kind, bool audio = false, bool video = false,
                                                 bool display = false, const std::string& typeName = {});
  bool allowed { false };

private:
  PermissionRequest() = default;
  void* native_ { nullptr };
  bool answered_ { false };
  friend class HTMLViewer;
};

class HTMLViewer : public Control {
public:
  HTMLViewer();
  ~HTMLViewer() override;
  const char* KindName() const override { return "HTMLViewer"; }

  void LoadURL(const std::string& url);
  // Shows HTML text; relative addresses in it resolve against baseURL.
  void LoadPage(const std::string& html, const std::string& baseURL = "about:blank");
  // Runs script text in the current page without waiting for a result.
  void ExecuteJavaScript(const std::string& script);
  // Whether the pages' own scripts run; ExecuteJavaScript works either way.
  void SetPageScriptsEnabled(bool enabled);
  // Runs script text and hands its value back as JSON text, or an error message.
  // A call still unanswered when the viewer goes is never answered.
  void EvaluateJavaScript(const std::string& script,
                          std::function<void(const std::string& json, const std::string& error)> done);
  // While held, ExecuteJavaScript and EvaluateJavaScript calls wait, in order, for
  // ReleaseScripts (an owner that ended the page's process brings the page back first);
  // the first call that waits raises OnScriptHeld.
  void HoldScripts();
  void ReleaseScripts();
  bool ScriptsHeld() const { return held_; }
  // Runs now, ahead of any held calls: the owner refilling the page that came back.
  void ExecuteJavaScriptAhead(const std::string& script);
  std::function<void(HTMLViewer&)> OnScriptHeld;
  // A picture of the page's visible area as it shows, or nullptr when there is none.
  void SnapshotVisible(std::function<void(std::shared_ptr<Picture>)> done);
  // Keys the page handles itself, written as menu shortcuts are ("Ctrl+F"): while the viewer
  // has the focus they reach the page before the menus' shortcuts; one the page leaves goes
  // on to them.
  void SetKeysBeforeMenus(std::vector<std::string> shortcuts);
  // Whether the page may write the clipboard.
  void SetPageClipboardWrite(bool on);
  // Draws the page in software, with no GPU compositing: a page of text then keeps no
  // graphics buffers in its web process. Before the first load.
  void SetSoftwareDrawingOnly();
  // An editing command on the page's selection, as the Edit menu gives it: "Copy", "Cut",
  // "Paste" or "SelectAll".
  void RunEditingCommand(const std::string& command);

  // What is known about a navigation before it starts.
  struct Navigation {
    std::string url;
    bool linkClick = false;    // the user clicked a link (else script, reload, form or other)
    bool userGesture = false;  // started by a click or key press
    bool newWindow = false;    // asked for a new window (target=_blank, window.open)
    bool redirect = false;     // the server's redirect of a navigation under way
  };
  // Asked, when set, for every navigation (a redirect's too, inner frames' too) that the
  // plain checks let through: it waits for the answer and loads only on a yes; one the viewer
  // goes before answering is not loaded.
  std::function<void(HTMLViewer&, const Navigation&, std::function<void(bool allowed)>)> OnCheckNavigation;
  void StopLoading();
  std::string Title() const;
  std::string URL() const;
  bool IsLoading() const;

  // ---- engine calls of the inner web view
  void SetZoom(double level);
  double Zoom() const;
  // Transparent: every channel 0; opaque: white.
  void SetBackgroundTransparent(bool transparent);
  // Ends the page's web process; false when the engine cannot.
  bool TerminateWebProcess();
  bool IsPlayingAudio() const;
  // What SetMediaSettings did, step by step, for its caller to report.
  struct MediaSetup {
    // Each widget tested in the search for the web view: its level and type name.
    std::vector<std::pair<int, std::string>> walk;
    bool viewFound = false;
    bool settingsFound = false;      // nothing is changed without them
    bool signalFound = false;        // the view's "permission-request" signal
    int64_t handlersRemoved = 0;     // every handler of it, ours among them
    uint64_t handlerId = 0;          // ours connected again; 0 when it could not be
    bool mediaStream = false;        // as set: asked for and our handler in
    enum class WebRTC { Untouched, On, Missing } webrtc = WebRTC::Untouched;
  };
  // Media for embedded pages: autoplay, inline, media source, no hardware acceleration,
  // and the keyboard focus on a click. Every permission handler of the view goes and ours
  // comes back alone, so a viewer set up twice still asks once. mediaStream switches camera
  // and microphone requests (and WebRTC, where the engine has it) on while our handler is in.
  MediaSetup SetMediaSettings(bool mediaStream);
  void SetMediaStream(bool on);
  void SetDeveloperExtras(bool on);
  // The user agent of the view's requests from now on; empty gives the engine's own back.
  void SetUserAgent(const std::string& agent);
  // For tests: the engine's own stand-in camera and microphone, where a display has none.
  void SetMockCaptureDevices(bool on);
  // The address of the WebKitWebView (the widget itself), for the few callers that walk it.
  void* WebViewWidget() const { return Handle(); }
  // The engine's disk cache under this folder, for every viewer made afterwards.
  static void SetCacheFolder(const std::string& folder);

  virtual bool Event_CancelLoad(const std::string& url) { return OnCancelLoad ? OnCancelLoad(*this, url) : false; }
  // The fuller form; by default it asks the plain one with the address.
  virtual bool Event_CancelNavigation(const Navigation& n) {
    return OnCancelNavigation ? OnCancelNavigation(*this, n) : Event_CancelLoad(n.url);
  }
  std::function<bool(HTMLViewer&, const Navigation&)> OnCancelNavigation;
  virtual void Event_DocumentBegin(const std::string& url) { if (OnDocumentBegin) OnDocumentBegin(*this, url); }
  virtual void Event_DocumentComplete(const std::string& url) { if (OnDocumentComplete) OnDocumentComplete(*this, url); }
  virtual void Event_TitleChanged(const std::string& title) { if (OnTitleChanged) OnTitleChanged(*this, title); }
  // kind: "geolocation", "notification", "media", "clipboard", "other"; true grants it.
  virtual bool Event_PermissionRequest(const std::string& kind) {
    return OnPermissionRequest ? OnPermissionRequest(*this, kind) : false;
  }
  // Gets every request first; true takes it over (answered now or later), false leaves it
  // to Event_PermissionRequest.
  virtual bool Event_PermissionAsk(const std::shared_ptr<PermissionRequest>& r) {
    return OnPermissionAsk ? OnPermissionAsk(*this, r) : false;
  }
  std::function<bool(HTMLViewer&, const std::shared_ptr<PermissionRequest>&)> OnPermissionAsk;
  std::function<bool(HTMLViewer&, const std::string&)> OnCancelLoad, OnPermissionRequest;
  std::function<void(HTMLViewer&, const std::string&)> OnDocumentBegin, OnDocumentComplete, OnTitleChanged;

  struct Glue;

private:
  using EvalDone = std::function<void(const std::string& json, const std::string& error)>;
  void run(const std::string& script, EvalDone done);
  // Cancelled when the viewer goes: an answer that comes later reaches no one.
  void* pending_ { nullptr };
  bool held_ { false };
  // Held calls in order; an empty done is a call that wants no answer.
  std::vector<std::pair<std::string, EvalDone>> heldScripts_;
};

}  // namespace fw
