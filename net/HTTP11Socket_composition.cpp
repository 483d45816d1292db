// The request side: URL to target and path, the request head, and the multipart body that
// follows it piece by piece as the socket reports what it has sent.
#include <cstring>

#include "net/HTTP11Socket.h"
#include "net/HTTPText.h"
#include "platform/files/BinaryStream.h"
#include "platform/data/Random.h"
#include "platform/base/Exceptions.h"

namespace {
// A header line may not be broken by what a script or a page gives: a name or value holding
// CR, LF or NUL would forge headers of its own, so such a header is not sent.
bool HeaderFits(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }
// A part's name or file name inside its quotes, escaped as browsers send them: a quote or a
// line break would otherwise end the name and forge part headers or parts.
std::string QuotedPartName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '"') out += "%22";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else if (c == '\0') out += "%00";
    else out += c;
  }
  return out;
}
}  // namespace

using HTTPText::Trim;


void HTTP11Socket::_parseURL(const std::string& url) {
  processingURL = url;
  static const auto kURL = HTTPText::Pattern(R"(^http(s)?://([\w\.-]+)\s*(:(\d+))?(/.*)?$)");
  auto m = kURL->Search(Trim(url));
  if (!m) return;
  bool secure = HTTPText::Took(*m, 1);
  SetSecure(secure);
  defaultPort = secure ? 443 : 80;
  httpPort = defaultPort;
  hostAddress = HTTPText::Group(*m, 2);
  SetAddress(hostAddress);
  if (!HTTPText::Group(*m, 4).empty()) {
    try {
      httpPort = std::stoll(HTTPText::Group(*m, 4));
    } catch (const std::exception&) {
      hostAddress.clear();  // a port no number type holds: no usable target
      return;
    }
  }
  std::string rest = HTTPText::Group(*m, 5);
  path = rest.empty() ? "/" : _encodePath(rest);
  SetPort(httpPort);
}

std::string HTTP11Socket::location() const {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
  return hostAddress + ":" + std::to_string(httpPort) + dir + "/";
}

std::string HTTP11Socket::_generateRequestHeaders() {
  // The headers this composition adds belong to this request's head only.
  HTTPHeaders head = requestHeaders;
  head["Host"] = httpPort != defaultPort ? hostAddress + ":" + std::to_string(httpPort) : hostAddress;
  if (!requestHeaders.count("Connection")) head["Connection"] = "close";
  head["Accept-Encoding"] = "deflate";
  auto auth = authentications.find(location());
  if (auth != authentications.end()) {
    // Basic sends the password in the clear: never over a plain connection.
    bool allowed = auth->second->type != "Basic" || Secure();
    auth->second->uri = path;
    auth->second->method = method;
    std::string credentials = allowed ? auth->second->credentials() : std::string();
    if (!credentials.empty()) head["Authorization"] = credentials;
  }
  if (!postContentType.empty()) {
    head["Content-Type"] = postContentType;
    head["Content-Length"] = std::to_string(postContent.size());
    if (!postContentEncoding.empty()) head["Content-Encoding"] = postContentEncoding;
  }
  if (!postPartName.empty()) {
    head["Content-Type"] = "multipart/form-data; charset=UTF-8; boundary=" + _generateBoundary();
    totalLength = _calculateMultiPartLength();
    bytesLeftSend = totalLength;
    head["Content-Length"] = std::to_string(totalLength);
  }
  std::string text = method + " " + path + " HTTP/1.1\r\n";
  for (const auto& [name, value] : head) {
    if (value.empty()) continue;
    if (!HeaderFits(name) || !HeaderFits(value) || name.find(':') != std::string::npos) {
      Log("http: a request header holding a line break is not sent: " + NetLog::Shown(processingURL));
      continue;
    }
    text += name;
    text += ": ";
    text += value;
    text += "\r\n";
  }
  text += "\r\n";
  bytesLeftSend += text.size();
  return text;
}


std::string HTTP11Socket::_generateBoundary() {
  double v = fw::Random().Gaussian();
  uint8_t bytes[8];
  std::memcpy(bytes, &v, 8);  // little-endian on every machine this runs on
  static const char* hex = "0123456789ABCDEF";
  std::string b = "KeldarChatFormBoundary";
  for (uint8_t byte : bytes) {
    b += hex[byte >> 4];
    b += hex[byte & 15];
  }
  multiPartBoundry = b;
  return b;
}

std::string HTTP11Socket::_generateMultiPartPostHeader(const std::string& name, const HTTPPartValue& value,
                                                       const HTTPHeaders* extras) {
  std::string h = "\r\n--" + multiPartBoundry + "\r\nContent-Disposition: form-data; name=\"" + QuotedPartName(name) + "\"";
  if (const auto* file = std::get_if<fw::FolderItem>(&value)) {
    h += "; filename=\"" + QuotedPartName(file->Name()) + "\"\r\nContent-Type: " + _getMimeByExtension(file->Name());
  }
  if (extras)
    for (const auto& [key, text] : *extras)
      if (HeaderFits(key) && HeaderFits(text) && key.find(':') == std::string::npos) h += "\r\n" + key + ": " + text;
  h += "\r\n\r\n";
  return h;
}

uint64_t HTTP11Socket::_calculateMultiPartLength() {
  uint64_t total = 0;
  for (size_t i = postPartName.size(); i-- > 0;) {
    total += _generateMultiPartPostHeader(postPartName[i], postPartValue[i], &postPartHeaderExtras[i]).size();
    if (const auto* file = std::get_if<fw::FolderItem>(&postPartValue[i])) total += uint64_t(file->Length());
    else total += std::get<std::string>(postPartValue[i]).size();
  }
  return total + multiPartBoundry.size() + 6;
}

std::string HTTP11Socket::_getMimeByExtension(const std::string& fileName) {
  // This platform keeps no registry of types by extension.
  (void)fileName;
  return "application/octet-stream";
}

bool HTTP11Socket::_openFileStream(const fw::FolderItem& file) {
  _closeDataStream();
  try {
    dataStream = fw::BinaryStream::Open(file, false);
  } catch (const fw::IOException&) {
    _doError(1);
    return true;
  }
  return false;
}

bool HTTP11Socket::_sendFileData() {
  if (!dataStream) return true;
  std::string block;
  try {
    block = dataStream->Read(32768);
  } catch (const fw::IOException&) {
    _doError(1);
    return true;
  }
  if (dataStream->LastErrorCode() != 0) {
    _doError(1);
    return true;
  }
  if (!block.empty()) Write(block);
  if (!dataStream || dataStream->EndOfFile()) {
    _closeDataStream();
    return true;
  }
  return false;
}

void HTTP11Socket::_sendMultiPartPostData() {
  bool done = !multiPartBoundry.empty() ? _sendFileData() : false;
  if (mResponseTerminated) return;
  if (done && postPartName.empty()) {
    Write("\r\n--" + multiPartBoundry + "--");
    multiPartBoundry.clear();
    return;
  }
  if (postPartName.empty() || dataStream) return;
  std::string name = postPartName.front();
  HTTPPartValue value = postPartValue.front();
  HTTPHeaders extras = postPartHeaderExtras.front();
  postPartName.erase(postPartName.begin());
  postPartValue.erase(postPartValue.begin());
  postPartHeaderExtras.erase(postPartHeaderExtras.begin());
  Write(_generateMultiPartPostHeader(name, value, &extras));
  if (const auto* file = std::get_if<fw::FolderItem>(&value)) {
    if (_openFileStream(*file)) return;
    if (_sendFileData()) _sendMultiPartPostData();
  } else {
    Write(std::get<std::string>(value));
  }
}
