#pragma once
// Picture, animation and video files into props in the running program: the codecs (APNG,
// GIF frames with their delays, the video bridge) and the two import windows the prop
// import hands its material to.
void InstallPropImport();
