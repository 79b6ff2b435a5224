/*
 * Checks a form's sizes, placement, constraints, icon and start-up, and how it builds itself from
 * a stored definition. Many tests compare three views of the same state: the form's own
 * properties, the window calls and what the display holds for the form's surface. Forms made with
 * NewForm belong to the test, while those made through Application->CreateForm serve the tests of
 * the message loop and of stored definitions. Two small form classes, one with a registered
 * definition and one without, cover both outcomes of reading it in the constructor.
 */
#include <gtest/gtest.h>

#include <memory>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MemoryStream.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/classes/Resources.h>
#include <brix/vcl/Icon.h>
#include <brix/vcl/ProgressBar.h>
#include <brix/vcl/SizeConstraints.h>
#include <brix/windows/Window.h>

#include "GraphicsTestFiles.h"
#include "VclFixture.h"

namespace {

class FormTest : public VclTest {};

TEST_F(FormTest, ClientSizeFollowsFromTheFrame) {
  std::unique_ptr<TForm> form(NewForm(440, 201));
  // The frame takes 8 pixels of width and 34 of height: 440 - 8 = 432 and 201 - 34 = 167. The same
  // values must hold before and after the window exists, and the sum works backwards too, as a
  // client height of 100 gives 100 + 34 = 134.
  EXPECT_EQ(form->ClientWidth(), 432);
  EXPECT_EQ(form->ClientHeight(), 167);
  form->HandleNeeded();
  EXPECT_EQ(form->ClientWidth(), 432);
  EXPECT_EQ(form->ClientHeight(), 167);
  form->SetClientHeight(100);
  EXPECT_EQ(form->Height(), 134);
}

TEST_F(FormTest, ClientToScreenCountsTheFrame) {
  std::unique_ptr<TForm> form(NewForm(440, 201));
  form->SetBounds(100, 50, 440, 201);
  // Asked before there is a window, so the answer has to come from the form's bounds and its
  // frame, 4 pixels on the left and 30 at the top. Once the window exists, both ways must agree.
  const POINT before = form->ClientToScreen(POINT{10, 20});
  EXPECT_EQ(before, (POINT{100 + 4 + 10, 50 + 30 + 20}));
  form->HandleNeeded();
  POINT viaWindow{10, 20};
  ::ClientToScreen(form->Handle(), &viaWindow);
  EXPECT_EQ(form->ClientToScreen(POINT{10, 20}), viaWindow);
  EXPECT_EQ(form->ScreenToClient(viaWindow), (POINT{10, 20}));
}

TEST_F(FormTest, DesktopCenterPlacesTheFormOnFirstShow) {
  struct Case {
    SIZE screen;
    POINT expected;
  };
  // Halves are cut off: (1080 - 201) / 2 = 439.5 gives 439, and (1025 - 440) / 2 gives 292. On the
  // 400 x 150 screen the sums are negative, and the form is placed at 0,0 so that its top left
  // corner stays visible.
  for (const Case& c :
       {Case{{1920, 1080}, {740, 439}}, Case{{1025, 700}, {292, 249}}, Case{{400, 150}, {0, 0}}}) {
    Display->SetScreenSize(c.screen);
    std::unique_ptr<TForm> form(NewForm(440, 201));
    form->SetBounds(216, 106, 440, 201);
    form->SetPosition(poDesktopCenter);
    form->Show();
    EXPECT_EQ(form->Left(), c.expected.x);
    EXPECT_EQ(form->Top(), c.expected.y);
    RECT r;
    GetWindowRect(form->Handle(), &r);
    EXPECT_EQ(r, (RECT{c.expected.x, c.expected.y, c.expected.x + 440, c.expected.y + 201}));
  }
}

// The desktop of two monitors, the second left of and above the primary
// one: the form is centred on all of it, from the desktop's own origin, and
// the metrics report it as the system's would.
TEST_F(FormTest, DesktopCenterCentresOnTheWholeDesktopFromItsOrigin) {
  Display->SetScreenSize({1920, 1080});
  Display->SetVirtualScreen({-1280, -200, 1920, 1080});
  EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
  EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), -200);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  std::unique_ptr<TForm> desktop(NewForm(440, 201));
  desktop->SetPosition(poDesktopCenter);
  desktop->Show();
  // The desktop spans 1920 + 1280 = 3200 by 1080 + 200 = 1280 pixels, which puts the form at
  // 100,339. Centring on the primary monitor alone gives 740,439, so the two modes cannot be
  // mistaken for each other.
  EXPECT_EQ(desktop->Left(), -1280 + (3200 - 440) / 2);
  EXPECT_EQ(desktop->Top(), -200 + (1280 - 201) / 2);
  // Centring on the screen stays on the primary monitor.
  std::unique_ptr<TForm> screen(NewForm(440, 201));
  screen->SetPosition(poScreenCenter);
  screen->Show();
  EXPECT_EQ(screen->Left(), (1920 - 440) / 2);
  EXPECT_EQ(screen->Top(), (1080 - 201) / 2);
}

TEST_F(FormTest, ShownOnlyOnceCentred) {
  std::unique_ptr<TForm> form(NewForm());
  form->SetPosition(poDesktopCenter);
  form->Show();
  form->Hide();
  // Bounds set after the first show must survive the second one; centring again would throw away a
  // position chosen since.
  form->SetBounds(5, 6, 440, 201);
  form->Show();
  EXPECT_EQ(form->Left(), 5);
  EXPECT_EQ(form->Top(), 6);
}

TEST_F(FormTest, MinHeightLimitsTheOuterHeight) {
  std::unique_ptr<TForm> form(NewForm());
  form->Constraints()->SetMinHeight(56);
  MINMAXINFO info;
  // The structure is filled with small values beforehand to show which fields the form changes:
  // the height is raised to 56, while the width stays at 10 because no minimum width was set.
  info.ptMinTrackSize = {10, 10};
  SendMessageA(form->Handle(), WM_GETMINMAXINFO, 0, LPARAM(&info));
  EXPECT_EQ(info.ptMinTrackSize.y, 56);
  EXPECT_EQ(info.ptMinTrackSize.x, 10);
  form->SetHeight(20);
  EXPECT_EQ(form->Height(), 56);
}

// Constraints reach the display as client sizes, also when they change on a
// form already shown; a side without a maximum is left free (0).
TEST_F(FormTest, ConstraintsReachTheDisplayAsClientSizeLimits) {
  struct Case {
    int maxWidth, maxHeight;
    SIZE maxClient;
  };
  std::unique_ptr<TForm> form(NewForm());
  form->Constraints()->SetMinHeight(56);
  form->Show();
  // Looks the surface up again on each call, so every check reads what the display holds at that
  // moment.
  auto limits = [&] { return Display->Find(form->Handle()->surface); };
  ASSERT_NE(limits(), nullptr);
  EXPECT_EQ(limits()->minClient, (SIZE{136 - 8, 56 - 34}));
  EXPECT_EQ(limits()->maxClient, (SIZE{0, 0}));
  // The frame is taken off only where a limit exists: 600 becomes 592 and 300 becomes 266, but 0
  // stays 0 and does not turn into -8. The last cases also show that lifting a limit reaches the
  // display.
  for (const Case& c : {Case{600, 300, {592, 266}}, Case{600, 0, {592, 0}}, Case{0, 300, {0, 266}},
                        Case{0, 0, {0, 0}}}) {
    SCOPED_TRACE(::testing::Message() << c.maxWidth << " x " << c.maxHeight);
    form->Constraints()->SetMaxWidth(c.maxWidth);
    form->Constraints()->SetMaxHeight(c.maxHeight);
    EXPECT_EQ(limits()->maxClient, c.maxClient);
    EXPECT_EQ(limits()->minClient, (SIZE{136 - 8, 56 - 34}));
  }
}

TEST_F(FormTest, MainFormDestroyedFromOutsideEndsTheLoop) {
  TForm* form = nullptr;
  Application->CreateForm(form);
  Display->DestroyFromOutside(form->Handle()->surface);
  // A loop left waiting with nothing to wait for reports it in a box: the
  // test then fails instead of hanging.
  Application->SetMessageBoxHandler(
      [this](const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
        Boxes.push_back({Text, Caption, Flags});
        Application->Terminate();
        return IDOK;
      });
  Application->Run();
  // Boxes.front() is evaluated only when the expectation fails, so it is not called on an empty
  // list.
  EXPECT_TRUE(Boxes.empty()) << Boxes.front().Text;
  EXPECT_FALSE(form->HandleAllocated());
}

TEST_F(FormTest, ClosingTheMainFormEndsTheLoop) {
  TForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_EQ(Application->MainForm(), form);
  EXPECT_TRUE(form->HandleAllocated());
  // Posted, not sent: the message waits in the queue until Run starts, so the close happens inside
  // the loop that it has to end.
  PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(FormTest, StartupShowCommandMaximises) {
  TForm* form = nullptr;
  Application->CreateForm(form);
  // Set after the form is created but before Run, since the command takes effect when Run shows
  // the main form.
  Display->SetStartupShowCommand(SW_SHOWMAXIMIZED);
  PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
  Application->Run();
  EXPECT_TRUE(IsZoomed(form->Handle()));
  EXPECT_EQ(form->WindowState(), wsMaximized);
}

// A form class with a stored definition.
class TDefinedForm : public TForm {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }
  // The definition has to be read here and not in TForm's constructor. Bar1 is set to nullptr
  // after the base constructor has finished, which would wipe out a pointer stored earlier.
  explicit TDefinedForm(TComponent* Owner) : TForm(Owner) { ReadDefinition(StaticClass()); }
  TProgressBar* Bar1 = nullptr;
};

// The Field entry ties the name "Bar1" to the member, which is how the object of that name in the
// definition ends up in the pointer. The static is built once, on the first call.
const TMetaClass* TDefinedForm::StaticClass() {
  static const TMetaClass Meta =
      TMetaClassBuilder<TDefinedForm, TForm>("TDefinedForm").Field("Bar1", &TDefinedForm::Bar1);
  return &Meta;
}

constexpr char kDefinition[] = R"(object DefinedForm: TDefinedForm
  Left = 216
  Top = 106
  Width = 440
  Height = 201
  Caption = 'Defined'
  Color = clBtnFace
  Constraints.MinHeight = 56
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  OldCreateOrder = False
  Position = poDesktopCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Bar1: TProgressBar
    Left = 126
    Top = 121
    Width = 141
    Height = 17
    Position = 25
    TabOrder = 1
  end
end
)";

// The span points into kDefinition, which lives as long as the program. The - 1 leaves out the
// string's terminating zero, which is not part of the definition.
const ResourceRegistration kDefinedForm(
    RT_RCDATA, "TDEFINEDFORM",
    std::span(reinterpret_cast<const std::uint8_t*>(kDefinition), sizeof kDefinition - 1));

class TUndefinedForm : public TForm {
 public:
  static const TMetaClass* StaticClass() {
    static const TMetaClass Meta = TMetaClassBuilder<TUndefinedForm, TForm>("TUndefinedForm");
    return &Meta;
  }
  const TMetaClass* ClassType() const override { return StaticClass(); }
  explicit TUndefinedForm(TComponent* Owner) : TForm(Owner) { ReadDefinition(StaticClass()); }
};

TEST_F(FormTest, ConstructorReadsTheStoredDefinition) {
  // The definition names the bar's class only as text, so the class is registered before the form
  // is read.
  RegisterClass(TProgressBar::StaticClass());
  TDefinedForm* form = nullptr;
  Application->CreateForm(form);
  EXPECT_EQ(form->Caption(), "Defined");
  EXPECT_EQ(form->Position(), poDesktopCenter);
  EXPECT_EQ(form->Constraints()->MinHeight(), 56);
  EXPECT_EQ(form->ClientWidth(), 432);
  ASSERT_NE(form->Bar1, nullptr);
  EXPECT_EQ(form->Bar1->Parent(), form);
  EXPECT_EQ(form->Bar1->Position(), 25);
  EXPECT_EQ(form->Bar1->TabOrder(), 1);
  // Left and Top plus the size give the far edges: 126 + 141 = 267 and 121 + 17 = 138.
  EXPECT_EQ(form->Bar1->BoundsRect(), (RECT{126, 121, 267, 138}));
  EXPECT_FALSE(form->Bar1->HandleAllocated());
  EXPECT_FALSE(form->Visible());
}

TEST_F(FormTest, MissingDefinitionRaisesResNotFound) {
  TUndefinedForm* form = nullptr;
  try {
    Application->CreateForm(form);
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource TUndefinedForm not found");
  }
  // A constructor that throws must leave nothing behind: the caller's pointer stays null and the
  // application owns no half-built form.
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
}

}  // namespace

namespace {

TEST_F(FormTest, AFormWithoutAnIconOfItsOwnShowsTheApplicationsIcon) {
  // The sizes differ, so the width of the icon shown tells where it came from: 2 for the
  // application's, 3 for the form's own.
  gfx::Surface app(2, 2), own(3, 3);
  app.SetPixel(0, 0, 0xFF102030u);
  own.SetPixel(0, 0, 0xFF405060u);
  win::SetApplicationIcon(app);
  std::unique_ptr<TForm> plain(NewForm()), iconic(NewForm());
  const graphics_test::Bytes file = graphics_test::MakeIco(3, 3, std::vector<std::uint32_t>(9, 0xFF405060u));
  TMemoryStream stream(file);
  iconic->Icon()->LoadFromStream(&stream);  // an icon of its own
  plain->HandleNeeded();
  iconic->HandleNeeded();
  auto shown = [&](TForm* f) { return Display->Find(f->Handle()->surface)->icon; };
  EXPECT_EQ(shown(plain.get()).Width(), 2);
  EXPECT_EQ(shown(iconic.get()).Width(), 3);
  // A new application icon reaches the form without one, not the other.
  win::SetApplicationIcon(own);
  EXPECT_EQ(shown(plain.get()).Pixel(0, 0), 0xFF405060u);
  EXPECT_EQ(shown(iconic.get()).Width(), 3);
  // The application icon does not belong to either form, so it is set back to an empty surface
  // here to keep it from reaching later tests.
  win::SetApplicationIcon(gfx::Surface());
}

}  // namespace
