#pragma once
// Deflate compression in its three wrappings. Inflating is always capped: compressed input
// from outside can expand a thousandfold, so the caller says how much output it will take.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace fw::Compression {

enum class Format {
  Zlib,  // RFC 1950
  GZip,  // RFC 1952
  Raw,   // bare RFC 1951 deflate
  Auto,  // inflating only: gzip or zlib by their headers, else raw deflate
};

// level 0..9, -1 for zlib's default.
std::string Compress(std::string_view bytes, Format format = Format::Zlib, int level = -1);

// The whole of a compressed stream. Raises UnsupportedFormatException for damaged or cut-off
// data and OutOfBoundsException when the output would pass maxOutput bytes.
std::string Inflate(std::string_view bytes, Format format = Format::Auto, int64_t maxOutput = 64 << 20);

// Inflates a stream that arrives in pieces, as an HTTP body does. Feed gives the output
// the piece completes; bytes after the end of the stream are ignored.
class Inflater {
public:
  explicit Inflater(Format format = Format::Auto, int64_t maxOutput = 64 << 20);
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  std::string Feed(std::string_view piece);  // raises as Inflate does
  bool Finished() const;                     // the end of the stream was seen
  int64_t TotalOut() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fw::Compression
