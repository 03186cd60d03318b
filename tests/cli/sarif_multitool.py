#!/usr/bin/env python3
"""quorvale-cli lint --format sarif through Microsoft's SARIF Multitool with GitHub's rules
(validate --rule-kind "Sarif;Gh"): no error and no warning, for files given relative to the working
directory and for files outside it, and for a run that warns and one that meets trouble.

The Multitool is an npm package that tools/common.sh (install_sarif_multitool) puts into the build tree.
Where it is not there, the test says so and exits 77, which ctest counts as skipped, never as passed.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

from validate_sarif import EXAMPLE_DIR, SKIP, lint_sarif, write_example

# The npm shim passes its arguments through a shell, which splits "Sarif;Gh": the platform's program is
# called directly.
PROGRAMS = {"linux": "sarif-multitool-linux/Sarif.Multitool", "darwin": "sarif-multitool-darwin/Sarif.Multitool",
            "win32": "sarif-multitool-win32/Sarif.Multitool.exe"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--multitool-dir", required=True, help="where npm installed @microsoft/sarif-multitool")
    args = parser.parse_args()
    program = os.path.join(args.multitool_dir, "node_modules", "@microsoft", PROGRAMS.get(sys.platform, "-"))
    if not os.path.isfile(program):
        print(f"SKIPPED: the SARIF Multitool is not installed at {program} (tools/common.sh "
              "install_sarif_multitool installs it)", file=sys.stderr)
        sys.exit(SKIP)

    failures = []
    with tempfile.TemporaryDirectory() as work:
        directory, ignore = write_example(work)
        logs = {
            "relative": lint_sarif(args.cli, EXAMPLE_DIR, "--checks", "+untranslated", "--ignore", "ignore.txt",
                                   cwd=work),
            "outside": lint_sarif(args.cli, directory, "--checks", "+untranslated", "--ignore", ignore,
                                  cwd=os.path.dirname(os.path.abspath(args.cli))),
            # The run's own warning (a language found by a fallback) and trouble, as notifications.
            "warned": lint_sarif(args.cli, EXAMPLE_DIR, "--lang", "0x0C07", cwd=work),
            "failed": lint_sarif(args.cli, EXAMPLE_DIR, "--since", "v9.9", cwd=work, statuses=(2,)),
        }
        for name, log in logs.items():
            path = os.path.join(work, f"{name}.sarif")
            report = os.path.join(work, f"{name}.validation.sarif")
            with open(path, "w", encoding="utf-8") as out:
                json.dump(log, out)
            run = subprocess.run([program, "validate", "--rule-kind", "Sarif;Gh", "--output", report, path],
                                 capture_output=True, text=True, timeout=300)
            said = run.stdout + run.stderr
            found = re.findall(r": (error|warning) ([A-Z]+[0-9]+)[^\n]*", said)
            lines = [line for line in said.splitlines() if re.search(r": (error|warning) [A-Z]+[0-9]+", line)]
            if run.returncode != 0 and not lines:
                failures.append(f"{name}: the Multitool exited {run.returncode}: {said.strip()}")
            failures += [f"{name}: {line}" for line in lines]
            if not os.path.exists(report):
                failures.append(f"{name}: the Multitool wrote no report, so it validated nothing: {said.strip()}")
            print(f"{name}: {len(log['runs'][0]['results'])} results, {len(found)} errors and warnings")

    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
