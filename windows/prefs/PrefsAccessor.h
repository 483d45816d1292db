#pragma once
// prefs(): the preferences window, made and shown when none is open; never null.
// prefsIfOpen(): the open one or null, for callers that must never make one.
// A function of the class's own name hides the class where this header is included; the
// type is written `class prefs` there.
#include <memory>

#include "windows/prefs/prefs.h"

inline std::shared_ptr<class prefs> prefs() { return prefs::Instance(); }
inline std::shared_ptr<class prefs> prefsIfOpen() { return prefs::IfOpen(); }
