// Runs AccessibilityReader.exe (tests/wine/AccessibilityReader.cpp) under
// Wine on a window of another program and collects what it says: the tree
// it read through the system's accessibility interface, and the changes it
// heard. BRIX_WINE names Wine's loader, BRIX_WINDOWS_ACCESSIBILITY_READER
// the reader.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "DemoWindow.h"
#include "PrivateServer.h"

namespace winereader {

/// What the reader said: each row and each change split at " | ".
struct Reading {
  std::vector<std::vector<std::string>> rows, heard;
  std::vector<std::string> said;  ///< every line
  bool done = false;              ///< it read the tree and listened to the end
  /// Every line, for a failure's message.
  std::string Said() const {
    std::string all;
    for (const std::string& line : said) all += line + "\n";
    return all;
  }
};

inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t bar; (bar = line.find(" | ", at)) != std::string::npos; at = bar + 3)
    fields.push_back(line.substr(at, bar - at));
  fields.push_back(line.substr(at));
  return fields;
}

/// Reads the window titled `title` and listens for `listenMs`.
inline Reading Read(const std::string& title, int listenMs) {
  const auto setting = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  Reading r;
  int out[2];
  if (pipe(out) != 0) return r;
  auto reader = DemoWindow::Launch(setting("BRIX_WINDOWS_ACCESSIBILITY_READER"),
                                   {.Wrapper = {setting("BRIX_WINE")},
                                    .StdoutFd = out[1],
                                    .Arguments = {title, std::to_string(listenMs)}});
  close(out[1]);
  for (;;) {
    std::string line = PrivateServer::ReadLine(out[0], listenMs + 30000);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // the C runtime's text mode
    if (line.empty()) break;
    r.said.push_back(line);
    if (line == "done") {
      r.done = true;
      break;
    }
    if (line.rfind("row ", 0) == 0) r.rows.push_back(Fields(line.substr(4)));
    if (line.rfind("heard ", 0) == 0) r.heard.push_back(Fields(line.substr(6)));
  }
  close(out[0]);
  if (reader) {
    EXPECT_EQ(reader->WaitForExit(10000), std::optional<int>(0)) << r.Said();
  }
  return r;
}

}  // namespace winereader
