// libmex for GNU Octave: empty on purpose. Octave itself exports every
// extension service the modules call (mexErrMsgTxt) under its plain name and
// with the same ABI; this library exists so that the modules' dependency on
// libmex.so is met inside Octave.
