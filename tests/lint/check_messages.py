#!/usr/bin/env python3
"""check_messages.py SOURCE_DIR   |   check_messages.py --self-test SOURCE_DIR

Holds every copy of a refusal message to host/messages.h: the modules' own
literals (quatrot's formats, identifiers and hints too), the Octave bridge's,
the M code's, its help text and Octave tests, the host tests, the Octave and
parallel tests, the README and docs/octave.md. Where a copy is a message as
shown, its formats filled in (quatrot's, in tests, help text and README), it
must be what one of messages.h's formats gives. Each place below is a file
and a pattern whose group is a message as it stands there; every copy found
must be word for word one of messages.h's, and every place must hold the
messages it is known to hold (so a copy reworded past its pattern is missed
no more than one reworded within it). Each finding is one line naming the
file and line. Exit status 0 if there is none, 1 otherwise.

With --self-test: the same check on the tree as it is, then on each place
with its first copy edited in memory, each of which must be reported
naming that file.
"""
import difflib
import re
import sys

HEADER = 'host/messages.h'

QUATMUL = ['quatmul::kInputs', 'kOutputs', 'kShape', 'kExtent', 'kClass', 'kReal',
           'quatmul::kSameClass', 'quatmul::kSparse']
SIGNUM = ['signum::kInputs', 'kOutputs', 'kShape', 'kExtent', 'kClass', 'kReal']
QUATROT = ['quatrot::' + k for k in (
    'kInputs', 'kOutputs', 'kQshape', 'kVshape', 'kSizes', 'kQclass', 'kVclass', 'kQcomplex',
    'kVcomplex', 'kClasses')]
QUATROT_IDS = ['quatrot::' + k + 'Id' for k in (
    'kInputs', 'kOutputs', 'kQshape', 'kVshape', 'kSizes', 'kClass', 'kComplex', 'kClasses')]
QUATROT_HINTS = ['quatrot::' + k for k in ('kQhintOne', 'kQhintRows', 'kVhintOne', 'kVhintRows')]
ALL = sorted(set(QUATMUL + SIGNUM))
ID_PREFIX = 'quaternion_mex:quatrot:'
# Where a copy may be a message as shown, quatrot's formats filled in.
SHOWN = ('help text, as shown', 'Octave test, as shown', 'example, as shown')


def regex_text(s):
    """A pattern's literal text: backslash escapes dropped."""
    return re.sub(r'\\(.)', r'\1', s)


def c_literals(s):
    """The text of adjacent C string literals, joined."""
    return ''.join(re.findall(r'"([^"]*)"', s))


def octave_string_regex(s):
    """The same for a pattern in an Octave double-quoted string."""
    return regex_text(s.replace('\\\\', '\\'))


def m_literals(s):
    """The text of an M character vector, or of the literals of a [...]
    concatenation of them."""
    return ''.join(re.findall(r"'([^']*)'", s))


def quatrot_id(name):
    """A quatrot identifier from the NAME it is written by."""
    return ID_PREFIX + name


def prefixed(prefix):
    """The identifier that an identifier prefix written out gives for inputs
    (so that the prefix itself is held to messages.h)."""
    return prefix + 'inputs'


def blank_outside(start, end):
    """A part of a file from START to END (both included), the rest blanked
    (every character kept in its place, so that positions hold)."""
    def part(text):
        i = text.find(start)
        j = text.find(end, i) if i >= 0 else -1
        if j < 0:
            return re.sub(r'[^\n]', ' ', text)
        j += len(end)
        return (re.sub(r'[^\n]', ' ', text[:i]) + text[i:j] + re.sub(r'[^\n]', ' ', text[j:]))
    return part


def one_line(s):
    """A copy wrapped over lines, as one line."""
    return re.sub(r'\s+', ' ', s)


def help_block(text):
    """The errors listed in an M file's help text, the rest blanked (every
    character kept in its place, so that positions hold)."""
    out, inside = [], False
    for line in text.split('\n'):
        if line.startswith('%   Errors, tried in this order'):
            inside = True
        elif inside and line.strip() == '%':
            inside = False
        out.append(line if inside else ' ' * len(line))
    return '\n'.join(out)


# (file, what stands there, pattern, text of a match, part of the file,
# messages it holds)
PLACES = []
for name, holds in (('quatmul', QUATMUL), ('signum', SIGNUM)):
    module_holds = [m for m in holds if m != 'kExtent']
    PLACES += [
        (f'{name}/{name}.cpp', 'module', r'mexErrMsgTxt\("([^"]*)"\)', None, None, module_holds),
        (f'{name}/{name}.m', 'M code', r"refuse\('([^']*)'\)", None, None, holds),
        (f'{name}/{name}.m', 'help text', r'^%     (\S.*)$', None, help_block, holds),
        (f'{name}/{name}.m', 'Octave test', r'^%!error <\^' + name + r': (.*)\$>', regex_text, None,
         [m for m in holds if m != 'kExtent']),
        (f'{name}/{name}.m', 'Octave test', r'^%!\s+"\^' + name + r': (.*)\$"\);$',
         octave_string_regex, None, ['kExtent']),
    ]
PLACES += [
    ('quatrot/quatrot.cpp', 'module', r'mexErrMsgIdAndTxt\(\s*"[^"]*",\s*((?:"[^"]*"\s*)+)[,)]',
     c_literals, None, QUATROT),
    ('quatrot/quatrot.cpp', 'module identifier', r'mexErrMsgIdAndTxt\(\s*"([^"]*)"', None, None,
     QUATROT_IDS),
    ('quatrot/quatrot.cpp', 'module hint', r'return "(: [^"]*)";', None, None, QUATROT_HINTS),
    # The M twin: refuse(NAME, FORMAT, ...), the identifier its prefix and
    # NAME, the hints as hint()'s arguments.
    ('quatrot/quatrot.m', 'M code', r"refuse\('\w*',\s*(\[(?:\s*'[^']*'\s*(?:\.\.\.)?)+\]|'[^']*')",
     m_literals, None, QUATROT + ['kExtent']),
    ('quatrot/quatrot.m', 'M code identifier', r"refuse\('(\w+)'", quatrot_id, None, QUATROT_IDS),
    ('quatrot/quatrot.m', 'M code identifier prefix', r"error\(\['([^']*)' name\]", prefixed, None,
     ['quatrot::kInputsId']),
    ('quatrot/quatrot.m', 'M code hint', r"'(: [^']*)'", None, None, QUATROT_HINTS),
    ('quatrot/quatrot.m', 'help text, as shown', r'^%     (\S.*)$', None, help_block,
     [m for m in QUATROT if m not in ('quatrot::kVclass', 'quatrot::kVcomplex')]),
    ('quatrot/quatrot.m', 'help text, as shown', r'"((?:: |[QV] )[^"\n]*)"', None, help_block,
     ['quatrot::kVclass', 'quatrot::kVcomplex'] + QUATROT_HINTS),
    ('quatrot/quatrot.m', 'Octave test, as shown', r'^%!error <\^quatrot: (.*)\$>', regex_text,
     None, QUATROT + QUATROT_HINTS),
    ('quatrot/quatrot.m', 'Octave test', r'^%!\s+"\^quatrot: (.*)\$"\);$', octave_string_regex,
     None, ['kExtent']),
    ('quatrot/quatrot.m', 'Octave test identifier', r'^%!error id=(\S+) ', None, None, QUATROT_IDS),
    # The host tests' rows: the formats as sprintf's, the hints dealt out,
    # the identifiers as id(NAME) in the rows' third column.
    ('check/quat_refusal_cases.m', 'host test',
     r"sprintf\((\[(?:\s*'[^']*'\s*(?:\.\.\.)?)+\]|'[^']*')", m_literals, None, QUATROT),
    ('check/quat_refusal_cases.m', 'host test hint', r"'(: [^']*)'", None, None, QUATROT_HINTS),
    ('check/quat_refusal_cases.m', 'host test identifier', r"\bid\('(\w+)'\)\s*$", quatrot_id, None,
     QUATROT_IDS),
    ('check/quat_refusal_cases.m', 'host test identifier prefix',
     r"^id = @\(name\) \['([^']*)' name\];", prefixed, None, ['quatrot::kInputsId']),
]
PLACES += [
    ('host/octave/mx.cpp', 'bridge', r'mexErrMsgTxt\("([^"]*)"\)', None, None,
     ['kExtent', 'kOutOfMemory']),
    ('check/quat_refusal_cases.m', 'host test', r"^\s*\w+ = '([^']*)';$", None, None, ALL),
    ('tests/octave/test_bridge.m', 'Octave test', r"^\w+ = '([^']*)';$", None, None,
     ['kExtent', 'kShape']),
    ('tests/octave/CMakeLists.txt', 'Octave test', r'PASS_REGULAR_EXPRESSION "error: \w+: ([^"]*)"',
     None, None, ['kShape']),
    ('tests/parallel/quat_par_jobs.m', 'parallel test',
     r"^(?:refusals = \[refusals, \{| +)'([^']*)'(?:, \.\.\.|\}\];)$", None, None,
     ['kShape', 'quatmul::kSameClass', 'kClass', 'signum::kInputs']),
    ('tests/matlab/run_matlab_parallel_tests.m', 'parallel test', r"^expected = '([^']*)';$", None,
     None, ['kClass']),
    ('README.md', 'refusal table', r'^\| `([^`]*)` \|[^|]*\|[^|]*\|$', None, None, ALL),
    ('README.md', 'error shown', r'`error: \w+: ([^`]*)`', None, None, ['kShape']),
    ('README.md', 'example, as shown', r'is refused with "([^"]*)"', one_line, None,
     ['quatrot::kQshape', 'quatrot::kQhintOne']),
    ('README.md', 'identifier', r'`(\w+)`', quatrot_id,
     blank_outside('`quaternion_mex:quatrot:NAME` (', 'tried in that order'), QUATROT_IDS),
    ('docs/octave.md', 'error shown', r'`error: \w+: ([^`]*)`', None, None, ['kShape']),
    ('docs/parallel.md', 'error caught', r"% e\.g\. '\w+: ([^']*)'", None, None, []),
]


def instance_patterns(messages):
    """quatrot's formats as the messages they give: each (name, pattern,
    patterns of its starts), a %d a count, a %s a size or a class name; in
    the help text N, SIZE and CLASS stand for them. A shape's size is
    followed by one of its hints or none, the pattern's group hint."""
    hints = '|'.join(re.escape(messages[h]) for h in QUATROT_HINTS if h in messages)
    count, text = r'(?:\d+|N)', r'(?:[0-9x.]+|[a-z][a-z_0-9]*|SIZE|CLASS)'
    out = []
    for name in QUATROT:
        if name not in messages:
            continue
        parts = re.split(r'(%s%s|%d|%s)', messages[name])
        pattern = ''.join({'%s%s': f'{text}(?P<hint>{hints})?', '%d': count, '%s': text}.get(
            p, re.escape(p)) for p in parts)
        # The format cut short at a word's end, then " ...": the start of
        # a message (help text).
        cuts = [''.join({'%s%s': text, '%d': count, '%s': text}.get(p, re.escape(p))
                        for p in parts[:i]) + re.escape(parts[i][:j])
                for i in range(0, len(parts), 2) for j in range(len(parts[i]))
                if parts[i][j] == ' ' and parts[i][:j].strip()]
        out.append((name, re.compile(pattern), [re.compile(c + r' \.\.\.') for c in cuts]))
    return out


def instance_of(copy, messages):
    """The names of the format (and hint) a copy is a message of, or None."""
    by_text = {v: k for k, v in messages.items()}
    for name, pattern, cuts in instance_patterns(messages):
        m = pattern.fullmatch(copy)
        if m:
            hint = m.groupdict().get('hint')
            return {name} | ({by_text[hint]} if hint else set())
        if any(c.fullmatch(copy) for c in cuts):
            return {name}
    return None


def read_messages(text):
    """messages.h's messages, by name (namespace::kName inside a namespace
    below messages)."""
    messages, stack = {}, []
    token = re.compile(r'namespace (\w+) \{|\}  // namespace|'
                       r'inline constexpr char (k\w+)\[\] =\s*((?:"[^"]*"\s*)+);')
    for m in token.finditer(text):
        if m.group(1):
            stack.append(m.group(1))
        elif m.group(2):
            messages['::'.join(stack[1:] + [m.group(2)])] = c_literals(m.group(3))
        else:
            stack.pop()
    return messages


def check_place(place, text, messages, findings):
    path, what, pattern, to_text, part, holds = place
    by_text = {v: k for k, v in messages.items()}
    found = set()
    for m in re.finditer(pattern, part(text) if part else text, re.M):
        copy = to_text(m.group(1)) if to_text else m.group(1)
        line = text.count('\n', 0, m.start(1)) + 1
        if copy in by_text:
            found.add(by_text[copy])
            continue
        names = instance_of(copy, messages) if what in SHOWN else None
        if names:
            found |= names
            continue
        near = difflib.get_close_matches(copy, list(by_text), 1, 0.5)
        hint = f' (nearest: {by_text[near[0]]} "{near[0]}")' if near else ''
        findings.append(f'{path}:{line}: the {what}\'s message "{copy}" is not one of '
                        f'{HEADER}\'s{hint}')
    for name in holds:
        if name not in messages:
            findings.append(f'{HEADER}: no message {name}, which {path} ({what}) holds')
        elif name not in found:
            findings.append(f'{path}: no copy in the {what} of {name} "{messages[name]}"')


def check(root, edited=None):
    """The findings, with edited = (path, text) standing for that file."""
    def read(path):
        if edited and edited[0] == path:
            return edited[1]
        with open(f'{root}/{path}', encoding='utf-8') as f:
            return f.read()

    messages = read_messages(read(HEADER))
    findings = []
    if len(messages) < len(ALL) + 1:
        findings.append(f'{HEADER}: {len(messages)} messages read, fewer than the places name')
    for place in PLACES:
        check_place(place, read(place[0]), messages, findings)
    return findings


def self_test(root):
    failures = [f'as it is: {f}' for f in check(root)]
    for path, what, pattern, to_text, part, holds in PLACES:
        with open(f'{root}/{path}', encoding='utf-8') as f:
            text = f.read()
        m = re.search(pattern, part(text) if part else text, re.M)
        if m is None:
            if holds:
                failures.append(f'{path} ({what}): no copy to edit')
            continue
        # One word of the first copy changed, as a careless edit would.
        edited = text[:m.start(1)] + re.sub(r'\w+', 'changed', m.group(1), count=1) + text[m.end(1):]
        line = text.count('\n', 0, m.start(1)) + 1
        if not any(f.startswith(f'{path}:{line}: ') for f in check(root, (path, edited))):
            failures.append(f'{path}:{line} ({what}): an edited copy is not reported')
    # A message edited in messages.h alone shows at every copy.
    with open(f'{root}/{HEADER}', encoding='utf-8') as f:
        header = f.read()
    quatrot_paths = ('quatrot/quatrot.cpp', 'quatrot/quatrot.m', 'check/quat_refusal_cases.m')
    for old, new, paths in (
            ('"only real data allowed"', '"only real data are allowed"',
             ('quatmul/quatmul.cpp', 'signum/signum.m', 'README.md')),
            ('"Q must be double or single; it is %s"', '"Q must be single or double; it is %s"',
             quatrot_paths),
            ('"quaternion_mex:quatrot:sizes"', '"quaternion_mex:quatrot:size"',
             quatrot_paths + ('README.md',)),
            ('": reshape(Q, 1, 1, 4) makes one quaternion"',
             '": reshape(Q, 1, 1, 4) is one quaternion"', quatrot_paths + ('README.md',))):
        if old not in header:
            failures.append(f'{HEADER}: no {old} to edit')
            continue
        reported = {f.split(':')[0] for f in check(root, (HEADER, header.replace(old, new)))}
        for path in paths:
            if path not in reported:
                failures.append(f'{HEADER}: {old} edited there alone is not reported in {path}')
    for f in failures:
        print(f'self-test: {f}')
    if not failures:
        print(f'self-test: an edited copy reported in each of {len(PLACES)} places')
    return not failures


def main(argv):
    if len(argv) == 3 and argv[1] == '--self-test':
        return 0 if self_test(argv[2]) else 1
    if len(argv) != 2:
        print(__doc__.split('\n')[0])
        return 2
    findings = check(argv[1])
    for f in findings:
        print(f)
    if not findings:
        print(f'every copy of each message in {len(PLACES)} places matches {HEADER}')
    return 1 if findings else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
