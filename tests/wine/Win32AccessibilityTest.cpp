// The Win32 display's accessible objects under Wine, read through the
// system's accessibility interface (AccessibleReader.cpp: the client object
// of the window from AccessibleObjectFromWindow, its children, names,
// roles, values and places; the events an out-of-context hook hears) in
// the process that shows the window. A tree of our own objects stands for
// the components' here; the demo's own is read from another process by the
// Wine end-to-end test (tests/e2e/WineAccessibilityE2ETest.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <brix/windows/Accessible.h>
#include <brix/windows/WinUser.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/win32/OpenWin32Display.h>

#include "AccessibleReader.h"
#include "SystemSide.h"

namespace {

constexpr const char* kTitle = "Accessibility test";

// The system's numbers, as oleacc.h has them.
constexpr long kRoleClient = 0x0a, kRoleStatusBar = 0x17, kRoleText = 0x29, kRoleProgressBar = 0x30;
constexpr unsigned long kStateReadOnly = 0x40, kStateInvisible = 0x8000;
constexpr unsigned long kEventNameChange = 0x800c, kEventValueChange = 0x800e;
constexpr long kNotConnected = long(0x800401fdL);  // CO_E_OBJNOTCONNECTED

// An object of the tree, placed in its window's client area.
class Node : public win::Accessible {
 public:
  Node(win::AccessibleRole role, std::string name, RECT client)
      : FRole(role), FName(std::move(name)), FClient(client) {}
  ~Node() override {
    if (FParent) std::erase(FParent->FChildren, this);
  }

  void Add(Node* child) {
    child->FParent = this;
    FChildren.push_back(child);
  }
  void SetName(std::string name) {
    FName = std::move(name);
    win::NotifyAccessible(*this, win::AccessibleEvent::NameChanged);
    win::NotifyAccessible(*this, win::AccessibleEvent::TextChanged);
  }
  void SetPosition(double position) {
    FValue = win::AccessibleValue{0, 100, position};
    win::NotifyAccessible(*this, win::AccessibleEvent::ValueChanged);
  }
  void SetShowing(bool showing) { FShowing = showing; }

  win::AccessibleRole Role() const override { return FRole; }
  std::string Name() const override { return FRole == win::AccessibleRole::Label ? "" : FName; }
  bool HasText() const override { return FRole == win::AccessibleRole::Label; }
  std::string Text() const override { return FName; }
  Accessible* Parent() const override { return FParent; }
  int ChildCount() const override { return int(FChildren.size()); }
  Accessible* Child(int i) const override {
    return i >= 0 && i < ChildCount() ? FChildren[std::size_t(i)] : nullptr;
  }
  win::AccessibleStates States() const override {
    using namespace win::AccessibleState;
    return Enabled | Visible | (FShowing ? Showing : 0);
  }
  std::optional<win::AccessibleValue> Value() const override {
    if (FRole != win::AccessibleRole::ProgressBar) return std::nullopt;
    return FValue;
  }
  std::optional<RECT> Extents() const override {
    POINT origin{0, 0};
    ClientToScreen(Top, &origin);
    return RECT{origin.x + FClient.left, origin.y + FClient.top, origin.x + FClient.right,
                origin.y + FClient.bottom};
  }
  HWND Window() const override { return Top; }

  static inline HWND Top = nullptr;

 private:
  win::AccessibleRole FRole;
  std::string FName;
  RECT FClient;
  Node* FParent = nullptr;
  std::vector<Node*> FChildren;
  win::AccessibleValue FValue{0, 100, 40};
  bool FShowing = true;
};

// A window like the demo's: a frame with a status bar of two panels, a
// progress bar and a label. One window serves every test (under Wine
// without a window manager, destroying one waits two seconds for it), each
// with a tree of its own.
class Win32Accessibility : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    win::UseDisplay(win::OpenWin32Display());
    WNDCLASSA wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Win32AccessibilityTest";
    RegisterClassA(&wc);
  }

  static void TearDownTestSuite() {
    if (IsWindow(Node::Top)) DestroyWindow(Node::Top);
    Node::Top = nullptr;
  }

  void SetUp() override {
    if (!IsWindow(Node::Top)) {
      Node::Top = CreateWindowExA(0, "Win32AccessibilityTest", kTitle, WS_OVERLAPPEDWINDOW, 120, 90,
                                  300, 200, nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE(Node::Top, nullptr);
      ShowWindow(Node::Top, SW_SHOWNORMAL);
    }
    RECT client;
    GetClientRect(Node::Top, &client);
    Frame = std::make_unique<Node>(win::AccessibleRole::Frame, kTitle, client);
    Bar = std::make_unique<Node>(win::AccessibleRole::StatusBar, "",
                                 RECT{0, client.bottom - 20, client.right, client.bottom});
    Ready = std::make_unique<Node>(win::AccessibleRole::Label, "Ready",
                                   RECT{0, client.bottom - 20, 100, client.bottom});
    Clock = std::make_unique<Node>(win::AccessibleRole::Label, "12:00:00",
                                   RECT{100, client.bottom - 20, 180, client.bottom});
    Progress = std::make_unique<Node>(win::AccessibleRole::ProgressBar, "", RECT{10, 10, 210, 30});
    Caption =
        std::make_unique<Node>(win::AccessibleRole::Label, "Label text", RECT{10, 40, 110, 56});
    Frame->Add(Bar.get());
    Bar->Add(Ready.get());
    Bar->Add(Clock.get());
    Frame->Add(Progress.get());
    Frame->Add(Caption.get());
    win::SetWindowAccessible(Node::Top, Frame.get());
    reader::Pump(100);
  }

  void TearDown() override {
    if (IsWindow(Node::Top)) win::SetWindowAccessible(Node::Top, nullptr);
  }

  std::unique_ptr<Node> Frame, Bar, Ready, Clock, Progress, Caption;
};

TEST_F(Win32Accessibility, TheTreeReadsWithTheSystemsRolesNamesAndValues) {
  std::string error;
  const std::vector<reader::Row> rows = reader::ReadTree(kTitle, error);
  ASSERT_FALSE(rows.empty()) << error;
  EXPECT_EQ(reader::Table(rows),
            "client | client | Accessibility test | - | 3\n"
            "client/1 | status bar |  | - | 2\n"
            "client/1/1 | static text | Ready | - | 0\n"
            "client/1/2 | static text | 12:00:00 | - | 0\n"
            "client/2 | progress bar |  | 40 | 0\n"
            "client/3 | static text | Label text | - | 0\n");
  ASSERT_EQ(rows.size(), 6u);
  const long roles[] = {kRoleClient, kRoleStatusBar,   kRoleText,
                        kRoleText,   kRoleProgressBar, kRoleText};
  // The top level's children are objects; the bar's panels its simple elements.
  const bool elements[] = {false, false, true, true, false, false};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].path);
    EXPECT_EQ(rows[i].role, roles[i]);
    EXPECT_EQ(rows[i].element, elements[i]);
    EXPECT_EQ((rows[i].state & kStateReadOnly) != 0,
              rows[i].role == kRoleText || rows[i].role == kRoleProgressBar);
    EXPECT_EQ(rows[i].state & kStateInvisible, 0u);
  }
}

// Places are the system's screen pixels: the window's client area as the
// system has it, and each object where it lies in it.
TEST_F(Win32Accessibility, PlacesAreInTheSystemsScreenPixels) {
  const systemside::WindowFacts facts = systemside::Facts(kTitle);
  ASSERT_TRUE(facts.found);
  std::string error;
  const std::vector<reader::Row> rows = reader::ReadTree(kTitle, error);
  ASSERT_EQ(rows.size(), 6u) << error;
  const int width = facts.clientRight - facts.clientLeft,
            height = facts.clientBottom - facts.clientTop;
  struct Place {
    long left, top, width, height;
  };
  const Place places[] = {{0, 0, width, height},     {0, height - 20, width, 20},
                          {0, height - 20, 100, 20}, {100, height - 20, 80, 20},
                          {10, 10, 200, 20},         {10, 40, 100, 16}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].path);
    EXPECT_EQ(rows[i].left, facts.clientLeft + places[i].left);
    EXPECT_EQ(rows[i].top, facts.clientTop + places[i].top);
    EXPECT_EQ(rows[i].width, places[i].width);
    EXPECT_EQ(rows[i].height, places[i].height);
  }
}

// What lies under a point of the screen, as the system finds it from the
// window's own object down through ours: a panel as an element of the bar,
// the progress bar, and the form where none of its children is.
TEST_F(Win32Accessibility, TheSystemFindsWhatLiesUnderAPoint) {
  const systemside::WindowFacts facts = systemside::Facts(kTitle);
  ASSERT_TRUE(facts.found);
  const int height = facts.clientBottom - facts.clientTop;
  struct Case {
    int x, y;
    long role;
    const char* name;
    bool element;
  };
  const Case cases[] = {{140, height - 10, kRoleText, "12:00:00", true},
                        {50, 20, kRoleProgressBar, "", false},
                        {250, 80, kRoleClient, kTitle, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool found = false;
    std::string error;
    const reader::Row r = reader::At(facts.clientLeft + c.x, facts.clientTop + c.y, found, error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(r.role, c.role);
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.element, c.element);
  }
}

// A panel whose text changes is told once, as a name change, though the
// producer says both its name and its text changed; a progress as a value
// change. Each is found by the event's child id and read as it is then.
TEST_F(Win32Accessibility, ChangesReachAnOutOfContextListenerWithTheirNewText) {
  reader::Listener listener;
  ASSERT_TRUE(listener.Listening());
  std::string error;
  ASSERT_FALSE(reader::ReadTree(kTitle, error).empty()) << error;
  Clock->SetName("12:00:01");
  Progress->SetPosition(41);
  Clock->SetName("12:00:01");  // no change
  reader::Pump(300);
  const std::vector<reader::Change> heard = listener.Take();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].event, kEventNameChange);
  EXPECT_EQ(heard[0].role, kRoleText);
  EXPECT_EQ(heard[0].name, "12:00:01");
  EXPECT_EQ(heard[1].event, kEventValueChange);
  EXPECT_EQ(heard[1].role, kRoleProgressBar);
  EXPECT_EQ(heard[1].value, "41");
}

// An object that does not show says so; the window without an object of
// ours gets the system's own.
TEST_F(Win32Accessibility, HiddenObjectsAreInvisibleAndAWindowWithoutATreeGetsTheSystemsOwn) {
  Caption->SetShowing(false);
  std::string error;
  std::vector<reader::Row> rows = reader::ReadTree(kTitle, error);
  ASSERT_EQ(rows.size(), 6u) << error;
  EXPECT_NE(rows[5].state & kStateInvisible, 0u);
  win::SetWindowAccessible(Node::Top, nullptr);
  rows = reader::ReadTree(kTitle, error);
  ASSERT_EQ(rows.size(), 1u) << error;
  EXPECT_EQ(rows[0].role, kRoleClient);
  EXPECT_EQ(rows[0].name, kTitle);
  EXPECT_EQ(rows[0].childCount, 0);
}

// What a reader holds may outlive what it stands for: it then answers "not
// connected" instead of reaching freed memory, and the rest goes on. Last:
// it destroys the window.
TEST_F(Win32Accessibility, AnObjectHeldPastItsControlAnswersNotConnected) {
  reader::Held progress(kTitle, "client/2"), frame(kTitle, "client");
  ASSERT_TRUE(progress.Valid());
  ASSERT_TRUE(frame.Valid());
  std::string name;
  EXPECT_EQ(progress.Name(name), 1L);  // S_FALSE: a progress bar without a name
  Progress.reset();
  EXPECT_EQ(progress.Name(name), kNotConnected);
  long count = 0;
  EXPECT_EQ(frame.ChildCount(count), 0L);
  EXPECT_EQ(count, 2);
  DestroyWindow(Node::Top);
  EXPECT_EQ(frame.Name(name), kNotConnected);
}

}  // namespace
