#pragma once
// A page's answer to a script, waited for in the event loop.
#include <memory>
#include <optional>
#include <string>

#include "platform/web/HTMLViewer.h"
#include "tests/support/TestEnv.h"

namespace kc_test {

struct PageAnswer {
  std::string json, error;
};

// The answer of script in the viewer's page, or none when it did not come within timeoutMs.
// The call holds what its answer is written to, so one coming after the wait gave up
// writes to nothing freed.
inline std::optional<PageAnswer> EvaluateInPage(fw::HTMLViewer& viewer, const std::string& script,
                                                int64_t timeoutMs) {
  auto answer = std::make_shared<std::optional<PageAnswer>>();
  viewer.EvaluateJavaScript(script, [answer](const std::string& json, const std::string& error) {
    *answer = PageAnswer {json, error};
  });
  RunLoopUntil([&] { return answer->has_value(); }, timeoutMs);
  return *answer;
}

}  // namespace kc_test
