// The rows of the settings record, in the order they lie in the file.
#include "core/PrefFields.h"

namespace PrefFields {

using namespace Pref;

namespace {

// The builders from here on fill Field and Entry by position, so their argument order must follow
// the member order in the header; a member added in the middle shifts them all. Each row stores
// the address of a Pref variable, not its value, so whoever walks the tables works on the live
// setting.
constexpr Field B(bool* v, uint16_t flags = 0) { return Field{Enc::Bool, v, Special::None, flags}; }
template <class T>
constexpr Field U8(T* v, int16_t bias = 0) { return Field{Enc::U8, v, Special::None, 0, bias}; }
// The two U16 overloads take the same two bytes in the record. The pointer type picks the overload
// and with it the alternative held in Target, which tells how wide the variable in memory is.
constexpr Field U16(uint16_t* v) { return Field{Enc::U16, v}; }
// The variable is 64 bits wide but the record has room for 0 to 65535 only, so larger or negative
// values cannot survive a save.
constexpr Field U16(int64_t* v) { return Field{Enc::U16, v}; }
constexpr Field RGB(fw::Color* v, uint16_t flags = 0) { return Field{Enc::RGB, v, Special::None, flags}; }
// The single length byte limits these texts to 255 bytes. Longer texts need a tagged row, where
// TText uses Bytes instead.
constexpr Field Text(std::string* v) { return Field{Enc::PStr, v}; }
// first and count choose a slice of the place, so one place can be spread over several rows:
// KeldarwinXY has elements 0 and 1 in one row and elements 2 and 3 in a later one.
constexpr Field XY(Place* v, uint8_t first, uint8_t count, uint16_t flags = 0) {
  return Field{Enc::XY, v, Special::None, flags, 0, first, count};
}
// There is no variable behind this row: the target stays empty and the state belongs to the menu
// item named by item. Only the pointer is kept, so pass a string literal or something else that
// lives as long as the tables. The zeros fill bias, first and count to reach the item slot.
constexpr Field Check(const char* item, uint16_t flags = 0) {
  return Field{Enc::Bool, {}, Special::MenuCheck, flags, 0, 0, 0, item};
}
// Holds the place of a value without a variable, so the rows after it keep their offsets. The
// constant is left at 0, and Reserved(Enc::U8, 3) stands for three bytes in one row.
constexpr Field Reserved(Enc enc, uint8_t count = 1) {
  return Field{enc, {}, Special::Reserved, 0, 0, 0, count};
}
// The target is empty, so code that walks the rows must look at special before it touches target.
constexpr Field Computed(Enc enc, Special special) { return Field{enc, {}, special}; }

// Tagged values: the row's encoding, then what its length must be for it to be read.
constexpr Entry TB(uint16_t tag, bool* v) { return Entry{tag, B(v)}; }
// Both needs and maxLength stay 0, so an empty value is accepted as well as a long one, and the
// length comes from the entry rather than from a length byte.
constexpr Entry TText(uint16_t tag, std::string* v) { return Entry{tag, Field{Enc::Bytes, v}}; }
// needs defaults to 0, which sets no minimum length; rows that must have the full four bytes pass
// 4, as lastSeenWhatsNew does. A check is a plain function pointer, so a lambda given here cannot
// capture anything.
constexpr Entry TI32(uint16_t tag, int64_t* v, NumberCheck check = nullptr, uint16_t needs = 0) {
  return Entry{tag, Field{Enc::I32, v}, needs, 0, check};
}
constexpr Entry TI16(uint16_t tag, int64_t* v, NumberCheck check = nullptr) {
  return Entry{tag, Field{Enc::I16, v}, 2, 0, check};
}
constexpr Entry TI64(uint16_t tag, int64_t* v) { return Entry{tag, Field{Enc::I64, v}, 8}; }
// The minimum length follows from count: 4 values need 8 bytes and 2 values need 4, so a place is
// not read from a value too short to fill it. The cast is required because the product is an int,
// which braces refuse to narrow.
constexpr Entry TXY(uint16_t tag, Place* v, uint8_t count, uint16_t flags = 0) {
  return Entry{tag, XY(v, 0, count, flags), uint16_t(count * 2)};
}
// A value outside lo to hi becomes reset and is not moved to the nearer bound: with 0.25, 5.0 and
// 1.0, a zoom of 7.0 turns into 1.0, not 5.0.
Entry TDouble(uint16_t tag, double* v, double lo, double hi, double reset) {
  Entry e{tag, Field{Enc::Double, v}};
  e.doubleMin = lo;
  e.doubleMax = hi;
  e.doubleReset = reset;
  return e;
}
// The reading and writing limits are separate. signOnSoundKeldars is read at any length (maxLength
// 0) but written only up to 60000, while liveDirectoryLanguage uses 60 for both.
Entry TUtf8(uint16_t tag, std::string* v, uint16_t maxLength, Special special = Special::None,
            uint16_t flags = 0, uint16_t writeMax = 0) {
  // The minimum of 1 makes an empty value count as absent, so it does not overwrite the setting,
  // unlike a TText row.
  Entry e{tag, Field{Enc::Bytes, v, special, flags}, 1, maxLength};
  e.writeMax = writeMax;
  return e;
}

// Both bounds are allowed, and anything beyond them gives reset instead of the nearest bound. With
// 5, 10000 and 200, the value 5 stays 5 while 4 and 10001 both become 200.
int64_t clampRange(int64_t v, int64_t lo, int64_t hi, int64_t reset) { return v < lo || v > hi ? reset : v; }

// Changes the text in place. The comparison is exact, so an empty text or "Destroy" with a capital
// also ends up as "suspend". Both the tagged and the untagged row for tag 12 use it, which keeps
// the two formats to the same two values.
void reaperMode(std::string& v) {
  if (v != "suspend" && v != "destroy") v = "suspend";
}

// These rows carry no tag, so position alone identifies a value: inserting, removing, reordering
// or resizing a row misplaces everything after it in existing records. A new setting belongs in
// kTagged. A bias of 9 stores font size 12 as byte 3 and allows sizes 9 to 264. encodinglist has
// two rows on purpose of layout, both bound to one variable, so both places must stay. EndGuard on
// foregroundColor and speechBubbleSpeed marks the two points where a shorter record may stop.
const Field kFixed[] = {
    Computed(Enc::PStr, Special::NameText),
    RGB(&nametagtextcolor),
    RGB(&nametagbgcolor),
    Text(&nametagfontmenu),
    B(&nametagboldbevel),
    B(&nametagbg),
    B(&antialiasing, Inverted),
    Computed(Enc::Bool, Special::Maximized),
    B(&dlsound),
    Text(&speechfontmenu),
    U8(&editpensize),
    Reserved(Enc::Bool),
    B(&namechange),
    B(&timestamp),
    B(&enterleave),
    Text(&smilefile),
    U8(&nametagfontsize, 9),
    U8(&speechfontsize, 9),
    RGB(&dooroutlinecolor),
    U8(&encodinglist),
    Text(&logfontmenu),
    U8(&logfontsizemenu, 9),
    B(&autoop),
    B(&autostar),
    B(&autolist),
    U8(&propeditcolorpickerstyle),
    B(&animation),
    Check("OptionsSpeechOn"),
    Check("ViewShowNames", Inverted),
    B(&tabLinks),
    B(&toolbarSmallIcons),
    Check("OptionsPropWindow"),
    Reserved(Enc::U8, 3),
    Computed(Enc::PStr, Special::VersionText),
    RGB(&editBGcolor),
    Check("ViewSnapWindowtoRoomSize", Inverted),
    Reserved(Enc::PStr),
    U8(&encodinglist),
    XY(&ChatlogXY, 0, 4),
    XY(&PropwinXY, 0, 4),
    XY(&usersXY, 0, 4),
    XY(&paintcordinates, 0, 2),
    XY(&KeldarwinXY, 0, 2),
    Computed(Enc::U8, Special::SoundVolume),
    RGB(&paintcolor),
    U8(&paintsize),
    B(&penback),
    Check("OptionsChatLog", Inverted),
    B(&editpenantialias),
    XY(&smileywinXY, 0, 4, TopLeftOnly),
    XY(&macrowinXY, 0, 4),
    B(&lockpropcreation),
    B(&proitunes),
    U8(&propformat),
    Text(&propname),
    B(&customcolor),
    RGB(&thecustomcolor),
    Text(&homekeldar),
    Computed(Enc::I16, Special::VersionCode),
    B(&pcheck),
    U8(&logstyle),
    XY(&bookmarksXY, 0, 4),
    Reserved(Enc::I16),
    XY(&KeldarwinXY, 2, 2, IgnoredOnRead),  // the size again, as older readers expect it here
    RGB(&editpencolor),
    XY(&soundsXY, 0, 4),
    Reserved(Enc::I16),
    Check("OptionsToolbar"),
    B(&logtofile),
    XY(&scripterrorXY, 0, 4),
    XY(&CyborgwinXY, 0, 4),
    Field{Enc::U16, &importavatarsize, Special::ImportSize},
    B(&superslidelive),
    B(&nametagcustomcolor),
    B(&editflooderase),
    B(&editcutselection, Inverted),
    U8(&editfilltolerance),
    U8(&edittool),
    B(&editcheckerboard, Inverted),
    XY(&PropEditWinXY, 0, 4),
    Field{Enc::Double, &smileydate},
    B(&silentpages),
    B(&silentservermessages),
    B(&blocknewroompages),
    B(&bubbleboldtext),
    B(&bubblecentertext),
    B(&editshowNametag),
    U16(&catListboxHeight),
    U8(&LiveDirectorySize),
    XY(&livedirectoryXY, 0, 4),
    U8(&LiveDirectortCats),
    Computed(Enc::PStr, Special::PackedNames),
    B(&dontHighlightAvatars),
    RGB(&foregroundColor, EndGuard),
    RGB(&backgroundColor),
    B(&lockavatar),
    XY(&KeldarwinXY, 2, 2),
    Field{Enc::U8, &speechBubbleSpeed, Special::None, EndGuard},
    XY(&BrowserWindowXY, 0, 4),
    B(&disablePropFading),
    B(&disableZirnPropNames),
    Reserved(Enc::PStr),
    U8(&IEversion),
    U8(&propeditresizequality, 2),
    B(&propeditconstrainproportions, Inverted),
    XY(&authorScriptEditor, 0, 4),
    U16(&proprequestdelay),
    B(&logalldownloads),
    U8(&maxpropdownloadvalue),
    B(&webBrowserSilent),
    B(&disableGPUrendering),
    Check("StringsbookmarksAutoUpdateBookmarks"),
    Computed(Enc::Bool, Special::ShowHidden),
    Field{Enc::Text16, &externalTextEditor},
};

// Here the tag identifies the value and the row order only sets the writing order, which is why
// the numbers jump. Keep each tag unique, and keep its encoding, since saved records rely on both.
// Tags 40 and 41 fill the same variables as 101 and 102 but are only read. The checks differ in
// kind: an animPropsFps of 24 resets to 0, whereas a bagBackupIntervalDays of 400 is cut to 365
// and a negative one becomes 7.
const Entry kTagged[] = {
    TText(1, &languageOverride),
    TB(2, &showPropIndicators),
    TB(3, &syntaxHighlight),
    TB(4, &cyborgEditorDark),
    TB(5, &chatLogDark),
    TB(6, &chatLogClassicMode),
    TB(7, &hideDecorations),
    TDouble(10, &webEmbedZoom, 0.25, 5.0, 1.0),
    TB(11, &webEmbedDisabled),
    Entry{12, Field{Enc::Bytes, &webEmbedReaperMode}, 0, 0, nullptr, reaperMode},
    TB(13, &webCacheAutoClean),
    TI32(14, &webCacheAutoCleanMB, [](int64_t v) { return clampRange(v, 5, 10000, 200); }),
    TB(15, &webEmbedSoftwareRendering),
    TB(16, &webForceLowQuality),
    TB(17, &roomAnimDisabled),
    TB(20, &debugConsoleEnabled),
    TI32(21, &debugCategoryFlags),
    TB(22, &showHiddenRooms),
    TB(23, &showHiddenUsers),
    TB(24, &crashReportingEnabled),
    TI32(25, &animPropsFps, [](int64_t v) -> int64_t { return v == 15 || v == 30 || v == 60 ? v : 0; }),
    TI32(26, &animBgFps, [](int64_t v) -> int64_t { return v == 15 || v == 30 || v == 60 ? v : 0; }),
    TXY(27, &debugConsoleXY, 4),
    TB(30, &chatLogEmoticons),
    TB(31, &nametagShowMigratedV1),
    TB(32, &nametagShowMigratedV2),
    Entry{33, Computed(Enc::Bool, Special::NamesCheck)},
    TXY(40, &EmojiPickerXY, 2, ReadOnly),
    Entry{41, Field{Enc::Bool, &EmojiPickerVisible, Special::None, ReadOnly}},
    TB(710, &discordActivityEnabled),
    TB(711, &discordShowKeldar),
    TB(712, &discordShowRoomUsers),
    TB(713, &discordShowServerUsers),
    TText(714, &discordApplicationId),
    Entry{720, Field{Enc::I8, &roomFitWindow}},
    TB(721, &roomFitScreen),
    TB(722, &roomFitScreenOnV1),
    TB(100, &useWebPForProps),
    TXY(101, &EmojiPickerXY, 2),
    TB(102, &EmojiPickerVisible),
    TB(200, &translateEnabled),
    TText(201, &translateTargetLang),
    Entry{202, Field{Enc::U8, &translateEngine}},
    TText(210, &translateConfigSeedURL1),
    TText(211, &translateConfigSeedURL2),
    TText(212, &translateConfigSeedURL3),
    TText(213, &translateLastConfigJSON),
    TI64(214, &translateLastConfigFetchTime),
    TB(220, &translateBubbles),
    TB(221, &translateAlwaysOn),
    TB(222, &translateCacheInvalidatedV2),
    TText(223, &translateCustomProvider),
    Entry{224, Field{Enc::Bytes, &translateCustomApiKey, Special::ApiKey}},
    Entry{225, Field{Enc::Bytes, &translateOpenAIModel, Special::ModelName}},
    TText(226, &translateOutLastLang),
    TI64(240, &translateCacheMaxRows),
    TText(241, &translateMyMemoryURL),
    TText(242, &translateDeepLFreeURL),
    TText(243, &translateDeepLPaidURL),
    TText(244, &translateGoogleURL),
    TText(245, &translateOpenAIURL),
    TXY(103, &TranslatorComposerXY, 2),
    TB(104, &TranslatorComposerVisible),
    TB(300, &bigPropsEnabled),
    TI32(301, &chatInputFontSize, [](int64_t v) { return clampRange(v, 9, 36, 14); }),
    TB(302, &accessibilityLinkSizes),
    TText(310, &speechVoiceName),
    TI32(311, &speechRate, [](int64_t v) { return clampRange(v, 50, 200, 100); }),
    TI32(312, &speechVolume, [](int64_t v) { return clampRange(v, 0, 100, 80); }),
    TB(313, &speechReadChat),
    TB(314, &speechReadWhispers),
    TB(315, &speechReadServerMsg),
    TB(316, &speechReadRoomMsg),
    TI32(317, &speechMaxLength, [](int64_t v) -> int64_t { return v < 0 ? 0 : v > 10000 ? 10000 : v; }),
    TB(318, &speechReadOwn),
    TI32(400, &currentDecorationID, [](int64_t v) -> int64_t { return v < 0 ? 0 : v; }),
    TXY(401, &decorationWindowXY, 4),
    TXY(701, &giphyWindowXY, 4),
    TText(770, &giphyApiBase),
    TText(771, &pixabayApiBase),
    TText(772, &makerWebAddress),
    TText(773, &makerSupportSite),
    TText(775, &chatLogLocationService),
    TI64(774, &mediaAssetMaxBytes),
    TXY(50, &chatLogPrototypeXY, 4),
    TB(51, &chatLogPrototypeVisible),
    TB(52, &useNewChatLog),
    TB(53, &chatLogTime12h),
    TB(54, &chatLogCompactMode),
    TB(55, &chatLogNoTitleBar),
    TI32(500, &lastSeenWhatsNew, nullptr, 4),
    TText(501, &debugAuthCacheJSON),
    TI64(502, &debugAuthCacheTime),
    TB(503, &betaNotify),
    TI32(504, &skippedBetaCode, nullptr, 4),
    TB(505, &scriptErrorsHidden),
    TB(506, &classicDirectory),
    TUtf8(507, &paintTextFontName, 63, Special::PaintFont),
    TI16(508, &paintTextPoints),
    TI16(509, &paintTextStyle),
    TI16(510, &paintStampShape),
    TI16(511, &paintStampSize),
    TI16(512, &paintStampTurn),
    TI16(513, &paintStampSpacing),
    TB(514, &paintStampFollow),
    TUtf8(515, &liveDirectorySort, 15, Special::DirectorySort),
    TB(517, &liveDirectoryPageSized),
    TB(518, &classicUsersRooms),
    TI16(519, &liveDirectoryPageSize),
    TB(520, &classicPropBag),
    TI16(521, &propBagCellSize),
    TUtf8(522, &liveDirectoryLanguage, 60, Special::None, SkipEmpty, 60),
    TB(600, &autoBackupBag),
    TI16(601, &bagBackupIntervalDays, [](int64_t v) -> int64_t { return v < 0 ? 7 : v > 365 ? 365 : v; }),
    TI16(602, &bagBackupKeepCount, [](int64_t v) -> int64_t { return v < 1 ? 1 : v > 5 ? 5 : v; }),
    TI64(603, &lastBagBackup),
    TText(604, &pendingRestoreBackup),
    Entry{605, Field{Enc::I8, &editPropSaveMode}, 1, 0, [](int64_t v) -> int64_t { return v < 0 || v > 2 ? 0 : v; }},
    Entry{606, B(&cacheAnimFramesToDisk), 1},
    TText(700, &themeName),
    TB(703, &fontPrefsResetV1),
    TB(730, &rememberTabs),
    TB(731, &autoConnectTabs),
    Entry{732, Field{Enc::None}},
    Entry{733, Computed(Enc::Bytes, Special::SavedTabs)},
    TB(734, &showTabUnread),
    TB(740, &linuxChatLogsMoved),
    Entry{741, U16(&autoReconnectMinutes)},
    Entry{742, U16(&autoReconnectTries)},
    TB(743, &gpuRenderResetV1),
    TB(744, &translateAllLines),
    TB(745, &sharpRoomOff),
    TB(746, &hideRoomScrollbars),
    TB(747, &chatBarCompact),
    TB(748, &chatBarPinned),
    TI32(749, &statusBandFontSize),
    TB(750, &dragUsers),
    TI32(751, &usersListFontSize),
    TB(752, &appLockOn),
    TText(753, &appLockSalt),
    TText(754, &appLockHash),
    TText(755, &appLockCodeSalt),
    TText(756, &appLockCodeHash),
    TDouble(757, &appLockResetAt, 0, 0, 0),
    TI32(758, &appLockWaitHours, [](int64_t v) -> int64_t {
      // Only these six waits are accepted; anything else, such as 48, falls back to 72 and is not
      // rounded to a neighbour.
      return v == 12 || v == 24 || v == 72 || v == 168 || v == 360 || v == 720 ? v : 72;
    }),
    TXY(759, &layoutHelperXY, 2),
    TI32(760, &layoutHelperLabels, [](int64_t v) -> int64_t { return v & 3; }, 4),
    TB(761, &signOnSoundAnyRoom),
    TB(762, &signOnSoundOnlyChosen),
    TUtf8(763, &signOnSoundKeldars, 0, Special::None, SkipEmpty, 60000),
    TText(900, &attestKeyHex),
};

// The untagged tail: texts with a length byte, every value read only while data is left.
const Entry kTail[] = {
    Entry{1, Text(&languageOverride)},
    TB(2, &showPropIndicators),
    TB(3, &syntaxHighlight),
    TB(4, &cyborgEditorDark),
    TB(5, &chatLogDark),
    TDouble(10, &webEmbedZoom, 0.25, 5.0, 1.0),
    TB(11, &webEmbedDisabled),
    Entry{12, Text(&webEmbedReaperMode), 0, 0, nullptr, reaperMode},
    TB(13, &webCacheAutoClean),
    TI32(14, &webCacheAutoCleanMB, [](int64_t v) { return clampRange(v, 5, 10000, 200); }),
    TB(20, &debugConsoleEnabled),
    TI32(21, &debugCategoryFlags),
    TB(15, &webEmbedSoftwareRendering),
    TB(30, &chatLogEmoticons),
};

}  // namespace

// The span views a static array, so it stays valid for the whole run and its length follows the
// table when rows are added.
std::span<const Field> FixedPart() { return kFixed; }
// The table is built partly by TDouble and TUtf8, which are not constexpr, so it may be filled
// only during start-up. Static initializers in other source files should not call this, as they
// could see unfilled rows.
std::span<const Entry> TaggedBlock() { return kTagged; }
// The tags in these rows are not in the record, so values are matched by position and the order
// matters as in the fixed part: tag 15 comes after 21 here. The texts use PStr, whereas the tagged
// rows for the same variables use Bytes, so the two tables are not interchangeable. The start-up
// limit of TaggedBlock applies here too.
std::span<const Entry> UntaggedTail() { return kTail; }

int64_t FixedWidth(const Field& f) {
  switch (f.enc) {
    // count is meaningful only for reserved rows; ordinary one-byte rows leave it at 0, so
    // returning it for them would give a width of 0.
    case Enc::Bool: case Enc::U8: case Enc::I8: return f.special == Special::Reserved ? f.count : 1;
    case Enc::U16: case Enc::I16: return 2;
    case Enc::I32: return 4;
    case Enc::I64: case Enc::Double: return 8;
    case Enc::RGB: return 3;
    // Each element is an i16, so a full place of four takes 8 bytes and a position or size alone
    // takes 4.
    case Enc::XY: return 2 * f.count;
    // PStr, Text16 and Bytes land here, as does None. For the first two, 0 means that the length
    // must be taken from the data, not that the row can be passed over.
    default: return 0;
  }
}

}  // namespace PrefFields
