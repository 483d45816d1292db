/*
 * Answers which keys are held right now and what a raw key code is called. Plain keys are looked
 * up in the glue layer's record of key events; the modifier calls accept that record or, failing
 * it, the display's own modifier state. Key names come from a fixed table and depend on no
 * keyboard state.
 */
#include "platform/gui/Keyboard.h"

#include <array>

#include "platform/gui/GuiGlue.h"

namespace fw::Keyboard {

namespace {
// The event record misses a modifier pressed while another program had the focus; the keymap still
// reports it. Without a display there is no keymap to ask, so the answer is false.
bool liveModifier(GdkModifierType mask) {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return false;
  return gdk_keymap_get_modifier_state(gdk_keymap_get_for_display(d)) & mask;
}

// Built at the first call and indexed by raw code. Codes not listed, such as 10, stay null.
// Entries are stored without a range check, so a new one needs a code below 128.
const std::array<const char*, 128>& names() {
  static const std::array<const char*, 128> t = [] {
    std::array<const char*, 128> n {};
    const std::pair<int, const char*> list[] = {
        {0, "A"},       {1, "S"},       {2, "D"},      {3, "F"},      {4, "H"},      {5, "G"},     {6, "Z"},
        {7, "X"},       {8, "C"},       {9, "V"},      {11, "B"},     {12, "Q"},     {13, "W"},    {14, "E"},
        {15, "R"},      {16, "Y"},      {17, "T"},     {18, "1"},     {19, "2"},     {20, "3"},    {21, "4"},
        {22, "6"},      {23, "5"},      {24, "="},     {25, "9"},     {26, "7"},     {27, "-"},    {28, "8"},
        {29, "0"},      {30, "]"},      {31, "O"},     {32, "U"},     {33, "["},     {34, "I"},    {35, "P"},
        {36, "Return"}, {37, "L"},      {38, "J"},     {39, "'"},     {40, "K"},     {41, ";"},    {42, "\\"},
        {43, ","},      {44, "/"},      {45, "N"},     {46, "M"},     {47, "."},     {48, "Tab"},  {49, "Space"},
        {50, "`"},      {51, "Backspace"}, {53, "Esc"}, {54, "Command"}, {55, "Command"}, {56, "Shift"},
        {57, "Caps Lock"}, {58, "Option"}, {59, "Control"}, {60, "Shift"}, {61, "Option"}, {62, "Control"},
        {65, "KP."},    {67, "KP*"},    {69, "KP+"},   {71, "Clear"}, {75, "KP/"},   {76, "Enter"}, {78, "KP-"},
        {81, "KP="},    {82, "KP0"},    {83, "KP1"},   {84, "KP2"},   {85, "KP3"},   {86, "KP4"},  {87, "KP5"},
        {88, "KP6"},    {89, "KP7"},    {91, "KP8"},   {92, "KP9"},   {96, "F5"},    {97, "F6"},   {98, "F7"},
        {99, "F3"},     {100, "F8"},    {101, "F9"},   {103, "F11"},  {109, "F10"},  {111, "F12"}, {114, "Insert"},
        {115, "Home"},  {116, "Page Up"}, {117, "Delete"}, {118, "F4"}, {119, "End"}, {120, "F2"}, {121, "Page Down"},
        {122, "F1"},    {123, "Left"},  {124, "Right"}, {125, "Down"}, {126, "Up"}};
    for (auto& [code, name] : list) n[size_t(code)] = name;
    return n;
  }();
  return t;
}
}  // namespace

// Tested before narrowing: a code past 32 bits must not alias a key.
bool AsyncKeyDown(int64_t code) { return code >= 0 && code < 256 && glue::KeyHeld(int(code)); }
void ForgetHeldKeys() { glue::ForgetHeldKeys(); }
bool IsUntypedKey(const std::string& key) { return glue::UntypedKeyEvent(key); }
bool AsyncShiftKey() { return glue::KeyHeld(kShift) || glue::KeyHeld(kRightShift) || liveModifier(GDK_SHIFT_MASK); }
bool AsyncControlKey() {
  return glue::KeyHeld(kControl) || glue::KeyHeld(kRightControl) || liveModifier(GDK_CONTROL_MASK);
}
bool AsyncAltKey() { return glue::KeyHeld(kOption) || glue::KeyHeld(kRightOption) || liveModifier(GDK_MOD1_MASK); }
bool AsyncOptionKey() { return AsyncAltKey(); }
// Super is a virtual modifier usually carried by Mod4, so either bit is enough.
bool AsyncCommandKey() {
  return glue::KeyHeld(kCommand) || glue::KeyHeld(kRightCommand) || liveModifier(GdkModifierType(GDK_SUPER_MASK | GDK_MOD4_MASK));
}

// Codes from 128 up give an empty name, though AsyncKeyDown takes them up to 255. A null entry
// must become "" before it reaches std::string: 0 gives "A", 10 gives "".
std::string KeyName(int64_t code) {
  if (code < 0 || code >= int64_t(names().size())) return {};
  const char* n = names()[size_t(code)];
  return n ? n : "";
}

}  // namespace fw::Keyboard
