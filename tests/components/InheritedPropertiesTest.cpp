// The control properties every class publishes from its bases: which of them
// a definition writer keeps, for each class, after one change to a new
// control, and that what it keeps reads back to the same definition.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include <brix/classes/FormReader.h>
#include <brix/classes/FormWriter.h>
#include <brix/classes/MetaClass.h>
#include <brix/components/BrixStatusBar.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/ProgressBar.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

namespace {

// The names of interest: those the classes publish from TControl and
// TWinControl (the ones every control publishes, Left to HelpContext, are
// covered elsewhere).
const std::set<std::string> kInherited = {
    "Action",         "Align",       "Anchors",    "BiDiMode",       "BorderWidth", "Color",
    "Constraints",    "DragCursor",  "DragKind",   "DragMode",       "Enabled",     "Font",
    "ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",   "ShowHint",
    "TabOrder",       "TabStop",     "Visible"};

// The inherited properties a written definition holds for its root, in the
// order written ("Font.Height = -11" counts as Font).
std::vector<std::string> WrittenInherited(const AnsiString& Text) {
  std::vector<std::string> names;
  std::istringstream lines(Text);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') continue;
    const std::string name = line.substr(2, line.find_first_of(". =", 2) - 2);
    if (kInherited.count(name) && (names.empty() || names.back() != name)) names.push_back(name);
  }
  return names;
}

struct Case {
  const char* Class;
  const char* Change;
  std::function<void(TControl&)> Apply;
  std::vector<std::string> Stored;
};

std::unique_ptr<TControl> Create(const std::string& Class) {
  if (Class == "TForm") return std::make_unique<TForm>(nullptr, 0);
  if (Class == "TProgressBar") return std::make_unique<TProgressBar>(nullptr);
  return std::make_unique<TBrixStatusBar>(nullptr);
}

void Nothing(TControl&) {}

const Case kCases[] = {
    // A new status bar takes font, colour, hint setting and reading order from
    // its parent: nothing of them is kept.
    {"TBrixStatusBar", "nothing", Nothing, {}},
    {"TBrixStatusBar",
     "ShowHint true",
     [](TControl& C) { C.SetShowHint(true); },
     {"ParentShowHint", "ShowHint"}},
    {"TBrixStatusBar",
     "ShowHint false",
     [](TControl& C) { C.SetShowHint(false); },
     {"ParentShowHint", "ShowHint"}},
    {"TBrixStatusBar",
     "ParentShowHint false",
     [](TControl& C) { C.SetParentShowHint(false); },
     {"ParentShowHint", "ShowHint"}},
    {"TBrixStatusBar",
     "Color red",
     [](TControl& C) { C.SetColor(clRed); },
     {"Color", "ParentColor"}},
    {"TBrixStatusBar",
     "Color clWindow",
     [](TControl& C) { C.SetColor(clWindow); },
     {"ParentColor"}},
    {"TBrixStatusBar",
     "Font.Height",
     [](TControl& C) { C.Font()->SetHeight(-15); },
     {"Font", "ParentFont"}},
    {"TBrixStatusBar",
     "BiDiMode",
     [](TControl& C) { C.SetBiDiMode(bdRightToLeft); },
     {"BiDiMode", "ParentBiDiMode"}},
    {"TBrixStatusBar",
     "layout and state",
     [](TControl& C) {
       C.SetAlign(alBottom);
       dynamic_cast<TWinControl&>(C).SetBorderWidth(2);
       C.SetDragMode(dmAutomatic);
       C.SetEnabled(false);
       C.SetVisible(false);
     },
     {"Align", "BorderWidth", "DragMode", "Enabled", "Visible"}},

    {"TProgressBar", "nothing", Nothing, {}},
    {"TProgressBar",
     "ShowHint true",
     [](TControl& C) { C.SetShowHint(true); },
     {"ParentShowHint", "ShowHint"}},
    {"TProgressBar",
     "ParentShowHint false",
     [](TControl& C) { C.SetParentShowHint(false); },
     {"ParentShowHint", "ShowHint"}},
    {"TProgressBar",
     "drag and tab",
     [](TControl& C) {
       C.SetDragCursor(crHandPoint);
       C.SetDragKind(dkDock);
       dynamic_cast<TWinControl&>(C).SetTabStop(true);
     },
     {"DragCursor", "DragKind", "TabStop"}},

    // A form has no parent: its own font is kept, and its colour unless it is
    // the form colour.
    {"TForm", "nothing", Nothing, {"Font"}},
    {"TForm", "ShowHint true", [](TControl& C) { C.SetShowHint(true); }, {"Font", "ShowHint"}},
    {"TForm", "ShowHint false", [](TControl& C) { C.SetShowHint(false); }, {"Font", "ShowHint"}},
    {"TForm", "ParentFont true", [](TControl& C) { C.SetParentFont(true); }, {"ParentFont"}},
    {"TForm", "Color clBtnFace", [](TControl& C) { C.SetColor(clBtnFace); }, {"Font"}},
    {"TForm", "Color red", [](TControl& C) { C.SetColor(clRed); }, {"Color", "Font"}},
    {"TForm",
     "BiDiMode",
     [](TControl& C) { C.SetBiDiMode(bdRightToLeft); },
     {"BiDiMode", "Font", "ParentBiDiMode"}},
    {"TForm", "Visible", [](TControl& C) { C.SetVisible(true); }, {"Font", "Visible"}},
};

class InheritedPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override { win::UseHeadlessDisplay(); }
  void TearDown() override { win::UseHeadlessDisplay(); }
};

TEST_F(InheritedPropertiesTest, StoredAfterOneChangeAndReadBackTheSame) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.Class) + ", " + c.Change);
    auto control = Create(c.Class);
    control->SetName("Control1");
    c.Apply(*control);
    const AnsiString text = WriteComponentDefinition(control.get());
    EXPECT_EQ(WrittenInherited(text), c.Stored) << text;

    auto copy = Create(c.Class);
    ReadComponentDefinition(copy.get(), text);
    EXPECT_EQ(WriteComponentDefinition(copy.get()), text);
  }
}

}  // namespace
