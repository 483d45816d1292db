// Reading a response head: status, interim answers, redirects, the body's length, framing,
// type, text encoding and file name.

#include <strings.h>

#include "net/HTTP11Socket.h"
#include "net/HTTPText.h"
#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"

using HTTPText::Trim;

namespace {
uint64_t DecimalOrZero(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty() || t.size() > 19) return 0;
  uint64_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + uint64_t(c - '0');
  }
  return v;
}

std::string Header(const HTTPHeaders& h, const char* name) {
  auto it = h.find(name);
  return it == h.end() ? std::string() : it->second;
}

std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(uint8_t(s[i + 1])) && std::isxdigit(uint8_t(s[i + 2]))) {
      out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}
}  // namespace

std::string HTTP11Socket::_getEncodingByName(const std::string& name) {
  static const char* kKnown[] = {"UTF-8",        "US-ASCII",     "ISO-8859-1",   "ISO-8859-2",  "ISO-8859-3",
                                 "ISO-8859-4",   "ISO-8859-5",   "ISO-8859-6",   "ISO-8859-7",  "ISO-8859-8",
                                 "ISO-8859-9",   "ISO-8859-10",  "ISO-8859-13",  "ISO-8859-14", "ISO-8859-15",
                                 "ISO-8859-16",  "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252", "WINDOWS-1253",
                                 "WINDOWS-1254", "WINDOWS-1255", "WINDOWS-1256", "WINDOWS-1257", "WINDOWS-1258",
                                 "KOI8-R",       "KOI8-U",       "SHIFT_JIS",    "EUC-JP",      "ISO-2022-JP",
                                 "EUC-KR",       "GB2312",       "GBK",          "GB18030",     "BIG5",
                                 "UTF-16",       "UTF-16BE",     "UTF-16LE",     "MACINTOSH"};
  for (const char* known : kKnown)
    if (strcasecmp(known, name.c_str()) == 0) return known;
  return "UTF-8";
}

std::string HTTP11Socket::SafeFileName(const std::string& name) {
  // A name from the server may be used to save a file: keep only its last component, and
  // nothing that could leave the folder or trouble a shell or the file system.
  std::string base = name;
  size_t cut = base.find_last_of("/\\");
  if (cut != std::string::npos) base = base.substr(cut + 1);
  std::string out;
  for (unsigned char c : base) {
    if (c < 32 || c == 127 || c == ':' || c == '"' || c == '<' || c == '>' || c == '|' || c == '*' || c == '?')
      out += '_';
    else
      out += char(c);
  }
  out = Trim(out);
  while (!out.empty() && out.front() == '.') out.erase(out.begin());
  if (out.size() > 255) out.resize(255);
  if (out.empty()) out = "download";
  return out;
}

void HTTP11Socket::_parseHeaders(const std::string& head) {
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    size_t end = head.find("\r\n", start);
    lines.push_back(head.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  pageHeaders.emplace();
  if (!head.empty()) {
    static const auto kStatus = HTTPText::Pattern(R"(^HTTP/([\d\.]+)\s+(\d+))");
    if (auto m = kStatus->Search(Trim(lines.front()))) {
      httpStatusCode = DecimalOrZero(HTTPText::Group(*m, 2));
      if (httpStatusCode == 100) {
        ++continueCount;
        if (continueCount > kMaxContinues) {
          Log("http: too many 100-Continue responses, giving up on " + NetLog::Shown(processingURL));
          _doError(_hLastErrorCode());
          return;
        }
        pageHeaders.reset();
        _readData();
        return;
      }
      httpVersion = HTTPText::Group(*m, 1);
      lines.erase(lines.begin());
    }
    for (const auto& line : lines) {
      size_t colon = line.find(':');
      if (colon == std::string::npos || colon == 0) continue;
      (*pageHeaders)[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
    }
    const HTTPHeaders& h = *pageHeaders;
    // The URL connection follows no redirect itself, so that the rules of _Redirect hold
    // for every one; what it would have followed on its own is followed here, except for a
    // request carrying the server's token, which follows 301 and 302 only.
    const bool followedAsTheConnection = mSecureConn && !requestHeaders.count("X-Keldar-Token") &&
                                         (httpStatusCode == 303 || httpStatusCode == 307 || httpStatusCode == 308) &&
                                         !Header(h, "Location").empty();
    if (httpStatusCode == 301 || httpStatusCode == 302 || followedAsTheConnection) {
      if (httpStatusCode == 303 && method != "HEAD") {
        // "See other": the answer is fetched, and what was posted is not sent again.
        method = "GET";
        postContent.clear();
        postContentType.clear();
        postContentEncoding.clear();
      }
      _Redirect(Header(h, "Location"));
      return;
    }
    chunked = strcasecmp(Header(h, "Transfer-Encoding").c_str(), "chunked") == 0;
    mChunksDone = false;
    mChunkLeft = -1;
    if (mResumeFromOffset == 0) {
      totalLength = DecimalOrZero(Header(h, "Content-Length"));
    } else if (httpStatusCode == 206) {
      // the body continues the file where it stopped
    } else if (httpStatusCode == 200) {
      Log("posix-http: range-resume got 200 (server doesn't honor Range), restarting from 0");
      _closeDataStream();
      if (!f.IsNil()) {
        try {
          dataStream = fw::BinaryStream::Create(f, true);
        } catch (const fw::IOException& e) {
          _fileFailed(e);
          return;
        }
      }
      currentLength = 0;
      mResumeFromOffset = 0;
      mRangeRefused = true;
      requestHeaders.erase("Range");
      totalLength = DecimalOrZero(Header(h, "Content-Length"));
    } else {
      _doError(httpStatusCode);
      return;
    }
    // Only a successful answer goes into the target file; anything else leaves it as it was.
    mDiscardBody = !f.IsNil() && (httpStatusCode < 200 || httpStatusCode > 299);

    static const auto kType = HTTPText::Pattern(R"(^([^/]*)/([\w\.\+-]*)(;\s*charset\s*=\s*([\w-]+))?)");
    if (auto m = kType->Search(Header(h, "Content-Type"))) {
      filetype = Trim(HTTPText::Group(*m, 1));
      filemime = Trim(HTTPText::Group(*m, 2));
      if (HTTPText::Took(*m, 3)) {
        std::string cs = Trim(HTTPText::Group(*m, 4));
        for (auto& c : cs) c = char(std::toupper(uint8_t(c)));
        filecharset = _getEncodingByName(cs);
      }
    }
    static const auto kDisposition =
        HTTPText::Pattern(R"re(^(.*;)?[ \t]*((file)?name[ \t]*=[ \t]*"?(([^"]*[^"])?)"?)?)re");
    std::string disposition = Header(h, "Content-Disposition");
    if (!disposition.empty()) {
      if (auto m = kDisposition->Search(disposition)) filename = Trim(HTTPText::Group(*m, 4));
    }
    if (filename.empty()) {
      static const auto kLast = HTTPText::Pattern(R"(.*/([^/?#\s]+))");
      std::string url = processingURL;
      size_t cut = url.find_first_of("?#");
      std::string bare = cut == std::string::npos ? url : url.substr(0, cut);
      if (auto m = kLast->Search(bare)) filename = PercentDecode(HTTPText::Group(*m, 1));
      else filename = "download";
    }
    filename = SafeFileName(filename);
  }
  int64_t gen = mRequestGen;
  Event_HeadersReceived(*pageHeaders, httpStatusCode);
  if (OnHeadersReceived && _isCurrent(gen) && pageHeaders) OnHeadersReceived(*this, *pageHeaders, httpStatusCode);
  // A declared empty body is complete with its head.
  if (_isCurrent(gen) && pageHeaders && !chunked && totalLength == 0 &&
      pageHeaders->count("Content-Length") && DecimalOrZero(Header(*pageHeaders, "Content-Length")) == 0 &&
      mSecureConn == nullptr)
    _finishBody();
}
