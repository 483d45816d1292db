#pragma once
// Where a finished translation goes: under the chat line ("chatlog"), into the room as the
// user's own line ("outgoing"), into the log as a command's answer ("tilde"), or nowhere
// ("xtflood"); and how a failure is reported.
#include <cstdint>
#include <string>

#include "services/translation/TranslatorState.h"

namespace TranslatorModule {

void DispatchSuccess(const PendingRef& request, const std::string& result, bool fromCache);
// Only "tilde" and "outgoing" report; an "outgoing" line is sent as typed.
void DispatchError(int64_t id, const std::string& purpose, const std::string& errorText);
// The reader's language: the translate target, else the interface language, else "en".
std::string ResolveTargetLang();
// One piece of a batch is done (translated, or its own text when it failed).
void CollectBatchSegment(const PendingRef& piece, const std::string& pieceText);

}  // namespace TranslatorModule
