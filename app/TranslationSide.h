#pragma once
// Installs the chat translator into the running program: room chat and the scripts' native
// language reach the module, Tools > Translate resets its failure count and names its
// target, a new room resets the count and a connect shows the own-key reminder, start-up
// loads its configuration and caches, and the preferences window reaches its cache and
// OpenAI models. Call it before InstallChatBar, which wraps the chat hooks installed before it.
void InstallTranslationSide();
