/* The stand-in host: our own libmx and libmex, so that the modules build,
 * link and run without MATLAB. Besides the host operations of host/mex.h it
 * offers what a test needs to play the host's part: making and freeing
 * arrays, calling a module's mexFunction and learning how the call ended. */
#ifndef QUAT_HOST_STANDIN_H
#define QUAT_HOST_STANDIN_H

#include "mex.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && defined(STANDIN_BUILDING)
#define STANDIN_API __declspec(dllexport)
#elif defined(_WIN32)
#define STANDIN_API __declspec(dllimport)
#else
#define STANDIN_API __attribute__((visibility("default")))
#endif

typedef void (*MexFunction)(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);

/* Calls f as the host does. Returns NULL when f returned, or the message f
 * raised through mexErrMsgTxt (valid until the next call on this thread). */
STANDIN_API const char *standinCall(MexFunction f, int nlhs, mxArray *plhs[], int nrhs,
                                    const mxArray *prhs[]);

/* Frees an array made by the host or handed to it by a module. */
STANDIN_API void mxDestroyArray(mxArray *array);

/* A 2-D sparse array of m x n whose data holds only its nzmax stored values. */
STANDIN_API mxArray *standinCreateSparse(mxClassID classid, int m, int n, size_t nzmax,
                                         mxComplexity complexity);

/* The imaginary part of a complex array, NULL for a real one. */
STANDIN_API void *standinGetImagData(const mxArray *array);

/* Arrays created and not yet destroyed, over all threads. */
STANDIN_API long standinLiveArrays(void);

/* Every array created from now on has its data placed this many bytes past
 * the allocator's alignment (16 bytes), so 8 makes double data aligned only
 * to its element size, and 4 single data. Default 0. */
STANDIN_API void standinSetDataOffset(size_t bytes);

/* Every array created from now on has its data filled with this byte
 * instead of zero, so that an element a module fails to write shows. A
 * negative value restores the host's zero fill. */
STANDIN_API void standinSetFillByte(int byte);

/* Bytes per element of a class, 0 for a class without numeric data. */
STANDIN_API size_t standinElementSize(mxClassID classid);

#ifdef __cplusplus
}
#endif

#endif
