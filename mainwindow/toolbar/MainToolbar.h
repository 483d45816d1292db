#pragma once
// The main window's toolbar is the interface layer's.
#include "ui/toolbar/MainToolbar.h"
