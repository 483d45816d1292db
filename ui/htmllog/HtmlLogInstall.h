#pragma once
// Puts the HTML chat log into the running program: room chat's HTML-log entries go to the
// window, every other chat hook goes on to whatever was installed before. Call it before
// any later wrapper of the chat hooks (the chat bar's), so that those wrap this one.
void InstallHtmlChatLog();
