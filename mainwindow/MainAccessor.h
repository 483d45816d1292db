#pragma once
// Main(): the main window, made and opened when none exists; never null. A function of
// the class's own name hides the class in the files that include this header, where the
// type is written `class Main`.
#include <memory>

#include "mainwindow/Main.h"

std::shared_ptr<class Main> Main();
