#pragma once
// The pen, drawing, sound and media commands, registered with the keyword table; the
// connection's text strokes take the pen from here.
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
}  // namespace KeldarPenCommands
