## post_install (DESC): run by pkg install once the package's files are in
## place, in DESC.dir. Where no module file shipped in the package serves
## this Octave, quaternion_mex_build builds the modules with this Octave's
## own compiler and keeps them only if their results equal the shipped
## modules'; it prints one line saying what serves. Nothing here may fail
## the install: without a compiler, or with modules that differ, the M code
## serves. Every way out, an interrupt included, goes back to the folder
## pkg was in.
function post_install (desc)
  here = pwd ();
  back = onCleanup (@() cd (here));
  try
    cd (desc.dir);
    quaternion_mex_build ("install");
  catch err
    printf ("quaternion-mex: the functions run as M code: %s\n", err.message);
  end_try_catch
endfunction
