## Every refusal of both modules as Octave shows it: the message prefixed
## with the function's name, no output assigned, and the next call served.
1;

function message = quat_error_of (code)
  message = "(no error)";
  try
    evalin ("base", code);
  catch err
    message = err.message;
  end_try_catch
endfunction

A3 = rand (2, 3, 3);
A4 = rand (2, 3, 4);
assignin ("base", "A3", A3);
assignin ("base", "A4", A4);
inputs_quatmul = "quatmul: input arguments: A B (A and B are MxNx3 or MxNx4 matrices)";
inputs_signum = "signum: input arguments: A";
shape = "A and B have to be MxNx3 or MxNx4 matrices";
class_ = "Only float and double input arguments are supported.";
outputs = "Wrong number of output arguments.";
real_ = "only real data allowed";
extent = "array extent exceeds 2^31-1 (2147483647): too large for this function";

## {call, message Octave shows}, in the order the checks are tried.
refusals = {
  "quatmul ()",                                   inputs_quatmul
  "quatmul (A4)",                                 inputs_quatmul
  "quatmul (A4, A4, A4)",                         inputs_quatmul
  "[a, b] = quatmul (A4)",                        inputs_quatmul
  "[a, b] = quatmul (A4, A4)",                    ["quatmul: " outputs]
  "[a, b, c] = quatmul (int32 (1), 2)",           ["quatmul: " outputs]
  "quatmul (rand (2, 3), rand (2, 3))",           ["quatmul: " shape]
  "quatmul (rand (2, 3, 2), rand (2, 3, 2))",     ["quatmul: " shape]
  "quatmul (rand (2, 3, 5), rand (2, 3, 5))",     ["quatmul: " shape]
  "quatmul (rand (2, 3, 3, 2), rand (2, 3, 3, 2))", ["quatmul: " shape]
  "quatmul (int32 (ones (2, 3)), A3)",            ["quatmul: " shape]
  "quatmul (complex (rand (2, 3), 1), A3)",       ["quatmul: " shape]
  "quatmul (A4, A3)",                             ["quatmul: " shape]
  "quatmul (A4, rand (3, 3, 4))",                 ["quatmul: " shape]
  "quatmul (A3, rand (2, 3, 4))",                 ["quatmul: " shape]
  "quatmul (int32 (A3), int32 (A3))",             ["quatmul: " class_]
  "quatmul (true (2, 3, 3), A3)",                 ["quatmul: " class_]
  "quatmul (repmat ('a', [2, 3, 4]), A4)",        ["quatmul: " class_]
  "quatmul (single (A4) + 1i, single (A4))",      ["quatmul: " real_]
  "quatmul (A4 + 1i, int8 (A4))",                 ["quatmul: " real_]
  "quatmul (A4, single (A4))",                    ["quatmul: A and B have to be of the same class"]
  "quatmul (single (A4), A4)",                    ["quatmul: A and B have to be of the same class"]
  "quatmul (A3, int32 (A3))",                     ["quatmul: A and B have to be of the same class"]
  "quatmul (A3, sparse (rand (2, 9)))",           ["quatmul: only full (non-sparse) data allowed"]
  "quatmul (A3, sparse (complex (rand (2, 9), 1)))", ["quatmul: only full (non-sparse) data allowed"]
  "quatmul (A3, A3 + 1i)",                        ["quatmul: " real_]
  "quatmul (zeros (2^31, 0, 3), zeros (2^31, 0))", ["quatmul: " extent]
  "quatmul (zeros (1, 2^31, 0, 'single'), zeros (1, 0, 'single'))", ["quatmul: " extent]
  "quatmul (zeros (1, 2^31, 0, 2), zeros (1, 0))", ["quatmul: " shape]
  "signum ()",                                    inputs_signum
  "signum (A3, A3)",                              inputs_signum
  "[a, b] = signum (A3, A3)",                     inputs_signum
  "[a, b] = signum (A3)",                         ["signum: " outputs]
  "[a, b] = signum ('x')",                        ["signum: " outputs]
  "signum (rand (2, 3))",                         ["signum: " shape]
  "signum (rand (2, 3, 2))",                      ["signum: " shape]
  "signum (rand (2, 3, 5))",                      ["signum: " shape]
  "signum (rand (2, 3, 3, 2))",                   ["signum: " shape]
  "signum (int32 (ones (2, 3)))",                 ["signum: " shape]
  "signum (complex (rand (2, 3), 1))",            ["signum: " shape]
  "signum (int32 (A3))",                          ["signum: " class_]
  "signum (uint8 (A4))",                          ["signum: " class_]
  "signum (true (2, 3, 4))",                      ["signum: " class_]
  "signum (single (A4) + 1i)",                    ["signum: " real_]
  "signum (A3 + 1i)",                             ["signum: " real_]
  "signum (zeros (2^31, 0, 3))",                  ["signum: " extent]
  "signum (zeros (3, 2^31, 0, 4))",               ["signum: " shape]
};

for c = 1:rows (refusals)
  message = quat_error_of (refusals{c, 1});
  quat_expect (strcmp (message, refusals{c, 2}), "%s: '%s', expected '%s'", refusals{c, 1},
               message, refusals{c, 2});
  ## The session goes on, and the next call is served.
  quat_expect (isequal (quatmul (A4, A4), quat_ref_quatmul (A4, A4)), "quatmul after %s",
               refusals{c, 1});
  quat_expect (isequal (signum (A3), quat_ref_signum (A3)), "signum after %s", refusals{c, 1});
endfor

## A refused call assigns nothing.
C = 7;
try
  C = quatmul (A4, A3);
catch
end_try_catch
quat_expect (isequal (C, 7), "a refused call assigned its output");
S = 7;
try
  S = signum (int32 (A3));
catch
end_try_catch
quat_expect (isequal (S, 7), "a refused call assigned its output");

quat_finish ();
