// Any bytes as a reply of the web prop service: the lookup reply, the registration reply
// and the upload confirmation, read for a room that records what they ask of it, and the
// picture a described prop then downloads. Nothing is fetched or posted: the room's
// downloader and uploader keep the addresses to themselves. The readers skip what is of
// the wrong shape or out of range and never cast a number they have not checked.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "props/GETprops.h"
#include "props/PropBag.h"
#include "props/PropCache.h"
#include "props/PropM.h"
#include "props/WebPropService.h"
#include "props/webPROP.h"

namespace {

struct QuietDownloader : GETprops {
  void DownloadPage(const std::string&, bool) override {}
};
struct QuietUploader : POSTprop {
  void Post(const std::string&, const fw::Variant&, PostOrigin) override {}
};

struct FuzzRoom : WebPropRoom {
  std::vector<int64_t> quepids;
  std::map<int64_t, int64_t> alreadyDL;
  std::map<int64_t, bool> already;
  std::shared_ptr<GETprops> downloader = std::make_shared<QuietDownloader>();
  std::shared_ptr<POSTprop> uploader = std::make_shared<QuietUploader>();
  std::vector<int64_t>& WebQuepids() override { return quepids; }
  std::map<int64_t, int64_t>& WebAlreadyDL() override { return alreadyDL; }
  std::map<int64_t, bool>& WebAlready() override { return already; }
  std::string WebServerHTTP() const override { return "http://127.0.0.1:1/"; }
  std::string WebChatHost() const override { return "127.0.0.1"; }
  int64_t WebChatPort() const override { return 1; }
  int64_t WebRoomID() const override { return 1; }
  void WebRequestPWSprop(int64_t, int64_t) override {}
  void WebRemoveWornProp(int64_t) override {}
  void WebChatLine(const std::string&) override {}
  std::shared_ptr<GETprops>& WebDownloader() override { return downloader; }
  std::shared_ptr<POSTprop>& WebUploader() override { return uploader; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  PropM::SetPropBag(nullptr);
  PropM::ResetPropCache();
  PropM::DecodeOffLoop = false;
  WebProps::Reset();
  FuzzRoom room;
  auto link = std::make_shared<WebPropLink>();
  link->room = &room;
  room.quepids = {1, 2, 3};
  try {
    std::make_shared<propSocGet>(link)->processPOSTGETresponce(reply);
    std::make_shared<propSocPost>(link)->processPOSTNEWresponce(reply);
    room.uploader->processCONFIRM_UPLOADresponce(reply);
  } catch (const fw::RuntimeException&) {
  }
  // The pictures the lookup described, each answered with the same bytes.
  for (const auto& [url, record] : room.downloader->props) {
    try {
      record->DecodeProp(reply);
    } catch (const fw::RuntimeException&) {
    }
  }
  link->room = nullptr;
  PropM::ResetPropCache();
  return 0;
}
