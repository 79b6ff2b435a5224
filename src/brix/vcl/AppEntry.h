/// @file
/// Program entry support: runs the start-up and the message loop in one
/// guarded block and reports what escapes it.
#pragma once

#include <functional>

/// Runs Body (typically Initialize, CreateForm, Run). An Exception that
/// escapes is shown with Application->ShowException; anything else thrown is
/// shown as an Exception with an empty message. When no display can be opened
/// at all, the message goes to standard error instead, with SIGPIPE ignored
/// for that write only (a standard error nobody reads any more does not
/// change the status; the program's own disposition is restored). Afterwards the
/// application's forms are destroyed.
/// Returns 0 after a normal run and 1 after a failure: a failure is never
/// reported as success.
int RunGuarded(const std::function<void()>& Body);
