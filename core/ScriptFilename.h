#pragma once
// Whether a file name that a script or a server gives is safe as a name relative to a
// folder of ours: no way out of the folder, no hidden file, no device name.
#include <string>

namespace Globals {
bool ValidateScriptFilename(const std::string& name);
}
