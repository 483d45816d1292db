/*
 * Prepares and ends the HTTP requests of the media search and reads JSON answers without tripping
 * over absent members. NewRequest wires a connection to the caller's two handlers; the caller
 * sends it and later ends it with Release, which cuts the handlers off before the connection
 * outlives its owner. ParseObject and the readers after it turn an answer into plain values,
 * falling back to empty, 0 or nothing. The one thing remembered between calls is the CA file last
 * handed to the platform.
 */
#include "services/mediasearch/MediaSearchHttp.h"

#include <cstdlib>

#include "core/Globals.h"
#include "core/Pref.h"
#include "net/HTTP11Socket.h"
#include "net/URLConnectionLinger.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/net/URLConnection.h"

namespace MediaSearchHttp {

void Log(const std::string& text, fw::Color colour) { Globals::DebugLogCat(Globals::WEB, text, colour); }

std::string UserAgent() { return "KeldarChat/5 (+" + Pref::makerWebAddress + ")"; }

std::string EncodeURLComponent(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The bytes are read as unsigned so that the shift below gives an index from 0 to 15. A space
  // (0x20) becomes "%20", and "é", two bytes in UTF-8, becomes "%C3%A9".
  for (unsigned char c : text) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsSecureAddress(const std::string& url) { return fw::String::Lowercase(url.substr(0, 8)) == "https://"; }

std::string MessageOf(const fw::RuntimeException& error) {
  return error.Message().empty() ? "(no message)" : error.Message();
}

std::shared_ptr<fw::URLConnection> NewRequest(const std::string& accept, ContentHandler content, ErrorHandler error) {
  // The CA file the program was started with (SSL_CERT_FILE) counts here as for every
  // secure request of ours.
  static std::string trusted;
  if (!HTTP11Socket::sExtraCAFile.empty() && HTTP11Socket::sExtraCAFile != trusted) {
    // Remembered before the attempt, so a file that cannot be loaded is logged once and not again
    // at every request.
    trusted = HTTP11Socket::sExtraCAFile;
    try {
      fw::URLConnection::TrustExtraCAFile(trusted);
    } catch (const fw::RuntimeException& e) {
      Log("[MediaSearch] " + e.Message(), kFailure);
    }
  }
  auto conn = std::make_shared<fw::URLConnection>();
  conn->OnContentReceived = [content = std::move(content)](fw::URLConnection&, const std::string& url, int64_t status,
                                                          const std::string& body) { content(url, status, body); };
  conn->OnError = [error = std::move(error)](fw::URLConnection&, const fw::RuntimeException& e) { error(e); };
  conn->SetRequestHeader("Accept", accept);
  conn->SetRequestHeader("User-Agent", UserAgent());
  return conn;
}

void Release(std::shared_ptr<fw::URLConnection>& conn) {
  if (!conn) return;
  // The platform copies a handler before it runs it, so clearing one from inside its own
  // event is safe; the request itself lives on in the linger list.
  conn->OnContentReceived = nullptr;
  conn->OnError = nullptr;
  conn->OnHeadersReceived = nullptr;
  conn->OnReceivingProgressed = nullptr;
  LingerURLConnection(std::move(conn));
  conn.reset();
}

std::optional<fw::JSONItem> ParseObject(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || text[first] != '{') return fw::JSONItem();
  return fw::JSONItem::Parse(text);
}

std::string TextOf(const fw::JSONItem& item, const char* name) {
  if (!item.HasName(name)) return {};
  const fw::Variant v = item.Value(name);
  return v.IsNil() || v.GetType() == fw::Variant::Type::Object ? std::string() : v.StringValue();
}

int64_t SizeOf(const fw::JSONItem& item, const char* name) {
  if (!item.HasName(name)) return 0;
  const fw::Variant v = item.Value(name);
  switch (v.GetType()) {
    case fw::Variant::Type::Integer: return v.IntegerValue();
    case fw::Variant::Type::Double: {
      const double d = v.DoubleValue();
      // The range is tested before the cast because converting a double that does not fit is
      // undefined. 12.9 gives 12; NaN fails both comparisons and gives 0.
      return d > -1e15 && d < 1e15 ? int64_t(d) : 0;
    }
    // Reads the leading digits of a size sent as text: "200" gives 200, "abc" gives 0.
    case fw::Variant::Type::String: return std::strtoll(v.StringValue().c_str(), nullptr, 10);
    default: return 0;
  }
}

std::optional<fw::JSONItem> ObjectOf(const fw::JSONItem& item, const char* name) {
  if (!item.HasName(name) || item.TypeOf(name) != fw::JSONItem::Type::Object) return std::nullopt;
  return item.Child(name);
}

}  // namespace MediaSearchHttp
