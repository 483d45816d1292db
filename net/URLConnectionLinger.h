#pragma once
// Keeps URL connections whose owner is gone referenced for five minutes, so that a
// connection is never destroyed while the platform may still call into it. A reaper runs
// every second while any connection is kept.
#include <memory>

namespace fw {
class URLConnection;
}

void LingerURLConnection(std::shared_ptr<fw::URLConnection> connection);
// How many connections are being kept now.
size_t LingeringURLConnections();
