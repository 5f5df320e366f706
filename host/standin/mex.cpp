// libmex of the stand-in host: the error calls, which end the module's call
// and hand control back to whoever called mexFunction (standinCall).
#include <cstdarg>
#include <cstdio>
#include <string>

#include "error.h"

extern "C" void mexErrMsgTxt(const char *message) { standinRaise(message); }

// The message formatted as the host's printf-like service does; its
// identifier kept beside it for standinLastIdentifier.
extern "C" void mexErrMsgIdAndTxt(const char *identifier, const char *format, ...) {
  std::va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(&message[0], message.size() + 1, format, again);
  va_end(again);
  standinRaiseWithId(identifier, message.c_str());
}
