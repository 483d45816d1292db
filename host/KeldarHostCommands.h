#pragma once
// The host commands this layer builds so far (speech, alarms, the running spot, spot
// selection), registered
// with the keyword table.
namespace KeldarHostCommands {
void Register();
}
