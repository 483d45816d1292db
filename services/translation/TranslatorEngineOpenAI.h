#pragma once
// OpenAI chat completions as the user's own engine: a fixed instruction naming the target
// language, the line as the user message, the first choice as the translation. A model
// that refuses the reasoning effort it was sent is asked once more with the lowest effort
// its refusal lists (or none), and keeps that for the rest of the run.
#include <string>
#include <vector>

#include "services/translation/TranslatorEngine.h"

class OpenAISocket : public TranslatorEngineSocket {
public:
  const char* EngineName() const override { return "openai"; }
  void SendRequest(const PendingRef& request, const std::string& apiKey, const std::string& model);
  // Learned this run, else the configuration's longest prefix, else the built-in rules.
  static std::string ReasoningEffortFor(const std::string& model);
  static std::string LangName(const std::string& code);
  static std::string JSONEscape(const std::string& text);
  // The instruction and the compact body as sent (effort empty: no "reasoning_effort").
  static std::string SystemInstruction(const std::string& languageName);
  static std::string BuildBody(const std::string& model, const std::string& effort, const std::string& instruction,
                               const std::string& text);

  std::string SentModel;   // trimmed, lower case: the key of what is learned
  std::string SentEffort;  // empty: none sent

protected:
  void OnAnswer(const std::string& body) override;
  void OnFailure(int64_t code, const std::string& body) override;
};

namespace TranslatorModule {

inline constexpr const char* kDefaultOpenAIModel = "gpt-6-luna";

void OnOpenAIReceived(OpenAISocket& socket, const std::string& body);
void OnOpenAIError(OpenAISocket& socket, int64_t code, const std::string& body);
std::string ParseOpenAIResponse(const std::string& body);
std::string LowestSupportedEffort(const std::string& errorBody);
std::vector<std::string> OpenAIModelList();

}  // namespace TranslatorModule
