// A program that includes the library's headers before glib and Xlib.
// The test framework comes first: it has a `None` of its own.
#include <gtest/gtest.h>

#include "AllPublicHeaders.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <glib.h>

TEST(Coexistence, GlibAndXlibAfterLibrary) {
  BOOL ours = TRUE;
  gboolean theirs = FALSE;
  EXPECT_EQ(ours, 1);
  EXPECT_FALSE(theirs);
  EXPECT_EQ(None, 0L);
  EXPECT_STREQ(TBrixStatusBar::StaticClass()->ClassName().c_str(), "TBrixStatusBar");
}
