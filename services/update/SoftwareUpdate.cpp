#include "services/update/SoftwareUpdate.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "net/HTTPFileManager.h"
#include "net/TransferHooks.h"
#include "net/UpdateChecksum.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/RectangleControl.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "services/update/UpdateHandOff.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedKinds.h"
#include "ui/webviews/WebViewMac.h"

namespace {

std::weak_ptr<SoftwareUpdate> gOpen;

constexpr unsigned kAll = fw::LockLeftEdge | fw::LockTopEdge | fw::LockRightEdge | fw::LockBottomEdge;
constexpr unsigned kTopWide = fw::LockLeftEdge | fw::LockTopEdge | fw::LockRightEdge;
constexpr unsigned kBottomRight = fw::LockRightEdge | fw::LockBottomEdge;

fw::ControlSpec row(const char* name, const char* kind, int64_t left, int64_t top, int64_t width, int64_t height) {
  fw::ControlSpec r;
  r.name = name;
  r.kind = kind;
  r.left = left;
  r.top = top;
  r.width = width;
  r.height = height;
  return r;
}

const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = [] {
    std::vector<fw::ControlSpec> r = {
        row("Canvas1", "Canvas", 20, 14, 65, 64),
        row("StTHeader", "Label", 108, 14, 457, 20),
        row("StTNewVersion", "Label", 108, 38, 457, 39),
        row("StTReleaseNotes", "Label", 108, 79, 457, 16),
        row("Rectangle1", "RectangleControl", 107, 97, 459, 221),
        row("btnInstall", "ThemedButton", 434, 330, 131, 22),
        row("btnRemindMeLater", "ThemedButton", 292, 330, 130, 22),
        row("btnSkipBeta", "ThemedButton", 150, 330, 130, 22),
    };
    for (size_t i : {1, 2, 3}) r[i].locks = kTopWide;
    r[4].locks = kAll;
    for (size_t i : {5, 6, 7}) r[i].locks = kBottomRight;
    r[7].visible = false;
    return r;
  }();
  return rows;
}

// The release-offer texts the window starts with.
const char* const kInitialSentence =
    "KeldarChat #.#.## is now available - you have #.#.##.\nWould you like to download it now?";

}  // namespace

std::shared_ptr<SoftwareUpdate> SoftwareUpdate::Instance() {
  if (auto open = IfOpen()) return open;
  auto made = std::make_shared<SoftwareUpdate>();
  gOpen = made;
  return made;
}

std::shared_ptr<SoftwareUpdate> SoftwareUpdate::IfOpen() {
  auto w = gOpen.lock();
  return w && !w->IsClosed() ? w : nullptr;
}

SoftwareUpdate::SoftwareUpdate() : fw::Window(Kind::Document, Placement::OverParent, 585, 370), mDl(std::make_unique<HTTPFileManager>()) {
  SetTitle(Strings::softwareupdate());
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  SetMinimumSize(585, 370);
  SetMaximumSize(32000, 32000);
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());

  Canvas1()->SetTransparent(true);
  Canvas1()->SetAcceptFocus(false);
  Canvas1()->OnOpen = [this](fw::Control&) { Canvas1_Open(); };
  StTHeader()->SetBold(true);
  StTHeader()->SetText(Strings::newversionkchat());
  StTNewVersion()->SetMultiline(true);
  StTNewVersion()->SetText(kInitialSentence);
  StTReleaseNotes()->SetBold(true);
  StTReleaseNotes()->SetText(Strings::releasenotes());
  Rectangle1()->SetFillColor(fw::Color::RGB(255, 255, 255));
  Rectangle1()->SetBorderColor(fw::Color::RGB(0x86, 0x86, 0x86));
  Rectangle1()->SetBorderWidth(1);

  auto viewer = std::make_shared<fw::HTMLViewer>();
  viewer->SetBounds(108, 98, 457, 219);
  viewer->SetLocks(true, true, true, true);
  AddControl(viewer, "HTMLViewer1");
  WebViewMac::HardenLinuxViewer(*viewer, "update");

  btnInstall()->SetCaption("Update Now");
  btnInstall()->SetDefault(true);
  btnRemindMeLater()->SetCaption(Strings::notnow());
  btnRemindMeLater()->SetCancel(true);
  btnSkipBeta()->SetCaption(Strings::beta_skip());
  btnInstall()->OnAction = [this](ThemedButton&) { btnInstall_Action(); };
  btnRemindMeLater()->OnAction = [this](ThemedButton&) { btnRemindMeLater_Action(); };
  btnSkipBeta()->OnAction = [this](ThemedButton&) { btnSkipBeta_Action(); };

  mDl->maxSockets = 6;
  mDl->pageSizeLimit = 5242880;
  mDl->Reverse = false;
  mDl->OnProgress = [this](const fw::FolderItem& file, const std::string&, uint8_t percent, uint64_t, uint64_t) {
    dl_Progress(file, percent);
  };
  mDl->OnError = [this](const fw::FolderItem& file, const std::string&, const std::string&, int64_t, int64_t,
                        const HTTPHeaders*) { dl_Error(file); };
  mDl->OnReceivedFile = [this](const fw::FolderItem& file, const std::string&, const std::string&,
                               const std::string&) { dl_ReceivedFile(file); };
}

SoftwareUpdate::~SoftwareUpdate() {
  // No event of a download may reach a window that is gone.
  mDl->OnProgress = nullptr;
  mDl->OnError = nullptr;
  mDl->OnReceivedFile = nullptr;
  mDl->Shutdown();
  // The window may close inside one of the queue's own events: the queue goes once that
  // event is over, not under it.
  fw::CallLater(0, [held = std::shared_ptr<HTTPFileManager>(std::move(mDl))] {});
}

std::shared_ptr<fw::Canvas> SoftwareUpdate::Canvas1() const { return ControlAs<fw::Canvas>("Canvas1"); }
std::shared_ptr<fw::Label> SoftwareUpdate::StTHeader() const { return ControlAs<fw::Label>("StTHeader"); }
std::shared_ptr<fw::Label> SoftwareUpdate::StTNewVersion() const { return ControlAs<fw::Label>("StTNewVersion"); }
std::shared_ptr<fw::Label> SoftwareUpdate::StTReleaseNotes() const { return ControlAs<fw::Label>("StTReleaseNotes"); }
std::shared_ptr<ThemedButton> SoftwareUpdate::btnInstall() const { return ControlAs<ThemedButton>("btnInstall"); }
std::shared_ptr<ThemedButton> SoftwareUpdate::btnRemindMeLater() const {
  return ControlAs<ThemedButton>("btnRemindMeLater");
}
std::shared_ptr<ThemedButton> SoftwareUpdate::btnSkipBeta() const { return ControlAs<ThemedButton>("btnSkipBeta"); }
std::shared_ptr<fw::RectangleControl> SoftwareUpdate::Rectangle1() const {
  return ControlAs<fw::RectangleControl>("Rectangle1");
}
std::shared_ptr<fw::HTMLViewer> SoftwareUpdate::HTMLViewer1() const { return ControlAs<fw::HTMLViewer>("HTMLViewer1"); }

void SoftwareUpdate::ShowOffer(const TransferHooks::UpdateOffer& offer) {
  std::string url = offer.newversionurl;
  std::string kind = offer.linuxKind;
  std::string sum = offer.checksumURL;
  // The version file comes over plain http and names both the file and, through it, its
  // sum: a package is fetched only from the maker's own release hosts over TLS.
  const bool fetches = kind != "web" && kind != "aur";
  if (fetches && (!UpdateHandOff::IsReleaseAddress(url) || !UpdateHandOff::IsReleaseAddress(sum))) {
    kind = "web";
    url = offer.beta ? TransferHooks::betaPageURL : TransferHooks::updateServiceBase;
    sum.clear();
  }
  auto w = Instance();
  w->Hide();
  w->newversionurl = url;
  w->SetBetaMode(offer.beta, offer.code);
  w->linuxKind = kind;
  w->checksumURL = sum;
  w->StTNewVersion()->SetText(offer.offerText);
  w->HTMLViewer1()->LoadURL(offer.notesURL);
  w->Show();
}

void SoftwareUpdate::SetBetaMode(bool beta, int64_t code) {
  isBeta = beta;
  betaCode = code;
  btnSkipBeta()->SetVisible(beta);
  StTHeader()->SetText(beta ? Strings::beta_available_header() : Strings::newversionkchat());
}

void SoftwareUpdate::Canvas1_Open() {
  if (mLogoLoaded) return;
  mLogoLoaded = true;
  try {
    const fw::FolderItem folder = Globals::App.ResourceFiles;
    if (folder.IsNil()) return;
    auto logo = MyPictureFunctions::OpenAsMyPicture(folder.Child("logo.png"));
    if (!logo || logo->Width <= 0) return;
    auto scaled = logo->Resize(64, 64, 7);
    if (scaled) Canvas1()->SetBackdrop(scaled->RBPicture());
  } catch (const fw::RuntimeException&) {
    // No logo: the window works without it.
  }
}

void SoftwareUpdate::btnRemindMeLater_Action() { Close(); }

void SoftwareUpdate::btnSkipBeta_Action() {
  Pref::skippedBetaCode = betaCode;
  Close();
}

void SoftwareUpdate::Event_Open() {
  try {
    Theme::Apply(this);
    const fw::Color text = Theme::GetColor("text_primary");
    for (auto label : {StTHeader(), StTNewVersion(), StTReleaseNotes()}) label->SetTextColor(text);
  } catch (const fw::RuntimeException&) {
    // Opens with what theming was done.
  }
  fw::Window::Event_Open();
}

bool SoftwareUpdate::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
