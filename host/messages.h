// The modules' refusal messages, word for word: what the tests and the fuzz
// targets expect a refused call to raise. Every other copy (the modules'
// own literals, the M code, its help text and Octave tests, the host tests,
// the Octave bridge, the README and docs/octave.md) is held to these by
// tests/lint/check_messages.py.
#ifndef QUAT_HOST_MESSAGES_H
#define QUAT_HOST_MESSAGES_H

#include <cstdarg>
#include <cstdio>
#include <string>

namespace messages {

// A refusal as raised: one of the formats below with what was received
// (quatrot's are formats; the others hold no %).
inline std::string formatted(const char *format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Raised by both modules.
inline constexpr char kOutputs[] = "Wrong number of output arguments.";
inline constexpr char kShape[] = "A and B have to be MxNx3 or MxNx4 matrices";
inline constexpr char kClass[] = "Only float and double input arguments are supported.";
inline constexpr char kReal[] = "only real data allowed";

// Raised in GNU Octave by the bridge (host/octave/mx.cpp) for both modules:
// an extent past what the modules' 32-bit extents hold, and an allocation
// that fails, as MATLAB words it.
inline constexpr char kExtent[] =
    "array extent exceeds 2^31-1 (2147483647): too large for this function";
inline constexpr char kOutOfMemory[] = "Out of memory.";

namespace quatmul {
inline constexpr char kInputs[] = "input arguments: A B (A and B are MxNx3 or MxNx4 matrices)";
inline constexpr char kSameClass[] = "A and B have to be of the same class";
inline constexpr char kSparse[] = "only full (non-sparse) data allowed";
}  // namespace quatmul

namespace signum {
inline constexpr char kInputs[] = "input arguments: A";
}  // namespace signum

// quatrot's refusals, in the order they are tried: each an identifier
// (raised with mexErrMsgIdAndTxt) and a printf format, its arguments named
// after it. A size is the extents in decimal joined by x, the first 16 and
// then x... past 16 dimensions; a class is its name (double, int32, cell,
// ..., unknown).
namespace quatrot {
inline constexpr char kInputsId[] = "quaternion_mex:quatrot:inputs";
inline constexpr char kInputs[] =
    "quatrot takes two inputs, Q and V (R = quatrot(Q, V)); it was given %d";  // nrhs
inline constexpr char kOutputsId[] = "quaternion_mex:quatrot:outputs";
inline constexpr char kOutputs[] = "quatrot gives one output; %d were requested";  // nlhs
inline constexpr char kQshapeId[] = "quaternion_mex:quatrot:Qshape";
inline constexpr char kQshape[] =
    "Q must be an MxNx4 array of quaternions; it is %s%s";  // size of Q, hint
inline constexpr char kVshapeId[] = "quaternion_mex:quatrot:Vshape";
inline constexpr char kVshape[] =
    "V must be an MxNx3 array of vectors; it is %s%s";  // size of V, hint
inline constexpr char kSizesId[] = "quaternion_mex:quatrot:sizes";
inline constexpr char kSizes[] =
    "Q (%s) and V (%s) do not expand to one size: each of their first two extents must be equal, "
    "or 1 in one of them";  // sizes of Q and V
inline constexpr char kClassId[] = "quaternion_mex:quatrot:class";
inline constexpr char kQclass[] = "Q must be double or single; it is %s";  // class of Q
inline constexpr char kVclass[] = "V must be double or single; it is %s";  // class of V
inline constexpr char kComplexId[] = "quaternion_mex:quatrot:complex";
inline constexpr char kQcomplex[] = "Q must be real; it is complex";
inline constexpr char kVcomplex[] = "V must be real; it is complex";
inline constexpr char kClassesId[] = "quaternion_mex:quatrot:classes";
inline constexpr char kClasses[] =
    "Q and V must be of one class; Q is %s and V is %s";  // classes of Q and V

// The hints after a shape refusal's size: Q or V with 2 dimensions holding
// one quaternion or vector, or rows of them (N x 4, N x 3, N not 1); none
// otherwise.
inline constexpr char kQhintOne[] = ": reshape(Q, 1, 1, 4) makes one quaternion";
inline constexpr char kQhintRows[] = ": reshape(Q, [], 1, 4) makes an Nx1x4 array of its rows";
inline constexpr char kVhintOne[] = ": reshape(v, 1, 1, 3) makes one vector";
inline constexpr char kVhintRows[] = ": reshape(V, 1, [], 3) makes a 1xNx3 array of its rows";
}  // namespace quatrot

}  // namespace messages

#endif
