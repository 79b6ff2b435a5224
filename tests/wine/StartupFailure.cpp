// A Windows program whose main form has no stored definition: its start-up
// fails, the failure is shown in the system's message box, and the program
// ends with status 1 once the box is closed. Driven by tests/e2e's Wine test.
#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/AppEntry.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/Form.h>

namespace {

class TLostForm : public TForm {
 public:
  static const TMetaClass* StaticClass() {
    static const TMetaClass Meta = TMetaClassBuilder<TLostForm, TForm>("TLostForm");
    return &Meta;
  }
  const TMetaClass* ClassType() const override { return StaticClass(); }
  explicit TLostForm(TComponent* AOwner) : TForm(AOwner) { ReadDefinition(StaticClass()); }
  TLostForm(TComponent* AOwner, int Dummy) : TForm(AOwner, Dummy) {}
};

}  // namespace

int main() {
  TLostForm* form = nullptr;
  return RunGuarded([&] {
    Application->Initialize();
    Application->CreateForm(form);
    Application->Run();
  });
}
