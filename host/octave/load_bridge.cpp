// quat_load_bridge: a module that does nothing when called. Loading it is
// what counts: it depends on this folder's libmx.so and libmex.so (found
// through its RUNPATH $ORIGIN), so Octave loads the bridge under those
// SONAMEs with it. The folder's PKG_ADD calls it when the folder is added
// to Octave's path; the modules' own dependencies on libmx.so and libmex.so
// then bind to the bridge already loaded, with no search path needed. The
// bridge libraries are marked not to be unloaded, so that clearing this
// function (clear all) leaves them in place for the modules.
#include "mex.h"

void mexFunction(int, mxArray *[], int, const mxArray *[]) {}
