// What the bridges are told of a form with the status bar, its panels and a
// progress bar in it, on the in-memory display: the objects, their answers
// and the events of each change.
#include <algorithm>

#include <brix/components/VProgressBar.h>
#include <brix/vcl/Label.h>
#include <brix/windows/Accessible.h>

#include "StatusBarFixture.h"

namespace {

using brixtest::StatusBarTest;
using win::Accessible;
using win::AccessibleEvent;
using win::AccessibleRole;
namespace State = win::AccessibleState;

// A bridge that writes down what it hears.
class TRecordingBridge : public win::AccessibilityBridge {
 public:
  void Notify(Accessible& Object, AccessibleEvent Event) override {
    Heard.emplace_back(&Object, Event);
  }
  // The events heard of Object, in order.
  std::vector<AccessibleEvent> Of(const Accessible* Object) const {
    std::vector<AccessibleEvent> events;
    for (const auto& [object, event] : Heard)
      if (object == Object) events.push_back(event);
    return events;
  }
  std::vector<std::pair<Accessible*, AccessibleEvent>> Heard;
};

class AccessibleTreeTest : public StatusBarTest {
 protected:
  void SetUp() override {
    StatusBarTest::SetUp();
    DressAsDemo();
    for (const char* text : {"Panel1", "", "", ""}) bar->Panels()->Add()->SetText(text);
    progress = new TVProgressBar(form);
    progress->SetParent(bar);
    progress->SetBounds(2, 3, 140, 17);
  }
  void TearDown() override {
    win::UnregisterAccessibilityBridge(&bridge);
    StatusBarTest::TearDown();
  }
  void Listen() {
    win::RegisterAccessibilityBridge(&bridge);
    bridge.Heard.clear();
  }

  TRecordingBridge bridge;
  TVProgressBar* progress = nullptr;
};

TEST_F(AccessibleTreeTest, NothingIsMadeOrToldWhileNoBridgeListens) {
  ShowForm();
  bar->Panels()->Items(3)->SetText("12:00:00");
  progress->SetPosition(40);
  EXPECT_FALSE(win::AccessibilityActive());
  EXPECT_EQ(bar->AccessibleIfMade(), nullptr);
  EXPECT_EQ(progress->AccessibleIfMade(), nullptr);
}

TEST_F(AccessibleTreeTest, TheFormIsAFrameOfTheBarWithItsPanelsAndTheProgressBar) {
  form->SetCaption("TBrixStatusBar Example");
  ShowForm();
  Listen();
  progress->SetPosition(30);
  Accessible* frame = win::WindowAccessible(form->Handle());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame, form->Accessible());
  EXPECT_EQ(win::TopLevelAccessibles(), std::vector<Accessible*>{frame});
  EXPECT_EQ(frame->Role(), AccessibleRole::Frame);
  EXPECT_EQ(frame->Name(), "TBrixStatusBar Example");
  EXPECT_EQ(frame->Parent(), nullptr);
  EXPECT_EQ(frame->States() & (State::Active | State::Focused | State::Showing | State::Resizable),
            State::Active | State::Focused | State::Showing | State::Resizable);
  ASSERT_EQ(frame->ChildCount(), 1);
  Accessible* status = frame->Child(0);
  EXPECT_EQ(status->Role(), AccessibleRole::StatusBar);
  EXPECT_EQ(status->Parent(), frame);
  // Four panels, then the progress bar; the grip is no object.
  ASSERT_EQ(status->ChildCount(), 5);
  EXPECT_EQ(status->Child(5), nullptr);
  RECT barRect = *status->Extents();
  for (int i = 0; i < 4; ++i) {
    Accessible* panel = status->Child(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(panel->Role(), AccessibleRole::Label);
    EXPECT_TRUE(panel->HasText());
    EXPECT_EQ(panel->Name(), bar->Panels()->Items(i)->Text());
    EXPECT_EQ(panel->IndexInParent(), i);
    EXPECT_EQ(panel->Parent(), status);
    EXPECT_EQ(panel->Window(), bar->Handle());
    RECT r = bar->PanelRect(i);
    EXPECT_EQ(panel->Extents(), (RECT{barRect.left + r.left, barRect.top + r.top,
                                      barRect.left + r.right, barRect.top + r.bottom}));
  }
  Accessible* bar4 = status->Child(4);
  EXPECT_EQ(bar4, progress->Accessible());
  EXPECT_EQ(bar4->Role(), AccessibleRole::ProgressBar);
  EXPECT_EQ(bar4->IndexInParent(), 4);
  EXPECT_EQ(bar4->Value(), (win::AccessibleValue{0, 100, 30}));
  EXPECT_EQ(bar4->Extents(),
            (RECT{barRect.left + 2, barRect.top + 3, barRect.left + 142, barRect.top + 20}));
  // The bar lies at the bottom of the form's client area, on the screen.
  POINT origin = form->ClientToScreen(POINT{0, 0});
  EXPECT_EQ(barRect.left, origin.x);
  EXPECT_EQ(barRect.top, origin.y + 145);
}

TEST_F(AccessibleTreeTest, EachChangeIsToldOfTheObjectThatChanged) {
  ShowForm();
  Listen();
  // The objects a bridge has read (only those are told of).
  Accessible* status = bar->Accessible();
  std::vector<Accessible*> panels;
  for (int i = 0; i < 4; ++i) panels.push_back(status->Child(i));
  ASSERT_EQ(status->Child(4), progress->Accessible());

  bar->Panels()->Items(3)->SetText("12:00:01");
  EXPECT_EQ(bridge.Of(panels[3]),
            (std::vector{AccessibleEvent::NameChanged, AccessibleEvent::TextChanged}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(bridge.Of(panels[std::size_t(i)]).empty()) << i;

  bridge.Heard.clear();
  progress->SetPosition(50);
  progress->StepIt();
  EXPECT_EQ(bridge.Of(progress->Accessible()),
            (std::vector{AccessibleEvent::ValueChanged, AccessibleEvent::ValueChanged}));
  EXPECT_EQ(progress->Accessible()->Value()->current, 60);

  bridge.Heard.clear();
  form->SetCaption("New title");
  EXPECT_EQ(bridge.Of(form->Accessible()), std::vector{AccessibleEvent::NameChanged});

  // A panel that goes: removed from the bar while whole, then destroyed.
  bridge.Heard.clear();
  bar->Panels()->Delete(3);
  EXPECT_EQ(bridge.Of(panels[3]),
            (std::vector{AccessibleEvent::ChildRemoved, AccessibleEvent::Destroyed}));
  EXPECT_EQ(status->ChildCount(), 4);
  // The new panel's object may take the freed one's address: what was heard of
  // that one must not be read as the new one's.
  bridge.Heard.clear();
  bar->Panels()->Add()->SetText("again");
  EXPECT_EQ(bridge.Of(status->Child(3)).front(), AccessibleEvent::ChildAdded);
  EXPECT_EQ(status->Child(3)->Name(), "again");

  // A control that is freed: out of its parent, then destroyed.
  bridge.Heard.clear();
  Accessible* gone = progress->Accessible();
  delete progress;
  progress = nullptr;
  EXPECT_EQ(bridge.Of(gone),
            (std::vector{AccessibleEvent::ChildRemoved, AccessibleEvent::Destroyed}));
  EXPECT_EQ(status->ChildCount(), 4);

  // A label that joins the form.
  bridge.Heard.clear();
  auto* label = new TLabel(form);
  label->SetCaption("Hello");
  label->SetParent(form);
  EXPECT_EQ(bridge.Heard.front(), std::make_pair(label->Accessible(), AccessibleEvent::ChildAdded));
  EXPECT_EQ(label->Accessible()->Role(), AccessibleRole::Label);
  EXPECT_EQ(label->Accessible()->Text(), "Hello");
  label->SetCaption("Bye");
  EXPECT_EQ(bridge.Heard.back(), std::make_pair(label->Accessible(), AccessibleEvent::TextChanged));
}

TEST_F(AccessibleTreeTest, TheShownFormIsActiveAndTheNextOneTakesOver) {
  Listen();
  ShowForm();
  Accessible* first = form->Accessible();
  EXPECT_NE(std::find(bridge.Heard.begin(), bridge.Heard.end(),
                      std::make_pair(first, AccessibleEvent::Activated)),
            bridge.Heard.end());
  auto* other = new TForm(nullptr, 0);
  other->SetCaption("Other");
  other->Show();
  Pump();
  // The first one is told it lost the activation before the other hears it has it.
  auto at = [&](Accessible* object, AccessibleEvent event) {
    return std::find(bridge.Heard.begin(), bridge.Heard.end(), std::make_pair(object, event)) -
           bridge.Heard.begin();
  };
  auto heard = std::ptrdiff_t(bridge.Heard.size());
  EXPECT_LT(at(first, AccessibleEvent::Deactivated), heard);
  EXPECT_LT(at(first, AccessibleEvent::Deactivated),
            at(other->Accessible(), AccessibleEvent::Activated));
  EXPECT_LT(at(other->Accessible(), AccessibleEvent::Activated), heard);
  EXPECT_FALSE(first->States() & State::Active);
  EXPECT_TRUE(other->Accessible()->States() & State::Active);
  EXPECT_EQ(win::TopLevelAccessibles().size(), 2u);
  // A form that goes takes its top level with it.
  Accessible* gone = other->Accessible();
  delete other;
  EXPECT_EQ(win::TopLevelAccessibles(), std::vector<Accessible*>{first});
  EXPECT_EQ(bridge.Of(gone).back(), AccessibleEvent::Destroyed);
  Pump();
}

}  // namespace
