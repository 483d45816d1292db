#pragma once
// Installs what the chat bar does for the layers below the window: the whisper status and
// pill, the status label's accent and the chat field's focus for the room chat (wrapping
// the chat hooks installed before, which keep everything else), the room's status text,
// the status band the room painting draws, and the group PM reset when the shown
// connection opens or closes. Call after the other chat hooks are installed.
void InstallChatBar();
// Puts back the chat hooks found at install and empties the room's status text hook.
void UninstallChatBar();
