/*
 * Turns a cursor shape into the list of names under which themes may store it. Each shape has a
 * constant array, and the switch returns a view of it, so nothing is allocated and the span stays
 * valid for the whole run. The order inside an array is the order of preference.
 */
#include <brix/windows/CursorNames.h>

namespace win {

namespace {

// The length is part of the type and becomes the length of the span. It must match the names
// given: a spare slot would be a null pointer that callers then read as a name.
template <std::size_t N>
using Names = const char* const[N];

// The sizing shapes are double-headed: a theme lacking the freedesktop name
// is asked for its double-headed diagonal (size_fdiag, size_bdiag) before
// the one-sided corner arrow (se-resize, sw-resize).
Names<2> kArrow{"default", "left_ptr"};
Names<2> kIBeam{"text", "xterm"};
Names<2> kWait{"wait", "watch"};
Names<2> kCross{"crosshair", "cross"};
Names<2> kUpArrow{"up-arrow", "sb_up_arrow"};
Names<4> kSizeNWSE{"nwse-resize", "size_fdiag", "se-resize", "bottom_right_corner"};
Names<4> kSizeNESW{"nesw-resize", "size_bdiag", "sw-resize", "bottom_left_corner"};
Names<3> kSizeWE{"ew-resize", "size_hor", "sb_h_double_arrow"};
Names<3> kSizeNS{"ns-resize", "size_ver", "sb_v_double_arrow"};
Names<2> kSizeAll{"move", "fleur"};
Names<2> kNo{"not-allowed", "crossed_circle"};
Names<2> kHand{"pointer", "hand2"};
Names<2> kAppStarting{"progress", "left_ptr_watch"};
Names<2> kHelp{"help", "question_arrow"};

}  // namespace

std::span<const char* const> CursorThemeNames(CursorKind shape) {
  switch (shape) {
    case CursorKind::Arrow:
      return kArrow;
    case CursorKind::IBeam:
      return kIBeam;
    case CursorKind::Wait:
      return kWait;
    case CursorKind::Cross:
      return kCross;
    case CursorKind::UpArrow:
      return kUpArrow;
    case CursorKind::SizeNWSE:
      return kSizeNWSE;
    case CursorKind::SizeNESW:
      return kSizeNESW;
    case CursorKind::SizeWE:
      return kSizeWE;
    case CursorKind::SizeNS:
      return kSizeNS;
    case CursorKind::SizeAll:
      return kSizeAll;
    case CursorKind::No:
      return kNo;
    case CursorKind::Hand:
      return kHand;
    case CursorKind::AppStarting:
      return kAppStarting;
    case CursorKind::Help:
      return kHelp;
  }
  // Reached only by a value that is no enumerator, such as a cast integer; the arrow keeps the
  // result from being empty.
  return kArrow;
}

}  // namespace win
