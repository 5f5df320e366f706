/* The host operations the modules call, declared as the host libraries
 * (libmx for arrays, libmex for extension services) export them: plain C
 * names, the variants with 32-bit extents ending in _700 (why, and the
 * limit of 2^31 - 1 per extent: docs/design.md).
 *
 * Every host we build ourselves (host/standin for tests, host/octave for
 * GNU Octave) implements exactly these declarations; the modules include
 * nothing else from a host. */
#ifndef QUAT_HOST_MEX_H
#define QUAT_HOST_MEX_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#endif

/* An array of the host, only ever handled through a pointer. */
typedef struct mxArray_tag mxArray;

/* Class ids of host arrays. The modules serve double (6) and single (7). */
typedef enum {
  mxUNKNOWN_CLASS = 0,
  mxCELL_CLASS = 1,
  mxSTRUCT_CLASS = 2,
  mxLOGICAL_CLASS = 3,
  mxCHAR_CLASS = 4,
  mxVOID_CLASS = 5,
  mxDOUBLE_CLASS = 6,
  mxSINGLE_CLASS = 7,
  mxINT8_CLASS = 8,
  mxUINT8_CLASS = 9,
  mxINT16_CLASS = 10,
  mxUINT16_CLASS = 11,
  mxINT32_CLASS = 12,
  mxUINT32_CLASS = 13,
  mxINT64_CLASS = 14,
  mxUINT64_CLASS = 15,
  mxFUNCTION_CLASS = 16
} mxClassID;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

#if defined(__GNUC__)
#define MEX_NORETURN __attribute__((noreturn))
#elif defined(_MSC_VER)
#define MEX_NORETURN __declspec(noreturn)
#else
#define MEX_NORETURN
#endif

#if defined(_WIN32)
#define MEX_EXPORT __declspec(dllexport)
#else
#define MEX_EXPORT __attribute__((visibility("default")))
#endif

/* libmex: shows the message as the error of the called function and ends
 * the call; control never comes back to the caller. */
MEX_NORETURN void mexErrMsgTxt(const char *message);

/* libmex: the same with an identifier (COMPONENT:NAME..., which the host
 * gives the error for callers to tell it by), the message formatted from
 * format and its arguments as printf does; a % to be shown is written %%. */
MEX_NORETURN void mexErrMsgIdAndTxt(const char *identifier, const char *format, ...);

/* libmx: what an array is. */
int mxGetNumberOfDimensions_700(const mxArray *array);
const int *mxGetDimensions_700(const mxArray *array);
size_t mxGetM(const mxArray *array); /* first extent */
size_t mxGetN(const mxArray *array); /* product of the extents after the first */
bool mxIsDouble(const mxArray *array);
bool mxIsSingle(const mxArray *array);
bool mxIsComplex(const mxArray *array);
bool mxIsSparse(const mxArray *array);
mxClassID mxGetClassID(const mxArray *array);

/* libmx: a new array of that shape and class, owned by the host. */
mxArray *mxCreateNumericArray_700(int ndim, const int *dims, mxClassID classid,
                                  mxComplexity complexity);

/* libmx: the first real element; all elements contiguous, column-major. */
void *mxGetData(const mxArray *array);

/* The entry point every module exports and the host calls. The host always
 * provides output slot 0, also when no output is requested. */
MEX_EXPORT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);

#ifdef __cplusplus
}
#endif

#endif
