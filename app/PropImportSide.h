#pragma once
// The file import's services in the running program: the windows that take imported
// frames or a video.
void InstallPropImportServices();
