#pragma once
// The HTML viewer window: one floating window that shows one page, nothing else. A
// script download's received page is shown in it (HTML, with the page's own web address
// as its base). The page gets no more than a plain web page has: the text is handed to
// the viewer from memory rather than as a local file, so it cannot reach local files; it
// may go on to web pages in the same viewer, but never to a local file or an address of
// another kind (which could start another program), and asks for new windows open none.
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/Window.h"
#include "platform/web/HTMLViewer.h"

class browserwindow : public fw::Window {
public:
  // The open window, or a new one (not yet shown: callers show it).
  static std::shared_ptr<browserwindow> Instance();
  static std::shared_ptr<browserwindow> IfOpen();

  browserwindow();

  std::shared_ptr<fw::HTMLViewer> HTMLViewer1;
  // What a room's page asks before it goes on to another web address (a redirect, a link): the
  // rule of the room that named it; empty asks nothing.
  std::function<void(const std::string& url, std::function<void(bool allowed)> done)> PageRule;

  // Shows the text as the page, relative addresses resolving against base when it is a
  // web address. The window keeps no copy of the text.
  void SetHTML(const std::string& html, const std::string& base = {});
  // The text as handed to the viewer: a charset tag in front unless the first 2048
  // characters name one.
  static std::string PageText(const std::string& html);
  // Whether the viewer may go to the address.
  static bool MayNavigate(const fw::HTMLViewer::Navigation& n);

  void Event_Open() override;
  void Event_Close() override;
};
