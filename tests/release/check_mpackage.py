#!/usr/bin/env python3
"""check_mpackage.py DEFINITION VERSION DESCRIPTION_IN WORKFLOW

Checks the MATLAB package definition of the folder (DEFINITION, the built
folder's resources/mpackage.json), which only MATLAB's package manager
reads: strict JSON; its name a MATLAB identifier, the fixed one below; its
version the project's, VERSION; its identifier the fixed one below, by
which MATLAB tells this package from others of the same name and replaces
an installed version (it must never change); its display name and summary
the Octave package's name and title (DESCRIPTION_IN, release/DESCRIPTION.in);
its one member folder the top folder, so that mpminstall puts that folder
alone on the path (a CPU folder's help-only NAME.m would shadow a module);
the oldest MATLAB release it supports the oldest that WORKFLOW
(.github/workflows/ci.yml) tests; and nothing else in resources/.
"""
import json
import os
import re
import sys

NAME = "quaternion_mex"
IDENTIFIER = "329467a3-6a16-4263-833c-3328ccbf3cee"


def main():
    definition, version, description_in, workflow = sys.argv[1:5]
    failures = []
    try:
        with open(definition, encoding="utf-8") as f:
            package = json.load(f)
    except (OSError, ValueError) as e:
        print(f"FAIL: {definition}: {e}")
        return 1
    with open(description_in, encoding="utf-8") as f:
        fields = dict(re.findall(r"^(\w+): (.*)$", f.read(), re.M))
    with open(workflow, encoding="utf-8") as f:
        releases = sorted(re.findall(r"^ *release: (R\d{4}[ab]) *$", f.read(), re.M))
    expected = {
        "name": NAME,
        "version": version,
        "id": IDENTIFIER,
        "displayName": fields.get("Name"),
        "summary": fields.get("Title"),
        "folders": [{"path": ".", "languages": ["matlab"]}],
        "releaseCompatibility": ">=" + releases[0] if releases else "no release in the workflow",
    }
    for key, value in expected.items():
        if package.get(key) != value:
            failures.append(f"{key} is {json.dumps(package.get(key))}, expected {json.dumps(value)}")
    if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", str(package.get("name"))):
        failures.append(f"name {package.get('name')!r} is not a MATLAB identifier")
    others = sorted(set(os.listdir(os.path.dirname(definition))) - {"mpackage.json"})
    if others:
        failures.append(f"resources/ holds more than mpackage.json: {others}")
    for failure in failures:
        print(f"FAIL: {definition}: {failure}")
    if not failures:
        print(f"OK: {definition}: {NAME} {version}, identifier {IDENTIFIER}, the top folder, {expected['releaseCompatibility']}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
