#pragma once
// What the animated editor's control handlers do, on its state alone: playback and its
// steps, the preview's keys, both context menus (built anew from the state as rows of
// caption, tag, enabling and check mark, and carried out by tag), the layer stack's
// buttons and list, the layer properties, the edit step's zoom and opacity, the video
// step's sliders. The window reads its controls into the state's mirrors and calls these;
// tests call them with a recording view.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "windows/animedit/AnimFramesState.h"

class OverlayItem;

// The editor's state: the frame operations' model and the window's own playback mode.
struct PropEditorAdvancedState : AnimFramesState {
  int64_t playbackMode { 0 };  // 0 loop, 1 reverse, 2 ping-pong, 3 once
  int64_t pingPongDir { 1 };
};

namespace PropEditorAdvancedRules {

// ---- playback: every stop sets the timer off, playing false and ">"; every start
// playing true, "||" and the timer repeating.
void StopPlayback(PropEditorAdvancedState& s);
void PlaybackTick(PropEditorAdvancedState& s);
void PlayPause(PropEditorAdvancedState& s);
// A press or drag on the timeline: playback stops and the frame under x shows.
void SeekTimeline(PropEditorAdvancedState& s, int64_t x);
// The edit step's Preview: from the trim start, playing.
void RestartAtTrimStart(PropEditorAdvancedState& s);

// ---- the preview's keys (modifier: Control or the command key held)
bool PreviewKey(PropEditorAdvancedState& s, const std::string& key, bool modifier, const std::function<void()>& pushPlayPause);

// ---- context menus
struct MenuRow {
  std::string caption;  // "-" for a separator
  std::string tag;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuRow> sub;
};
std::vector<MenuRow> PreviewMenu(const PropEditorAdvancedState& s, bool editPanelOpen);
// True when the tag is one of the menu's; toggleEditPanel opens or closes the 2x panel.
bool PreviewMenuAction(PropEditorAdvancedState& s, const std::string& tag, const std::function<void()>& toggleEditPanel);
std::vector<MenuRow> LayerMenu(const PropEditorAdvancedState& s);
// rename: puts the layer's own name into its row's cell and opens it for editing.
bool LayerMenuAction(PropEditorAdvancedState& s, const std::string& tag, const std::function<void(int64_t row, const std::string&)>& rename);

// ---- the layer stack
int64_t CountKind(const PropEditorAdvancedState& s, int64_t type);
// "Maximum 5 emoticon overlays", "Maximum 3 text overlay", "Maximum 8 sticker overlays".
std::string LimitMessage(int64_t type);
int64_t LimitOf(int64_t type);
// Appends the layer on top, selects it, refills the list and redraws.
void AddLayer(PropEditorAdvancedState& s, std::shared_ptr<OverlayItem> layer);
// A new text layer; false (after the limit's message) at the limit.
bool AddTextLayer(PropEditorAdvancedState& s);
bool AddEmoticonLayer(PropEditorAdvancedState& s, int64_t emoticonIndex);
// A sticker picture scaled to at most 110 pixels a side; false after its message.
bool AddStickerLayer(PropEditorAdvancedState& s, const std::string& path);
// The copy of a layer that "Duplicate layer" adds: offset by 0.05, held at 0.95, unlocked.
std::shared_ptr<OverlayItem> DuplicateOf(const OverlayItem& source);
void MoveSelectedUp(PropEditorAdvancedState& s);
void MoveSelectedDown(PropEditorAdvancedState& s);
void DeleteSelected(PropEditorAdvancedState& s);
// The list's change: rows carrying their layer's index as tag, the selected row.
void ListChanged(PropEditorAdvancedState& s, const std::vector<int64_t>& rowTags, int64_t selectedRow);
void RenameLayer(PropEditorAdvancedState& s, int64_t row, const std::string& cellText);

// ---- layer properties (each guarded by a valid selection; text ones by a text layer)
enum class Property { Scale, Rotation, Opacity, FontSize, Wrap, Shadow, Outline };
void SetProperty(PropEditorAdvancedState& s, Property p, int64_t value);
void SetFont(PropEditorAdvancedState& s, int64_t listIndex, const std::string& rowText);
// Five lines or more become the first four joined by CR LF; cut tells whether it did.
std::string LimitLines(const std::string& text, bool& cut);
// The text area's change; setText puts a cut text back into the area (with the selection
// start), setRowText rewrites the layer's row of the list.
void OverlayTextChanged(PropEditorAdvancedState& s, const std::string& text, int64_t selectionStart,
                        const std::function<void(const std::string&, int64_t)>& setText,
                        const std::function<void(int64_t, const std::string&)>& setRowText);

// ---- the edit step's zoom, pan and opacity; the video step's sliders
void Zoom2Changed(PropEditorAdvancedState& s, int64_t value);
void OpacityBaseChanged(PropEditorAdvancedState& s, int64_t value);
void VideoWindowChanged(PropEditorAdvancedState& s, int64_t value);
void VideoDurChanged(PropEditorAdvancedState& s, int64_t value);
void FitToDurationChanged(PropEditorAdvancedState& s, bool on);
void VideoZoomChanged(PropEditorAdvancedState& s, int64_t value);
void VideoPanChanged(PropEditorAdvancedState& s);

}  // namespace PropEditorAdvancedRules
