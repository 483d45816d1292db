#pragma once
// A room's picture getter of the decoration service: one download at a time, in the order
// asked, at most 10 MiB a picture; each picture is tested against its checksum and kept in
// the store's memory, and the room is repainted when it is the one shown.
//
// Edges:
// - It holds its room through the room's link; the room holds the getter (its DG).
// - A second hand-over of an address still downloading shares that download and its
//   later metadata is used.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/HTTPFileManager.h"
#include "props/decorations/DecorationRoom.h"

class DecorationGetter : public HTTPFileManager {
public:
  struct Meta {
    int64_t id { 0 };
    std::string crc, name, uploader;
  };

  DecorationGetter();
  void Constructor() override;
  void DownloadDeco(const std::string& url, const Meta& meta);

  std::weak_ptr<DecorationLink> parentroom;
  std::map<std::string, Meta> decos;  // address -> metadata, while its download runs

protected:
  void Event_ReceivedPage(const std::string& content, const std::string& url, const std::string& fileType,
                          const std::string& mimeType, const std::string& fileName,
                          const HTTPHeaders& headers) override;
  void Event_Error(const fw::FolderItem& file, const std::string& url, const std::string& message, int64_t status,
                   int64_t code, const HTTPHeaders* headers) override;
};
