#pragma once
// Puts the smiley faces and the emoticon table into the running program: the start-up's
// smiley import, emoticon table and seasonal steps, the room users' faces from the smiley
// set, and the room chat's emoticon test. Call before InstallScriptHost, which wraps the
// room hooks installed before it.
void InstallEmoticons();
