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
 * raised through mexErrMsgTxt or mexErrMsgIdAndTxt (valid until the next
 * call on this thread). */
STANDIN_API const char *standinCall(MexFunction f, int nlhs, mxArray *plhs[], int nrhs,
                                    const mxArray *prhs[]);

/* The identifier of the error the last standinCall on this thread ended
 * with: as given to mexErrMsgIdAndTxt, empty for mexErrMsgTxt and for a call
 * that returned (valid until the next call on this thread). */
STANDIN_API const char *standinLastIdentifier(void);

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

/* On (non-zero): every data block of at least 128 KiB created from now on
 * is fresh zero pages mapped for it alone, which the system maps in at
 * their first touch, as glibc's calloc gives a large block (its data 16
 * bytes into the mapping, then the data offset): nothing fills them, the
 * fill byte does not apply. Smaller blocks are made as usual. For the
 * benchmark, a host whose results are untouched pages; 0, the default,
 * turns it off. Returns 0 where this is not available (only on Linux). */
STANDIN_API int standinSetUntouchedPages(int on);

/* Bytes per element of a class, 0 for a class without numeric data. */
STANDIN_API size_t standinElementSize(mxClassID classid);

/* Arrays past the 32-bit bound without the memory they would take (Linux
 * only). The data of an aliased array of extents M x N x ... is planes of
 * P = M*N elements, and every page of plane k is mapped onto one buffer of
 * period bytes of that plane's own, so element i of plane k always equals
 * element i mod (period / element size) of plane k: writing the first
 * elements of a plane sets the whole plane. period must be a multiple of the
 * page size and P times the element size a multiple of period. The data
 * offset setting does not apply; the fill byte does.
 *
 * standinCreateAliased makes a real numeric array of that kind (extents as
 * for mxCreateNumericArray_700); it returns NULL where the address space
 * (or the platform) does not allow it. */
STANDIN_API mxArray *standinCreateAliased(mxClassID classid, int ndim, const int *dims,
                                          size_t period);

/* From now on every array a module creates with mxCreateNumericArray_700 is
 * aliased with this period (0, the default, turns this off); a creation the
 * period does not fit raises "Out of memory.". Returns 0 where aliasing is
 * not available. */
STANDIN_API int standinSetAliasPeriod(size_t period);

#ifdef __cplusplus
}
#endif

#endif
