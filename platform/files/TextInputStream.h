#pragma once
// A text file read line by line or whole, as the framework's text input stream. Lines end
// at LF, CR LF or a lone CR; the line end is not part of the line. Text comes back as
// UTF-8, converted from the stream's encoding (UTF-8 unless set; UTF-8 bytes are passed on
// as they are, without checking).
#include <cstdint>
#include <memory>
#include <string>

namespace fw {

class BinaryStream;
class FolderItem;

class TextInputStream {
public:
  // Raises IOException with the framework's file code when the file cannot be opened.
  static std::shared_ptr<TextInputStream> Open(const FolderItem& file);
  explicit TextInputStream(std::shared_ptr<BinaryStream> source);
  ~TextInputStream();
  TextInputStream(const TextInputStream&) = delete;
  TextInputStream& operator=(const TextInputStream&) = delete;

  // An internet name such as "UTF-8", "ISO-8859-1" or "windows-1252". An unknown name
  // raises UnsupportedFormatException. Bytes that do not convert become U+FFFD.
  void SetEncoding(const std::string& name);
  const std::string& Encoding() const { return encoding_; }

  std::string ReadLine();  // empty at the end of the data
  std::string ReadAll();   // the rest of the data
  bool EndOfFile();
  void Close();

private:
  bool fill();  // reads more bytes into pending_; false at the end
  std::string decode(std::string bytes) const;

  std::shared_ptr<BinaryStream> source_;
  std::string pending_;
  size_t offset_ { 0 };  // read position in pending_
  std::string encoding_ { "UTF-8" };
};

}  // namespace fw
