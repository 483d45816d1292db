/*
 * Downloads web prop pictures and hands each body to the record waiting for it. DownloadProp files
 * the record in props under its URL; the received or error event looks it up there, deals with it
 * and erases it, and ignores a URL without a record. A failed request can go through Retry to the
 * room, which is asked to request the prop again.
 */
#include "props/GETprops.h"

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "net/HTTPUtils.h"
#include "platform/base/OutOfMemoryException.h"
#include "platform/base/String.h"
#include "props/PropCache.h"
#include "props/PropRooms.h"

GETprops::GETprops() { Constructor(); }

void GETprops::Constructor() {
  pageSizeLimit = 3145728;
  requestHeaders["User-Agent"] = Globals::UserAgent();
  Reverse = true;
  // One more than the preference, so a value of 0 still allows one socket.
  maxSockets = int64_t(Pref::maxpropdownloadvalue) + 1;
}

void GETprops::DownloadProp(const std::string& url, std::shared_ptr<webPROP> record) {
  // Stored before the download starts, so an event finds the record however soon it comes.
  props[url] = std::move(record);
  DownloadPage(url, false);
}

void GETprops::Event_ReceivedPage(const std::string& content, const std::string& url, const std::string&,
                                  const std::string&, const std::string&, const HTTPHeaders&) {
  auto it = props.find(url);
  if (it == props.end()) return;
  auto record = it->second;
  const std::string size = std::to_string(content.size());
  try {
    record->DecodeProp(content);
    Globals::DebugLogCat(Globals::WEB, "[PROP] web prop OK id=" + std::to_string(record->id) + " (" + size + " bytes)",
                         fw::Color::RGB(0, 136, 0));
  } catch (const std::exception& e) {
    // Only running out of memory is absorbed here, with a log line; other exceptions pass to the
    // caller.
    if (!fw::IsOutOfMemory(e)) throw;
    Globals::DebugLogCat(Globals::WEB,
                         "[PROP] web prop DECODE OOM id=" + std::to_string(record->id) + " (" + size +
                             " bytes) -- out of memory, avatar will not show",
                         fw::Color::RGB(204, 0, 0));
  }
  props.erase(url);
}

void GETprops::Event_Error(const fw::FolderItem&, const std::string& url, const std::string&, int64_t httpStatus,
                           int64_t errorCode, const HTTPHeaders*) {
  auto it = props.find(url);
  if (it == props.end()) return;
  auto record = it->second;
  Globals::DebugLogCat(Globals::WEB,
                       "[PROP] web prop download error id=" + std::to_string(record->id) +
                           " http=" + std::to_string(httpStatus) + " err=" + std::to_string(errorCode),
                       fw::Color::RGB(204, 136, 0));
  // Tested first, so a bad HTTP status leads to a retry whatever the error code says.
  if (!HTTPUtils::StatusOK(httpStatus) || errorCode == 100000) {
    Retry(*record);
  } else if (errorCode == pageSizeLimit) {
    Globals::DebugLogCat(Globals::WEB,
                         "[prop] download skipped \u2014 oversized (>" + std::to_string(pageSizeLimit / 1024) +
                             "KB) url=" + fw::String::Left(url, 120),
                         fw::Color::RGB(255, 136, 0));
  } else if (PropRoom* shown = PropM::Rooms().CurrentRoom()) {
    shown->PropLogLine("Error downloading PROP:  (" + Globals::errormsg(errorCode) + ")", fw::Color::RGB(255, 102, 0));
  }
  props.erase(url);
}

void GETprops::Retry(const webPROP& record) {
  if (!parentroom) return;  // the room is gone: nobody to ask again
  // Asks again only for a prop that is still in use and not in the bag; checksum 0 accepts an
  // entry with the id whatever its checksum.
  if (!PropM::propinuse(record.id) || PropM::FindBagProp(record.id, 0) >= 0) return;
  parentroom->PropRequestAgain(record.id);
}
