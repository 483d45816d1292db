// Reading what arrives on a connection the socket reads itself: the head, a plain or
// chunked body, and completing a page (content coding undone, text encoding chosen).
#include <algorithm>
#include <cstring>

#include <strings.h>

#include "net/HTTP11Socket.h"
#include "net/HTTPText.h"
#include "platform/data/Compression.h"
#include "platform/base/Exceptions.h"

using HTTPText::Trim;

namespace {
// True when the first bytes are UTF-8 with at least one multi-byte sequence.
bool LooksUTF8(const std::string& body) {
  size_t limit = std::min<size_t>(body.size(), 4096);
  bool found = false;
  for (size_t i = 0; i < limit; ++i) {
    uint8_t c = uint8_t(body[i]);
    int follow = c >= 194 && c <= 223 ? 1 : c >= 224 && c <= 239 ? 2 : c >= 240 && c <= 244 ? 3 : 0;
    if (follow == 0) {
      if (c >= 128 && c <= 191) return false;
      continue;
    }
    for (int k = 1; k <= follow; ++k) {
      if (i + k >= body.size()) return true;  // cut off by the end: passes
      uint8_t n = uint8_t(body[i + k]);
      if (n < 128 || n > 191) return false;
    }
    found = true;
    i += size_t(follow);
  }
  return found;
}
}  // namespace

void HTTP11Socket::_readData() {
  if (!pageHeaders) {
    // Only the bytes that came since the last look are searched (with the three before
    // them, where an end may start), and a head never grows past kMaxHeadBytes.
    std::string buffered = _hPeek(kMaxHeadBytes + 1);
    if (buffered.empty()) return;
    int64_t gen = mRequestGen;
    Event_DataReceived(buffered);
    if (!_isCurrent(gen)) return;
    const size_t from = mHeadScanned > 3 ? mHeadScanned - 3 : 0;
    size_t end = buffered.find("\r\n\r\n", from);
    if (end == std::string::npos || end + 4 > size_t(kMaxHeadBytes)) {
      mHeadScanned = buffered.size();
      if (int64_t(buffered.size()) > kMaxHeadBytes) {
        Log("http: the answer's head passed " + std::to_string(kMaxHeadBytes) + " bytes: " + NetLog::Shown(processingURL));
        _doError(kAnswerTooLarge);
      }
      return;
    }
    mHeadScanned = 0;
    std::string head = _hRead(int64_t(end + 4));
    _parseHeaders(Trim(head));
  }
  if (!pageHeaders || mResponseTerminated) return;
  if (chunked) {
    _readChunk();
  } else {
    int64_t n = _hBytesAvailable();
    if (n > 0) {
      std::string piece = _hReadAll();
      _addToBuffer(piece, int64_t(piece.size()));
    }
  }
}

void HTTP11Socket::_readChunk() {
  while (!mChunksDone && !mResponseTerminated && pageHeaders) {
    if (mChunkLeft > 0) {
      // A chunk's data is passed on as it arrives, not held until the chunk is whole.
      const int64_t available = _hBytesAvailable();
      if (available <= 0) return;
      std::string data = _hRead(std::min(available, mChunkLeft));
      mChunkLeft -= int64_t(data.size());
      if (mChunkLeft == 0) mChunkLeft = -2;
      _addToBuffer(data, int64_t(data.size()));
      continue;
    }
    if (mChunkLeft == -2) {
      if (_hBytesAvailable() < 2) return;
      _hRead(2);
      mChunkLeft = -1;
      continue;
    }
    const std::string line = _hPeek(kMaxChunkLine + 2);
    size_t eol = line.find("\r\n");
    if (eol == std::string::npos) {
      if (int64_t(line.size()) > kMaxChunkLine) {
        Log("http: a chunk-size line passed " + std::to_string(kMaxChunkLine) + " bytes: " + NetLog::Shown(processingURL));
        _doError(kAnswerTooLarge);
      }
      return;
    }
    uint32_t size = 0;
    size_t i = 0;
    // Hexadecimal digits up to any extension; a line without them counts as 0.
    for (; i < eol && i < 8 && std::isxdigit(uint8_t(line[i])); ++i) {
      char c = char(std::tolower(uint8_t(line[i])));
      size = size * 16 + uint32_t(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    if (size == 0) {
      // The last chunk: the body is complete (a trailer after it is not read).
      if (int64_t(line.size()) < int64_t(eol + 4)) return;  // its closing line end too
      _hRead(int64_t(eol + 4));
      mChunksDone = true;
      _finishBody();
      return;
    }
    _hRead(int64_t(eol + 2));
    mChunkLeft = int64_t(size);
  }
}

void HTTP11Socket::_pageReceived() {
  std::string body;
  if (pageBuffer && !pageBuffer->empty()) {
    // The body is handed on as it lies, not copied.
    if (pageBuffer->size() < currentLength) currentLength = pageBuffer->size();
    pageBuffer->resize(size_t(currentLength));
    body = std::move(*pageBuffer);
    pageBuffer->clear();
  }
  std::string coding;
  if (pageHeaders) {
    auto it = pageHeaders->find("Content-Encoding");
    if (it != pageHeaders->end()) coding = Trim(it->second);
  }
  if (!body.empty() && (strcasecmp(coding.c_str(), "gzip") == 0 || strcasecmp(coding.c_str(), "deflate") == 0)) {
    // Inflated piece by piece up to the cap; what the stream says of its own size is not
    // believed. A damaged, cut or oversized stream gives the empty page.
    using fw::Compression::Format;
    auto format = strcasecmp(coding.c_str(), "gzip") == 0 ? Format::GZip : Format::Zlib;
    // A small compressed reply would otherwise cost what the page limits are there to spare.
    const int64_t limit = mPageLimit > 0 ? mPageLimit : sMaxPageBytes;
    std::string inflated;
    try {
      fw::Compression::Inflater inflater(format, std::min(int64_t(sInflateCap), limit));
      for (size_t at = 0; at < body.size() && !inflater.Finished(); at += 65536)
        inflated += inflater.Feed(std::string_view(body).substr(at, 65536));
      if (!inflater.Finished()) inflated.clear();
    } catch (const fw::OutOfBoundsException&) {
      Log("http: the inflated page passed " + std::to_string(limit) + " bytes, dropped: " + NetLog::Shown(processingURL));
      _doError(mPageLimit > 0 ? mPageLimit : kAnswerTooLarge);
      return;
    } catch (const fw::RuntimeException&) {
      inflated.clear();
    }
    body = std::move(inflated);
  }
  std::string encoding = filecharset;
  if (!body.empty()) {
    std::string head = body.substr(0, 2048);
    for (auto& c : head) c = char(std::tolower(uint8_t(c)));
    if (head.find("charset=utf-8") != std::string::npos || head.find("charset=\"utf-8\"") != std::string::npos)
      encoding = "UTF-8";
    else if (head.find("charset=iso-8859") != std::string::npos || head.find("charset=windows-1252") != std::string::npos)
      ;
    else if (encoding != "UTF-8" && LooksUTF8(body))
      encoding = "UTF-8";
  }
  pageCharset = encoding;

  mResponseTerminated = true;
  int64_t gen = mRequestGen;
  HTTPHeaders headers = pageHeaders.value_or(HTTPHeaders {});
  std::string url = processingURL;
  int64_t status = httpStatusCode;
  _raiseFinal(gen, [&] {
    Event_PageReceived(url, status, headers, body);
    if (OnPageReceived) OnPageReceived(*this, url, status, headers, body);
  });
}
