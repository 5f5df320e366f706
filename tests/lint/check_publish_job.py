#!/usr/bin/env python3
"""check_publish_job.py WORKFLOW

Checks the job of the CI workflow (WORKFLOW, .github/workflows/ci.yml)
that publishes a release: it runs for version tags alone, after every
other job of the workflow (a job added without being named in its needs
would let a release out before that job's tests passed), and it is the
only job that may write to the repository, the workflow's default staying
read-only.
"""
import sys

import yaml

JOB = "publish"
CONDITION = "startsWith(github.ref, 'refs/tags/v')"


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        workflow = yaml.safe_load(f)
    jobs = workflow.get("jobs", {})
    failures = []
    if workflow.get("permissions") != {"contents": "read"}:
        failures.append(f"the workflow's permissions are {workflow.get('permissions')}, expected contents: read")
    publish = jobs.get(JOB)
    if publish is None:
        failures.append(f"no job {JOB}")
    else:
        if publish.get("if") != CONDITION:
            failures.append(f"{JOB} runs if {publish.get('if')!r}, expected {CONDITION!r}")
        needs = publish.get("needs", [])
        needs = {needs} if isinstance(needs, str) else set(needs)
        missing = sorted(set(jobs) - {JOB} - needs)
        if missing:
            failures.append(f"{JOB} does not wait for {', '.join(missing)}")
        if publish.get("permissions") != {"contents": "write"}:
            failures.append(f"{JOB}'s permissions are {publish.get('permissions')}, expected contents: write")
    for name, job in jobs.items():
        if name != JOB and "permissions" in job:
            failures.append(f"job {name} sets permissions of its own: {job['permissions']}")
    for failure in failures:
        print(f"FAIL: {sys.argv[1]}: {failure}")
    if not failures:
        print(f"OK: {sys.argv[1]}: {JOB} runs for version tags after the {len(jobs) - 1} other jobs, alone with write access")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
