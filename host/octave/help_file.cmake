# cmake -DSOURCE=NAME.m -DTARGET=file -P help_file.cmake: the NAME.m to set
# beside a module file NAME.mex: SOURCE without its M code, the help text
# and the %! tests only. For a MEX function, GNU Octave reads the help text
# from the first NAME.m on the path parsed as a script, where the first
# comment block goes to the function the file defines: with the M code in
# it, Octave 7.3 showed the comment block after the function and 9.4 none
# (11.3 the help text); a file with no function shows its first block. Where
# the M code serves, the whole NAME.m lies in a folder with no module file.
file(READ ${SOURCE} text)
string(FIND "${text}" "\nfunction varargout = " start)
string(FIND "${text}" "\n% Tests, run by Octave's test" stop)
if(start LESS 0 OR stop LESS start)
  message(FATAL_ERROR "${SOURCE}: no M code between the help text and the tests")
endif()
get_filename_component(name ${SOURCE} NAME_WE)
string(SUBSTRING "${text}" 0 ${start} help)
string(SUBSTRING "${text}" ${stop} -1 tests)
file(WRITE ${TARGET} "${help}\n% The function itself is the module file ${name}.mex beside this file; this\n"
                     "% file holds its help text and tests (${name}.m without its M code).\n${tests}")
