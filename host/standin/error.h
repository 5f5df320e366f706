// How the stand-in's mexErrMsgTxt and mexErrMsgIdAndTxt end a call: an
// exception that unwinds through the module's frames back to standinCall,
// as a real host's does, carrying the message and the identifier (empty
// for mexErrMsgTxt).
#ifndef QUAT_HOST_STANDIN_ERROR_H
#define QUAT_HOST_STANDIN_ERROR_H

#include "standin.h"

extern "C" STANDIN_API MEX_NORETURN void standinRaise(const char *message);
extern "C" STANDIN_API MEX_NORETURN void standinRaiseWithId(const char *identifier,
                                                            const char *message);

#endif
