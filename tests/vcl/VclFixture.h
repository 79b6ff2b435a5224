// The headless application fixture, with forms the tests build themselves.
#pragma once

#include <brix/vcl/ControlCanvas.h>
#include <brix/vcl/Form.h>

#include "HeadlessAppTest.h"

class VclTest : public HeadlessAppTest {
 protected:
  // A form without a stored definition, owned by the test.
  static TForm* NewForm(int Width = 440, int Height = 201) {
    auto* form = new TForm(nullptr, 0);
    form->SetBounds(0, 0, Width, Height);
    return form;
  }

  // Handles what is queued, waiting out injected delays, until no input is left.
  void Pump() {
    Application->ProcessMessages();
    while (Display->HasPendingInput()) {
      WaitMessage();
      Application->ProcessMessages();
    }
    FreeDeviceContexts();
  }
};
