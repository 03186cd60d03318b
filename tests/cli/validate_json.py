#!/usr/bin/env python3
"""The JSON outputs of quorvale-cli list, compare, check and lint, validated against the schema that is
installed with the program (packaging/schema/quorvale-cli.schema.json), on a directory that gives each
of them its nulls, errors and warnings, and after trouble. Exits 77 (skipped) where python3-jsonschema is
not installed.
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


def run_json(cli, *args, status=None):
    run = subprocess.run([cli, *args, "--format", "json"], capture_output=True, timeout=60)
    try:
        output = json.loads(run.stdout)
    except ValueError:
        sys.exit(f"quorvale-cli {' '.join(args)} wrote no JSON (exit {run.returncode}): {run.stderr!r}")
    if status is not None and run.returncode != status:
        sys.exit(f"quorvale-cli {' '.join(args)} exited {run.returncode}, not {status}: {run.stderr!r}")
    return output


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

        broken = os.path.join(work, "broken")
        os.mkdir(broken)
        lng(os.path.join(broken, "english.lng"), "English", 0x0409, ["0001-0000-0000-0:&File"])
        lng(os.path.join(broken, "german.lng"), "Deutsch", 0x0407, ["0001-0000-0000-2:bad"])
        bad_ignore = os.path.join(work, "bad-ignore.txt")
        with open(bad_ignore, "w") as out:
            out.write("# fine\nblank 0x0407\n")

        outputs = {
            "list": run_json(args.cli, "list", d, status=0),
            "compare": run_json(args.cli, "compare", d, "--cmp", "0x0407", status=1),
            "compare --only missing": run_json(args.cli, "compare", d, "--cmp", "0x0407", "--only", "missing"),
            "compare of a file of no entries": run_json(args.cli, "compare", d, "--cmp", "0x040C", status=1),
            "compare --since": run_json(args.cli, "compare", d, "--cmp", "0x0407", "--since", older, status=1),
            "compare by a fallback": run_json(args.cli, "compare", d, "--cmp", "0x0C07", status=1),
            "check": run_json(args.cli, "check", d, status=2),
            "check --since": run_json(args.cli, "check", d, "--since", older, status=2),
            "check of a reference alone": run_json(args.cli, "check", empty, status=0),
            "lint": run_json(args.cli, "lint", d, "--ignore", ignore, "--checks", "+untranslated", status=1),
            "lint --since without the language": run_json(args.cli, "lint", d, "--since", empty, "--checks",
                                                           "outdated", "--lang", "0x0407", status=0),
            # Trouble: in every command the same errors, and what was found before it.
            "list of no directory": run_json(args.cli, "list", os.path.join(work, "nowhere"), status=2),
            "compare of a file with itself": run_json(args.cli, "compare", d, "--cmp", "0x0408", status=2),
            "compare of a file that fails to load": run_json(args.cli, "compare", broken, "--cmp", "0x0407",
                                                            status=2),
            "compare --since an unknown revision": run_json(args.cli, "compare", d, "--cmp", "0x0407", "--since",
                                                           "v9.9", status=2),
            "check of no language": run_json(args.cli, "check", d, "--ref", "klingon.lng", status=2),
            "lint of a bad ignore file": run_json(args.cli, "lint", d, "--ignore", bad_ignore, status=2),
            "lint of no language": run_json(args.cli, "lint", d, "--lang", "0x0408", status=2),
        }
        for name, output in outputs.items():
            for error in sorted(validator.iter_errors(output), key=lambda e: list(e.path)):
                failures.append(f"{name}: {'/'.join(map(str, error.path))}: {error.message}")

        if len(outputs["compare --since"].get("outdated", [])) != 1:
            failures.append("compare --since: one outdated item expected")

        # One naming: a catalogued file is named alike in every output, and an item alike in compare and lint.
        german = outputs["compare"]["comparison"]
        row = next(r for r in outputs["check"]["files"] if r["language"] == "0x0407")
        finding = next(f for f in outputs["lint"]["findings"] if f["check"] == "unnecessary")
        listed = next(e for e in outputs["list"]["languages"] if e["language"] == "0x0407")
        if not german["file"] == row["file"] == finding["file"] == listed["file"] or german["language"] != "0x0407":
            failures.append(f"the German file is named differently: {german}, {row}, {finding}, {listed}")
        item = outputs["compare"]["unnecessary"][0]
        if (item["key"], item["line"]) != (finding["key"], finding["line"]):
            failures.append(f"the unnecessary item and its finding differ: {item}, {finding}")
        # Each output shows what the schema has to describe: the nulls, the unused ignore line, the messages.
        def codes(output, member):
            return [m["code"] for m in output[member]]
        rows = outputs["check"]["files"]
        if not any(r["missing"] is None for r in rows) or "load-failed" not in codes(outputs["check"], "errors"):
            failures.append(f"check shows no row of a file that fails to load: {outputs['check']}")
        if not any(f["key"] is None and f["language"] is None for f in outputs["lint"]["findings"]):
            failures.append("lint shows no finding without key and language")
        if "outdated-note" not in codes(outputs["lint --since without the language"], "warnings"):
            failures.append("lint --since shows no note of its source")
        if "language-fallback" not in codes(outputs["compare by a fallback"], "warnings"):
            failures.append("compare shows no warning of a fallback")
        expected_errors = {"list of no directory": "no-directory", "compare of a file with itself": "same-file",
                           "compare of a file that fails to load": "load-failed",
                           "compare --since an unknown revision": "unknown-revision",
                           "check of no language": "no-language", "lint of a bad ignore file": "ignore-file",
                           "lint of no language": "no-language"}
        for name, code in expected_errors.items():
            if codes(outputs[name], "errors") != [code]:
                failures.append(f"{name}: errors {outputs[name]['errors']}, not one {code}")
        failed_load = outputs["compare of a file that fails to load"]["errors"][0]
        if (os.path.basename(failed_load["file"] or ""), failed_load["line"]) != ("german.lng", 5):
            failures.append(f"the load failure is not named with its file and line: {failed_load}")
        if "missing" not in outputs["compare --since an unknown revision"]:
            failures.append("compare --since an unknown revision left out what it found")

    # The validator is not asleep: an output of the former shape (format version 2) is refused, as are an
    # item of the former form and a run without its messages.
    former = {"formatVersion": 2, "reference": None, "comparison": None, "missing": ["0001-0000-0000-0:&File"],
              "unnecessary": [], "warnings": []}
    if validator.is_valid(former):
        failures.append("the schema accepted the former shape")
    old_item = dict(outputs["compare"])
    old_item["missing"] = ["0001-0000-0001-0:%d of %s"]
    if validator.is_valid(old_item):
        failures.append("the schema accepted an item line as an item")
    silent = {k: v for k, v in outputs["lint"].items() if k != "warnings"}
    if validator.is_valid(silent):
        failures.append("the schema accepted an output without warnings")

    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"{len(outputs)} outputs valid against {os.path.basename(args.schema)}")


if __name__ == "__main__":
    main()
