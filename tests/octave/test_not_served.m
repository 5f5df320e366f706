## test_not_served (FOLDER): FOLDER is a folder whose CPU files cannot serve
## this Octave (a copy that serves no interface, or has no module files, or
## the real folder in an Octave of another CPU). Added to the path, it
## raises no error and prints nothing, no warning either; the functions
## of its list (private/quat_functions.m) are its top folder's M files,
## with their help, and warn once over a refusal and three calls;
## no folder inside it is on the path and none of its files is mapped into
## the process; and in the folder itself, after clear all, the same M files
## serve.
function test_not_served (folder)
  names = listed_names (folder);
  listed = [strjoin(names(1:end - 1), ", ") " and " names{end}];
  ## Whatever it prints, warnings included (not lastwarn: Octave 11 sets
  ## that even for a warning turned off, as its own fullfile raises one).
  printed = evalc ("addpath (folder)");
  if (! isempty (printed))
    error ("%s: addpath printed: %s", folder, printed);
  endif
  inside = strncmp (strsplit (path (), pathsep ()), [folder filesep], numel (folder) + 1);
  if (any (inside))
    error ("%s: a folder inside it is on the path", folder);
  endif
  check_m_files (folder, names, "added to the path");
  ## The M code warns once, at its first call served, never at a refusal.
  printed = evalc (["try, quatmul (1); catch, end_try_catch; quatmul (ones (1, 1, 4), ones (1, 1, 4)); " ...
                    "signum (ones (1, 1, 3)); quatmul (ones (1, 1, 3), ones (1, 1, 3));"]);
  if (numel (strfind (printed, ["warning: " listed " run as M code"])) != 1)
    error ("%s: not one warning over a refusal and three calls served: %s", folder, printed);
  endif
  here = pwd ();
  cd (folder);
  clear all;
  folder = pwd ();
  names = listed_names (folder);
  check_m_files (folder, names, "cd into it, clear all");
  mapped = regexp (fileread ("/proc/self/maps"), '\S+$', "match", "lineanchors");
  if (any (strncmp (mapped, [folder filesep], numel (folder) + 1)))
    error ("%s: a file of the folder is mapped: %s", folder,
           strjoin (unique (mapped(strncmp (mapped, [folder filesep], numel (folder) + 1))), " "));
  endif
  printf ("%s: the M files serve, no machine code of the folder loaded\n", folder);
endfunction

## The functions the folder's list names (private/quat_functions.m).
function names = listed_names (folder)
  line = regexp (fileread (fullfile (folder, "private", "quat_functions.m")), "^names = {.*}", "match",
                 "once", "lineanchors");
  names = regexp (line, "'(\\w+)'", "tokens");
  names = [names{:}];
endfunction

function check_m_files (folder, names, when)
  for n = 1:numel (names)
    f = names{n};
    if (! strcmp (which (f), fullfile (folder, [f ".m"])) || exist (f) != 2)
      error ("%s, %s: %s comes from '%s' (exist gives %d)", folder, when, f, which (f), exist (f));
    endif
    text = evalc (["help " f]);
    if (isempty (strfind (text, "Errors, tried in this order")))
      error ("%s, %s: help %s prints: %s", folder, when, f, text);
    endif
  endfor
endfunction
