/*
 * Checks how components are owned, named and freed, and how their metaclasses describe, create and
 * look them up. The classes under test write to a shared log, which the fixture empties before
 * each test so that the order of destruction can be compared exactly. Properties are reached
 * through the metaclass by name, with their kinds, ranges and defaults, and a default decides
 * whether a value counts as stored. The last tests cover the registries, which outlive a single
 * test: classes registered in one remain known in the next unless they are unregistered.
 */
#include <gtest/gtest.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClass.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/classes/Properties.h>

#include "TestClasses.h"

namespace {

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { TestLog().clear(); }
};

TEST_F(ComponentTest, OwnerFreesOwnedComponentsLastFirst) {
  auto* form = new TTestForm(nullptr);
  form->SetName("Form1");
  for (const char* name : {"A", "B", "C"}) {
    // Creation goes through the metaclass, as it does when only the class is known at run time. It
    // returns a plain TComponent, hence the cast.
    auto* w = static_cast<TTestWidget*>(TTestWidget::StaticClass()->CreateComponent(form));
    w->SetName(name);
  }
  ASSERT_EQ(form->ComponentCount(), 3);
  EXPECT_EQ(form->Components(1)->Name(), "B");
  EXPECT_EQ(form->Components(1)->ComponentIndex(), 1);
  EXPECT_EQ(form->FindComponent("c"), form->Components(2));
  EXPECT_EQ(form->FindComponent("D"), nullptr);
  // Drops what creating and naming the components may have logged, so that only the deletion is
  // compared. The form logs its own destruction before its components go, last created first.
  TestLog().clear();
  delete form;
  EXPECT_EQ(TestLog(),
            (std::vector<std::string>{"Form1.Destroy", "C.Destroy", "B.Destroy", "A.Destroy"}));
}

TEST_F(ComponentTest, DeletedComponentLeavesItsOwnerAndField) {
  TTestForm form(nullptr);
  auto* w = new TTestWidget(&form);
  w->SetName("Widget1");
  EXPECT_EQ(form.Widget1, w) << "naming binds the owner's published field";
  // The field is bound by name, so a rename to something that matches no field must clear it. A
  // stale pointer would otherwise survive the widget.
  w->SetName("Other");
  EXPECT_EQ(form.Widget1, nullptr);
  w->SetName("Widget1");
  delete w;
  EXPECT_EQ(form.ComponentCount(), 0);
  EXPECT_EQ(form.Widget1, nullptr);
}

TEST_F(ComponentTest, BadNamesAreRefused) {
  TTestForm form(nullptr);
  TTestWidget* w = new TTestWidget(&form);
  w->SetName("Widget2");
  TTestWidget* other = new TTestWidget(&form);
  // The first name differs from Widget2 only in case, which still makes it a duplicate within the
  // same owner. The message quotes the name as it was asked for.
  const std::pair<const char*, const char*> cases[] = {
      {"widget2", "A component named widget2 already exists"},
      {"1abc", "'1abc' is not a valid component name"},
      {"a b", "'a b' is not a valid component name"},
  };
  for (const auto& [name, message] : cases) {
    try {
      other->SetName(name);
      ADD_FAILURE() << name;
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
  // A refused name leaves the component as it was, here still unnamed.
  EXPECT_EQ(other->Name(), "");
  w->SetName("WIDGET2");  // renaming itself with another case is fine
  EXPECT_EQ(w->Name(), "WIDGET2");
  // The form owns two components, at 0 and 1, so 2 is the first index out of range.
  EXPECT_THROW(form.Components(2), EListError);
}

TEST_F(ComponentTest, StatesAndLoaded) {
  TTestWidget w(nullptr);
  w.SetComponentState({csLoading, csReading});
  EXPECT_TRUE(w.ComponentState().Contains(csReading));
  // Excluding csReading leaves csLoading set, and Loaded is what clears that one. The state is
  // empty only after both calls.
  w.ExcludeState(csReading);
  w.Loaded();
  EXPECT_TRUE(w.ComponentState().Empty());
}

TEST_F(ComponentTest, VirtualConstructorsFollowTheClass) {
  EXPECT_TRUE(TComponent::StaticClass()->CanCreateComponent());
  EXPECT_TRUE(TTestForm::StaticClass()->CanCreateComponent());
  // Components and collection items are created through separate constructors, and a metaclass may
  // offer one without the other. TCollection offers no item constructor.
  EXPECT_FALSE(TTestItem::StaticClass()->CanCreateComponent());
  EXPECT_TRUE(TTestItem::StaticClass()->CanCreateItem());
  EXPECT_FALSE(TCollection::StaticClass()->CanCreateItem());

  TTestForm form(nullptr);
  TComponent* c = TTestForm::StaticClass()->CreateComponent(&form);
  // The object has the class of the metaclass that created it, although the call returns it as a
  // TComponent.
  EXPECT_EQ(c->ClassType(), TTestForm::StaticClass());
  EXPECT_EQ(c->Owner(), &form);
}

TEST_F(ComponentTest, PublishedPropertiesAreInheritedBaseFirst) {
  std::vector<std::string> names;
  for (const TPropInfo* p : TTestForm::StaticClass()->Properties()) names.push_back(p->Name());
  const std::vector<std::string> expected = {
      "Name", "Tag",    "Left",   "Width", "Visible", "Color",   "Caption", "Alignment",
      "Font", "Bitmap", "Panels", "Small", "Word",    "OnClick", "OnChange"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(TTestForm::StaticClass()->FindProperty("font")->Kind(), TTypeKind::Class);
  EXPECT_EQ(TTestForm::StaticClass()->FindProperty("Panels")->Kind(), TTypeKind::Collection);
  // Methods, like properties, are found whatever the case of the name. This one belongs to the
  // form's class, so the widget's metaclass does not know it.
  EXPECT_NE(TTestForm::StaticClass()->FindMethod("timer1timer"), nullptr);
  EXPECT_EQ(TTestWidget::StaticClass()->FindMethod("Timer1Timer"), nullptr);
}

TEST_F(ComponentTest, PropertiesByNameWithDefaultsAndRanges) {
  TTestWidget w(nullptr);
  SetOrdProp(&w, "Width", 77);
  EXPECT_EQ(w.Width(), 77);
  EXPECT_EQ(GetOrdProp(&w, "Color"), clBtnFace);
  SetStrProp(&w, "Caption", "Hi");
  EXPECT_EQ(GetStrProp(&w, "caption"), "Hi");
  EXPECT_EQ(GetObjectProp(&w, "Font"), w.Font());
  // 128 is one more than a signed byte can hold. A value out of range, an unknown name and a
  // property of the wrong kind all raise the same exception class.
  EXPECT_THROW(SetOrdProp(&w, "Small", 128), EConvertError);
  EXPECT_THROW(SetOrdProp(&w, "Nope", 1), EConvertError);
  EXPECT_THROW(GetStrProp(&w, "Width"), EConvertError);

  const TMetaClass* meta = TTestWidget::StaticClass();
  EXPECT_TRUE(meta->FindProperty("Width")->IsStored(&w));
  // 50 is the default of Width, so the value no longer needs storing, even though it was set
  // explicitly.
  SetOrdProp(&w, "Width", 50);
  EXPECT_FALSE(meta->FindProperty("Width")->IsStored(&w)) << "holds its default";
  EXPECT_FALSE(meta->FindProperty("Name")->IsStored(&w)) << "never stored";
  EXPECT_FALSE(meta->FindProperty("OnClick")->IsStored(&w));
  w.OnClick = [](TObject*) {};
  EXPECT_TRUE(meta->FindProperty("OnClick")->IsStored(&w));
  // A lambda is not a published method, so the event counts as stored but has no method name to
  // give.
  EXPECT_EQ(static_cast<const TEventPropInfo*>(meta->FindProperty("OnClick"))->MethodName(&w), "");
}

// A class that publishes a base's property by name may give it a default of
// its own; the base keeps its default, and an unknown name is refused.
TEST_F(ComponentTest, PublishedByNameWithADefaultOfItsOwn) {
  struct TWideWidget : TTestWidget {
    using TTestWidget::TTestWidget;
  };
  // This metaclass is local and never registered. Publishing Width again replaces the inherited
  // entry instead of adding one, which is why the property counts are equal at the end.
  const TMetaClass wide =
      TMetaClassBuilder<TWideWidget, TTestWidget>("TWideWidget").Publish({"Width"}).Default(80);
  TTestWidget w(nullptr);
  w.SetWidth(50);
  EXPECT_FALSE(TTestWidget::StaticClass()->FindProperty("Width")->IsStored(&w));
  // The same 50 is the default for TTestWidget but not for the wider class, whose default is 80.
  // Each metaclass judges the value by its own default.
  EXPECT_TRUE(wide.FindProperty("Width")->IsStored(&w));
  w.SetWidth(80);
  EXPECT_FALSE(wide.FindProperty("Width")->IsStored(&w));
  EXPECT_EQ(wide.Properties().size(), TTestWidget::StaticClass()->Properties().size());

  try {
    TMetaClass bad = TMetaClassBuilder<TWideWidget, TTestWidget>("TWideWidget").Publish({"Depth"});
    ADD_FAILURE() << "an unknown name was published";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "TWideWidget publishes Depth, which no base class declares");
  }
}

TEST_F(ComponentTest, PersistentAssignNamesBothClasses) {
  TTestFont font;
  TTestBlob blob;
  font.Height = 9;
  TTestFont copy;
  copy.Assign(&font);
  EXPECT_EQ(copy.Height, 9);
  try {
    font.Assign(&blob);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TTestBlob to a TTestFont");
  }
  // Assigning null is refused with the same exception, not treated as clearing the object.
  EXPECT_THROW(blob.Assign(nullptr), EConvertError);
}

TEST_F(ComponentTest, ClassAndComponentRegistries) {
  RegisterComponents("Samples", {TTestWidget::StaticClass()});
  RegisterComponents("System", {TTestTimer::StaticClass(), TTestWidget::StaticClass()});
  // Registering a class twice on a page adds no second entry, while one class may stand on several
  // pages, as TTestWidget does here.
  RegisterComponents("Samples", {TTestWidget::StaticClass()});
  EXPECT_EQ(GetRegisteredComponents("Samples"),
            (std::vector<const TMetaClass*>{TTestWidget::StaticClass()}));
  EXPECT_EQ(GetRegisteredComponents("System").size(), 2u);
  EXPECT_EQ(FindComponentPage(TTestTimer::StaticClass()), "System");
  EXPECT_TRUE(GetRegisteredComponents("Nope").empty());

  EXPECT_EQ(FindClass("ttesttimer"), TTestTimer::StaticClass());
  EXPECT_EQ(GetClass("TNope"), nullptr);
  try {
    FindClass("TNope");
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TNope not found");
  }
  // A different metaclass object under a name already taken. Identity decides, not the name, since
  // registering the same object again is allowed.
  static const TMetaClass impostor("TTestTimer", TComponent::StaticClass());
  EXPECT_THROW(RegisterClass(&impostor), EInvalidOperation);
}

// A class registered by name is built at its first look-up, and only then.
int gLazyBuilt = 0;
// The counter goes up at each call, while the static metaclass is built once. It therefore shows
// how often the registry calls the function, not merely that the class exists.
const TMetaClass* LazyClass() {
  ++gLazyBuilt;
  static const TMetaClass meta("TTestLazy", TComponent::StaticClass());
  return &meta;
}
const TMetaClass* MisnamedClass() {
  static const TMetaClass meta("TTestSomethingElse", TComponent::StaticClass());
  return &meta;
}

TEST_F(ComponentTest, ClassesRegisteredByNameAreBuiltAtTheirFirstLookUp) {
  // Registration keeps the function without calling it, so the count is still 0 after both lines.
  // The first look-up raises it to 1, and later ones reuse the class it returned.
  RegisterClass("TTestLazy", &LazyClass);
  RegisterClass("TTestLazy", &LazyClass);  // the same class again: harmless
  EXPECT_EQ(gLazyBuilt, 0);
  const TMetaClass* found = FindClass("ttestlazy");
  EXPECT_EQ(gLazyBuilt, 1);
  EXPECT_EQ(found->ClassName(), "TTestLazy");
  EXPECT_EQ(GetClass("TTestLazy"), found);
  EXPECT_EQ(gLazyBuilt, 1);
  RegisterClass(found);  // the built class itself: harmless too
  // Another class under a taken name, either way round.
  static const TMetaClass other("TTestLazy", TComponent::StaticClass());
  EXPECT_THROW(RegisterClass(&other), EInvalidOperation);
  RegisterClass(TTestTimer::StaticClass());
  // The name belongs to a class registered as an object, and a function under that name is refused
  // without being called.
  EXPECT_THROW(RegisterClass("TTestTimer", &LazyClass), EInvalidOperation);
  // A name that is not the class's is told at the look-up.
  RegisterClass("TTestMisnamed", &MisnamedClass);
  try {
    GetClass("TTestMisnamed");
    ADD_FAILURE();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "The class registered as TTestMisnamed is named TTestSomethingElse");
  }
  // Removes the function along with the built class. If it stayed behind, the next look-up would
  // simply bring the class back.
  UnRegisterClass(found);
  EXPECT_EQ(GetClass("TTestLazy"), nullptr);
}

}  // namespace
