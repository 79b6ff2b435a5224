// The demo program's entry, callable from tests as well as from main().
#pragma once

// Initialises the application object, creates the main window into Form1 and
// runs the message loop. A failure on the way is shown in a message box.
// Returns 0 after the main window was closed, 1 after a start-up failure.
int BrixDemoMain();
