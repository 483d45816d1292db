/*
 * Keeps the metadata of a running download in decos under its address, so that the answer, which
 * brings only the address, can be tied to a decoration id. DownloadDeco puts the entry in;
 * whichever of Event_ReceivedPage and Event_Error comes takes it out, and an event for an address
 * without an entry is ignored. A picture that passes its checksum goes to DecorationManager's
 * memory under that id, while failures go to the debug log or the shown room's chat.
 */
#include "props/decorations/DecorationGetter.h"

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "net/HTTPUtils.h"
#include "platform/base/String.h"
#include "props/decorations/DecorationManager.h"

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0x88, 0x00);
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x80, 0x00);
constexpr fw::Color kErrorOrange = fw::Color::RGB(0xFF, 0x66, 0x00);
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::UI, "[DecorationGetter] " + text, c); }
}  // namespace

DecorationGetter::DecorationGetter() { Constructor(); }

void DecorationGetter::Constructor() {
  HTTPFileManager::Constructor();
  pageSizeLimit = 10485760;
  requestHeaders["User-Agent"] = Globals::UserAgent();
  Reverse = true;
  maxSockets = 1;
}

void DecorationGetter::DownloadDeco(const std::string& url, const Meta& meta) {
  if (url.empty()) return;
  // The entry goes in before the download starts, so the event handlers find it whenever they run.
  decos[url] = meta;
  DownloadPage(url, false);
}

void DecorationGetter::Event_ReceivedPage(const std::string& content, const std::string& url, const std::string&,
                                          const std::string&, const std::string&, const HTTPHeaders&) {
  auto it = decos.find(url);
  if (it == decos.end()) return;
  // Copied because the erase ends the iterator. Erasing ahead of the tests below means a refused
  // picture leaves no entry behind either.
  const Meta meta = it->second;
  decos.erase(it);
  if (content.empty()) return;
  auto link = parentroom.lock();
  if (!link || !link->room) return;  // the room has gone: nobody to show it to
  if (!meta.crc.empty()) {
    const std::string got = DecorationManager::ComputeCRCFromPNG(content);
    // Only the expected checksum is lower-cased, so the two match only if the computed one is in
    // lower case already.
    if (got != fw::String::Lowercase(meta.crc)) {
      log("CRC mismatch id=" + std::to_string(meta.id) + " expected=" + meta.crc + " got=" + got, kOrange);
      return;
    }
  }
  DecorationManager::CacheInMemory(meta.id, meta.crc, meta.name, meta.uploader, content);
  log("cached in memory id=" + std::to_string(meta.id) + " bytes=" + std::to_string(content.size()), kGreen);
  if (link->room == DecorationManager::ShownDecorationRoom()) link->room->DecoRepaintAtMostOncePerPeriod();
}

void DecorationGetter::Event_Error(const fw::FolderItem&, const std::string& url, const std::string&, int64_t status,
                                   int64_t code, const HTTPHeaders*) {
  auto it = decos.find(url);
  if (it == decos.end()) return;
  decos.erase(it);
  if (!HTTPUtils::StatusOK(status) || code == 100000) {
    log("retry-eligible error url=" + url + " status=" + std::to_string(status), kOrange);
    return;
  }
  DecorationRoom* room = DecorationManager::ShownDecorationRoom();
  if (!room) return;
  // The limit serves as the error code for an oversized picture; 10485760 / 1024 shows as 10240KB.
  const std::string reason = code == pageSizeLimit
                                 ? "(Exceeded max size " + std::to_string(pageSizeLimit / 1024) + "KB)"
                                 : "(" + Globals::errormsg(code) + ")";
  room->DecoLog("Error downloading decoration: " + reason, kErrorOrange);
}
