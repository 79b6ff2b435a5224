/*
 * Builds the demo window from its stored definition and drives its clock. Reading the definition
 * fills three component pointers through the name table in StaticClass, so a renamed field or
 * handler has to change there too. The constructor then rearranges the components and calls the
 * timer handler once itself; later ticks go through the same handler.
 */
#include "Unit1.h"

#include <cassert>
#include <string>

#include <brix/classes/MetaClassBuilder.h>

TForm1* Form1 = nullptr;

namespace {

constexpr int kClockPanel = 3;
constexpr int kProgressTop = 3;
constexpr int kProgressStep = 10;
constexpr int kProgressFull = 100;

// "0" before a value below 10, so that every field has two digits.
AnsiString TwoDigits(unsigned Value) { return (Value < 10 ? "0" : "") + std::to_string(Value); }

}  // namespace

AnsiString ClockText(const SYSTEMTIME& Time) {
  return TwoDigits(Time.wHour) + ":" + TwoDigits(Time.wMinute) + ":" + TwoDigits(Time.wSecond);
}

const TMetaClass* TForm1::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TForm1, TForm>("TForm1")
                                     .Field("BrixStatusBar1", &TForm1::BrixStatusBar1)
                                     .Field("Timer1", &TForm1::Timer1)
                                     .Field("VProgressBar1", &TForm1::VProgressBar1)
                                     .Method("Timer1Timer", &TForm1::Timer1Timer);
  return &Meta;
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  ReadDefinition(StaticClass());
  assert(BrixStatusBar1 && Timer1 && VProgressBar1 && "the stored definition names all three");
  VProgressBar1->SetParent(BrixStatusBar1);
  // Top counts from the parent's client area, so it is set after the move into the status bar.
  VProgressBar1->SetTop(kProgressTop);
  VProgressBar1->SetVisible(true);
  // The clock and the bar hold their first values before the window shows.
  Timer1Timer(Timer1);
}

TForm1::TForm1(TComponent* AOwner, int Dummy) : TForm(AOwner, Dummy) {}

TForm1::~TForm1() = default;

void TForm1::Timer1Timer(TObject*) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  const int position = VProgressBar1->Position();
  // From 90 the bar goes to 100 and stays there for one whole tick; the next tick starts again at
  // 0.
  VProgressBar1->SetPosition(position == kProgressFull ? 0 : position + kProgressStep);
  BrixStatusBar1->Panels()->Items(kClockPanel)->SetText(ClockText(now));
}
