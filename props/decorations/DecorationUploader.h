#pragma once
// The one uploader of the decoration service, bound to the room it was made for: it
// registers a decoration made here ("webservice/decorations/new/?id="), uploads the picture
// when the service asks for it, and then keeps it locally with its sidecar.
//
// Edges:
// - It holds its room through the room's link; answers that come after the room has gone
//   change nothing but the pending entries.
// - While any of its requests is in flight it holds itself, so an uploader replaced for
//   another room still handles its answers; it lets go a loop turn after the last.
// - Only http and https upload addresses are posted to, and the user key goes only to the
//   host of the room's own web address.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/HTTPFileManager.h"
#include "props/decorations/DecorationRoom.h"

class DecorationUploader : public HTTPFileManager, public std::enable_shared_from_this<DecorationUploader> {
public:
  explicit DecorationUploader(std::weak_ptr<DecorationLink> room);
  void Constructor() override;
  void UploadDecoration(int64_t id, const std::string& crc, const std::string& name, const std::string& format,
                        const std::string& uploader, const std::string& bytes);
  DecorationRoom* Room() const;

  struct Meta {
    std::string crc, name, format, uploader;
  };
  std::weak_ptr<DecorationLink> parentroom;
  std::map<int64_t, std::string> pendingPNGs;
  std::map<int64_t, Meta> pendingMeta;

  // The id after "?id=" of an address, up to any "&"; 0 for none.
  static int64_t CorrelationId(const std::string& url);
  // Whether the user key may go with a request to url: only to the host of the room's web
  // address (letter case aside).
  static bool KeyGoesTo(const std::string& url, const std::string& serverhttp);

protected:
  void Event_ReceivedPage(const std::string& content, const std::string& url, const std::string& fileType,
                          const std::string& mimeType, const std::string& fileName,
                          const HTTPHeaders& headers) override;
  void Event_Error(const fw::FolderItem& file, const std::string& url, const std::string& message, int64_t status,
                   int64_t code, const HTTPHeaders* headers) override;

private:
  void handleMetaResponse(const std::string& content, int64_t correlationId);
  void handleUploadConfirm(const std::string& content);
  void setDecoHeaders(bool withKey);
  void send(const std::string& url, const fw::Variant& content);
  void answered();
  void storePending(int64_t id);
  int64_t mInFlight { 0 };
  std::shared_ptr<DecorationUploader> mSelf;
};
