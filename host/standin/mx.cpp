// libmx of the stand-in host: arrays held exactly as the interface describes
// them (extents, class, complexity, contiguous column-major data), each data
// block exactly as large as its elements, with no slack after it.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "error.h"
#include "standin.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

struct mxArray_tag {
  mxClassID classid;
  bool complex;
  bool sparse;
  int ndim;
  int *dims;                    // ndim extents, at least two
  size_t count;                 // elements held in each of data and imag
  void *realBlock, *imagBlock;  // as allocated
  void *data, *imag;            // realBlock / imagBlock + the data offset
  size_t mapped;                // bytes mapped for each block of an aliased array, or of
                                // one of untouched pages, else 0
};

namespace {

struct HostError {
  std::string message;
  std::string identifier;
};

std::atomic<long> liveArrays{0};
std::atomic<size_t> dataOffset{0};
std::atomic<int> fillByte{-1};
std::atomic<size_t> aliasPeriod{0};
std::atomic<bool> untouchedPages{false};
thread_local std::string lastMessage;
thread_local std::string lastIdentifier;

// From how many bytes a block is mapped for itself when results are to be
// untouched pages, and where its data starts in the mapping: glibc's
// calloc maps such a block at first (its threshold, 128 KiB, adapts upwards
// to the blocks freed, but never past 32 MiB) and hands out the address 16
// bytes in, past its own header.
constexpr size_t untouchedFrom = size_t(128) << 10;
constexpr size_t mappedHeader = 16;

// Allocates count elements of size bytes; returns false when that is more
// than the machine can give. *mapped is the length of the block's own
// mapping, or 0 for a block of the C library's.
bool allocate(size_t count, size_t size, void **block, void **data, size_t *mapped) {
  *block = nullptr;
  *data = nullptr;
  *mapped = 0;
  if (count == 0) return true;
  const size_t offset = dataOffset.load();
  if (size != 0 && count > (SIZE_MAX - offset - mappedHeader) / size) return false;
  const size_t bytes = count * size;
#ifdef __linux__
  if (untouchedPages.load() && bytes >= untouchedFrom) {
    // Fresh zero pages, which the system maps in at their first touch:
    // nothing here writes them.
    const size_t length = mappedHeader + offset + bytes;
    void *base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return false;
    *block = base;
    *data = static_cast<unsigned char *>(base) + mappedHeader + offset;
    *mapped = length;
    return true;
  }
#endif
  auto *raw = static_cast<unsigned char *>(std::malloc(offset + bytes));
  if (raw == nullptr) return false;
  const int fill = fillByte.load();
  std::memset(raw + offset, fill < 0 ? 0 : fill, bytes);
  *block = raw;
  *data = raw + offset;
  return true;
}

#ifdef __linux__
// Maps count elements of size bytes as planes of plane elements, every page
// of plane k an alias of buffer k of period bytes: element i of a plane is
// element i mod (period / size) of its buffer. Returns the bytes mapped, or
// 0 when the shape does not fit the period or the address space is short.
size_t allocateAliased(size_t count, size_t size, size_t plane, size_t period, void **block) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  if (size == 0 || plane == 0 || period == 0 || period % page != 0 || period % size != 0 ||
      plane > SIZE_MAX / size || count % plane != 0)
    return 0;
  const size_t planeBytes = plane * size, bytes = count * size, planes = count / plane;
  if (planeBytes % period != 0 || planes > SIZE_MAX / period) return 0;
  const int fd = memfd_create("standin-aliased", MFD_CLOEXEC);
  if (fd < 0) return 0;
  void *base = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(planes * period)) == 0)
    base = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  bool ok = base != MAP_FAILED;
  auto *bytesBase = static_cast<unsigned char *>(base);
  for (size_t k = 0; ok && k < planes; ++k)
    for (size_t at = 0; ok && at < planeBytes; at += period)
      ok = mmap(bytesBase + k * planeBytes + at, period, PROT_READ | PROT_WRITE,
                MAP_SHARED | MAP_FIXED | MAP_POPULATE, fd,
                static_cast<off_t>(k * period)) != MAP_FAILED;
  close(fd);
  if (!ok) {
    if (base != MAP_FAILED) munmap(base, bytes);
    return 0;
  }
  const int fill = fillByte.load();
  if (fill >= 0)
    for (size_t k = 0; k < planes; ++k) std::memset(bytesBase + k * planeBytes, fill, period);
  *block = base;
  return bytes;
}
#endif

void release(mxArray *array) {
#ifdef __linux__
  if (array->mapped != 0) {
    if (array->realBlock != nullptr) munmap(array->realBlock, array->mapped);
    if (array->imagBlock != nullptr) munmap(array->imagBlock, array->mapped);
    std::free(array->dims);
    std::free(array);
    return;
  }
#endif
  std::free(array->realBlock);
  std::free(array->imagBlock);
  std::free(array->dims);
  std::free(array);
}

// An array whose every plane of plane elements aliases a buffer of period
// bytes; false when that cannot be had.
bool createAliased(mxArray *array, size_t plane, size_t period) {
#ifdef __linux__
  const size_t size = standinElementSize(array->classid);
  array->mapped = allocateAliased(array->count, size, plane, period, &array->realBlock);
  if (array->mapped != 0 && array->complex &&
      allocateAliased(array->count, size, plane, period, &array->imagBlock) == 0) {
    munmap(array->realBlock, array->mapped);
    array->realBlock = nullptr;
    array->mapped = 0;
  }
  array->data = array->realBlock;
  array->imag = array->imagBlock;
  return array->mapped != 0;
#else
  (void)array;
  (void)plane;
  (void)period;
  return false;
#endif
}

mxArray *create(mxClassID classid, int ndim, const int *dims, mxComplexity complexity, bool sparse,
                size_t count, size_t period = 0) {
  const size_t size = standinElementSize(classid);
  auto *array = static_cast<mxArray *>(std::calloc(1, sizeof(mxArray)));
  if (array == nullptr) standinRaise("Out of memory.");
  array->classid = classid;
  array->complex = complexity == mxCOMPLEX;
  array->sparse = sparse;
  array->ndim = ndim;
  array->dims = static_cast<int *>(std::malloc(sizeof(int) * static_cast<size_t>(ndim)));
  array->count = count;
  bool ok = array->dims != nullptr;
  if (ok && period != 0 && count != 0) {
    // Aliased planes of the first two extents' product.
    const size_t plane = static_cast<size_t>(dims[0]) * static_cast<size_t>(dims[1]);
    ok = createAliased(array, plane, period);
  } else {
    // Both blocks the same size: mapped alike, or both the C library's.
    ok = ok && allocate(count, size, &array->realBlock, &array->data, &array->mapped);
    size_t imagMapped = 0;
    if (ok && array->complex)
      ok = allocate(count, size, &array->imagBlock, &array->imag, &imagMapped);
  }
  if (!ok) {
    release(array);
    standinRaise("Out of memory.");
  }
  for (int d = 0; d < ndim; ++d) array->dims[d] = dims[d];
  ++liveArrays;
  return array;
}

}  // namespace

extern "C" {

void standinRaise(const char *message) { throw HostError{message, std::string()}; }

void standinRaiseWithId(const char *identifier, const char *message) {
  throw HostError{message, identifier};
}

const char *standinCall(MexFunction f, int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  lastIdentifier.clear();
  try {
    f(nlhs, plhs, nrhs, prhs);
  } catch (const HostError &error) {
    lastMessage = error.message;
    lastIdentifier = error.identifier;
    return lastMessage.c_str();
  }
  return nullptr;
}

const char *standinLastIdentifier(void) { return lastIdentifier.c_str(); }

size_t standinElementSize(mxClassID classid) {
  switch (classid) {
    case mxDOUBLE_CLASS:
    case mxINT64_CLASS:
    case mxUINT64_CLASS: return 8;
    case mxSINGLE_CLASS:
    case mxINT32_CLASS:
    case mxUINT32_CLASS: return 4;
    case mxINT16_CLASS:
    case mxUINT16_CLASS:
    case mxCHAR_CLASS: return 2;
    case mxINT8_CLASS:
    case mxUINT8_CLASS:
    case mxLOGICAL_CLASS: return 1;
    default: return 0;
  }
}

}  // extern "C"

namespace {

mxArray *createNumeric(int ndim, const int *dims, mxClassID classid, mxComplexity complexity,
                       size_t period) {
  // As a MATLAB host does: negative extents count as 0, trailing singleton
  // extents past the second are dropped, and there are at least two.
  int kept[64] = {1, 1};
  int n = 2;
  if (ndim > 64) standinRaise("Too many dimensions.");
  for (int d = 0; d < ndim; ++d) kept[d] = dims[d] < 0 ? 0 : dims[d];
  if (ndim > n) n = ndim;
  while (n > 2 && kept[n - 1] == 1) --n;
  size_t count = 1;
  for (int d = 0; d < n; ++d) {
    const size_t extent = static_cast<size_t>(kept[d]);
    if (extent != 0 && count > SIZE_MAX / extent) standinRaise("Out of memory.");
    count *= extent;
  }
  return create(classid, n, kept, complexity, false, count, period);
}

}  // namespace

extern "C" {

mxArray *mxCreateNumericArray_700(int ndim, const int *dims, mxClassID classid,
                                  mxComplexity complexity) {
  return createNumeric(ndim, dims, classid, complexity, aliasPeriod.load());
}

mxArray *standinCreateAliased(mxClassID classid, int ndim, const int *dims, size_t period) {
  if (period == 0) return nullptr;
  try {
    return createNumeric(ndim, dims, classid, mxREAL, period);
  } catch (const HostError &) {
    return nullptr;
  }
}

int standinSetAliasPeriod(size_t period) {
  aliasPeriod = period;
#ifdef __linux__
  return 1;
#else
  return period == 0;
#endif
}

mxArray *standinCreateSparse(mxClassID classid, int m, int n, size_t nzmax,
                             mxComplexity complexity) {
  const int dims[2] = {m < 0 ? 0 : m, n < 0 ? 0 : n};
  return create(classid, 2, dims, complexity, true, nzmax);
}

void mxDestroyArray(mxArray *array) {
  if (array == nullptr) return;
  release(array);
  --liveArrays;
}

long standinLiveArrays(void) { return liveArrays.load(); }
void standinSetDataOffset(size_t bytes) { dataOffset = bytes; }
void standinSetFillByte(int byte) { fillByte = byte; }

int standinSetUntouchedPages(int on) {
#ifdef __linux__
  untouchedPages = on != 0;
  return 1;
#else
  return on == 0;
#endif
}
void *standinGetImagData(const mxArray *array) { return array->imag; }

int mxGetNumberOfDimensions_700(const mxArray *array) { return array->ndim; }
const int *mxGetDimensions_700(const mxArray *array) { return array->dims; }
size_t mxGetM(const mxArray *array) { return static_cast<size_t>(array->dims[0]); }

size_t mxGetN(const mxArray *array) {
  size_t n = 1;
  for (int d = 1; d < array->ndim; ++d) n *= static_cast<size_t>(array->dims[d]);
  return n;
}

bool mxIsDouble(const mxArray *array) { return array->classid == mxDOUBLE_CLASS; }
bool mxIsSingle(const mxArray *array) { return array->classid == mxSINGLE_CLASS; }
bool mxIsComplex(const mxArray *array) { return array->complex; }
bool mxIsSparse(const mxArray *array) { return array->sparse; }
mxClassID mxGetClassID(const mxArray *array) { return array->classid; }
void *mxGetData(const mxArray *array) { return array->data; }

}  // extern "C"
