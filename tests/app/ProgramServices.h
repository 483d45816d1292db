#pragma once
// The maker's services as a program run meets them: its profile's name list leads them to
// loopback, and a what's-new feed there can answer with news.
#include <string>

#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"

namespace kc_app_test {

// The name list's entries that lead the maker's web and update services to a loopback port
// where nothing listens, and the what's-new feed to the port given.
inline std::string MakersServicesAt(int newsPort) {
  const auto to = [](int port) { return "\":\"127.0.0.1:" + std::to_string(port) + "\""; };
  const std::string nowhere = to(kc_test::UnusedPort());
  std::string entries = ",\"whatsnew.keldarchat.example:80" + to(newsPort);
  for (const char* host : {"www.keldarchat.example:80", "update.keldarchat.example:80"})
    entries += ",\"" + std::string(host) + nowhere;
  return entries;
}

// The what's-new feed's answer: news this version has not shown.
inline kc_test::HttpReply UnseenNews(const kc_test::HttpRequest& r) {
  if (r.path == "/support/whatsnew/feed-en.json")
    return kc_test::HttpReply::Full(200, R"({"items":[{"version":"5.0.1.0","title":"News","cards":[{"title":"One"}]}]})");
  return kc_test::HttpReply::Full(404, "");
}

}  // namespace kc_app_test
