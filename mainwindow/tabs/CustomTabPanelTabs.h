#pragma once
// The main window's connection tab strip is the interface layer's.
#include "ui/tabs/CustomTabPanelTabs.h"
