// Spell checking in a one-line field: misspelt words typed into a field that has it are
// marked, correct ones are not, a field without it marks nothing, and the dictionary is the
// user's language's, else English (US), else any installed.
#include <cstdlib>
#include <optional>

#include "platform/gui/TextField.h"
#include "platform/gui/TextFieldSpell.h"
#include "tests/platform/GuiTestSupport.h"
#include "tests/support/SpellMarks.h"

namespace {
using kc_test::GuiTest;

// The checker's language follows the desktop's language names: English for the test, put
// back after it.
class EnglishDesktop {
public:
  EnglishDesktop() {
    if (const char* v = std::getenv("LANGUAGE")) saved_ = v;
    setenv("LANGUAGE", "en_US", 1);
  }
  ~EnglishDesktop() { saved_ ? setenv("LANGUAGE", saved_->c_str(), 1) : unsetenv("LANGUAGE"); }

private:
  std::optional<std::string> saved_;
};

void typeInto(fw::Window& w, const std::string& text) {
  for (char c : text) kc_test::SendKey(w, c == ' ' ? GDK_KEY_space : gdk_unicode_to_keyval(guint32(c)), true);
}

TEST_F(GuiTest, MisspeltWordsTypedIntoASpellCheckedFieldAreMarked) {
  EnglishDesktop english;
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 420, 90);
  auto checked = std::make_shared<fw::TextField>(), plain = std::make_shared<fw::TextField>();
  checked->SetBounds(10, 10, 400, 26);
  plain->SetBounds(10, 50, 400, 26);
  checked->ApplySetting("SpellCheck", "true");  // as a layout row turns it on
  plain->ApplySetting("SpellCheck", "false");
  w->AddControl(checked, "checked");
  w->AddControl(plain, "plain");
  EXPECT_TRUE(checked->SpellCheck());
  EXPECT_FALSE(plain->SpellCheck());
  EXPECT_FALSE(fw::TextField().SpellCheck()) << "off unless turned on";
  kc_test::ShowAndSettle(*w);
  const std::string typed = "the helo wrold is round ";
  for (auto* f : {checked.get(), plain.get()}) {
    f->SetFocus();
    typeInto(*w, typed);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return f->Text() == typed; })) << f->Text();
  }
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::MarkedWords(*checked).size() == 2; }));
  EXPECT_EQ(kc_test::MarkedWords(*checked), (std::vector<std::string> {"helo", "wrold"}));
  EXPECT_EQ(kc_test::MarkedWords(*plain), std::vector<std::string> {});
  // The program's own text is checked as well; turned off, the marks go.
  checked->SetText("a wrold");
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::MarkedWords(*checked) == std::vector<std::string> {"wrold"}; }));
  checked->SetSpellCheck(false);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::MarkedWords(*checked).empty(); }));
  w->Close();
}

// The dictionary is found and loaded once the field is on the screen and the loop is free:
// the words typed before are marked when it comes.
TEST_F(GuiTest, WordsTypedBeforeTheCheckerCameAreMarkedWhenItComes) {
  EnglishDesktop english;
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 420, 50);
  auto field = std::make_shared<fw::TextField>();
  field->SetBounds(10, 10, 400, 26);
  field->ApplySetting("SpellCheck", "true");
  w->AddControl(field, "field");
  EXPECT_TRUE(field->SpellCheck()) << "marked as checked at once";
  w->Show();
  field->SetFocus();
  const std::string typed = "the helo wrold ";
  kc_test::TypeNow(*w, typed);
  ASSERT_EQ(field->Text(), typed);
  EXPECT_EQ(kc_test::MarkedWords(*field), std::vector<std::string> {}) << "no checker before the loop was free";
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::MarkedWords(*field).size() == 2; }));
  EXPECT_EQ(kc_test::MarkedWords(*field), (std::vector<std::string> {"helo", "wrold"}));
  w->Close();
}

// A field whose checking is turned off before its checker came stays plain, whether it was
// turned off before the window showed or after, before the loop was free; a field beside it
// that kept checking shows that the checkers came.
TEST_F(GuiTest, AFieldTurnedOffBeforeItsCheckerCameStaysPlain) {
  EnglishDesktop english;
  for (const bool offOnceShown : {false, true}) {
    SCOPED_TRACE(offOnceShown ? "turned off once shown" : "turned off before the show");
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 420, 90);
    auto kept = std::make_shared<fw::TextField>(), off = std::make_shared<fw::TextField>();
    kept->SetBounds(10, 10, 400, 26);
    off->SetBounds(10, 50, 400, 26);
    kept->SetSpellCheck(true);
    off->SetSpellCheck(true);
    w->AddControl(kept, "kept");
    w->AddControl(off, "off");
    if (!offOnceShown) off->SetSpellCheck(false);
    w->Show();
    if (offOnceShown) off->SetSpellCheck(false);
    EXPECT_FALSE(off->SpellCheck());
    kc_test::ShowAndSettle(*w);
    const std::string typed = "the helo wrold ";
    for (auto* f : {kept.get(), off.get()}) {
      f->SetFocus();
      kc_test::TypeNow(*w, typed);
      ASSERT_EQ(f->Text(), typed);
    }
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::MarkedWords(*kept).size() == 2; }));
    EXPECT_EQ(kc_test::MarkedWords(*off), std::vector<std::string> {});
    w->Close();
  }
}

TEST(TextFieldSpell, TheDictionaryIsTheUsersLanguageElseEnglishElseAnyInstalled) {
  struct Case {
    std::vector<std::string> locale, installed;
    std::string expected;
  };
  const std::vector<std::string> german {"de_AT.UTF-8", "de_AT", "de.UTF-8", "de", "C"};
  const Case cases[] = {
      {german, {"en_US", "de_AT", "de_DE"}, "de_AT"},
      {german, {"en_US", "de_DE"}, "de_DE"},  // the same language before English
      {german, {"fr_FR", "en_US"}, "en_US"},
      {german, {"fr_FR", "en_GB"}, "fr_FR"},  // any installed: the first
      {{"C"}, {"en_GB", "en_US"}, "en_US"},
      {{"pt_BR", "de"}, {"de_CH", "pt_PT"}, "pt_PT"},  // the first language that has one
      {german, {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fw::spell::PickLanguage(c.locale, c.installed), c.expected) << c.locale.front();
}

}  // namespace
