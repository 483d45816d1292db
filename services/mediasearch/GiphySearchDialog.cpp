/*
 * Builds the media search window, handles its buttons and clicks, and starts searches and imports.
 * The constructor lays out the controls, while Event_Open fills the popups and starts the search
 * socket and animation timer, which need a window already owned by a shared pointer. Search and
 * the paging buttons lead to DoSearch; a click in the grid sets mSelectedIdx, which Use This turns
 * into a download job. Event_Close stops the timer and empties the page cache.
 */
#include "services/mediasearch/GiphySearchDialog.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "graphics/VideoCodec.h"
#include "platform/base/String.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "props/PropImport.h"
#include "services/mediasearch/GiphyAssetDownloader.h"
#include "services/mediasearch/GiphyThumbDownloader.h"
#include "services/mediasearch/MediaSearchClient.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedPopupMenu.h"

namespace {
// Holds the one shared window, made empty on first use. It is a strong reference, so a closed
// window can stay in memory here; callers must test IsClosed as well as null.
std::shared_ptr<GiphySearchDialog>& slot() {
  static std::shared_ptr<GiphySearchDialog> instance;
  return instance;
}
constexpr fw::Color kMidGrey = fw::Color::RGB(128, 128, 128);
}  // namespace

std::function<bool(const fw::FolderItem&, std::vector<std::shared_ptr<MyPicture>>&, std::vector<int64_t>&, int64_t,
                   int64_t, double, int64_t, int64_t)>
    GiphySearchDialog::ExtractVideoFrames = VideoCodec::ExtractFrames;

// A closed window is replaced rather than reopened, so results, selection and paging start afresh.
std::shared_ptr<GiphySearchDialog> GiphySearchDialog::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) s = std::make_shared<GiphySearchDialog>();
  return s;
}

std::shared_ptr<GiphySearchDialog> GiphySearchDialog::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

// Nothing here may call self(): shared_from_this does not work until the constructor has returned
// and a shared pointer owns the window. Work that needs it waits for Event_Open.
GiphySearchDialog::GiphySearchDialog() : fw::Window(Kind::Floating, Placement::OverParent, 640, 720) {
  SetTitle("Giphy Search");
  SetMinimumSize(640, 400);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, false, true);
  SetBackColor(fw::Color::RGB(255, 255, 255));
  // Set before any timer runs, so a replacement clock can be put in once the window has been
  // constructed.
  Clock = [] { return fw::Microseconds(); };
  mThumbCacheBudget = kThumbCacheBytes;
  CreateControls();
}

GiphySearchDialog::~GiphySearchDialog() = default;

// The base class hands out a pointer to fw::Window; the static cast is valid because this object
// is a GiphySearchDialog.
std::shared_ptr<GiphySearchDialog> GiphySearchDialog::self() {
  return std::static_pointer_cast<GiphySearchDialog>(shared_from_this());
}

// Positions are for the initial 640 by 720 window with margins of 16: the top row ends at 528 + 96
// = 624, and the canvas is 640 - 2 * 16 = 608 wide. A control locked on opposite sides stretches
// with the window, and one locked only to the right or bottom moves with that edge. The search
// field therefore takes up extra width while the popups and Search keep their size.
void GiphySearchDialog::CreateControls() {
  auto place = [this](const std::shared_ptr<fw::Control>& c, const char* name, int64_t l, int64_t t, int64_t w,
                      int64_t h, bool left, bool top, bool right, bool bottom) {
    c->SetBounds(l, t, w, h);
    c->SetLocks(left, top, right, bottom);
    AddControl(c, name);
  };
  auto field = std::make_shared<fw::TextField>();
  field->SetHasBorder(true);
  field->SetHint("type something, e.g. dancing cat");
  field->SetTextColor(fw::Color::RGB(0, 0, 0));
  field->SetBackColor(fw::Color::RGB(255, 255, 255));
  // Return and Enter press Search; other keys are typing.
  field->OnKeyDown = [this](fw::TextField&, const std::string& key) { return Globals::DialogKey(this, key); };
  place(field, "searchField", 16, 16, 290, 22, true, true, true, false);

  // Tab goes field, source, type, grid: the themed popups take no focus unless asked.
  auto source = std::make_shared<ThemedPopupMenu>();
  source->SetAcceptFocus(true);
  source->SetHelpTag("Pick the catalog to search (Giphy stickers / Pixabay photos & illustrations)");
  source->OnChange = [this](ThemedPopupMenu&) { sourcePopup_Change(); };
  place(source, "sourcePopup", 312, 16, 92, 22, false, true, true, false);
  auto type = std::make_shared<ThemedPopupMenu>();
  type->SetAcceptFocus(true);
  place(type, "typePopup", 410, 16, 110, 22, false, true, true, false);

  // Makes a button of the shared height 22 and binds it to a member function. It returns the
  // button so that the caller can make it the default or disable it.
  auto button = [&](const char* name, const char* caption, int64_t l, int64_t t, int64_t w, bool left, bool top,
                    bool right, bool bottom, void (GiphySearchDialog::*action)()) {
    auto b = std::make_shared<ThemedButton>();
    b->SetCaption(caption);
    b->OnAction = [this, action](ThemedButton&) { (this->*action)(); };
    place(b, name, l, t, w, 22, left, top, right, bottom);
    return b;
  };
  button("btnSearch", "Search", 528, 16, 96, false, true, true, false, &GiphySearchDialog::btnSearch_Action)
      ->SetDefault(true);

  auto status = std::make_shared<fw::Label>();
  status->SetText("type a search query, choose a type, then press Search");
  status->SetTextColor(kMidGrey);
  place(status, "statusLabel", 16, 48, 608, 20, true, true, true, false);

  auto canvas = std::make_shared<fw::Canvas>();
  canvas->SetAcceptFocus(true);
  canvas->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { DrawGrid(g); };
  canvas->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return thumbCanvas_MouseDown(x, y); };
  place(canvas, "thumbCanvas", 16, 76, 608, 564, true, true, true, true);

  // Disabled until a click in the grid selects a cell.
  button("btnUseThis", "Use This", 16, 656, 120, true, false, false, true, &GiphySearchDialog::btnUseThis_Action)
      ->SetEnabled(false);
  button("btnPrev", "< Prev", 440, 656, 80, false, false, true, true, &GiphySearchDialog::btnPrev_Action)
      ->SetEnabled(false);
  button("btnNext", "Next >", 544, 656, 80, false, false, true, true, &GiphySearchDialog::btnNext_Action)
      ->SetEnabled(false);

  auto footer = std::make_shared<fw::Label>();
  footer->SetText("Powered by GIPHY");
  footer->SetTextColor(kMidGrey);
  footer->SetAlignment(fw::Label::Align::Right);
  place(footer, "poweredByLabel", 16, 686, 608, 16, true, false, true, true);
}

// These accessors look controls up by the name given in CreateControls, so a name must be changed
// in both places.
std::shared_ptr<fw::TextField> GiphySearchDialog::searchField() const { return ControlAs<fw::TextField>("searchField"); }
std::shared_ptr<ThemedPopupMenu> GiphySearchDialog::sourcePopup() const {
  return ControlAs<ThemedPopupMenu>("sourcePopup");
}
std::shared_ptr<ThemedPopupMenu> GiphySearchDialog::typePopup() const { return ControlAs<ThemedPopupMenu>("typePopup"); }
std::shared_ptr<ThemedButton> GiphySearchDialog::btnSearch() const { return ControlAs<ThemedButton>("btnSearch"); }
std::shared_ptr<fw::Label> GiphySearchDialog::statusLabel() const { return ControlAs<fw::Label>("statusLabel"); }
std::shared_ptr<fw::Canvas> GiphySearchDialog::thumbCanvas() const { return ControlAs<fw::Canvas>("thumbCanvas"); }
std::shared_ptr<ThemedButton> GiphySearchDialog::btnUseThis() const { return ControlAs<ThemedButton>("btnUseThis"); }
std::shared_ptr<ThemedButton> GiphySearchDialog::btnPrev() const { return ControlAs<ThemedButton>("btnPrev"); }
std::shared_ptr<ThemedButton> GiphySearchDialog::btnNext() const { return ControlAs<ThemedButton>("btnNext"); }
std::shared_ptr<fw::Label> GiphySearchDialog::poweredByLabel() const { return ControlAs<fw::Label>("poweredByLabel"); }

// A status carries a result's title or a search service's message: shown as written.
void GiphySearchDialog::SetStatus(const std::string& text) { statusLabel()->SetText(fw::Label::LiteralText(text)); }

// Touches the button only when its state really changes.
void GiphySearchDialog::Enable(const std::shared_ptr<ThemedButton>& b, bool on) {
  if (b->Enabled() != on) b->SetEnabled(on);
}

bool GiphySearchDialog::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

void GiphySearchDialog::sourcePopup_Change() {
  // With no row selected the index is negative and is treated as row 0, Giphy.
  const int64_t row = std::max<int64_t>(0, sourcePopup()->ListIndex());
  PopulateTypePopupForSource(row);
  UpdateFooterForSource(row);
}

void GiphySearchDialog::btnSearch_Action() {
  // Trimmed first, so a query of spaces alone counts as empty and the search starts without stray
  // blanks.
  const std::string text = fw::String::Trim(searchField()->Text());
  if (text.empty()) {
    SetStatus("Type something to search.");
    return;
  }
  Enable(btnSearch(), false);
  // Pages count from 0, so a new search starts at the first one.
  DoSearch(text, typePopup()->ListIndex(), 0);
}

bool GiphySearchDialog::thumbCanvas_MouseDown(int64_t x, int64_t y) {
  const int64_t cell = HitTestCell(x, y);
  // A click outside the cells keeps the current selection and is reported as not handled.
  if (cell < 0) return false;
  mSelectedIdx = cell;
  // This can enable Use This again while a download is still running, so btnUseThis_Action has to
  // make its own checks.
  Enable(btnUseThis(), true);
  if (size_t(cell) < mResults.size() && mResults[size_t(cell)]) {
    const auto& r = *mResults[size_t(cell)];
    // An untitled result of 480 by 270 reads "Selected: (untitled) (480x270). Click Use This to
    // import."
    SetStatus("Selected: " + (r.title.empty() ? std::string("(untitled)") : r.title) + " (" +
              std::to_string(r.fullWidth) + "x" + std::to_string(r.fullHeight) + "). Click Use This to import.");
  }
  thumbCanvas()->Invalidate(false);
  return true;
}

// Does nothing without a valid selection, while the prop editor is in use, while a download runs
// or while a video question is pending. These tests hold whatever state the button is in.
void GiphySearchDialog::btnUseThis_Action() {
  if (mSelectedIdx < 0 || mSelectedIdx >= int64_t(mResults.size())) return;
  if (PropM::ImportServices().PropEditorInUse()) return;
  // A shared copy, so the record outlives a change of mResults during the download.
  const auto result = mResults[size_t(mSelectedIdx)];
  if (!result || mAssetJob || mVideoQuestionPending) return;
  SetStatus("Downloading asset (" + std::to_string(result->fullWidth) + "x" + std::to_string(result->fullHeight) +
            ")...");
  Enable(btnUseThis(), false);
  // Stored before Start, because the job can finish inside that call and report back to this
  // window. The job keeps the window only weakly, so a download does not hold it open.
  mAssetJob = std::make_shared<GiphyAssetDownloader>(result, self());
  // Held here: the job may end (and be let go) inside Start.
  auto job = mAssetJob;
  job->Start();
}

// Paging repeats the last search, not what the controls show now. The query and type come from the
// saved values, and the source popup is set back because DoSearch is given no source. From page 3
// this asks for page 2, and from page 0 for page 0 again.
void GiphySearchDialog::btnPrev_Action() {
  if (mLastQuery.empty()) return;
  if (sourcePopup()->ListIndex() != mLastSource) sourcePopup()->SetListIndex(mLastSource);
  DoSearch(mLastQuery, mLastType, std::max<int64_t>(0, mCurrentPageIdx - 1));
}

void GiphySearchDialog::btnNext_Action() {
  // An empty saved query means there is no search to page through.
  if (mLastQuery.empty()) return;
  if (sourcePopup()->ListIndex() != mLastSource) sourcePopup()->SetListIndex(mLastSource);
  DoSearch(mLastQuery, mLastType, mCurrentPageIdx + 1);
}

void GiphySearchDialog::Event_Open() {
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(*placed, Pref::giphyWindowXY);
  auto source = sourcePopup();
  // Cleared first so that opening again cannot double the rows. Their order matters: row 0 is
  // Giphy and row 1 Pixabay, and the row number serves as the source number for the type popup,
  // the footer and mLastSource.
  source->DeleteAllRows();
  source->AddRow("Giphy");
  source->AddRow("Pixabay");
  source->SetListIndex(0);
  PopulateTypePopupForSource(0);
  UpdateFooterForSource(0);
  mGiphySocket = std::make_shared<GiphySearchSocket>(self());
  mAnimTimer = std::make_shared<fw::Timer>();
  // The action holds a bare pointer to the window, so Event_Close must stop the timer and clear
  // it.
  mAnimTimer->Action = [this](fw::Timer&) { HandleAnimTick(); };
  mAnimTimer->SetPeriod(50);
  mAnimTimer->SetRunMode(fw::Timer::Mode::Multiple);
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  fw::Window::Event_Open();
}

void GiphySearchDialog::Event_Close() {
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(*placed, Pref::giphyWindowXY);
  // The timer exists only after Event_Open, so a window closed without it skips this step.
  if (mAnimTimer) {
    mAnimTimer->SetRunMode(fw::Timer::Mode::Off);
    mAnimTimer->Action = nullptr;
    mAnimTimer.reset();
  }
  // The shared slot can keep the closed window alive, so the cached pages are dropped here rather
  // than left to the destructor.
  mPageCache.clear();
  // With no key awaited, an answer that arrives after closing matches no search.
  mAwaitedKey.clear();
  fw::Window::Event_Close();
}
