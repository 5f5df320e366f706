// libmex of the stand-in host: the error call, which ends the module's call
// and hands control back to whoever called mexFunction (standinCall).
#include "error.h"

extern "C" void mexErrMsgTxt(const char *message) { standinRaise(message); }
