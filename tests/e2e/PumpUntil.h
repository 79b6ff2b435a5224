// Runs the application's loop in an end-to-end test until something holds.
#pragma once

#include <chrono>
#include <functional>

#include <brix/vcl/Application.h>

// Handles messages until `done` holds or the time is up; false on timeout.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
  UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);  // wakes the loop regularly
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  bool ok = false;
  while (!(ok = done()) && std::chrono::steady_clock::now() < deadline)
    Application->HandleMessage();
  KillTimer(nullptr, tick);
  return ok;
}
