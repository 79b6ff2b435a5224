#include "BrixDemo.h"

#include "AppEntry.h"
#include "Application.h"
#include "Unit1.h"

int BrixDemoMain() {
  return RunGuarded([] {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  });
}
