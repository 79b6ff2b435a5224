// Key events of windowed controls and a form's KeyPreview, on the in-memory
// display: the order, stopping a key, the modifiers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <brix/vcl/ControlCanvas.h>
#include <brix/vcl/CustomControl.h>

#include "VclFixture.h"

namespace {

// Form and field write to one shared log, so the order between them can be checked. StopDownAt and
// StopPressAt name the control whose handler swallows that event; left empty, they stop nothing.
class KeyEventsTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    Form = NewForm(200, 100);
    Field = new TCustomControl(Form);
    Field->SetBounds(10, 10, 100, 30);
    Field->SetParent(Form);
    Watch(Form, "form");
    Watch(Field, "field");
    Form->Show();
    ::SetFocus(Field->Handle());
    Pump();
  }

  void TearDown() override {
    delete Form;
    VclTest::TearDown();
  }

  // Name is captured by value because the handlers outlive the caller's string. The entry is
  // logged before Key is set to 0, so a control that stops a key still appears in the log.
  void Watch(TWinControl* Control, const std::string& Name) {
    Control->SetOnKeyDown([this, Name](TObject*, WORD& Key, TShiftState Shift) {
      Log.push_back(Name + " down " + KeyName(Key) + Mods(Shift));
      if (Name == StopDownAt) Key = 0;
    });
    Control->SetOnKeyUp([this, Name](TObject*, WORD& Key, TShiftState Shift) {
      Log.push_back(Name + " up " + KeyName(Key) + Mods(Shift));
    });
    Control->SetOnKeyPress([this, Name](TObject*, char32_t& Key) {
      Log.push_back(Name + " press " + std::string(1, char(Key)));
      if (Name == StopPressAt) Key = 0;
    });
  }

  // Virtual-key codes of letters equal their capitals; other keys appear as decimal codes, such as
  // 116 for VK_F5.
  static std::string KeyName(WORD Key) {
    return Key >= 'A' && Key <= 'Z' ? std::string(1, char(Key)) : std::to_string(Key);
  }
  // The order is fixed, whichever modifier went down first, so expected strings stay predictable.
  static std::string Mods(TShiftState Shift) {
    std::string s;
    if (Shift.Contains(ssShift)) s += "+shift";
    if (Shift.Contains(ssCtrl)) s += "+ctrl";
    if (Shift.Contains(ssAlt)) s += "+alt";
    return s;
  }

  // One pass may leave display input queued, so this repeats until none is left. WaitMessage
  // blocks when nothing arrives, hence the check for pending input before it.
  void Pump() {
    Application->ProcessMessages();
    while (Display->HasPendingInput()) {
      WaitMessage();
      Application->ProcessMessages();
    }
    FreeDeviceContexts();
  }

  TForm* Form = nullptr;
  TCustomControl* Field = nullptr;
  std::vector<std::string> Log;
  std::string StopDownAt, StopPressAt;
};

struct PreviewCase {
  const char* name;
  bool preview;
  const char* stopDownAt;
  const char* stopPressAt;
  std::vector<std::string> log;
};

class KeyPreview : public KeyEventsTest, public ::testing::WithParamInterface<PreviewCase> {};

// Setting the key to 0 stops only that kind of event: when the form stops the key-down, "field
// down A" is missing, but both controls still get the press and the key-up.
TEST_P(KeyPreview, DecidesWhoSeesTheKeyFirstAndWhereItStops) {
  const PreviewCase& c = GetParam();
  Form->SetKeyPreview(c.preview);
  StopDownAt = c.stopDownAt;
  StopPressAt = c.stopPressAt;
  Display->TypeKey('A', U'a');
  Pump();
  EXPECT_EQ(Log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyPreview,
    ::testing::Values(
        PreviewCase{"Off", false, "", "", {"field down A", "field press a", "field up A"}},
        PreviewCase{"On",
                    true,
                    "",
                    "",
                    {"form down A", "field down A", "form press a", "field press a", "form up A",
                     "field up A"}},
        // The character was typed all the same: stopping the press is separate.
        PreviewCase{"FormStopsThePress",
                    true,
                    "form",
                    "",
                    {"form down A", "form press a", "field press a", "form up A", "field up A"}},
        PreviewCase{"FormStopsTheCharacter",
                    true,
                    "",
                    "form",
                    {"form down A", "field down A", "form press a", "form up A", "field up A"}}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST_F(KeyEventsTest, ModifiersHeldComeWithTheKeyAndGetKeyStateKnowsEveryKey) {
  bool f5HeldInItsHandler = false;
  // Replaces the handler from Watch, so key-downs are logged without a name while key-ups still
  // say "field".
  Field->SetOnKeyDown([&](TObject*, WORD& Key, TShiftState Shift) {
    Log.push_back("down " + KeyName(Key) + Mods(Shift));
    // A negative result means the key is down. It has to be read inside the handler, because by
    // the time Pump returns the release has been handled too.
    if (Key == VK_F5) f5HeldInItsHandler = GetKeyState(VK_F5) < 0;
  });
  Display->PressKey(VK_CONTROL);
  Display->PressKey(VK_MENU);
  Display->TypeKey('Q');
  Display->ReleaseKey(VK_MENU);
  Display->ReleaseKey(VK_CONTROL);
  Display->PressKey(VK_SHIFT);
  Display->TypeKey(VK_F5);
  Display->ReleaseKey(VK_SHIFT);
  Pump();
  // A modifier counts as held in its own key-down but no longer in its own key-up: "down 17+ctrl",
  // then "field up 17". TypeKey is given no character here, and no press entries are expected.
  EXPECT_EQ(Log, (std::vector<std::string>{
                     "down 17+ctrl", "down 18+ctrl+alt", "down Q+ctrl+alt", "field up Q+ctrl+alt",
                     "field up 18+ctrl", "field up 17", "down 16+shift", "down 116+shift",
                     "field up 116+shift", "field up 16"}));
  EXPECT_TRUE(f5HeldInItsHandler);
  EXPECT_EQ(GetKeyState(VK_F5), 0);
}

TEST_F(KeyEventsTest, AStoppedKeyHasNoDefaultHandling) {
  int menus = 0;
  Field->SetOnContextPopup([&](TObject*, POINT, bool&) { ++menus; });
  Display->TypeKey(VK_APPS);
  Pump();
  EXPECT_EQ(menus, 1);  // the Menu key's default handling asks for the context menu
  // The form now sees the key first and sets it to 0, so the second Menu key must leave the count
  // at 1.
  StopDownAt = "form";
  Form->SetKeyPreview(true);
  Display->TypeKey(VK_APPS);
  Pump();
  EXPECT_EQ(menus, 1);
}

}  // namespace
