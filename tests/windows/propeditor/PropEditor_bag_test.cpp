// The prop editor on a real bag in a temporary folder: every stored format opened, drawn
// on and saved as a new record in the opened prop's place; the flags it must keep; where
// the new prop is filed; saves the bag refuses; records it must not open.
#include "tests/windows/propeditor/PropEditorSupport.h"

#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "props/PropBagStore.h"
#include "ui/ThemedCheckBox.h"

namespace {

using pe_test::EditorBag;

// The picture of the bag's last record.
std::shared_ptr<MyPicture> LastPicture(int64_t* flags = nullptr) {
  // Saves append, so the record just made is the last one. A record that cannot be read gives null
  // and leaves flags as the caller had it.
  auto f = PropM::ReadBagPropFields(int64_t(PropM::PBid.size()) - 1);
  if (!f) return nullptr;
  // Set before decoding, so the caller gets the flags even if the picture itself does not decode.
  if (flags) *flags = f->flags;
  return PropM::DecodePropData(int64_t(f->data.size()), f->flags, f->data, true);
}

TEST_F(EditorBag, EveryFormatOpensAndSavesTheStroke) {
  struct Case {
    int64_t flags;
    const char* title;
    int64_t w, h;
    int64_t storedFormat;
  } cases[] = {
      {0x0, "Legacy 8bit", 44, 44, 0x0},        {0x40, "Legacy 20bit", 44, 44, 0x40},
      {0x80, "Legacy 8bit", 44, 44, 0x40},      {0x100, "Legacy 32bit", 44, 44, 0x100},
      {0x200, "Legacy s20bit", 44, 44, 0x200},  {0x400, "Custom 32bit", 100, 60, 0x400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const int64_t index = AddProp(c.flags, pe_test::Sample(c.w, c.h));
    // Counted after AddProp has written its own record, so the save must add exactly one more.
    const int64_t records = int64_t(PropM::PBid.size());
    auto w = Open(index, PropM::PropCatagories[1]->FindProp(PropM::PBid[size_t(index)]));
    ASSERT_FALSE(w->IsClosed());
    EXPECT_EQ(w->PW(), c.w);
    EXPECT_EQ(w->PH(), c.h);
    EXPECT_EQ(w->legacyprop, c.flags != 0x400);
    EXPECT_EQ(w->Item("ImageImageSize")->Visible(), c.flags == 0x400);
    // The title may arrive after the window is up, so the loop runs until it does. The size
    // follows the format name, so only the start is compared.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->Title().rfind(std::string("Prop Editor  -  ") + c.title, 0) == 0; }, 5000))
        << w->Title();
    DragPencil(*w, 10, 10, 20, 10);
    w->PushButton1_Action();
    EXPECT_TRUE(w->IsClosed());
    EXPECT_FALSE(PropM::propEditorOpen) << "the close unlocks the bag";
    ASSERT_EQ(int64_t(PropM::PBid.size()), records + 1);
    int64_t flags = 0;
    auto saved = LastPicture(&flags);
    ASSERT_TRUE(saved);
    // Flags 0x80 come back as 0x40: a prop opened from that format is saved in the 20bit one. The
    // others keep their format.
    EXPECT_EQ(flags & PropM::kFormatBits, c.storedFormat);
    EXPECT_EQ(saved->Width, c.w);
    // Pixel (15, 10), halfway along the stroke. The limits are loose because the formats with
    // fewer bits do not return exact colours.
    const uint32_t stroke = saved->PixelValues(c.w, c.h)[size_t(10 * c.w + 15)];
    EXPECT_GT(stroke & 255, 200u) << std::hex << stroke;
    EXPECT_LT((stroke >> 16) & 255, 60u) << std::hex << stroke;
    // Index w + 1 is (1, 1), the green pixel that Sample sets, well away from the stroke.
    const uint32_t green = saved->PixelValues(c.w, c.h)[size_t(c.w + 1)];
    EXPECT_GT((green >> 8) & 255, 200u) << "the rest is kept " << std::hex << green;
  }
}

TEST_F(EditorBag, GhostAndRareAreKept) {
  const int64_t index = AddProp(0x40 | 0x4 | 0x8);
  auto w = Open(index, 0);
  EXPECT_TRUE(w->CheckBox(2)->Value());
  EXPECT_TRUE(w->CheckBox(5)->Value());
  // The editor takes the ghost bit out of its working flags and keeps it in the check box, which
  // puts it back on saving. The pixels therefore stay fully opaque while edited.
  EXPECT_FALSE(w->propflag & 0x4) << "edited without its ghosting";
  EXPECT_EQ(w->prop->PixelValues(44, 44)[0] >> 24, 255u);
  w->PushButton1_Action();
  int64_t flags = 0;
  ASSERT_TRUE(LastPicture(&flags));
  EXPECT_EQ(flags & 0xC, 0xC);
  // The ghost box turned off saves without the bit.
  auto again = Open(int64_t(PropM::PBid.size()) - 1, 0);
  again->CheckBox(2)->SetValue(false);
  again->PushButton1_Action();
  ASSERT_TRUE(LastPicture(&flags));
  // Only 0x4 goes; 0x8 is carried through the second save too.
  EXPECT_EQ(flags & 0xC, 0x8);
}

TEST_F(EditorBag, SavedPropTakesTheOpenedPlace) {
  for (int i = 0; i < 7; ++i) AddProp(0x40);
  auto& bag = *PropM::PropCatagories[1];
  // Copied by value, because the save overwrites this slot with the new record's id.
  const int32_t old = bag.catID[5];
  // The category holds ids while the editor opens by index, so the id is looked up first.
  auto w = Open(PropM::BagFindProp(old, 0), 5);
  w->PushButton1_Action();
  EXPECT_EQ(bag.catID[5], PropM::PBid.back());
  EXPECT_GE(PropM::BagFindProp(old, 0), 0) << "the old record stays";
  // The id remembered for the replacement is cleared once used; left set, it could steer a later
  // prop into this place.
  EXPECT_EQ(PropM::mEditingOldPropID, 0);
  // A position outside the category files the new prop at the end.
  const size_t before = bag.catID.size();
  auto far = Open(PropM::BagFindProp(bag.catID[2], 0), 99);
  far->PushButton1_Action();
  // Replacing in place keeps the category's length, so growth by one shows that this prop was
  // appended.
  EXPECT_EQ(bag.catID.size(), before + 1);
  EXPECT_EQ(bag.catID.back(), PropM::PBid.back());
}

TEST_F(EditorBag, ACategorySwitchedBeforeSavingMovesNoOtherProp) {
  for (int i = 0; i < 3; ++i) AddProp(0x40);
  PropM::PropCatagories.push_back(std::make_shared<PropM::PropCatagory>(
      "Other", PropM::TheBag.Child("1-Other.favs"), PropM::loadedBAGversion, true));
  // AddRecord files into the current category, so the index is switched to fill the second one and
  // then set back.
  PropM::CurrentCatagoryIndex = 2;
  for (int i = 0; i < 3; ++i) AddProp(0x40);
  auto& other = *PropM::PropCatagories[2];
  // A copy, because other refers to the live list that the save changes.
  const std::vector<int32_t> otherBefore = other.catID;
  PropM::CurrentCatagoryIndex = 1;
  const int32_t edited = PropM::PropCatagories[1]->catID[1];
  auto w = Open(PropM::BagFindProp(edited, 0), 1);
  PropM::CurrentCatagoryIndex = 2;  // the user looks at another category meanwhile
  w->PushButton1_Action();
  // This must stop the test on a mismatch: std::equal below reads as many entries from the live
  // list as the old one had.
  ASSERT_EQ(other.catID.size(), otherBefore.size() + 1);
  EXPECT_TRUE(std::equal(otherBefore.begin(), otherBefore.end(), other.catID.begin()))
      << "the prop at position 1 of this category keeps its place";
  EXPECT_EQ(other.catID.back(), PropM::PBid.back());
}

TEST_F(EditorBag, ARefusedSaveKeepsTheWindowAndTheEdit) {
  const int64_t index = AddProp(0x400, pe_test::Sample(100, 60));
  auto w = Open(index, 0);
  // Noise does not compress: a 1100 × 1100 picture is a PNG over the bag's 3 MiB.
  std::vector<uint32_t> noise(1100 * 1100);
  uint32_t seed = 12345;
  // The shift binds tighter than the or, so 24 random bits sit under an alpha of 255. The seed
  // wraps at 32 bits, and its fixed start gives the same noise on each run. At three bytes a pixel
  // that is 3,630,000 bytes, against a limit of 3,145,728.
  for (auto& v : noise) v = 0xFF000000u | (seed = seed * 1103515245u + 12345u) >> 8;
  w->prop = PropEditorState::FromWords(1100, 1100, noise.data());
  const int64_t records = int64_t(PropM::PBid.size());
  w->PushButton1_Action();
  EXPECT_FALSE(w->IsClosed());
  EXPECT_FALSE(w->lastSaveFiled);
  // Cleared on failure too, even though the window stays open with the edit; the prop added at the
  // end of this test depends on it.
  EXPECT_EQ(PropM::mEditingOldPropID, 0);
  EXPECT_EQ(int64_t(PropM::PBid.size()), records);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("could not be stored"), std::string::npos);
  EXPECT_TRUE(PropM::propEditorOpen);
  // The next new prop is not filed in the edited one's place.
  AddProp(0x40);
  EXPECT_EQ(PropM::PropCatagories[1]->catID.back(), PropM::PBid.back());
}

TEST_F(EditorBag, RecordsThatCannotBeEditedBeepAndClose) {
  const int64_t good = AddProp(0x40);
  // The number before the payload is 2147483647, though only four bytes follow the zeros. In the
  // next record it is 5, the length of "junk!", so there only the content is bad.
  const int64_t badPayload = AddRecord("adv", 0x400, std::string(4840, '\x11') + bagtest::BE32(2147483647u) +
                                                         std::string(12, '\0') + "png?");
  const int64_t undecodable = AddRecord("adv", 0x400, std::string(4840, '\x11') + bagtest::BE32(5) +
                                                          std::string(12, '\0') + "junk!");
  const int64_t shortLegacy = AddRecord("", 0x40, "");
  // The last two indexes lie just outside the bag, one past the end and one before the start.
  for (int64_t index : {badPayload, undecodable, shortLegacy, int64_t(PropM::PBid.size()), int64_t(-1)}) {
    SCOPED_TRACE(index);
    auto w = Open(index, 0);
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 2000));
    EXPECT_FALSE(PropM::propEditorOpen);
  }
  // A good record still opens afterwards, so none of the failed attempts left the editor locked.
  auto w = Open(good, 0);
  EXPECT_FALSE(w->IsClosed());
}

}  // namespace
