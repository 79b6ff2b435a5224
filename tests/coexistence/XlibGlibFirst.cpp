// A program that includes glib and Xlib before the library's headers: their
// macros (TRUE, FALSE, Bool, None, Status, CursorShape, ...) must leave every
// public header of the library intact.
// The test framework comes first: it has a `None` of its own.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <glib.h>

#include "AllPublicHeaders.h"

TEST(Coexistence, LibraryAfterGlibAndXlib) {
  BOOL ours = TRUE;
  gboolean theirs = TRUE;
  EXPECT_EQ(ours, 1);
  EXPECT_TRUE(theirs);
  EXPECT_EQ(FALSE, 0);
  EXPECT_EQ(True, 1);
  EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
}
