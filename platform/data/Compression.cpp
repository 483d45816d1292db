/*
 * Runs zlib over bytes held in memory, compressing in a single call and inflating piece by piece.
 * Inflate is one Feed to an Inflater followed by a check that the stream's end was reached. The
 * inflater sets zlib up only once it knows the wrapping, which with Auto can wait for a second
 * byte, and its z_stream then carries the state from piece to piece.
 */
#include "platform/data/Compression.h"

#include <zlib.h>

#include "platform/base/Exceptions.h"

namespace fw::Compression {
namespace {

// 15 is zlib's largest window, 32 KB; adding 16 asks for the gzip wrapping and a negative value
// for none. Auto must be settled before this point, as it would pass for zlib here.
int windowBits(Format format) {
  switch (format) {
    case Format::GZip: return 15 + 16;
    case Format::Raw: return -15;
    default: return 15;
  }
}

// Auto picks the wrapping from the first two bytes.
Format detect(unsigned char b0, unsigned char b1) {
  if (b0 == 0x1F && b1 == 0x8B) return Format::GZip;
  // A zlib header has method 8 in its low four bits and reads as a multiple of 31: 0x78 0x9C is
  // 30876, or 31 * 996.
  if ((b0 & 0x0F) == 8 && (b0 * 256 + b1) % 31 == 0) return Format::Zlib;
  return Format::Raw;
}

}  // namespace

std::string Compress(std::string_view bytes, Format format, int level) {
  if (format == Format::Auto) format = Format::Zlib;
  z_stream zs{};
  if (deflateInit2(&zs, level, Z_DEFLATED, windowBits(format), 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw InvalidArgumentException("bad compression level");
  std::string out(deflateBound(&zs, bytes.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  // Thrown only after deflateEnd, so that zlib's state is freed on failure too.
  if (rc != Z_STREAM_END) throw RuntimeException("compression failed");
  return out;
}

struct Inflater::Impl {
  Format format;
  int64_t maxOutput;
  z_stream zs{};
  bool started = false;
  bool finished = false;
  std::string head;  // the first byte while Auto waits for the second

  ~Impl() {
    if (started) inflateEnd(&zs);
  }

  void start(Format f) {
    if (inflateInit2(&zs, windowBits(f)) != Z_OK) throw RuntimeException("inflater could not start");
    started = true;
  }

  std::string run(std::string_view piece) {
    std::string out;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    zs.avail_in = static_cast<uInt>(piece.size());
    unsigned char buffer[16384];
    while (!finished && zs.avail_in > 0) {
      zs.next_out = buffer;
      zs.avail_out = sizeof buffer;
      int rc = inflate(&zs, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
        throw UnsupportedFormatException(std::string("damaged compressed data: ") + (zs.msg ? zs.msg : "error"));
      size_t produced = sizeof buffer - zs.avail_out;
      // total_out counts from the start of the stream, so the cap covers all pieces together. With
      // a cap of 20000 a first full buffer of 16384 passes; a second makes 32768 and raises before
      // it is appended.
      if (static_cast<int64_t>(zs.total_out) > maxOutput)
        throw OutOfBoundsException("inflated data larger than " + std::to_string(maxOutput) + " bytes");
      out.append(reinterpret_cast<char*>(buffer), produced);
      if (rc == Z_STREAM_END) finished = true;
      if (rc == Z_BUF_ERROR && produced == 0) break;
    }
    return out;
  }
};

Inflater::Inflater(Format format, int64_t maxOutput) : impl_(std::make_unique<Impl>()) {
  impl_->format = format;
  impl_->maxOutput = maxOutput;
}

Inflater::~Inflater() = default;

std::string Inflater::Feed(std::string_view piece) {
  Impl& d = *impl_;
  if (d.finished || piece.empty()) return {};
  if (!d.started) {
    if (d.format != Format::Auto) {
      d.start(d.format);
    } else {
      d.head.append(piece);
      if (d.head.size() < 2) return {};
      d.start(detect(d.head[0], d.head[1]));
      // The held bytes move to a local that lives until run returns, since zlib reads them in
      // place.
      std::string all = std::move(d.head);
      return d.run(all);
    }
  }
  return d.run(piece);
}

bool Inflater::Finished() const { return impl_->finished; }
int64_t Inflater::TotalOut() const { return impl_->started ? static_cast<int64_t>(impl_->zs.total_out) : 0; }

std::string Inflate(std::string_view bytes, Format format, int64_t maxOutput) {
  Inflater inflater(format, maxOutput);
  std::string out = inflater.Feed(bytes);
  // Feed accepts a cut-off stream, as more might follow; here nothing can, so even empty input
  // raises.
  if (!inflater.Finished()) throw UnsupportedFormatException("compressed data ends early");
  return out;
}

}  // namespace fw::Compression
