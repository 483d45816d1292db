#pragma once
// Scripts pausing, resuming, restarting and seeking the animations of props, and the
// guard that prop-changing actions ask while a prop editor is open. A hold is per id: it
// outlives the record and applies again to a record of the id cached later.
#include <cstdint>
#include <functional>

namespace PropM {
void PausePropAnim(int64_t id);
void PlayPropAnim(int64_t id);
void RestartPropAnim(int64_t id);
void SeekPropFrame(int64_t id, int64_t frame);
// The held frame, −1 when the id is not held.
int64_t GetAnimLockedFrame(int64_t id);
// True while a prop editor window is open (propEditorOpen): beeps and brings the editor
// forward (through ShowPropEditor, which the windows install).
bool PropEditorInUse();
extern std::function<void()> ShowPropEditor;
// Forgets every hold (tests).
void ResetAnimHolds();
}  // namespace PropM
