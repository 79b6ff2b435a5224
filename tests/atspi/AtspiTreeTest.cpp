// The AT-SPI bridge's copy of the tree and the events it derives from two
// copies, on a small tree of objects of the test's own.
#include <gtest/gtest.h>

#include <brix/windows/atspi/AtspiTree.h>

namespace {

using namespace win;
using namespace win::atspi;

// Each override returns a public field, so a test changes the tree by writing to a field and
// taking another snapshot. Nodes hold plain pointers to one another and own nothing.
class TNode : public Accessible {
 public:
  TNode(AccessibleRole role, std::string name, TNode* parent = nullptr)
      : FRole(role), FName(std::move(name)), FParent(parent) {
    // Children are appended in the order they are constructed, and that order gives their index.
    // Nothing takes a node out again when it is destroyed, so a test that removes one erases it
    // from FChildren itself.
    if (parent) parent->FChildren.push_back(this);
  }
  AccessibleRole Role() const override { return FRole; }
  std::string Name() const override { return FName; }
  // A label's text is its name. Changing FName on a label therefore shows up twice, as a new name
  // and as changed text.
  bool HasText() const override { return FRole == AccessibleRole::Label; }
  std::string Text() const override { return FName; }
  Accessible* Parent() const override { return FParent; }
  int ChildCount() const override { return int(FChildren.size()); }
  Accessible* Child(int i) const override {
    return i >= 0 && i < ChildCount() ? FChildren[std::size_t(i)] : nullptr;
  }
  AccessibleStates States() const override { return FStates; }
  std::optional<AccessibleValue> Value() const override { return FValue; }
  std::optional<RECT> Extents() const override { return FRect; }
  HWND Window() const override { return nullptr; }

  AccessibleRole FRole;
  std::string FName;
  TNode* FParent;
  std::vector<TNode*> FChildren;
  AccessibleStates FStates = AccessibleState::Visible | AccessibleState::Showing;
  std::optional<AccessibleValue> FValue;
  std::optional<RECT> FRect;
};

// A frame with a status bar of two panels and a progress bar.
struct Demo {
  // Parents are declared before their children because each child's constructor writes into its
  // parent's FChildren. The bar ends up with panel1 at 0, clock at 1 and progress at 2.
  TNode frame{AccessibleRole::Frame, "Window"};
  TNode bar{AccessibleRole::StatusBar, "", &frame};
  TNode panel1{AccessibleRole::Label, "Ready", &bar};
  TNode clock{AccessibleRole::Label, "12:00:00", &bar};
  TNode progress{AccessibleRole::ProgressBar, "", &bar};
  // Kept for the life of the Demo and passed to every snapshot, so an object has the same id in
  // two copies and they can be compared.
  IdTable ids;
  Demo() {
    progress.FValue = AccessibleValue{0, 100, 10};
    frame.FRect = RECT{100, 200, 500, 400};
    clock.FRect = RECT{300, 380, 400, 400};
  }
  Snapshot Take(bool windowRelativeOnly = false) {
    return TakeSnapshot({&frame}, ids, windowRelativeOnly);
  }
};

TEST(AtspiTreeTest, TheSnapshotKeepsPathsIndexesRolesTextAndValues) {
  Demo d;
  Snapshot s = d.Take();
  ASSERT_EQ(s.topLevels.size(), 1u);
  const Node* frame = s.Find(s.topLevels[0]);
  ASSERT_TRUE(frame && frame->topLevel);
  EXPECT_EQ(frame->parent, kApplicationId);
  const Node* bar = s.Find(frame->children.at(0));
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->children.size(), 3u);
  const Node* clock = s.Find(bar->children[1]);
  EXPECT_EQ(clock->indexInParent, 1);
  EXPECT_EQ(clock->parent, bar->id);
  EXPECT_EQ(RoleNumber(clock->role), 29u);
  EXPECT_STREQ(RoleName(bar->role), "status bar");
  EXPECT_EQ(clock->text, "12:00:00");
  EXPECT_FALSE(bar->text.has_value());
  EXPECT_EQ(s.Find(bar->children[2])->value, (AccessibleValue{0, 100, 10}));
  // Extents: the screen's, and the window's from the frame's corner.
  EXPECT_EQ(clock->screen, (RECT{300, 380, 400, 400}));
  // Relative to the frame's corner at (100, 200): left 300 - 100 = 200, top 380 - 200 = 180, right
  // 400 - 100 = 300, bottom 400 - 200 = 200.
  EXPECT_EQ(clock->window, (RECT{200, 180, 300, 200}));
  EXPECT_EQ(frame->window, (RECT{0, 0, 400, 200}));
  // Where the display knows no screen, the window's are all there is.
  Snapshot relative = d.Take(true);
  // The ids come from the same table, so the clock's id from the first snapshot finds it in this
  // one.
  EXPECT_EQ(relative.Find(clock->id)->screen, (RECT{200, 180, 300, 200}));
}

TEST(AtspiTreeTest, StatesMapToAtspiNumbers) {
  namespace S = AccessibleState;
  // One state of the tree may set more than one bit of the AT-SPI set.
  EXPECT_EQ(States(S::Enabled), (StateSet(1) << 8) | (StateSet(1) << 24));  // enabled, sensitive
  EXPECT_EQ(States(S::Checkable), StateSet(1) << 41);  // in the second word on the bus
  EXPECT_EQ(States(S::Active | S::Focused | S::Showing | S::Visible),
            (StateSet(1) << 1) | (StateSet(1) << 12) | (StateSet(1) << 25) | (StateSet(1) << 30));
  // States in the second set are left out of the names: checked is in both sets, so only active
  // remains.
  EXPECT_EQ(StateNames(States(S::Active | S::Checked), States(S::Checked)),
            std::vector<std::string>{"active"});
}

TEST(AtspiTreeTest, IdsAreNeverUsedTwice) {
  IdTable ids;
  TNode a{AccessibleRole::Label, "a"};
  std::uint32_t first = ids.IdOf(&a);
  EXPECT_EQ(ids.IdOf(&a), first);
  // Forget has to be called when an object goes away. Without it, a new object at the same address
  // would get the old id and be taken for the old object.
  ids.Forget(&a);
  EXPECT_NE(ids.IdOf(&a), first);  // the same address, another object
}

TEST(AtspiTreeTest, ChangesAreTheEventsAScreenReaderHears) {
  Demo d;
  Snapshot before = d.Take();
  d.clock.FName = "12:00:01";
  d.progress.FValue->current = 20;
  d.frame.FStates |= AccessibleState::Active;
  // The constructor hangs the node on the bar as its fourth child, so this line alone changes the
  // tree, and the addition is expected at index 3.
  TNode added{AccessibleRole::Label, "New", &d.bar};
  Snapshot after = d.Take();
  std::uint32_t clock = d.ids.IdOf(&d.clock), bar = d.ids.IdOf(&d.bar),
                frame = d.ids.IdOf(&d.frame), progress = d.ids.IdOf(&d.progress);
  using K = Event::Kind;
  auto e = [](K kind, std::uint32_t id, std::string detail, int d1, int d2) {
    return Event{kind, id, std::move(detail), d1, d2};
  };
  // The vectors are compared whole, so the order counts too: first the changes of nodes present in
  // both copies, from the frame down, then the child added to the bar.
  std::vector<Event> expected;
  expected.push_back(e(K::StateChanged, frame, "active", 1, 0));
  expected.back().number = 0;
  expected.push_back(e(K::Activate, frame, "", 0, 0));
  expected.back().text = "Window";
  expected.push_back(e(K::PropertyChange, clock, "accessible-name", 0, 0));
  expected.back().text = "12:00:01";
  // Replaced text is told as a deletion of the old text followed by an insertion of the new. Both
  // start at offset 0 and span 8 characters, the length of "12:00:00".
  expected.push_back(e(K::TextChanged, clock, "delete", 0, 8));
  expected.back().text = "12:00:00";
  expected.push_back(e(K::TextChanged, clock, "insert", 0, 8));
  expected.back().text = "12:00:01";
  expected.push_back(e(K::PropertyChange, progress, "accessible-value", 0, 0));
  expected.back().number = 20;
  expected.push_back(e(K::ChildrenChanged, bar, "add", 3, 0));
  expected.back().child = d.ids.IdOf(&added);
  EXPECT_EQ(Changes(before, after), expected);

  // Removed: told on the parent with the index it had.
  d.bar.FChildren.erase(d.bar.FChildren.begin());
  // The node is already out of the bar's list, so the next snapshot does not reach it and gives it
  // no new id.
  d.ids.Forget(&d.panel1);
  Snapshot later = d.Take();
  std::vector<Event> removed = Changes(after, later);
  // The clock and the progress bar each moved down one index when panel1 left, yet that raises no
  // event of its own: the removal at index 0 is the only one.
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].kind, K::ChildrenChanged);
  EXPECT_EQ(removed[0].detail, "remove");
  EXPECT_EQ(removed[0].id, bar);
  EXPECT_EQ(removed[0].detail1, 0);
  // Nothing changed, nothing told.
  EXPECT_TRUE(Changes(later, d.Take()).empty());
}

// The string has four bytes but three characters, as the accented letter takes two bytes in UTF-8.
// An end of -1 means the end of the text, an end beyond it is cut back, and a start beyond it
// gives an empty string.
TEST(AtspiTreeTest, TextOffsetsCountCharactersNotBytes) {
  const std::string text = "a\xC3\xA9z";  // a, e-acute, z
  EXPECT_EQ(CharacterCount(text), 3);
  EXPECT_EQ(Characters(text, 1, 2), "\xC3\xA9");
  EXPECT_EQ(Characters(text, 0, -1), text);
  EXPECT_EQ(Characters(text, 2, 10), "z");
  EXPECT_EQ(Characters(text, 5, 7), "");
}

}  // namespace
