/*
 * Converts text to and from UTF-8 through GLib's iconv wrapper. UTF-8 itself is recognised by name
 * and skips the converter, so its bytes are copied unchecked. Other names are opened with
 * openConverter, which turns an unknown one into an exception before any text is converted.
 */
#include "platform/files/StreamEncoding.h"

#include <glib.h>

#include <cerrno>
#include <strings.h>

#include "platform/base/Exceptions.h"

namespace fw::StreamEncoding {
namespace {

bool isUTF8(const std::string& name) { return strcasecmp(name.c_str(), "UTF-8") == 0 || strcasecmp(name.c_str(), "UTF8") == 0; }

GIConv openConverter(const std::string& to, const std::string& from) {
  GIConv cd = g_iconv_open(to.c_str(), from.c_str());
  // g_iconv_open signals failure with -1, not null. The message names whichever side is not UTF-8.
  if (cd == reinterpret_cast<GIConv>(-1))
    throw UnsupportedFormatException("unknown text encoding \"" + (isUTF8(to) ? from : to) + "\"");
  return cd;
}

}  // namespace

void Check(const std::string& name) {
  if (!isUTF8(name)) g_iconv_close(openConverter("UTF-8", name));
}

std::string ToUTF8(std::string_view bytes, const std::string& from) {
  if (isUTF8(from)) return std::string(bytes);
  GIConv cd = openConverter("UTF-8", from);
  std::string out;
  char buffer[4096];
  gchar* in = const_cast<gchar*>(bytes.data());
  gsize inLeft = bytes.size();
  while (inLeft > 0) {
    gchar* outPtr = buffer;
    gsize outLeft = sizeof buffer;
    // Each call moves in and inLeft past what it used. E2BIG only means the buffer is full: 10000
    // ASCII bytes from ISO-8859-1 come out as 4096, 4096 and 1808.
    gsize rc = g_iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Appended before rc is looked at, because text converted ahead of a bad byte is still good.
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (rc == static_cast<gsize>(-1) && errno != E2BIG) {
      // An invalid or cut-off sequence: one replacement character, then go on after it.
      out += "\xEF\xBF\xBD";
      // Just one byte is skipped, so a longer bad sequence can yield several replacement
      // characters. The call below resets the converter's shift state.
      ++in;
      --inLeft;
      g_iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  g_iconv_close(cd);
  return out;
}

std::string FromUTF8(std::string_view text, const std::string& to) {
  if (isUTF8(to)) return std::string(text);
  // Opened only to raise the exception for an unknown name; g_convert_with_fallback would merely
  // return null.
  g_iconv_close(openConverter(to, "UTF-8"));
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  gsize written = 0;
  gchar* converted = g_convert_with_fallback(valid, -1, to.c_str(), "UTF-8", "?", nullptr, &written, nullptr);
  g_free(valid);
  // The length comes from written because encodings such as UTF-16 put zero bytes inside the text.
  std::string out = converted ? std::string(converted, written) : std::string();
  g_free(converted);
  return out;
}

}  // namespace fw::StreamEncoding
