#pragma once
// A web view on the desktop's web engine. CancelLoad is asked before every navigation,
// those of inner frames included; a true answer stops it. Requests for permissions
// (camera, location, notifications, ...) are refused unless PermissionRequest says yes.
#include <functional>
#include <string>

#include "platform/gui/Control.h"

namespace fw {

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
  void EvaluateJavaScript(const std::string& script,
                          std::function<void(const std::string& json, const std::string& error)> done);
  // Whether the page may write the clipboard.
  void SetPageClipboardWrite(bool on);

  // What is known about a navigation before it starts.
  struct Navigation {
    std::string url;
    bool linkClick = false;    // the user clicked a link (else script, reload, form or other)
    bool userGesture = false;  // started by a click or key press
    bool newWindow = false;    // asked for a new window (target=_blank, window.open)
  };
  void StopLoading();
  std::string Title() const;
  std::string URL() const;
  bool IsLoading() const;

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
  std::function<bool(HTMLViewer&, const std::string&)> OnCancelLoad, OnPermissionRequest;
  std::function<void(HTMLViewer&, const std::string&)> OnDocumentBegin, OnDocumentComplete, OnTitleChanged;

  struct Glue;
};

}  // namespace fw
