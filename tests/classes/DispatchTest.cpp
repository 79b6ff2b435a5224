/*
 * Checks that a message reaches the handler of the most derived class that has one, and that
 * DefaultHandler receives what nobody handles. Each class lists its handlers in its metaclass, and
 * Dispatch walks from the object's class towards the root to find a match. A handler passes a
 * message on with DispatchInherited, which resumes the search above the class it is given.
 * Handlers append to a list in the object, so the tests can compare the exact order of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <brix/classes/MetaClassBuilder.h>

namespace {

constexpr UINT WM_ONE = 1;
constexpr UINT WM_TWO = 2;
constexpr UINT WM_THREE = 3;
constexpr UINT WM_FOUR = 4;

// A handler may use its own record type as long as the number comes first.
struct TPointMessage {
  // DefaultHandler reads the number through a TMessage pointer whatever the record's real type, so
  // this field has to match the first field of TMessage.
  UINT Msg;
  int X;
  int Y;
  LRESULT Result;
};

class TBaseObject : public TObject {
 public:
  static const TMetaClass* StaticClass() {
    // The local static is built on the first call and keeps one address afterwards, which is why
    // classes can be compared by pointer.
    static const TMetaClass Meta = TMetaClassBuilder<TBaseObject, TObject>("TBaseObject")
                                       .Message(WM_ONE, &TBaseObject::WMOne)
                                       .Message(WM_TWO, &TBaseObject::WMTwo);
    return &Meta;
  }
  const TMetaClass* ClassType() const override { return StaticClass(); }

  std::vector<std::string> Calls;
  void WMOne(TMessage& M) {
    Calls.push_back("base one");
    M.Result = 11;
  }
  void WMTwo(TMessage&) { Calls.push_back("base two"); }
  void DefaultHandler(void* Message) override {
    Calls.push_back("default " + std::to_string(static_cast<TMessage*>(Message)->Msg));
  }
};

class TDerivedObject : public TBaseObject {
 public:
  static const TMetaClass* StaticClass() {
    // WM_ONE is not listed here, so an object of this class finds its handler in the table of
    // TBaseObject.
    static const TMetaClass Meta = TMetaClassBuilder<TDerivedObject, TBaseObject>("TDerivedObject")
                                       .Message(WM_TWO, &TDerivedObject::WMTwo)
                                       .Message(WM_THREE, &TDerivedObject::WMThree);
    return &Meta;
  }
  const TMetaClass* ClassType() const override { return StaticClass(); }

  // Handles the message, then passes it on like an inherited call.
  void WMTwo(TMessage& M) {
    Calls.push_back("derived two");
    // StaticClass() names the class this handler belongs to, so the search goes on above it.
    // ClassType() in a further subclass would name that subclass, and the search would come
    // straight back to this handler.
    DispatchInherited(StaticClass(), &M);
  }
  void WMThree(TPointMessage& M) {
    Calls.push_back("derived three " + std::to_string(M.X) + "," + std::to_string(M.Y));
    // No ancestor handles WM_THREE, so this call ends in DefaultHandler and adds "default 3".
    DispatchInherited(StaticClass(), &M);
  }
};

TEST(Dispatch, RoutesToMostDerivedHandlerThenDefault) {
  TDerivedObject d;
  TMessage one{WM_ONE, 0, 0, 0};
  d.Dispatch(&one);
  EXPECT_EQ(one.Result, 11);
  TMessage two{WM_TWO, 0, 0, 0};
  d.Dispatch(&two);
  TPointMessage three{WM_THREE, 4, 5, 0};
  d.Dispatch(&three);
  TMessage four{WM_FOUR, 0, 0, 0};
  d.Dispatch(&four);
  EXPECT_EQ(d.Calls, (std::vector<std::string>{"base one", "derived two", "base two",
                                               "derived three 4,5", "default 3", "default 4"}));

  TBaseObject b;
  b.Dispatch(&two);
  // The base class has no entry for WM_THREE, so the same record goes directly to the default
  // handler.
  b.Dispatch(&three);
  EXPECT_EQ(b.Calls, (std::vector<std::string>{"base two", "default 3"}));

  TObject plain;
  plain.Dispatch(&one);  // no handler, DefaultHandler does nothing
}

TEST(MetaClass, NamesAndInheritance) {
  TDerivedObject d;
  const TObject& asObject = d;
  EXPECT_EQ(asObject.ClassName(), "TDerivedObject");
  EXPECT_EQ(asObject.ClassType(), TDerivedObject::StaticClass());
  EXPECT_EQ(TDerivedObject::StaticClass()->ClassParent(), TBaseObject::StaticClass());
  EXPECT_TRUE(d.InheritsFrom(TObject::StaticClass()));
  EXPECT_TRUE(d.InheritsFrom(TBaseObject::StaticClass()));
  EXPECT_FALSE(TBaseObject().InheritsFrom(TDerivedObject::StaticClass()));
  EXPECT_EQ(TObject::StaticClass()->ClassParent(), nullptr);
}

}  // namespace
