#!/usr/bin/env python3
"""The JSON outputs of quorvale-cli compare, check and lint, validated against the schema that is
installed with the program (packaging/schema/quorvale-cli.schema.json), on a directory that gives each
of them its nulls, errors and warnings. Exits 77 (skipped) where python3-jsonschema is not installed.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

SKIP = 77


def lng(path, name, lang_id, entries, header=None):
    lines = header or ["Localization[V1.0]", f"0000-0000-0000-0:{name}", f"0000-0000-0001-1:0x{lang_id:04X}",
                       "0000-0000-0002-1:1"]
    with open(path, "wb") as out:
        out.write(b"\xff\xfe" + "\r\n".join(lines + entries).encode("utf-16-le"))


def run_json(cli, *args):
    run = subprocess.run([cli, *args, "--format", "json"], capture_output=True, timeout=60)
    try:
        return json.loads(run.stdout)
    except ValueError:
        sys.exit(f"quorvale-cli {' '.join(args)} wrote no JSON (exit {run.returncode}): {run.stderr!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--schema", required=True)
    args = parser.parse_args()
    try:
        import jsonschema
    except ImportError:
        print("SKIPPED: python3-jsonschema is not installed", file=sys.stderr)
        sys.exit(SKIP)
    with open(args.schema, encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)

    failures = []
    with tempfile.TemporaryDirectory() as work:
        d = os.path.join(work, "langs")
        os.mkdir(d)
        lng(os.path.join(d, "english.lng"), "English", 0x0409,
            ["0001-0000-0000-0:&File", "0001-0000-0001-0:%d of %s", "0001-0000-0002-0:Open..."])
        lng(os.path.join(d, "german.lng"), "Deutsch", 0x0407,
            ["0001-0000-0000-0:Datei", "0001-0000-0001-0:%s von %d", "0002-0000-0000-0:Mehr"])
        lng(os.path.join(d, "french.lng"), "Français", 0x040C, [])
        lng(os.path.join(d, "italian.lng"), "Italiano", 0x0410, ["0001-0000-0000-2:bad"])
        lng(os.path.join(d, "twin.lng"), "Zwilling", 0x0407, [])
        empty = os.path.join(work, "empty")
        os.mkdir(empty)
        lng(os.path.join(empty, "english.lng"), "English", 0x0409, [])
        # An older copy in which the English of the first key read otherwise and the German was the same.
        older = os.path.join(work, "older")
        os.mkdir(older)
        lng(os.path.join(older, "english.lng"), "English", 0x0409,
            ["0001-0000-0000-0:&Files", "0001-0000-0001-0:%d of %s", "0001-0000-0002-0:Open..."])
        lng(os.path.join(older, "german.lng"), "Deutsch", 0x0407,
            ["0001-0000-0000-0:Datei", "0001-0000-0001-0:%s von %d", "0002-0000-0000-0:Mehr"])
        ignore = os.path.join(work, "ignore.txt")
        with open(ignore, "w") as out:
            out.write("blank 0x9999 *\n")

        outputs = {
            "compare": run_json(args.cli, "compare", d, "--cmp", "0x0407"),
            "compare --only missing": run_json(args.cli, "compare", d, "--cmp", "0x0407", "--only", "missing"),
            "compare of an empty file": run_json(args.cli, "compare", d, "--cmp", "0x040C"),
            "compare --since": run_json(args.cli, "compare", d, "--cmp", "0x0407", "--since", older),
            "check": run_json(args.cli, "check", d),
            "check --since": run_json(args.cli, "check", d, "--since", older),
            "check of an empty reference": run_json(args.cli, "check", empty),
            "lint": run_json(args.cli, "lint", d, "--ignore", ignore, "--checks", "+untranslated"),
        }
        for name, output in outputs.items():
            for error in sorted(validator.iter_errors(output), key=lambda e: list(e.path)):
                failures.append(f"{name}: {'/'.join(map(str, error.path))}: {error.message}")

        if len(outputs["compare --since"].get("outdated", [])) != 1:
            failures.append("compare --since: one outdated item expected")

        # One naming: a catalogued file is named alike in every output.
        german = outputs["compare"]["comparison"]
        row = next(r for r in outputs["check"]["files"] if r["language"] == "0x0407")
        finding = next(f for f in outputs["lint"]["findings"] if f["check"] == "unnecessary")
        if not german["file"] == row["file"] == finding["file"] or german["language"] != "0x0407":
            failures.append(f"the German file is named differently: {german}, {row}, {finding}")
        # Each output shows what the schema has to describe: the nulls and the unused ignore line.
        rows = outputs["check"]["files"]
        if not any(r["error"] for r in rows):
            failures.append(f"check shows no row of a file that fails to load: {rows}")
        if not any(f["key"] is None and f["language"] is None for f in outputs["lint"]["findings"]):
            failures.append("lint shows no finding without key and language")

    # The validator is not asleep: an output of the former naming is refused.
    old = dict(outputs["compare"])
    old["comparison"] = {"langName": "Deutsch", "langId": 1031, "fileName": "german.lng"}
    if validator.is_valid(old):
        failures.append("the schema accepted the former naming")

    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"{len(outputs)} outputs valid against {os.path.basename(args.schema)}")


if __name__ == "__main__":
    main()
