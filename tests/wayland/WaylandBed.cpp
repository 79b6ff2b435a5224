/*
 * Drives a Wayland compositor for tests by running other programs and parsing what they print or
 * write. Short queries go through Run and a shell: screenshots come back as image files read into
 * an Image, sway's state as tab-separated text from jq. Longer-lived programs are forked: Child
 * keeps their output in files, while VirtualPointer exchanges one line and one answer at a time
 * over two pipes. Failure shows as an empty Image, an empty optional, false or a Started() that is
 * false, so callers test the result. PollUntil underlies the waits for a process to end and for a
 * nested weston to answer.
 */
#include "WaylandBed.h"

#include <X11/Xcursor/Xcursor.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace wltest {

namespace fs = std::filesystem;

// Nothing here clips: At indexes Pixels directly, so a rectangle reaching past the right edge
// would pick up pixels of the next row.
Image Image::Crop(int X, int Y, int W, int H) const {
  Image part{W, H, {}};
  part.Pixels.reserve(std::size_t(W) * H);
  for (int y = Y; y < Y + H; ++y)
    for (int x = X; x < X + W; ++x) part.Pixels.push_back(At(x, y));
  return part;
}

std::string Compositor() {
  const char* name = std::getenv("BRIX_COMPOSITOR");
  return name ? name : "";
}

// The status tested is the shell's, which for a pipeline is that of its last command. In "swaymsg
// ... | jq ..." a failing swaymsg can therefore still give a value, only an empty one, so callers
// check for empty text too.
std::optional<std::string> Run(const std::string& CommandLine) {
  FILE* pipe = popen(CommandLine.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // Closed only after reading to the end, since a command still writing would otherwise hit a
  // closed pipe and fail.
  const int status = pclose(pipe);
  if (status != 0) return std::nullopt;
  return out;
}

namespace {

// A binary PPM (P6, maxval 255) as grim and ImageMagick write it.
Image ReadPpm(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  in.get();  // the single whitespace before the pixels
  // The default Image, Width 0, is the failure value. The sizes are checked before they are used
  // to allocate.
  if (!in || magic != "P6" || width <= 0 || height <= 0 || maxval != 255) return {};
  std::vector<unsigned char> bytes(std::size_t(width) * height * 3);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  // A file shorter than its header promises sets the fail bit, so a truncated image is dropped
  // whole.
  if (!in) return {};
  Image image{width, height, {}};
  image.Pixels.resize(std::size_t(width) * height);
  // Three bytes become one pixel: 0x12, 0x34, 0x56 give 0x00123456. The top byte stays 0, so two
  // screenshots can be compared pixel by pixel.
  for (std::size_t i = 0; i < image.Pixels.size(); ++i)
    image.Pixels[i] =
        std::uint32_t(bytes[3 * i]) << 16 | std::uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  return image;
}

struct TempDir {
  fs::path Path;
  TempDir() {
    // A writable array, because mkdtemp replaces the X's in place. Path stays empty when it fails,
    // which users of this type check.
    char name[] = "/tmp/brix-wltest.XXXXXX";
    if (mkdtemp(name)) Path = name;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ignored;
    if (!Path.empty()) fs::remove_all(Path, ignored);
  }
};

// weston's output, with Env ("NAME=value" words for env) naming the weston.
Image WestonScreenshot(const std::string& Env) {
  TempDir dir;
  if (dir.Path.empty()) return {};
  const fs::path ppm = dir.Path / "shot.ppm";
  // It writes wayland-screenshot-<time>.png into the current folder.
  if (!Run("cd " + dir.Path.string() + " && env " + Env + " weston-screenshooter >/dev/null"))
    return {};
  // The file name holds a time, so it is found by extension; the folder is new, so no older
  // screenshot can be picked up.
  for (const auto& entry : fs::directory_iterator(dir.Path))
    if (entry.path().extension() == ".png") {
      if (!Run("convert " + entry.path().string() + " ppm:" + ppm.string())) return {};
      return ReadPpm(ppm);
    }
  return {};
}

}  // namespace

// WithCursor and Output take effect on sway only. Under any other value of Compositor() than the
// two tested here the result is empty.
Image Screenshot(bool WithCursor, const std::string& Output) {
  if (Compositor() == "sway") {
    TempDir dir;
    if (dir.Path.empty()) return {};
    const fs::path ppm = dir.Path / "shot.ppm";
    if (!Run(std::string("grim -t ppm ") + (WithCursor ? "-c " : "") +
             (Output.empty() ? "" : "-o '" + Output + "' ") + ppm.string()))
      return {};
    return ReadPpm(ppm);
  }
  if (Compositor() == "weston") return WestonScreenshot("");
  return {};
}

std::optional<SwayWindow> FindSwayWindow(const std::string& AppId, const std::string& Title) {
  // window_rect is relative to rect, so the two are added: rect.x 100 and window_rect.x 2 give
  // Client.X 102. With no match, jq prints nothing and still succeeds, hence the test for empty
  // output.
  const std::optional<std::string> out =
      Run("swaymsg -t get_tree -r | jq -r --arg id '" + AppId + "' --arg title '" + Title +
          "' 'first(.. | objects | select(.app_id? == $id and ($title == \"\" or .name == "
          "$title))) | [.type, .rect.x + .window_rect.x, .rect.y + .window_rect.y, "
          ".window_rect.width, .window_rect.height, .border, .focused, .app_id, .name] | @tsv'");
  if (!out || out->empty()) return std::nullopt;
  std::istringstream line(*out);
  std::string type, focused;
  SwayWindow window;
  line >> type >> window.Client.X >> window.Client.Y >> window.Client.Width >>
      window.Client.Height >> window.Border >> focused;
  // Extraction stops before the tab after focused; this skips it. The app_id and title may contain
  // spaces, so they are read up to a delimiter instead of with >>. The title comes last and takes
  // the rest of the line.
  line.get();
  std::getline(line, window.AppId, '\t');
  std::getline(line, window.Title);
  // An untitled window passes, as reading its bare line end succeeds. If an earlier field failed
  // to parse, the stream stays failed and the title empty, which ends here.
  if (!line && window.Title.empty()) return std::nullopt;
  window.Floating = type == "floating_con";
  window.Focused = focused == "true";
  return window;
}

std::vector<SwayOutput> SwayOutputs() {
  const std::optional<std::string> out =
      Run("swaymsg -t get_outputs -r | jq -r '.[] | select(.active) | [.name, .rect.x, .rect.y, "
          ".rect.width, .rect.height, .scale] | @tsv'");
  std::vector<SwayOutput> outputs;
  if (!out) return outputs;
  std::istringstream lines(*out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    SwayOutput o;
    if (fields >> o.Name >> o.Rect.X >> o.Rect.Y >> o.Rect.Width >> o.Rect.Height >> o.Scale)
      outputs.push_back(o);
  }
  return outputs;
}

bool SwayCommand(const std::string& Command) {
  return Run("swaymsg -q -- '" + Command + "'").has_value();
}

// Condition is tested before the clock, so it runs at least once even with a timeout of 0. The
// call can overrun by one sleep plus the time Condition itself takes.
bool PollUntil(int TimeoutMs, const std::function<bool()>& Condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  while (true) {
    if (Condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Output goes to files instead of pipes, so the child never blocks on a full pipe and its text can
// be read at any time. If a file or the fork fails, FPid is not positive and Started() is false.
Child::Child(const std::vector<std::string>& Argv, const std::vector<std::string>& Env) {
  char name[] = "/tmp/brix-wltest-stderr.XXXXXX";
  const int err = mkstemp(name);
  if (err < 0) return;
  FStderrPath = name;
  char outName[] = "/tmp/brix-wltest-stdout.XXXXXX";
  const int out = mkstemp(outName);
  if (out < 0) {
    close(err);
    return;
  }
  FStdoutPath = outName;
  FPid = fork();
  if (FPid == 0) {
    dup2(out, 1);
    dup2(err, 2);
    for (const std::string& e : Env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : Argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Returns only on failure. A program that cannot be run thus still counts as started, and
    // shows up as exit status 127. _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    execvp(args[0], args.data());
    _exit(127);
  }
  close(err);
  close(out);
}

// FReaped guards the signals: once waited for, the pid may belong to another process.
Child::~Child() {
  // Asked first, so that a compositor stops its own helper clients.
  if (FPid > 0 && !FReaped && kill(FPid, SIGTERM) == 0 && !WaitForExit(2000)) {
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
  }
  if (!FStderrPath.empty()) unlink(FStderrPath.c_str());
  if (!FStdoutPath.empty()) unlink(FStdoutPath.c_str());
}

// A status can be collected once. After that waitpid no longer returns FPid, so another call runs
// out its timeout and gives nothing. A child ended by SIGTERM (15) reports 143.
std::optional<int> Child::WaitForExit(int TimeoutMs) {
  std::optional<int> result;
  PollUntil(TimeoutMs, [&] {
    int status = 0;
    if (waitpid(FPid, &status, WNOHANG) != FPid) return false;
    FReaped = true;
    result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  });
  return result;
}

namespace {

std::string ReadText(const std::string& Path) {
  std::ifstream in(Path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string Child::Stderr() const { return ReadText(FStderrPath); }
std::string Child::Stdout() const { return ReadText(FStdoutPath); }

namespace {

// Where the nested weston's launcher writes its environment: gone before
// it starts, so that what is read there is this weston's.
std::string NestedEnvFile() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string path = std::string(runtime ? runtime : "/tmp") + "/nested-weston.env";
  std::error_code ignored;
  fs::remove(path, ignored);
  return path;
}

// The launcher's command writes the environment once weston answers, and
// holds it for as long as weston runs.
std::vector<std::string> NestedWestonLauncher(const std::string& Size, const std::string& Env) {
  // The second "sh" becomes $0 and Env becomes $1 of the script. Writing to a .tmp name and
  // renaming it means a reader sees either no file or both lines. tail ends when the process
  // BRIX_COMPOSITOR_PID names does.
  return {BRIX_WITH_WAYLAND,
          "weston",
          "--nested",
          "--size",
          Size,
          "--",
          "sh",
          "-c",
          "printf 'XDG_RUNTIME_DIR=%s\\nWAYLAND_DISPLAY=%s\\n' \"$XDG_RUNTIME_DIR\" "
          "\"$WAYLAND_DISPLAY\" >\"$1.tmp\" && mv \"$1.tmp\" \"$1\" && "
          "exec tail --pid=\"$BRIX_COMPOSITOR_PID\" -f /dev/null",
          "sh",
          Env};
}

}  // namespace

// FEnvFile must stay declared before FLauncher: members are initialised in that order, and the old
// file has to be gone before the launcher starts.
NestedWeston::NestedWeston(const std::string& Size)
    : FEnvFile(NestedEnvFile()), FLauncher(NestedWestonLauncher(Size, FEnvFile)) {
  PollUntil(20000, [&] {
    std::ifstream in(FEnvFile);
    // Each try rereads the file from the start, so lines from an earlier try must not add to the
    // count of two that Started() tests.
    FEnv.clear();
    for (std::string line; std::getline(in, line);) FEnv.push_back(line);
    return FEnv.size() == 2;
  });
}

Image NestedWeston::Screenshot() const {
  if (!Started()) return {};
  return WestonScreenshot("'" + FEnv[0] + "' '" + FEnv[1] + "'");
}

VirtualPointer::VirtualPointer(const std::string& Helper) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) < 0) return;
  if (pipe(fromChild) < 0) return;
  FPid = fork();
  if (FPid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    // While the helper held its own copy of this write end, it would never see end of input on
    // stdin.
    close(toChild[1]);
    close(fromChild[0]);
    execl(Helper.c_str(), Helper.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copies of the child's ends closed, a read from a helper that has died
  // returns end of file instead of waiting.
  close(toChild[0]);
  close(fromChild[1]);
  FIn = toChild[1];
  FOut = fromChild[0];
}

VirtualPointer::~VirtualPointer() {
  if (FPid <= 0) return;
  // Parking comes first, because it needs a helper that still answers; closing the pipes comes
  // after quit.
  Park();
  Send("quit");
  close(FIn);
  close(FOut);
  int status;
  if (!PollUntil(2000, [&] { return waitpid(FPid, &status, WNOHANG) == FPid; })) {
    kill(FPid, SIGKILL);
    waitpid(FPid, &status, 0);
  }
}

bool VirtualPointer::Send(const std::string& Line) {
  const std::string text = Line + "\n";
  if (write(FIn, text.data(), text.size()) != ssize_t(text.size())) return false;
  // The helper leaves its loop on quit without answering, so there is nothing to wait for.
  if (Line == "quit") return true;
  std::string answer;
  char c;
  while (true) {
    pollfd p{FOut, POLLIN, 0};
    // Reading one byte at a time takes nothing beyond the newline. The 5 s limit applies to each
    // byte, not to the whole answer.
    if (poll(&p, 1, 5000) <= 0 || read(FOut, &c, 1) != 1) return false;
    if (c == '\n') break;
    answer += c;
  }
  return answer == "ok";
}

// The helper refuses a point outside the output: with a width of 800, an X of 801 is answered with
// an error and gives false.
bool VirtualPointer::MoveTo(int X, int Y) {
  return Send("move_abs " + std::to_string(X) + " " + std::to_string(Y));
}
bool VirtualPointer::MoveBy(int Dx, int Dy) {
  return Send("move " + std::to_string(Dx) + " " + std::to_string(Dy));
}
bool VirtualPointer::Press(int Button) { return Send("press " + std::to_string(Button)); }
bool VirtualPointer::Release(int Button) { return Send("release " + std::to_string(Button)); }

CursorImage LoadThemeCursor(const std::string& Name) {
  const char* theme = std::getenv("XCURSOR_THEME");
  const char* size = std::getenv("XCURSOR_SIZE");
  XcursorImage* image =
      XcursorLibraryLoadImage(Name.c_str(), theme ? theme : "default", size ? std::atoi(size) : 24);
  if (!image) return {};
  CursorImage cursor;
  cursor.Argb.Width = int(image->width);
  cursor.Argb.Height = int(image->height);
  // The pixels are copied out before XcursorImageDestroy frees them.
  cursor.Argb.Pixels.assign(image->pixels, image->pixels + image->width * image->height);
  cursor.HotX = int(image->xhot);
  cursor.HotY = int(image->yhot);
  XcursorImageDestroy(image);
  return cursor;
}

double CursorMatch(const Image& With, const Image& Without, int X, int Y,
                   const CursorImage& Cursor) {
  int agree = 0, counted = 0;
  for (int j = 0; j < Cursor.Argb.Height; ++j)
    for (int i = 0; i < Cursor.Argb.Width; ++i) {
      // The hotspot lands on (X, Y): with X 100 and HotX 4, the cursor's column 0 is compared at x
      // 96. Pixels falling outside the screenshot are not counted.
      const int x = X - Cursor.HotX + i, y = Y - Cursor.HotY + j;
      if (x < 0 || y < 0 || x >= With.Width || y >= With.Height) continue;
      const unsigned alpha = Cursor.Argb.At(i, j) >> 24;
      if (alpha != 0 && alpha < 0xC0) continue;  // soft edges go either way
      ++counted;
      // Agreement is an opaque pixel that changed or a transparent one that did not. If 500 of 546
      // counted pixels agree, the result is about 0.92. An opaque pixel of the same colour as the
      // background counts against the match.
      agree += (alpha != 0) == (With.At(x, y) != Without.At(x, y));
    }
  return counted ? double(agree) / counted : 0.0;
}

}  // namespace wltest
