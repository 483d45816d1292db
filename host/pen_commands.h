#pragma once
// The pen, drawing, sound and media commands, registered with the keyword table; the
// connection's text strokes take the pen from here.
#include <cstdint>
#include <string>

class KeldarController;

namespace KeldarPenCommands {
void Register();
// One family each (pen_commands.cpp, pen_drawing.cpp, sound_commands.cpp, sound_values.cpp,
// sound_media.cpp).
void RegisterPen();
void RegisterDrawing();
void RegisterSound();
void RegisterSoundValues();
void RegisterMedia();
void RegisterWeb();  // web_commands.cpp
void RegisterWebCache();  // web_cache.cpp
void RegisterWebHeaders();  // web_headers.cpp
void RegisterWebFiles();  // web_files.cpp
void RegisterWebPages();  // web_pages.cpp
// A page a script download received, shown in the browser window at LOADWEBSITE's pace.
void ShowReceivedPage(KeldarController& kc, const std::string& title, const std::string& html,
                      const std::string& base);
// LOADWEBSITE's pace back to a fresh program's: no page waiting, the next one opens at once.
void ResetWebsitePace();
void RegisterWebVideo();  // web_video.cpp
void RegisterWebSelect();  // web_select.cpp
void RegisterWebHttp();  // web_http.cpp
// A file time as FILEDATE writes it: "Tue, 31 Dec 2024 23:30:00 GMT".
std::string FileDateText(int64_t secondsSince1970);
}  // namespace KeldarPenCommands
