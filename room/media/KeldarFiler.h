#pragma once
// One file fetched over the chat connection: asked for by name ('qFil'), received in
// numbered chunks ('sFil') into the wanted name plus ".tmp", tried under other picture
// extensions after 'fnfe', and given its final name when all its bytes are in. The tab's
// list keldarfile owns the record from its creation until DownloadFileClose.
//
// No file is held open while the server is waited on: the ".tmp" is made empty when the
// file is asked, and each chunk opens it, appends and closes it again. A transfer is known
// to the whole program by the file it writes (Writing), whichever tab runs it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"

class TheRoom;

class KeldarFiler {
public:
  KeldarFiler() = default;
  KeldarFiler(const KeldarFiler&) = delete;
  KeldarFiler& operator=(const KeldarFiler&) = delete;
  ~KeldarFiler();

  // The largest file taken over the chat connection: what the HTTP queue allows a video.
  static constexpr int64_t kMaxFileSize = 30 * 1024 * 1024;

  int64_t currentsize { 0 };
  std::string filename;  // the name first wanted; never changed
  std::shared_ptr<fw::BinaryStream> FileStream;  // open only while a chunk is written
  std::string fname;     // the name last asked of the server
  int64_t ID { 0 };      // the server's transaction id, from the first chunk
  TheRoom* parentroom { nullptr };
  uint64_t visit { 0 };  // the room visit it ends with; 0 for none
  int64_t size { 0 };    // the stated total, from the first chunk
  fw::FolderItem writeFile;

  // Writes the chunk; a first chunk's stated size must be 0..kMaxFileSize, and nothing
  // is written past the stated size (the transfer is given up instead).
  void AddToFile(std::string_view data);
  void closeup();
  void DownloadFileClose(bool deleteFile);
  void Finished();
  void RequestFile(const std::string& name, const fw::FolderItem& file);
  void retry();

  // The chat-road transfer of any tab that writes into that file (named by its final name
  // or its ".tmp", case ignored); null when none does.
  static KeldarFiler* Writing(const fw::FolderItem& file);

private:
  bool mReceiving { false };  // the ".tmp" is made and chunks are expected
  std::string mKey;           // the file it is known under while it runs (MediaFolders::FileKey)
  void Register(const fw::FolderItem& file);
  void Unregister();
};
