// Combine mode: props picked in order become the frames of one animated prop, handed to the
// animated prop editor. Nothing is written to the bag here.
#include <algorithm>

#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropCatagory.h"
#include "props/PropImport.h"
#include "props/PropM.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "windows/bag/BagWindow.h"
#include "windows/bag/PropGrid.h"

namespace {
constexpr int64_t kFrameSide = 220, kFrameOrigin = 89, kFrameDelay = 100, kEditorSpeed = 29;
// The animated editor holds no more frames than this; a Shift range can pick thousands.
constexpr size_t kMaxFrames = 180;
}  // namespace

void BagWindow::UpdateHint() {
  const bool on = combineMode;
  if (hint()->Visible() != on) hint()->SetVisible(on);
  if (!mEditorLock) {
    if (search()->Visible() == on) search()->SetVisible(!on);
    if (btnSize()->Visible() == on) btnSize()->SetVisible(!on);
  }
  if (!on) return;
  hint()->SetTextColor(Theme::GetColor("accent"));
  std::string text = Strings::bagCombineHint();
  if (const size_t at = text.find("%1"); at != std::string::npos)
    text.replace(at, 2, std::to_string(grid()->SelectedCount()));
  hint()->SetText(text);
}

void BagWindow::EnterCombine() {
  try {
    if (mEditorLock || !CatValid()) return;
    combineMode = true;
    grid()->SetOrderedPick(true);
    SetButtons();
    UpdateHint();
    fw::MessageBox(Strings::combinepropsinfo1() + "\n" + Strings::combinepropsinfo2() + "\n" +
                   Strings::combinepropsinfo3());
  } catch (const fw::RuntimeException& e) {
    Guard(e, "EnterCombine");
  }
}

void BagWindow::ExitCombine() {
  combineMode = false;
  grid()->SetOrderedPick(false);
  SetButtons();
  UpdateHint();
}

std::shared_ptr<MyPicture> BagWindow::DecodeBagPropAsFrame(int64_t bagIndex) {
  try {
    auto& s = PropM::PropBagStream;
    if (bagIndex < 0 || bagIndex >= int64_t(PropM::PBstart.size()) || !s || s->IsClosed()) return nullptr;
    const int64_t start = PropM::PBstart[size_t(bagIndex)], length = PropM::PBlen[size_t(bagIndex)];
    if (length < 44 || start + length > s->Length()) return nullptr;
    s->SetPosition(start + 42);
    const int64_t flags = s->ReadInt16();
    int64_t dataLength = 0, dx = 0, dy = 0, dataAt = 0;
    if (PropM::GetFlag(flags, PropM::PropFormatPNG) || PropM::GetFlag(flags, PropM::PropFormatWebP)) {
      if (length < 4900) return nullptr;
      s->SetPosition(start + 4884);
      dataLength = s->ReadInt32();
      // The payload lies within its record, or the record is not a prop.
      if (dataLength <= 0 || dataLength > length - 4900) return nullptr;
      s->SetPosition(start + 4892);
      dx = s->ReadInt16();
      dy = s->ReadInt16();
      dataAt = start + 4900;
    } else {
      s->SetPosition(start + 36);
      dx = s->ReadInt16();
      dy = s->ReadInt16();
      dataLength = length - 44;
      dataAt = start + 44;
    }
    s->SetPosition(dataAt);
    const std::string data = s->Read(dataLength);
    auto picture = PropM::DecodePropData(dataLength, flags, data, true);
    if (!picture || !picture->mNativePic) return nullptr;
    auto frame = std::make_shared<MyPicture>(kFrameSide, kFrameSide, GdiPlus::Format32bppARGB);
    auto g = frame->mNativePic->Graphics();
    g->ClearRect(0, 0, double(kFrameSide), double(kFrameSide));
    g->DrawPicture(*picture->mNativePic, double(kFrameOrigin + dx), double(kFrameOrigin + dy));
    return frame;
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
}

std::vector<std::shared_ptr<MyPicture>> BagWindow::CombineFrames(const std::vector<int64_t>& picks) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  auto* cat = Current();
  if (!cat) return frames;
  for (int64_t p : picks) {
    if (frames.size() >= kMaxFrames) break;
    if (p < 0 || p >= int64_t(cat->catID.size())) continue;
    if (auto frame = DecodeBagPropAsFrame(PropM::FindBagProp(cat->catID[size_t(p)], cat->catCRC[size_t(p)])))
      frames.push_back(frame);
  }
  return frames;
}

void BagWindow::ConfirmCombine() {
  try {
    const auto picks = grid()->PickedIndexes();
    if (picks.size() < 2 || !CatValid()) {
      fw::MessageBox(Strings::combinepropsfailed());
      return;
    }
    const auto frames = CombineFrames(picks);
    ExitCombine();
    if (frames.size() < 2) {
      fw::MessageBox(Strings::combinepropsfailed());
      return;
    }
    PropM::ImportServices().EditorLoadFrames(frames, std::vector<int64_t>(frames.size(), kFrameDelay), true,
                                             kEditorSpeed);
  } catch (const fw::RuntimeException& e) {
    Guard(e, "ConfirmCombine");
  }
}
