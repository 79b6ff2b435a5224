// Popup menus and actions as definitions name them: references by name,
// resolved after the whole definition, cleared when the component goes; the
// menu's item tree read and written as nested objects.
#include <gtest/gtest.h>

#include <memory>

#include <brix/classes/BasicAction.h>
#include <brix/classes/ClassRegistry.h>
#include <brix/classes/FormReader.h>
#include <brix/classes/FormWriter.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/CustomControl.h>
#include <brix/vcl/Menus.h>

#include "VclFixture.h"

namespace {

// A control that publishes the two references.
class TMenuHolder : public TCustomControl {
 public:
  static const TMetaClass* StaticClass() {
    // Built on the first call and kept until the program ends, so registration, unregistration and
    // ClassType() all use the same address.
    static const TMetaClass Meta = TMetaClassBuilder<TMenuHolder, TCustomControl>("TMenuHolder")
                                       .Publish({"Action", "PopupMenu"});
    return &Meta;
  }
  const TMetaClass* ClassType() const override { return StaticClass(); }
  explicit TMenuHolder(TComponent* AOwner) : TCustomControl(AOwner) {}
};

// A concrete action for definitions to name; executing it does nothing but report success.
class TTestAction : public TBasicAction {
 public:
  static const TMetaClass* StaticClass() {
    static const TMetaClass Meta = TMetaClassBuilder<TTestAction, TBasicAction>("TTestAction");
    return &Meta;
  }
  const TMetaClass* ClassType() const override { return StaticClass(); }
  explicit TTestAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  bool Execute() override { return true; }
};

// A form with a handler for menu items.
class TMenuForm : public TForm {
 public:
  static const TMetaClass* StaticClass() {
    // Ties the name to the member function, which lets "OnClick = SayHelloClick" in a definition
    // find it.
    static const TMetaClass Meta = TMetaClassBuilder<TMenuForm, TForm>("TMenuForm")
                                       .Method("SayHelloClick", &TMenuForm::SayHelloClick);
    return &Meta;
  }
  const TMetaClass* ClassType() const override { return StaticClass(); }
  explicit TMenuForm(TComponent* AOwner) : TForm(AOwner, 0) {}

  // Remembers the last item clicked, so tests can tell both that the handler ran and for which
  // item.
  void SayHelloClick(TObject* Sender) { LastSender = Sender; }
  TObject* LastSender = nullptr;
};

class MenusTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    // The reader looks classes up by name, so these two must be registered before a definition
    // mentions them. TearDown takes them out again, leaving the registry as it was for other
    // tests.
    RegisterClasses({TMenuHolder::StaticClass(), TTestAction::StaticClass()});
  }
  void TearDown() override {
    UnRegisterClass(TMenuHolder::StaticClass());
    UnRegisterClass(TTestAction::StaticClass());
    VclTest::TearDown();
  }

  // A form owned by the application, as CreateForm makes them.
  static TMenuForm* ReadForm(const char* Text) {
    auto* form = new TMenuForm(Application);
    try {
      ReadComponentDefinition(form, Text);
    } catch (...) {
      // A failed read must not leave a half-built form with the application, so it is deleted
      // before the exception goes on.
      delete form;
      throw;
    }
    return form;
  }

  template <class T>
  static T* Find(TComponent* Root, const char* Name) {
    // The cast gives null both for an unknown name and for a component of another type; either is
    // recorded as a failure under that name.
    auto* found = dynamic_cast<T*>(Root->FindComponent(Name));
    EXPECT_NE(found, nullptr) << Name;
    return found;
  }
};

// The menu before and after the control that names it, and an item inside
// a submenu: every form of reference the reader sees.
constexpr char kMenuForm[] = R"(object MenuForm: TMenuForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object EarlyMenu: TPopupMenu
  end
  object Before: TMenuHolder
    Left = 8
    Top = 8
    Width = 100
    Height = 20
    PopupMenu = EarlyMenu
  end
  object After: TMenuHolder
    Left = 8
    Top = 32
    Width = 100
    Height = 20
    Action = Act1
    PopupMenu = BarMenu
  end
  object BarMenu: TPopupMenu
    Alignment = paRight
    object Item1: TMenuItem
      Caption = '&Hello'
      ShortCut = 16465
      OnClick = SayHelloClick
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object More: TMenuItem
      Caption = 'More'
      object Radio1: TMenuItem
        Caption = 'One'
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
      object Radio2: TMenuItem
        Caption = 'Two'
        GroupIndex = 1
        RadioItem = True
      end
    end
  end
  object Act1: TTestAction
  end
end
)";

TEST_F(MenusTest, ReferencesResolveForwardAndBackward) {
  TMenuForm* form = ReadForm(kMenuForm);
  auto* menu = Find<TPopupMenu>(form, "BarMenu");
  // EarlyMenu stands before its user, while BarMenu and Act1 stand after theirs. The latter two
  // can be connected only once the whole definition has been read.
  EXPECT_EQ(Find<TMenuHolder>(form, "Before")->PopupMenu(), Find<TPopupMenu>(form, "EarlyMenu"));
  EXPECT_EQ(Find<TMenuHolder>(form, "After")->PopupMenu(), menu);
  EXPECT_EQ(Find<TMenuHolder>(form, "After")->Action(), Find<TBasicAction>(form, "Act1"));
}

TEST_F(MenusTest, ItemTreeIsReadAsNestedObjectsOwnedByTheForm) {
  TMenuForm* form = ReadForm(kMenuForm);
  TPopupMenu* menu = Find<TPopupMenu>(form, "BarMenu");
  TMenuItem* root = menu->Items();
  // Item1, N1 and More sit directly under the root item; the two radio items belong to More. Stops
  // on a mismatch because the items are indexed below.
  ASSERT_EQ(root->Count(), 3);
  EXPECT_EQ(root->Items(0)->Caption(), "&Hello");
  // The stored 16465 is 16384 for Ctrl plus 81 for Q.
  EXPECT_EQ(root->Items(0)->ShortCut(), TShortCut('Q' | scCtrl));
  // A caption of a single dash makes the item a separator.
  EXPECT_TRUE(root->Items(1)->IsLine());
  TMenuItem* more = root->Items(2);
  ASSERT_EQ(more->Count(), 2);
  EXPECT_EQ(more->Items(1)->Parent(), more);
  EXPECT_EQ(more->Items(1)->GetParentComponent(), more);
  // For a top-level item the parent component is the menu, not the hidden root item that holds it.
  // For a nested item it is the item above.
  EXPECT_EQ(root->Items(0)->GetParentComponent(), menu);
  // Nesting decides the parent only; the form owns items at every depth, which is why they can be
  // found by name on the form.
  EXPECT_EQ(more->Items(0)->Owner(), form);
  EXPECT_EQ(menu->Alignment(), paRight);
  // The definition does not mention AutoPopup, so this is the default.
  EXPECT_TRUE(menu->AutoPopup());

  // A radio item checked unchecks its group; Click leaves Checked alone.
  more->Items(1)->SetChecked(true);
  // Both radio items have GroupIndex 1, and Radio1 was read as checked, so checking Radio2 has to
  // clear it.
  EXPECT_FALSE(more->Items(0)->Checked());
  more->Items(1)->Click();
  EXPECT_TRUE(more->Items(1)->Checked());
}

TEST_F(MenusTest, OnClickIsBoundByName) {
  TMenuForm* form = ReadForm(kMenuForm);
  TMenuItem* hello = Find<TMenuItem>(form, "Item1");
  hello->Click();
  EXPECT_EQ(form->LastSender, hello);
  // Reset first, since the earlier click left the same item here and would hide a handler that
  // wrongly stayed silent or ran again.
  form->LastSender = nullptr;
  hello->SetEnabled(false);
  hello->Click();
  EXPECT_EQ(form->LastSender, nullptr);
}

TEST_F(MenusTest, WrittenDefinitionReadsBackToTheSameText) {
  TMenuForm* form = ReadForm(kMenuForm);
  // The comparison is exact, so kMenuForm has to stay in the form the writer produces, including
  // property order and indentation. A property added there with its default value could break this
  // test.
  EXPECT_EQ(WriteComponentDefinition(form), kMenuForm);
}

TEST_F(MenusTest, DottedNameRefersToAComponentOfAnotherForm) {
  // The name Form2 comes from the definition's first line, and the dotted reference below finds
  // the form by it. This form must therefore be read first.
  TMenuForm* other =
      ReadForm("object Form2: TMenuForm\n  object SharedMenu: TPopupMenu\n  end\nend\n");
  TMenuForm* form = ReadForm(
      "object MenuForm: TMenuForm\n"
      "  object Holder: TMenuHolder\n"
      "    PopupMenu = Form2.SharedMenu\n"
      "  end\n"
      "end\n");
  auto* holder = Find<TMenuHolder>(form, "Holder");
  EXPECT_EQ(holder->PopupMenu(), Find<TPopupMenu>(other, "SharedMenu"));
  // A component of another form is written back with its form's name in front; the bare name would
  // refer to this form.
  EXPECT_NE(WriteComponentDefinition(form).find("    PopupMenu = Form2.SharedMenu\n"),
            AnsiString::npos);

  // The other form goes first: the reference across owners is cleared.
  delete other;
  // The menu and the holder have different owners, so the clearing cannot depend on a shared form
  // being destroyed.
  EXPECT_EQ(holder->PopupMenu(), nullptr);
}

TEST_F(MenusTest, FreedMenuOrActionClearsTheControlsPointer) {
  TMenuForm* form = ReadForm(kMenuForm);
  auto* after = Find<TMenuHolder>(form, "After");
  delete Find<TPopupMenu>(form, "BarMenu");
  // Only the menu was deleted; the holder lives on and must not keep a dangling pointer.
  EXPECT_EQ(after->PopupMenu(), nullptr);
  // Its items went with it.
  EXPECT_EQ(form->FindComponent("Radio2"), nullptr);
  delete Find<TBasicAction>(form, "Act1");
  EXPECT_EQ(after->Action(), nullptr);

  // A menu of no owner at all, set in code.
  auto menu = std::make_unique<TPopupMenu>(nullptr);
  after->SetPopupMenu(menu.get());
  // Without an owner there is no form to pass the news on, so the menu itself has to reach the
  // control that refers to it.
  menu.reset();
  EXPECT_EQ(after->PopupMenu(), nullptr);

  // A control freed before its menu leaves nothing behind in the menu.
  auto* lone = new TPopupMenu(nullptr);
  auto* holder = new TMenuHolder(nullptr);
  holder->SetPopupMenu(lone);
  // The order matters here: the menu's destructor runs next and must not touch the control that is
  // already gone.
  delete holder;
  delete lone;
}

TEST_F(MenusTest, BadReferencesAreRefusedAndLeaveNothingBehind) {
  // Each message gives the line of the reference itself, even where the fault shows only when
  // names are resolved after reading. In the second case BarMenu exists in this form, but the
  // unknown prefix Form9 is not ignored. The third finds a component of the wrong class, and the
  // last two are refused for how the value is written.
  struct Case {
    const char* Text;
    const char* Message;
  } cases[] = {
      {"object MenuForm: TMenuForm\n  object Holder: TMenuHolder\n    PopupMenu = NoMenu\n  "
       "end\n  object BarMenu: TPopupMenu\n  end\nend\n",
       "line 3: property PopupMenu: component NoMenu not found"},
      {"object MenuForm: TMenuForm\n  object BarMenu: TPopupMenu\n  end\n  object Holder: "
       "TMenuHolder\n    PopupMenu = Form9.BarMenu\n  end\nend\n",
       "line 5: property PopupMenu: component Form9.BarMenu not found"},
      {"object MenuForm: TMenuForm\n  object Holder: TMenuHolder\n    PopupMenu = Holder\n  "
       "end\nend\n",
       "line 3: property PopupMenu: Holder is a TMenuHolder, not a TPopupMenu"},
      {"object MenuForm: TMenuForm\n  object Holder: TMenuHolder\n    PopupMenu.AutoPopup = "
       "False\n  end\nend\n",
       "line 3: property PopupMenu refers to a component; set its properties where it is defined"},
      {"object MenuForm: TMenuForm\n  object Holder: TMenuHolder\n    PopupMenu = 'BarMenu'\n  "
       "end\nend\n",
       "line 3: expected a component name for PopupMenu but found a string"},
  };
  // One form serves all cases, so each failed read must remove what it created, or the next
  // definition would meet a leftover Holder.
  auto* form = new TMenuForm(Application);
  for (const Case& c : cases) {
    try {
      ReadComponentDefinition(form, c.Text);
      ADD_FAILURE() << c.Text;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_EQ(form->ComponentCount(), 0) << c.Text;
  }
}

TEST_F(MenusTest, UnknownActionClassIsNotFound) {
  auto* form = new TMenuForm(Application);
  EXPECT_THROW(
      {
        try {
          ReadComponentDefinition(form,
                                  "object MenuForm: TMenuForm\n  object A: TAction\n  end\nend\n");
        } catch (const EClassNotFound& e) {
          EXPECT_EQ(e.Message(), "line 2: class TAction not found");
          // The inner catch checks the text and rethrows, so that EXPECT_THROW can still check the
          // exception type.
          throw;
        }
      },
      EClassNotFound);
}

TEST_F(MenusTest, ItemTreeRefusesCyclesAndDoubleInsertion) {
  TMenuForm* form = ReadForm(kMenuForm);
  TMenuItem* more = Find<TMenuItem>(form, "More");
  TMenuItem* radio = Find<TMenuItem>(form, "Radio1");
  // Radio1 is already inside More, so adding More to it would close a loop. The next two lines try
  // an item inside itself and an item that already has a parent.
  EXPECT_THROW(radio->Add(more), EMenuError);
  EXPECT_THROW(more->Add(more), EMenuError);
  EXPECT_THROW(more->Add(radio), EMenuError);
  // Two items give valid indexes 0 and 1.
  EXPECT_THROW(more->Items(2), EListError);

  // An item taken out stays the form's and can go elsewhere.
  more->Delete(0);
  // Delete removes the item from the tree without freeing it: the parent is cleared, the owner
  // stays.
  EXPECT_EQ(radio->Parent(), nullptr);
  EXPECT_EQ(radio->Owner(), form);
  Find<TPopupMenu>(form, "EarlyMenu")->Items()->Insert(0, radio);
  EXPECT_EQ(radio->GetParentComponent(), form->FindComponent("EarlyMenu"));
  // One left of two also shows that the refused insertions above changed nothing.
  EXPECT_EQ(more->Count(), 1);

  // An item the definition moves into a later menu, or into its own
  // submenu: a failed read frees each component once.
  const char* moved[] = {
      "object MenuForm: TMenuForm\n  object M1: TPopupMenu\n    object Item1: TMenuItem\n    "
      "end\n  end\n  object M2: TPopupMenu\n    inherited Item1: TMenuItem\n    end\n  end\n"
      "  object Holder: TMenuHolder\n    PopupMenu = Nothing\n  end\nend\n",
      "object MenuForm: TMenuForm\n  object M1: TPopupMenu\n    object A: TMenuItem\n      "
      "object B: TMenuItem\n        inherited A: TMenuItem\n        end\n      end\n    end\n"
      "  end\nend\n",
  };
  // In the first text Item1 moves from M1 to M2, and the unknown menu name then makes the read
  // fail. In the second, A is placed under its own child B. Freeing a moved item through both its
  // old and its new parent would destroy it twice.
  for (const char* text : moved) {
    auto* target = new TMenuForm(Application);
    EXPECT_THROW(ReadComponentDefinition(target, text), Exception) << text;
    EXPECT_EQ(target->ComponentCount(), 0) << text;
  }

  // A menu item outside any menu is refused by the reader.
  EXPECT_THROW(
      ReadComponentDefinition(new TMenuForm(Application),
                              "object MenuForm: TMenuForm\n  object Lost: TMenuItem\n  end\nend\n"),
      EInvalidOperation);
}

TEST_F(MenusTest, PopupOnlyCallsOnPopupForNow) {
  // Lives on the stack with no owner, so nothing else will delete it.
  TPopupMenu menu(nullptr);
  TObject* sender = nullptr;
  menu.SetOnPopup([&](TObject* s) { sender = s; });
  menu.Popup(10, 20);
  EXPECT_EQ(sender, &menu);
  EXPECT_EQ(menu.PopupComponent(), nullptr);

  auto* control = new TMenuHolder(nullptr);
  menu.SetPopupComponent(control);
  // The menu's pointer to the control is cleared as well, the reverse of a control's pointer to
  // its menu.
  delete control;
  EXPECT_EQ(menu.PopupComponent(), nullptr);
}

// Modifiers come in the fixed order Shift, Ctrl, Alt, whatever order the flags were combined in.
// Function keys count up from VK_F1, so VK_F1 + 9 is F10 and VK_F1 + 23 is F24. A key that has no
// name, such as Shift itself, gives empty text even when a modifier is set.
TEST(ShortCutText, NamesModifiersAndKeys) {
  struct Case {
    TShortCut ShortCut;
    const char* Text;
  } cases[] = {
      {TShortCut('Q' | scCtrl), "Ctrl+Q"},
      {TShortCut('7' | scAlt), "Alt+7"},
      {TShortCut((VK_F1 + 9) | scShift), "Shift+F10"},
      {TShortCut(VK_F1 + 23), "F24"},
      {TShortCut(VK_NEXT | scCtrl | scShift | scAlt), "Shift+Ctrl+Alt+PgDn"},
      {TShortCut(VK_BACK | scAlt), "Alt+BkSp"},
      {TShortCut(VK_DELETE), "Del"},
      {TShortCut(VK_RETURN | scCtrl), "Ctrl+Enter"},
      {scNone, ""},
      {TShortCut(VK_SHIFT | scCtrl), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text) << c.ShortCut;
}

}  // namespace
