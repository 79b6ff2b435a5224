// A form for the accessibility tests: a label, a control with a hint and a
// context menu whose items are plain, checked, disabled, a line and a radio
// item. Three seconds after it shows, the label's caption changes to
// "Changed".
#include <brix/vcl/AppEntry.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/CustomControl.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/Label.h>
#include <brix/vcl/Menus.h>
#include <brix/vcl/Timer.h>

namespace {

TMenuItem* NewItem(TComponent* Owner, const char* Caption) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  return item;
}

class TProbeForm : public TForm {
 public:
  explicit TProbeForm(TComponent* AOwner) : TForm(AOwner, 0) {
    SetCaption("Accessibility probe");
    SetBounds(100, 100, 400, 300);
    SetShowHint(true);

    auto* menu = new TPopupMenu(this);
    menu->Items()->Add(NewItem(this, "&Open"));
    TMenuItem* checked = NewItem(this, "Checked item");
    checked->SetChecked(true);
    menu->Items()->Add(checked);
    TMenuItem* disabled = NewItem(this, "Disabled item");
    disabled->SetEnabled(false);
    menu->Items()->Add(disabled);
    menu->Items()->Add(NewItem(this, "-"));
    TMenuItem* radio = NewItem(this, "Radio item");
    radio->SetRadioItem(true);
    menu->Items()->Add(radio);

    auto* label = new TLabel(this);
    label->SetCaption("Ready");
    label->SetBounds(40, 10, 200, 20);
    label->SetParent(this);

    auto* control = new TCustomControl(this);
    control->SetBounds(40, 40, 200, 120);
    control->SetHint("Probe hint");
    control->SetPopupMenu(menu);
    control->SetParent(this);

    auto* timer = new TTimer(this);
    timer->SetInterval(3000);
    timer->SetOnTimer([label, timer](TObject*) {
      label->SetCaption("Changed");
      timer->SetEnabled(false);
    });
  }
};

TProbeForm* ProbeForm = nullptr;

}  // namespace

int main() {
  return RunGuarded([] {
    Application->Initialize();
    Application->CreateForm(ProbeForm);
    Application->Run();
  });
}
