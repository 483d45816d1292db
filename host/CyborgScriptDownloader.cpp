// The user's script's transfers: events to the user's script; what no handler took is run
// (script text) or shown (a page).
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/KeldarZirnExecutionContext.h"
#include "host/KeldarZirnModule.h"
#include "host/ScriptDownloader.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"

namespace {
bool Same(const std::string& a, const char* b) { return fw::String::Equals(a, b); }
}  // namespace

void CyborgScriptDownloader::executeHTTPRECEIVED() {
  if (!controller) return;
  controller->triggerCyborgEvent("HTTPRECEIVED");
  if (controller) controller->triggerCyborgEvent("HTTPRECIEVED");
}

void CyborgScriptDownloader::ErrorEvent(const std::string&) {
  if (controller) controller->triggerCyborgEvent("HTTPERROR");
}

void CyborgScriptDownloader::PostProgressEvent(const std::string&, int64_t sent, uint64_t left) {
  bytesDone = sent;
  bytesLeft = int64_t(left);
  if (controller) controller->triggerCyborgEvent("HTTPSENDPROGRESS");
}

void CyborgScriptDownloader::ProgressEvent(const std::string&, uint64_t received, uint64_t total) {
  bytesDone = int64_t(received);
  bytesLeft = int64_t(total);
  if (controller) controller->triggerCyborgEvent("HTTPRECEIVEPROGRESS");
}

void CyborgScriptDownloader::ReceivedPageEvent(const std::string& content, const std::string& url,
                                               const std::string& fileName, const std::string& type,
                                               const std::string& subtype) {
  if (!controller || !controller->parentroom || !controller->parentroom->cyborgsAREon()) return;
  controller->parentroom->chatstr = fileName;
  auto& contents = KeldarZirnModule::unhandledContents;
  contents = {};
  const bool script = Same(type, "text") && (Same(subtype, "zirnscript") || Same(subtype, "zirn") || Same(subtype, "plain"));
  const bool html = Same(type, "text") && Same(subtype, "html");
  const bool image = Same(type, "image");
  if (script) tokenize(content);
  else contents = { content, {} };
  executeHTTPRECEIVED();
  if (!controller || !controller->scriptManager) return;
  if (script) {
    if (!contents.isList()) return;
    ZirnRef<ZirnTokenList> list = contents.list;
    const bool room = controller->isRoomScript();
    const int64_t spot = controller->lastParsedSpotid;
    controller->setIsRoomScript(false);
    controller->lastParsedSpotid = 0;
    auto ctx = zirnMake<KeldarZirnExecutionContext>(controller->scriptManager.get());
    controller->scriptManager->executeTokenListWithContext(*list, *ctx);
    if (!ctx->contextInUse()) ctx->Destructor();
    if (controller) {
      controller->setIsRoomScript(room);
      controller->lastParsedSpotid = spot;
    }
  } else if (html) {
    if (!contents.text.empty()) LoadIEpage(fileName, content, url);
  } else if (image) {
    // Named as the script left FILENAME; the bytes are always those received.
    if (!contents.text.empty() && controller->parentroom) createAvatarFromImage(controller->parentroom->chatstr, content);
  }
}
