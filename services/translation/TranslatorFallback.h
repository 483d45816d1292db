#pragma once
// What happens after the cluster and the own engine: the free engines in turn, then the
// counted failure with its back-off and the switch-off after five in a row.
#include <cstdint>
#include <string>

#include "services/translation/TranslatorState.h"

class TheRoom;

namespace TranslatorModule {

void TryFallbackEngine(const PendingRef& request);
void FallbackExhausted(const PendingRef& request);
// An engine's HTTP status (100..599) counts as an answer of the server.
void CreditEngineResponse(const PendingRef& request, int64_t code);
void NotifyOwnKeyFellBack(bool refused, bool sendFailed);
void ResetFailureCounter();
void ShowByoReminderIfNeeded(TheRoom& room);
void LogEngineRefusal(const std::string& engine, int64_t code, const std::string& body);
void LogEngineUnusable(const std::string& engine, const std::string& body);

}  // namespace TranslatorModule
