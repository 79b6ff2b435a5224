// The real demo where no font can be had: a font configuration that lists
// none, or too few file descriptors left to read one. The failure is
// reported (a message box without text, the message on standard error) and
// the program ends with status 1, never an abort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoWindow.h"
#include "PrivateServer.h"

namespace {

// The message box's caption: the program's title, from its file name.
constexpr const char* kBoxTitle = "Brixdemo";

// Whatever is left to read from Fd now, without waiting for more.
std::string Drain(int Fd) {
  std::string out;
  char buffer[4096];
  pollfd p{Fd, POLLIN, 0};
  while (poll(&p, 1, 0) > 0) {
    const ssize_t n = read(Fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, std::size_t(n));
  }
  return out;
}

struct NoFontCase {
  const char* Name;
  std::vector<std::string> Wrapper;  // starts the demo under the hostile condition
  // The failures the program may report.
  std::vector<std::string> Reasons = {"No font can be found"};
};

class DemoWithoutFonts : public ::testing::TestWithParam<NoFontCase> {};

TEST_P(DemoWithoutFonts, ReportsTheFailureAndEndsWithStatusOne) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "No X display";
  int err[2];
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  DemoLaunch launch;
  launch.StderrFd = err[1];
  launch.Wrapper = GetParam().Wrapper;
  std::unique_ptr<DemoWindow> demo = DemoWindow::Launch(BRIX_DEMO_PROGRAM, launch);
  close(err[1]);
  ASSERT_TRUE(demo);

  // The box comes up (or the program ends first, as it did when reporting
  // itself failed); closing it lets the program end.
  if (const unsigned long box = demo->WaitForWindow(kBoxTitle, 10000)) demo->RequestClose(box);
  const std::optional<int> status = demo->WaitForExit(10000);
  const std::string errors = Drain(err[0]);
  close(err[0]);

  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_EQ(*status, 1) << errors;
  bool reported = false;
  for (const std::string& reason : GetParam().Reasons)
    reported = reported || errors.find(reason) != std::string::npos;
  EXPECT_TRUE(reported) << errors;
  EXPECT_EQ(errors.find("terminate called"), std::string::npos) << errors;
}

std::string EmptyFontConfiguration() {
  static const std::string path = [] {
    char name[] = "/tmp/brix-no-fonts-XXXXXX";
    const int fd = mkstemp(name);
    const std::string text = "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    if (fd >= 0) {
      if (write(fd, text.data(), text.size()) != ssize_t(text.size())) std::perror("write");
      close(fd);
    }
    return std::string(name);
  }();
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    , DemoWithoutFonts,
    ::testing::Values(NoFontCase{"EmptyFontConfiguration",
                                 {"/usr/bin/env", "FONTCONFIG_FILE=" + EmptyFontConfiguration()}}),
    [](const ::testing::TestParamInfo<NoFontCase>& Info) { return Info.param.Name; });

#ifndef BRIX_SANITIZED  // the sanitizers' own runtime needs descriptors to work
// Standard input, output and error and the X connection: nothing is left for
// the font configuration's files (the display is opened first, at
// Initialize). Descriptors the test runner may pass on are closed first, or
// the program could not even load. The faces an earlier run kept would spare
// it the font files: this is the program that has to match its fonts.
INSTANTIATE_TEST_SUITE_P(
    Starved, DemoWithoutFonts,
    ::testing::Values(NoFontCase{
        "FourFileDescriptors",
        {"/bin/sh", "-c",
         "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- && ulimit -n 4 && BRIX_FACE_CACHE=0 exec "
         "\"$0\""}}),
    [](const ::testing::TestParamInfo<NoFontCase>& Info) { return Info.param.Name; });
#endif

}  // namespace
