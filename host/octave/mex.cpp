// libmex for GNU Octave. Octave itself exports every extension service the
// modules call (mexErrMsgTxt, mexErrMsgIdAndTxt) under its plain name and with the same ABI;
// this library only meets the modules' dependency on libmex.so inside
// Octave.
//
// Built with QUAT_OCTMEX_SOVERSION, for Octave 10 and later (MEX interface
// liboctmex.so.N), it also defines N as __octave_mex_soversion__, as
// mkoctfile does in every file it links: such an Octave loads a .mex file
// only if looking that symbol up in it (dlsym on its handle, which searches
// its dependencies too) gives the running liboctmex's number; every .mex
// of the folder depends on libmex.so, and so finds it here. Octave 6 to 9
// look for no such symbol; their libmex.so is empty.
#ifdef QUAT_OCTMEX_SOVERSION
extern "C" {
extern const int __octave_mex_soversion__;
const int __octave_mex_soversion__ = QUAT_OCTMEX_SOVERSION;
}
#endif
