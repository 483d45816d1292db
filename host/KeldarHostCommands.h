#pragma once
// The host commands this layer builds so far (speech, alarms, the running spot, spot
// selection and pins), registered
// with the keyword table.
namespace KeldarHostCommands {
void Register();
}
