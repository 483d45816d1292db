/*
 * Gathers the log-on settings afresh on every call, so a changed preference or a newly installed
 * RegistrationSettings counts from the next call.
 */
#include "wire/KeldarSocketHooks.h"

#include "core/Globals.h"
#include "core/Pref.h"

namespace KeldarSocketHooks {

Registration CurrentRegistration() {
  if (RegistrationSettings) return RegistrationSettings();
  Registration r;
  r.userName = Pref::nametext();
  r.versionShort = Globals::AppVersionShort();
  r.versionMajor = Globals::App.MajorVersion;
  r.versionMinor = Globals::App.MinorVersion;
  return r;
}

}  // namespace KeldarSocketHooks
