#pragma once
// The software update window receives the version check's offers.
void InstallUpdate();
