/*
 * Converts UTF-8 text to the chosen encoding and passes the bytes straight to a BinaryStream,
 * keeping no buffer of its own. A new encoding applies to later writes only.
 */
#include "platform/files/TextOutputStream.h"

#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "platform/files/StreamEncoding.h"

namespace fw {

std::shared_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file) {
  return std::make_shared<TextOutputStream>(BinaryStream::Create(file));
}

std::shared_ptr<TextOutputStream> TextOutputStream::Append(const FolderItem& file) {
  return std::make_shared<TextOutputStream>(BinaryStream::Append(file));
}

TextOutputStream::TextOutputStream(std::shared_ptr<BinaryStream> target) : target_(std::move(target)) {
  if (!target_) throw NilObjectException("TextOutputStream over a nil stream");
}

TextOutputStream::~TextOutputStream() = default;

void TextOutputStream::SetEncoding(const std::string& name) {
  // Throws on an unknown name before encoding_ changes.
  StreamEncoding::Check(name);
  encoding_ = name;
}

void TextOutputStream::Write(std::string_view text) { target_->Write(StreamEncoding::FromUTF8(text, encoding_)); }

void TextOutputStream::WriteLine(std::string_view text) {
  Write(text);
  // The delimiter goes through Write as well, so it is converted like the text.
  Write(Delimiter);
}

void TextOutputStream::Flush() { target_->Flush(); }
void TextOutputStream::Close() { target_->Close(); }

}  // namespace fw
