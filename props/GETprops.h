#pragma once
// A room's downloader of web prop pictures: one page download per prop the web prop
// service described, each body handed to that prop's decoder. Failures go back to the room
// to be asked for again, are skipped when oversized, or are reported in the shown room.
//
// Edges:
// - A URL is fetched once at a time; the description decoded is the last one stored under it.
// - Once the room cleared parentroom (its tear-down), a failure asks nobody again.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/HTTPFileManager.h"
#include "props/webPROP.h"

class PropRoom;


class GETprops : public HTTPFileManager {
public:
  GETprops();
  void Constructor() override;

  PropRoom* parentroom { nullptr };  // cleared by the room's tear-down
  std::map<std::string, std::shared_ptr<webPROP>> props;

  void DownloadProp(const std::string& url, std::shared_ptr<webPROP> record);
  void Retry(const webPROP& record);

protected:
  void Event_ReceivedPage(const std::string& content, const std::string& url, const std::string& fileType,
                          const std::string& mimeType, const std::string& fileName,
                          const HTTPHeaders& headers) override;
  void Event_Error(const fw::FolderItem& file, const std::string& url, const std::string& message,
                   int64_t httpStatus, int64_t errorCode, const HTTPHeaders* headers) override;
};
