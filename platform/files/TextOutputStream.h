#pragma once
// A text file written as text, as the framework's text output stream: text is UTF-8 and is
// written in the stream's encoding (UTF-8 unless set). WriteLine adds the delimiter, LF
// unless set.
#include <memory>
#include <string>
#include <string_view>

namespace fw {

class BinaryStream;
class FolderItem;

class TextOutputStream {
public:
  // Both raise IOException with the framework's file code on failure.
  static std::shared_ptr<TextOutputStream> Create(const FolderItem& file);  // replaces
  static std::shared_ptr<TextOutputStream> Append(const FolderItem& file);  // creates when missing
  explicit TextOutputStream(std::shared_ptr<BinaryStream> target);
  ~TextOutputStream();
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  // An internet name such as "UTF-8" or "ISO-8859-1"; an unknown one raises
  // UnsupportedFormatException. Characters the encoding lacks are written as "?".
  void SetEncoding(const std::string& name);
  const std::string& Encoding() const { return encoding_; }
  std::string Delimiter { "\n" };

  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  void Flush();
  void Close();

private:
  std::shared_ptr<BinaryStream> target_;
  std::string encoding_ { "UTF-8" };
};

}  // namespace fw
