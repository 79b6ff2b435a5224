#include <brix/vcl/AppEntry.h>

#include <cstdio>

#include <brix/vcl/Application.h>
#include <brix/windows/WindowSystem.h>

namespace {

bool DisplayAvailable() {
  if (win::HasDisplay()) return true;
  try {
    win::CurrentDisplay();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Without any display the report cannot be a message box.
void Report(const Exception& E) {
  if (DisplayAvailable()) {
    Application->ShowException(&E);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", Application->Title().c_str(),
               ExceptionMessageText(E.Message()).c_str());
}

}  // namespace

int RunGuarded(const std::function<void()>& Body) {
  int status = 0;
  try {
    Body();
  } catch (const Exception& e) {
    Report(e);
    status = 1;
  } catch (...) {
    try {
      throw Exception("");
    } catch (const Exception& e) {
      Report(e);
    }
    status = 1;
  }
  Application->DestroyComponents();
  return status;
}
