/*
 * Judges status codes by plain range tests and finds reason phrases in two constant tables indexed
 * by the code's distance from 400 or 500.
 */
#include "net/HTTPUtils.h"

namespace HTTPUtils {

bool StatusOK(int64_t status) { return status >= 200 && status <= 299; }

std::string HTTPStatusMeaning(int64_t status) {
  // Position is meaning here: entry i belongs to 400 + i, so an entry added or dropped in the
  // middle shifts every later phrase.
  static const char* k4xx[] = {"Bad Request",
                               "Unauthorized",
                               "Payment Required",
                               "Forbidden",
                               "Not Found",
                               "Method Not Allowed",
                               "Not Acceptable",
                               "Proxy Authentication Required",
                               "Request Timeout",
                               "Conflict",
                               "Gone",
                               "Length Required",
                               "Precondition Failed",
                               "Request Entity Too Large",
                               "Request-URI Too Long",
                               "Unsupported Media Type",
                               "Requested Range Not Satisfiable",
                               "Expectation Failed"};
  static const char* k5xx[] = {"Internal Server Error", "Not Implemented",    "Bad Gateway",
                               "Service Unavailable",   "Gateway Timeout",    "HTTP Version Not Supported"};
  // The upper bound must match the table's 18 entries: 404 reads index 4, "Not Found", and 417
  // reads the last, 17.
  if (status >= 400 && status <= 417) return k4xx[status - 400];
  if (status >= 500 && status <= 505) return k5xx[status - 500];
  // Codes outside both tables, such as 302, 418 or 0, end here.
  return {};
}

}  // namespace HTTPUtils
