#include "BrixDemo.h"

#include <brix/vcl/AppEntry.h>
#include <brix/vcl/Application.h>

#include "Unit1.h"

int BrixDemoMain() {
  const int status = RunGuarded([] {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  });
  // The application's forms are gone by now.
  Form1 = nullptr;
  return status;
}
