## readme_examples (BLOCK, FOLDER)
## Runs the lines of an example in file BLOCK (one of the README's, taken
## out by readme_examples.sh) one by one, with the folder of its addpath
## line replaced by FOLDER. An expression not ended by ";" whose comment is
## numbers, or "about" and numbers, up to a "(", a ":" or the end, must give
## those numbers: exactly, or to 1e-12 after "about". Fails with an error naming the line. (The names used here
## start with rx_, so that the example's own names cannot clash with them.)
function readme_examples (rx_block, rx_folder)
  rx_lines = strsplit (fileread (rx_block), "\n");
  rx_checked = 0;
  for rx_n = 1:numel (rx_lines)
    rx_line = rx_lines{rx_n};
    rx_at = index (rx_line, "%");
    if (rx_at == 0)
      rx_at = numel (rx_line) + 1;
    endif
    rx_code = regexprep (rx_line(1:rx_at-1), "addpath\\('[^']*'\\)",
                         sprintf ("addpath('%s')", rx_folder));
    rx_comment = rx_line(rx_at:end);
    rx_about = ! isempty (regexp (rx_comment, '^%\s*about\s', "once"));
    rx_expected = regexp (rx_comment, '^%\s*(?:about\s+)?((?:-?[0-9.]+\s*)+)(?:$|[(:])',
                          "tokens", "once");
    if (isempty (strtrim (rx_code)))
      continue;
    elseif (isempty (rx_expected) || strtrim (rx_code)(end) == ";")
      eval (rx_code);
      continue;
    endif
    rx_got = double (eval (rx_code));
    rx_want = str2num (rx_expected{1});
    if (! rx_about)
      rx_ok = isequal (rx_got, rx_want);
    else
      rx_ok = isequal (size (rx_got), size (rx_want)) && all (abs (rx_got - rx_want) <= 1e-12);
    endif
    if (! rx_ok)
      error ("line %d: %s gives %s, the comment says %s", rx_n, strtrim (rx_code),
             mat2str (rx_got(:)'), mat2str (rx_want));
    endif
    rx_checked += 1;
  endfor
  if (rx_checked == 0)
    error ("%s: no line with a result to check", rx_block);
  endif
  printf ("%s: %d results as the comments say\n", rx_block, rx_checked);
endfunction
