// Reads another program's window as a screen reader does, through the
// system's accessibility interface (AccessibleReader.cpp), for the Wine
// end-to-end test (tests/e2e/WineAccessibilityE2ETest.cpp):
//   AccessibilityReader.exe <window title> <milliseconds to listen>
// It says on standard output, one line each:
//   row <path> | <role, in the system's words> | <name> | <value or -> | <children> | <state, hex>
//   | <left> <top> <width> <height> heard <name|value> | <role> | <name> | <value>   a change it
//   heard, as the object says then done
// and ends with status 1 and "error <what failed>" when it cannot read.
#include <cstdio>
#include <string>

#include "AccessibleReader.h"

namespace {

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    Say("error usage: AccessibilityReader.exe <window title> <milliseconds to listen>");
    return 1;
  }
  const std::string title = argv[1];
  const int listenMs = std::stoi(argv[2]);
  reader::Listener listener;
  if (!listener.Listening()) {
    Say("error SetWinEventHook failed");
    return 1;
  }
  std::string error;
  const std::vector<reader::Row> rows = reader::ReadTree(title, error);
  if (rows.empty()) {
    Say("error " + error);
    return 1;
  }
  for (const reader::Row& r : rows) {
    char state[16];
    std::snprintf(state, sizeof(state), "%lx", r.state);
    Say("row " + r.path + " | " + r.roleText + " | " + r.name + " | " +
        (r.hasValue ? r.value : "-") + " | " + std::to_string(r.childCount) + " | " + state +
        " | " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
        std::to_string(r.width) + " " + std::to_string(r.height));
  }
  reader::Pump(listenMs);
  for (const reader::Change& c : listener.Take())
    Say(std::string("heard ") + (c.event == 0x800c ? "name" : "value") + " | " + c.roleText +
        " | " + c.name + " | " + c.value);
  Say("done");
  return 0;
}
