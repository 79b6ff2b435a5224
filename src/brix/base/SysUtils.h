/// @file
/// The Exception family and small string helpers.
#pragma once

#include <exception>
#include <string>

/// The string type of the whole API: bytes, UTF-8 where text is shown.
using AnsiString = std::string;

/// The format checks of a printf-style function whose format is argument
/// `fmt` and whose values start at `first`: the C library's printf on
/// Linux; with mingw-w64 the printf its runtime's headers name (the C99
/// printf of the mingw runtime, which the C++ library selects: `%zu`,
/// `%lld`), rather than the system's own.
#ifdef __MINGW_PRINTF_FORMAT
#define BRIX_PRINTF_FORMAT(fmt, first) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, first)))
#else
#define BRIX_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#endif

/// printf-style formatting into an AnsiString.
AnsiString Format(const char* fmt, ...) BRIX_PRINTF_FORMAT(1, 2);

/// The base of every exception the library raises. Its message is what
/// TApplication::ShowException shows when the exception escapes a handler.
class Exception : public std::exception {
 public:
  /// An exception with that message (every exception class takes the same).
  explicit Exception(AnsiString message) : FMessage(std::move(message)) {}
  /// The text of the exception; ShowException adds the final full stop (see
  /// ExceptionMessageText).
  const AnsiString& Message() const noexcept { return FMessage; }
  /// Replaces the message (to add context before raising it again).
  void SetMessage(AnsiString message) { FMessage = std::move(message); }
  /// The message, for code that catches std::exception.
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  AnsiString FMessage;
};

/// The silent exception (see Abort): the message loop drops it without a word.
class EAbort : public Exception {
  using Exception::Exception;
};
/// A failed internal check.
class EAssertionFailed : public Exception {
  using Exception::Exception;
};
/// A value or object of the wrong kind: an Assign between unrelated classes,
/// a property accessed by a name or kind it does not have.
class EConvertError : public Exception {
  using Exception::Exception;
};
/// An index outside a list (components, collection items).
class EListError : public Exception {
  using Exception::Exception;
};
/// The window system or the font machinery has none left of what was asked
/// for: a timer, a window, a device context, the font library.
class EOutOfResources : public Exception {
  using Exception::Exception;
};
/// A call that is not allowed in the object's state: a control without a
/// parent window, a canvas without a device context, a bad property value.
class EInvalidOperation : public Exception {
  using Exception::Exception;
};
/// A pointer that does not refer to what it should.
class EInvalidPointer : public Exception {
  using Exception::Exception;
};
/// The operating system or the display refused: no X display, a window
/// class or window that could not be made.
class EOSError : public Exception {
  using Exception::Exception;
};
/// A stream cannot do what was asked: a position or size below 0, a size
/// change the stream does not support.
class EStreamError : public Exception {
  using Exception::Exception;
};
/// Data could not be read: a stream that ends too soon, a file that cannot be
/// opened, a malformed form definition, a truncated picture payload.
class EReadError : public EStreamError {
  using EStreamError::EStreamError;
};
/// Data could not be written: a short write, a file that cannot be created.
class EWriteError : public EStreamError {
  using EStreamError::EStreamError;
};
/// A form definition names a class that is not registered (see FindClass).
class EClassNotFound : public EReadError {
  using EReadError::EReadError;
};
/// Image or font data that cannot be decoded: malformed, truncated,
/// unsupported or over the size limits.
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};
/// An operation a graphic does not support: resizing an icon, encoding an
/// empty image.
class EInvalidGraphicOperation : public Exception {
  using Exception::Exception;
};
/// Memory could not be had.
class EOutOfMemory : public Exception {
  using Exception::Exception;
};

/// Throws EAbort with an empty message: the silent exception.
[[noreturn]] void Abort();

/// Writes "caption: text" and a newline to standard error, for a report that
/// has nowhere else to go. Never fails: a closed or broken standard error
/// (a pipe whose reader has gone) loses the line, without SIGPIPE ending the
/// program.
void WriteErrorLine(const char* caption, const char* text) noexcept;
