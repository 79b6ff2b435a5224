// The demo's main window: a status bar docked along the bottom that shows
// the local time, with a progress bar inside it that advances on every tick.
#pragma once

#include <brix/components/BrixStatusBar.h>
#include <brix/components/VProgressBar.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/Timer.h>

class TForm1 : public TForm {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  // Reads the stored definition, moves the progress bar into the status bar
  // and runs one tick, all before any window exists.
  explicit TForm1(TComponent* AOwner);
  // A form without the stored definition.
  TForm1(TComponent* AOwner, int Dummy);
  ~TForm1() override;

  // Published: bound by name while the definition is read.
  TBrixStatusBar* BrixStatusBar1 = nullptr;
  TTimer* Timer1 = nullptr;
  TVProgressBar* VProgressBar1 = nullptr;

  // OnTimer of Timer1: advances the progress bar and writes the clock text
  // into the fourth panel.
  void Timer1Timer(TObject* Sender);
};

// "HH:MM:SS", two digits each.
AnsiString ClockText(const SYSTEMTIME& Time);

// The main window, once CreateForm has allocated it.
extern TForm1* Form1;
