/*
 * Exercises an ordered list of items and the notifications it sends when it changes. The test
 * collection records each one in Updates, as an item's index when a single item changed or as "*"
 * for the whole list. Tests with setup steps clear that record first, so that only the operation
 * under test is left in it. A separate log, emptied before each test, outlives the collections and
 * shows whether destroying one notifies.
 */
#include <gtest/gtest.h>

#include "TestClasses.h"

namespace {

using Updates = std::vector<std::string>;

class CollectionTest : public ::testing::Test {
 protected:
  void SetUp() override { TestLog().clear(); }
  TTestItems Items;
};

TEST_F(CollectionTest, AddAndDeleteNotifyUnlessInABracket) {
  TTestItem* a = static_cast<TTestItem*>(Items.Add());
  Items.Add();
  EXPECT_EQ(Items.Updates, (Updates{"*", "*"}));
  EXPECT_EQ(a->Collection(), &Items);
  EXPECT_EQ(Items.Items(1)->Index(), 1);

  Items.Updates.clear();
  Items.BeginUpdate();
  // The bracket nests: only the EndUpdate that closes the outer one notifies, and the add, the
  // delete and the text change inside come out as a single "*".
  Items.BeginUpdate();
  Items.Add();
  Items.Delete(0);
  // Delete(0) removed the item that `a` pointed at, so the pointer is fetched again before use.
  a = Items.Items(0);
  a->SetText("x");
  Items.EndUpdate();
  EXPECT_TRUE(Items.Updates.empty()) << "inner EndUpdate does not notify";
  Items.EndUpdate();
  EXPECT_EQ(Items.Updates, (Updates{"*"}));
  EXPECT_EQ(Items.Count(), 2);
}

TEST_F(CollectionTest, ItemChangesNameTheItemOrTheWholeList) {
  Items.Add();
  Items.Add();
  Items.Updates.clear();
  Items.Items(1)->SetText("one");  // Changed(false)
  Items.Items(1)->SetWidth(5);     // Changed(true)
  // Moving item 0 to index 1 lets "one" slide down to 0, which the last check relies on.
  Items.Items(0)->SetIndex(1);     // moves, then Changed(true)
  EXPECT_EQ(Items.Updates, (Updates{"1", "*", "*"}));
  EXPECT_EQ(Items.Items(0)->Text(), "one");
}

TEST_F(CollectionTest, BadIndexesRaiseListErrors) {
  Items.Add();
  // With one item, only index 0 can be read or deleted, while Insert also takes 1, the append
  // position; 2 is the first index it refuses.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { Items.GetItem(1); }, "List index out of bounds (1)"},
      {[&] { Items.Items(-1); }, "List index out of bounds (-1)"},
      {[&] { Items.Delete(3); }, "List index out of bounds (3)"},
      {[&] { Items.Insert(2); }, "List index out of bounds (2)"},
  };
  for (const auto& [call, message] : cases) {
    try {
      call();
      ADD_FAILURE() << message;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
  EXPECT_EQ(Items.Count(), 1);
}

TEST_F(CollectionTest, InsertPlacesTheNewItem) {
  Items.Add()->SetIndex(0);
  static_cast<TTestItem*>(Items.Insert(0))->SetText("first");
  EXPECT_EQ(Items.Items(0)->Text(), "first");
  static_cast<TTestItem*>(Items.Insert(2))->SetText("last");
  EXPECT_EQ(Items.Items(2)->Text(), "last");
}

TEST_F(CollectionTest, ClearAndAssignNotifyOnce) {
  for (int i = 0; i < 3; ++i) Items.Add();
  Items.Updates.clear();
  Items.Clear();
  EXPECT_EQ(Items.Updates, (Updates{"*"}));
  Items.Clear();
  EXPECT_EQ(Items.Updates, (Updates{"*"})) << "clearing an empty list changes nothing";

  TTestItems source;
  for (int i = 0; i < 3; ++i) {
    auto* item = static_cast<TTestItem*>(source.Add());
    item->SetText("t" + std::to_string(i));
    item->SetWidth(10 * i);
    item->SetAlignment(taRight);
    item->Picture()->Bytes = {std::uint8_t(i)};
  }
  // Gives the target an item of its own: Assign must replace it, so the count ends at 3 and not 4.
  Items.Add();
  Items.Updates.clear();
  Items.Assign(&source);
  EXPECT_EQ(Items.Updates, (Updates{"*"}));
  ASSERT_EQ(Items.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Items.Items(i)->Text(), "t" + std::to_string(i));
    EXPECT_EQ(Items.Items(i)->Width(), 10 * i);
    EXPECT_EQ(Items.Items(i)->Alignment(), taRight);
    EXPECT_EQ(Items.Items(i)->Picture()->Bytes, std::vector<std::uint8_t>{std::uint8_t(i)});
    // The copies are new objects, so the source keeps its own three.
    EXPECT_NE(Items.Items(i), source.Items(i));
  }
  EXPECT_EQ(source.Count(), 3);
}

TEST_F(CollectionTest, AssignFromNilOrAnotherClassFails) {
  Items.Add();
  TTestFont font;
  const std::pair<TPersistent*, const char*> cases[] = {
      {nullptr, "Cannot assign a nil to a TTestItems"},
      {&font, "Cannot assign a TTestFont to a TTestItems"},
  };
  for (const auto& [source, message] : cases) {
    try {
      Items.Assign(source);
      ADD_FAILURE() << message;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
  // A refused source must leave the list as it was, not already emptied for the copy.
  EXPECT_EQ(Items.Count(), 1);
}

TEST_F(CollectionTest, DestructionNotifiesNothing) {
  auto* items = new TTestItems;
  items->Add();
  items->Add();
  // Emptied after the adds, so that anything logged later comes from the destructor.
  TestLog().clear();
  delete items;
  EXPECT_TRUE(TestLog().empty());
}

TEST_F(CollectionTest, DeletingAnItemRemovesItAndNotifies) {
  Items.Add();
  TTestItem* second = static_cast<TTestItem*>(Items.Add());
  Items.Updates.clear();
  // Deleted directly and not through the collection, so the item has to take itself out of the
  // list.
  delete Items.Items(0);
  EXPECT_EQ(Items.Updates, (Updates{"*"}));
  EXPECT_EQ(Items.Count(), 1);
  EXPECT_EQ(second->Index(), 0);
}

TEST_F(CollectionTest, OwnerAndNamePath) {
  TTestWidget bar(nullptr);
  bar.SetName("StatusBar1");
  bar.Panels()->Add();
  TTestItem* item = static_cast<TTestItem*>(bar.Panels()->Add());
  EXPECT_EQ(bar.Panels()->GetOwner(), &bar);
  EXPECT_EQ(item->GetOwner(), bar.Panels());
  EXPECT_EQ(bar.Panels()->GetNamePath(), "StatusBar1.Panels");
  EXPECT_EQ(item->GetNamePath(), "StatusBar1.Panels[1]");
  EXPECT_EQ(item->DisplayName(), "TTestItem");
  // With no owner there is no path to build, and the class name stands in.
  EXPECT_EQ(Items.GetNamePath(), "TTestItems");
}

TEST_F(CollectionTest, ItemsMoveBetweenCollections) {
  TTestItems other;
  TTestItem* item = static_cast<TTestItem*>(Items.Add());
  Items.Updates.clear();
  item->SetCollection(&other);
  EXPECT_EQ(Items.Count(), 0);
  EXPECT_EQ(other.Count(), 1);
  EXPECT_EQ(Items.Updates, (Updates{"*"}));
  EXPECT_EQ(other.Updates, (Updates{"*"}));
}

}  // namespace
