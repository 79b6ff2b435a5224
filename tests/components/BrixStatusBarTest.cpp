// Construction, published properties, setters and their repaints, failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <brix/classes/ClassRegistry.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Picture.h>

#include "StatusBarFixture.h"

using namespace brixtest;

namespace {

// Keeps the order in which the class lists its properties, inherited ones included, because the
// order itself is under test.
std::vector<AnsiString> PropertyNames(const TMetaClass* Class) {
  std::vector<AnsiString> names;
  for (const TPropInfo* p : Class->Properties()) names.push_back(p->Name());
  return names;
}

// Tells whether the property would be written for this instance in its present state. Name must be
// a property of the class, as the result of FindProperty is used unchecked.
bool Stored(TObject* Instance, const char* Name) {
  return Instance->ClassType()->FindProperty(Name)->IsStored(Instance);
}

// Gives each panel values of its own, so that a copy taken from the wrong one is noticed. Panel 1,
// for example, gets "Text1", width 31, alignment number 1 (taRightJustify) and a picture 6 pixels
// wide.
void AddPanels(TBrixStatusPanels* Panels, int Count) {
  for (int i = 0; i < Count; ++i) {
    TBrixStatusPanel* p = Panels->Add();
    p->SetText("Text" + std::to_string(i));
    p->SetWidth(30 + i);
    p->SetAlignment(TAlignment(i % 3));
    p->Picture()->Assign(SolidImage(5 + i, 4, 0xFF00FF00).get());
  }
}

}  // namespace

TEST(BrixStatusBarState, NewBarAndNewPanel) {
  // No owner, no parent and no window: what follows is the state the constructor alone leaves
  // behind.
  TBrixStatusBar bar(nullptr);
  EXPECT_TRUE(bar.SizeGrip());
  EXPECT_EQ(bar.IconY(), 0);
  EXPECT_FALSE(bar.OverGrip());
  EXPECT_EQ(bar.Panels()->Count(), 0);
  EXPECT_TRUE(bar.MainBitmap()->Empty() && bar.SeparatorBitmap()->Empty() &&
              bar.GripBitmap()->Empty());
  EXPECT_TRUE(bar.ControlStyle().Contains(csCaptureMouse));
  EXPECT_TRUE(bar.ControlStyle().Contains(csDoubleClicks));
  EXPECT_FALSE(bar.ControlStyle().Contains(csAcceptsControls));
  EXPECT_EQ(bar.Panels()->GetOwner(), &bar);
  EXPECT_EQ(bar.Panels()->ClassName(), "TBrixStatusPanels");
  EXPECT_EQ(bar.Width(), 0);
  EXPECT_EQ(bar.Height(), 0);

  TBrixStatusPanel* panel = bar.Panels()->Add();
  EXPECT_EQ(panel->Width(), 100);
  EXPECT_EQ(panel->Alignment(), taLeftJustify);
  EXPECT_EQ(panel->Text(), "");
  EXPECT_EQ(panel->Picture()->Graphic(), nullptr);
  EXPECT_EQ(bar.Panels()->Items(0), panel);
}

TEST(BrixStatusBarState, PublishedPropertiesInOrder) {
  const std::vector<AnsiString> own = {
      "MainBitmap",  "SeparatorBitmap", "GripBitmap",     "SizeGrip",
      "IconY",       "Panels",          "Font",           "Action",
      "Align",       "Anchors",         "BiDiMode",       "BorderWidth",
      "Color",       "DragCursor",      "DragKind",       "DragMode",
      "Enabled",     "Constraints",     "ParentBiDiMode", "ParentColor",
      "ParentFont",  "ParentShowHint",  "PopupMenu",      "ShowHint",
      "Visible",     "OnClick",         "OnContextPopup", "OnDblClick",
      "OnDragDrop",  "OnDragOver",      "OnEndDock",      "OnEndDrag",
      "OnMouseDown", "OnMouseMove",     "OnMouseUp",      "OnResize",
      "OnStartDock", "OnStartDrag"};
  const auto names = PropertyNames(TBrixStatusBar::StaticClass());
  auto first = std::find(names.begin(), names.end(), "MainBitmap");
  ASSERT_NE(first, names.end());
  // Compares everything from MainBitmap to the end, so a property that is added, dropped or moved
  // in that stretch fails the test.
  EXPECT_EQ(std::vector<AnsiString>(first, names.end()), own);
  // The platform's control properties come first.
  EXPECT_LT(std::find(names.begin(), names.end(), "Left"), first);
  EXPECT_LT(std::find(names.begin(), names.end(), "HelpContext"), first);

  const std::vector<AnsiString> panel = {"Picture", "Text", "Width", "Alignment"};
  // The complete list for a panel: it inherits no published properties.
  EXPECT_EQ(PropertyNames(TBrixStatusPanel::StaticClass()), panel);
}

TEST(BrixStatusBarState, StoringRules) {
  TBrixStatusBar bar(nullptr);
  for (const char* name : {"MainBitmap", "SeparatorBitmap", "GripBitmap", "SizeGrip", "IconY"})
    EXPECT_FALSE(Stored(&bar, name)) << name;
  // Stored even though the collection is still empty, unlike the properties above, which hold
  // their defaults.
  EXPECT_TRUE(Stored(&bar, "Panels"));

  // Fills the bitmap object itself. SetMainBitmap would paint, which fails for a bar that has no
  // parent.
  bar.MainBitmap()->Assign(MainImage().get());
  // While reading, the two setters below store their values without painting; without this state
  // they would throw here.
  bar.IncludeState(csReading);
  bar.SetSizeGrip(false);
  bar.SetIconY(3);
  EXPECT_TRUE(Stored(&bar, "MainBitmap"));
  EXPECT_FALSE(Stored(&bar, "GripBitmap"));
  EXPECT_TRUE(Stored(&bar, "SizeGrip"));
  EXPECT_TRUE(Stored(&bar, "IconY"));

  TBrixStatusPanel* panel = bar.Panels()->Add();
  for (const char* name : {"Picture", "Text", "Width", "Alignment"})
    EXPECT_FALSE(Stored(panel, name)) << name;
  bar.Panels()->BeginUpdate();
  // Each value differs from its default, if only by one as in 99 against 100, so all four
  // properties must now count as stored.
  panel->SetText("x");
  panel->SetWidth(99);
  panel->SetAlignment(taCenter);
  panel->Picture()->Assign(SolidImage(2, 2, 0xFF000000).get());
  bar.Panels()->EndUpdate();
  for (const char* name : {"Picture", "Text", "Width", "Alignment"})
    EXPECT_TRUE(Stored(panel, name)) << name;
}

TEST(BrixStatusBarState, ObjectPropertiesHandOutTheOwnedObjects) {
  TBrixStatusBar bar(nullptr);
  // The same pointers as the accessors return, not copies: whoever changes such an object changes
  // the bar.
  EXPECT_EQ(GetObjectProp(&bar, "MainBitmap"), bar.MainBitmap());
  EXPECT_EQ(GetObjectProp(&bar, "GripBitmap"), bar.GripBitmap());
  EXPECT_EQ(GetObjectProp(&bar, "Panels"), bar.Panels());
  EXPECT_EQ(GetObjectProp(&bar, "Font"), bar.Font());
  TBrixStatusPanel* panel = bar.Panels()->Add();
  EXPECT_EQ(GetObjectProp(panel, "Picture"), panel->Picture());
}

TEST(BrixStatusBarState, IndexOutOfBounds) {
  TBrixStatusBar bar(nullptr);
  bar.Panels()->Add();
  // With one panel, -1 lies just before the valid range, 1 just after it and 7 far outside. Items
  // and PanelRect must raise the same message.
  for (int index : {-1, 1, 7}) {
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { bar.Panels()->Items(index); }, [&] { bar.PanelRect(index); }}) {
      try {
        call();
        ADD_FAILURE() << "no error for " << index;
      } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), Format("List index out of bounds (%d)", index));
      }
    }
  }
  EXPECT_EQ(bar.Panels()->Count(), 1);
}

TEST(BrixStatusBarState, PanelGeometryFollowsTheWidthsTheBarsHeightAndItsSeparator) {
  TBrixStatusBar bar(nullptr);
  bar.SetBounds(0, 0, 432, 22);
  for (int width : {80, 40, 150, 100}) bar.Panels()->Add()->SetWidth(width);
  // The left edge is the widths before it plus 2, so 80 + 40 + 2 = 122, and the right edge is 122
  // + 150 = 272.
  EXPECT_EQ(bar.PanelRect(2), (RECT{122, 0, 272, 22}));
  EXPECT_EQ(bar.PanelAt(121), 1);
  // All widths add up to 370. With the same 2 the last panel ends at 372, and that position
  // belongs to no panel.
  EXPECT_EQ(bar.PanelAt(372), -1);
  bar.SeparatorBitmap()->SetSize(6, 20);
  // Panel 0 ends at 2 + 80 = 82, but a click on the 6 pixels of the separator after it, here at
  // 85, still counts as panel 0.
  EXPECT_EQ(bar.PanelAt(85), 0);
  bar.Panels()->Items(0)->SetWidth(10);
  // Now 2 + 10 + 40 = 52: the rectangle follows the new width at once, and the separator's width
  // does not shift it.
  EXPECT_EQ(bar.PanelRect(2), (RECT{52, 0, 202, 22}));
}

TEST(BrixStatusBarState, PanelAssignCopiesAndRejectsOtherSources) {
  TBrixStatusBar bar(nullptr);
  AddPanels(bar.Panels(), 2);
  TBrixStatusPanel* a = bar.Panels()->Items(0);
  TBrixStatusPanel* b = bar.Panels()->Items(1);
  a->Assign(b);
  EXPECT_EQ(a->Text(), "Text1");
  EXPECT_EQ(a->Width(), 31);
  EXPECT_EQ(a->Alignment(), taRightJustify);
  ASSERT_NE(a->Picture()->Graphic(), nullptr);
  // The picture is copied in depth, so either panel can change or free its graphic without
  // touching the other.
  EXPECT_NE(a->Picture()->Graphic(), b->Picture()->Graphic());
  EXPECT_EQ(a->Picture()->Width(), 6);
  // A font is no panel, and such a source is refused with an exception instead of being ignored.
  EXPECT_THROW(a->Assign(bar.Font()), EConvertError);
}

TEST(BrixStatusBarState, DirectPaintWithoutParentFailsAfterStoring) {
  TBrixStatusBar bar(nullptr);
  bar.SetName("X");
  try {
    // The setter stores the value first and paints afterwards. The paint needs a parent window and
    // throws, but the new value stays, as the checks below show for all three setters.
    bar.SetIconY(5);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Control 'X' has no parent window");
  }
  EXPECT_EQ(bar.IconY(), 5);
  EXPECT_THROW(bar.SetSizeGrip(false), EInvalidOperation);
  EXPECT_FALSE(bar.SizeGrip());
  EXPECT_THROW(bar.SetGripBitmap(GripImage().get()), EInvalidOperation);
  EXPECT_EQ(bar.GripBitmap()->Width(), 20);
}

// ---- with a window ----

TEST_F(StatusBarTest, APanelMadeThroughTheCollectionOrDirectlyRepaintsOnce) {
  ShowForm();
  // Handles the paints still waiting from showing the form, so that the counter starts from a
  // settled state.
  Pump();
  bar->Paints = 0;
  bar->Panels()->Add();
  EXPECT_EQ(bar->Paints, 1);
  // The constructor enters the panel into the collection itself. It must lead to one repaint, the
  // same as Add, and the panel takes the next index.
  auto* direct = new TBrixStatusPanel(bar->Panels());
  EXPECT_EQ(bar->Paints, 2);
  EXPECT_EQ(direct->Index(), 1);
  EXPECT_EQ(bar->Panels()->Count(), 2);
}

TEST_F(StatusBarTest, PanelChangesRepaintEveryTime) {
  ShowForm();
  TBrixStatusPanel* panel = bar->Panels()->Add();
  Pump();
  bar->Paints = 0;
  panel->SetText("same");
  // Setting an equal text repaints as well: the setters do not compare with the old value. The
  // same holds for the unchanged width and for the panel's own picture below.
  panel->SetText("same");
  EXPECT_EQ(bar->Paints, 2);
  panel->SetWidth(panel->Width());
  panel->SetAlignment(taCenter);
  panel->SetPicture(panel->Picture());
  EXPECT_EQ(bar->Paints, 5);
  bar->Panels()->Add();
  EXPECT_EQ(bar->Paints, 6);
  bar->Panels()->Delete(0);
  EXPECT_EQ(bar->Paints, 7);
  bar->Panels()->BeginUpdate();
  // Three changes, an added panel, its text and another panel's width, are held back and become
  // the single repaint of EndUpdate.
  bar->Panels()->Add()->SetText("held");
  bar->Panels()->Items(0)->SetWidth(3);
  EXPECT_EQ(bar->Paints, 7);
  bar->Panels()->EndUpdate();
  EXPECT_EQ(bar->Paints, 8);
}

TEST_F(StatusBarTest, PanelChangesWithoutWindowPaintNothing) {
  // Without a window a panel change is silently skipped, where the bar's own setters would throw.
  // It must not create the window either.
  bar->Panels()->Add()->SetText("a");
  EXPECT_EQ(bar->Paints, 0);
  EXPECT_FALSE(bar->HandleAllocated());
}

TEST_F(StatusBarTest, SetPanelsCopiesAndRepaintsOnce) {
  ShowForm();
  // The one panel already there must give way to the three copies, not stay in front of them.
  AddPanels(bar->Panels(), 1);
  TBrixStatusBar source(nullptr);
  AddPanels(source.Panels(), 3);
  std::vector<TBrixStatusPanel*> before;
  for (int i = 0; i < 3; ++i) before.push_back(source.Panels()->Items(i));
  Pump();
  bar->Paints = 0;

  bar->SetPanels(source.Panels());

  // Replacing all panels counts as one change, however many items are copied.
  EXPECT_EQ(bar->Paints, 1);
  ASSERT_EQ(bar->Panels()->Count(), 3);
  ASSERT_EQ(source.Panels()->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    TBrixStatusPanel* copy = bar->Panels()->Items(i);
    TBrixStatusPanel* original = source.Panels()->Items(i);
    // The source keeps its own panel objects: items are copied, not moved over.
    EXPECT_EQ(original, before[std::size_t(i)]);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->Text(), original->Text());
    EXPECT_EQ(copy->Width(), original->Width());
    EXPECT_EQ(copy->Alignment(), original->Alignment());
    EXPECT_EQ(copy->Picture()->Width(), original->Picture()->Width());
    EXPECT_NE(copy->Picture()->Graphic(), original->Picture()->Graphic());
  }
}

TEST_F(StatusBarTest, SetPanelsNilFailsAndKeepsPanels) {
  AddPanels(bar->Panels(), 2);
  try {
    bar->SetPanels(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a nil to a TBrixStatusPanels");
  }
  // The nil is refused before anything is cleared, so the old panels survive the failed call.
  ASSERT_EQ(bar->Panels()->Count(), 2);
  EXPECT_EQ(bar->Panels()->Items(1)->Text(), "Text1");
}

TEST_F(StatusBarTest, BarSettersPaintAtOnceButNotWhileReading) {
  ShowForm();
  bar->Paints = 0;
  // A new bar already has its grip and an IconY of 0, so the first three calls change nothing and
  // still paint. Five calls make five paints.
  bar->SetSizeGrip(true);
  bar->SetSizeGrip(true);
  bar->SetIconY(0);
  bar->SetSeparatorBitmap(SeparatorImage().get());
  bar->SetGripBitmap(GripImage().get());
  EXPECT_EQ(bar->Paints, 5);

  // In this state SetIconY and SetSizeGrip only store their values, so the counter stays at 5.
  bar->IncludeState(csReading);
  bar->SetIconY(3);
  bar->SetSizeGrip(false);
  EXPECT_EQ(bar->Paints, 5);
  EXPECT_EQ(bar->IconY(), 3);
  EXPECT_FALSE(bar->SizeGrip());
  bar->SetGripBitmap(GripImage().get());  // the image setters never look
  EXPECT_EQ(bar->Paints, 6);
  bar->ExcludeState(csReading);
}

TEST_F(StatusBarTest, MainBitmapSetsTheHeight) {
  ShowForm();
  bar->Paints = 0;
  bar->SetMainBitmap(SolidImage(1, 30, 0xFF102030).get());
  // The bar takes its height from the image, 30 pixels here, while its width stays that of the
  // form.
  EXPECT_EQ(bar->Height(), 30);
  EXPECT_EQ(bar->Width(), 432);
  EXPECT_EQ(bar->Paints, 1);
  bar->SetMainBitmap(MainImage().get());
  EXPECT_EQ(bar->Height(), 22);
  bar->SetMainBitmap(MainImage().get());
  EXPECT_EQ(bar->Height(), 22);
  // One paint for each of the three calls, including the last, which left the height at 22.
  EXPECT_EQ(bar->Paints, 3);
  TBitmap empty;
  bar->SetMainBitmap(&empty);
  // An empty image has no height, so the bar collapses to 0.
  EXPECT_EQ(bar->Height(), 0);
  EXPECT_TRUE(bar->MainBitmap()->Empty());
}

TEST_F(StatusBarTest, WindowClassAndStyle) {
  ShowForm();
  WNDCLASSA wc;
  ASSERT_TRUE(GetClassInfoA(nullptr, "TBrixStatusBar", &wc));
  // The redraw styles repaint the whole bar when its size changes, and CS_DBLCLKS lets it receive
  // double clicks.
  EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
  EXPECT_EQ(wc.background, CLR_NONE);
  const auto style = DWORD(GetWindowLongPtrA(bar->Handle(), GWL_STYLE));
  EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS), WS_CHILD | WS_CLIPSIBLINGS);
  // Without this style the painting of the bar is not cut out around its child controls.
  EXPECT_EQ(style & WS_CLIPCHILDREN, 0u);
}

TEST(BrixStatusBarRegistration, ClassesAndPalettePage) {
  // Makes both classes known by name; the palette page is a separate step, taken by Register
  // below.
  Brixstatusbar::RegisterUnitClasses();
  EXPECT_EQ(GetClass("TBrixStatusBar"), TBrixStatusBar::StaticClass());
  EXPECT_EQ(GetClass("TBrixStatusPanel"), TBrixStatusPanel::StaticClass());
  Brixstatusbar::Register();
  EXPECT_EQ(FindComponentPage(TBrixStatusBar::StaticClass()), "Samples");
  const auto page = GetRegisteredComponents("Samples");
  // Searches the page instead of comparing it whole, since other components may be registered
  // there too.
  EXPECT_NE(std::find(page.begin(), page.end(), TBrixStatusBar::StaticClass()), page.end());
}
