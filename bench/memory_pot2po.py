#!/usr/bin/python3
"""The translation memory side by side with Translate Toolkit's pot2po --tm, on the same data.

    bench/memory_pot2po.py BUILD_DIR [--similarity N] [--units N] [--runs N] [--keep DIR]
                           [--pot2po cached|run|skip] [--cache DIR]

BUILD_DIR holds bench/quorvale_memorytool and src/cli/quorvale-cli. It writes a pair of 100,000 entries of
which 20,000 are missing from the translation, and the same work for pot2po (the missing entries as a
template, every translated entry as the memory). Then, as whole processes, it times

  - quorvale-cli export --suggest --similarity N (75 by default) of the pair as PO, on all processors, on
    two and on one (taskset), the median of --runs runs each: the command a user runs;
  - quorvale_memorytool match: the same matching without the export around it (loading the pair, building
    the memory and finding the best suggestion for every missing entry), on all processors and on one;
  - pot2po -t empty.po --tm memory.po -s N on the same entries (it takes a quarter of an hour: see --pot2po),

prints the times and their ratios, and checks every unit of the export: where pot2po fills one in, ours must
carry a suggestion at least as similar by pot2po's own measure (Translate Toolkit's LevenshteinComparer, with
python3-levenshtein), and the similarity it names must be what our measure gives for the pair (the character
measure, and the same without access-key markers), rounded down. It exits with 1 when a unit fails either.

--pot2po cached (the default) takes pot2po's output and time from --cache (BUILD_DIR/pot2po-cache) where an
earlier run left them for the same data, the same similarity and the same Translate Toolkit, and runs pot2po
(and fills the cache) only where it did not; run re-runs it; skip leaves it out (no ratio, no check).
--units N gives pot2po only N of the missing entries, spread evenly (quicker, for a look; the timing then
compares unlike work and is not printed as a ratio).

Run it with /usr/bin/python3, where Debian's translate-toolkit and python3-levenshtein are installed.
"""

import argparse
import hashlib
import json
import re
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

try:
    import Levenshtein
    from translate.search import lshtein
    from translate.storage import po as tt_po
except ImportError:
    sys.exit("Translate Toolkit is missing: apt-get install translate-toolkit python3-levenshtein, and run this "
             "with /usr/bin/python3")

# pot2po compares with a memory matcher of max_length 1000 (translate/convert/pot2po.py, tools/pretranslate.py).
COMPARER = lshtein.LevenshteinComparer(1000)
ACCESS_KEYS_ONLY = 99.5  # what our measure gives texts that differ only in their access keys


def without_markers(text):
    """The text without its access-key markers, as core/checks/Accelerators.cpp removes them."""
    out, i = [], 0
    while i < len(text):
        if text[i] != "&":
            out.append(text[i])
            i += 1
        elif i + 1 < len(text) and text[i + 1] == "&":
            out.append("&&")
            i += 2
        elif i + 1 >= len(text) or text[i + 1] == " ":
            out.append("&")
            i += 1
        else:
            out.append(text[i + 1])
            i += 2
    return "".join(out)


def character_similarity(a, b):
    if a == b:
        return 100.0
    longer = max(len(a), len(b))
    return 100.0 * (longer - Levenshtein.distance(a, b)) / longer


def our_measure(a, b):
    """Our similarity of two texts, computed here independently of the program."""
    if a == b:
        return 100.0
    similarity = character_similarity(a, b)
    pa, pb = without_markers(a), without_markers(b)
    if pa != a or pb != b:
        similarity = max(similarity, min(character_similarity(pa, pb), ACCESS_KEYS_ONLY))
    return similarity


def read_po(path):
    store = tt_po.pofile.parsefile(path)
    return [unit for unit in store.units if not unit.isheader()]


def timed(command, runs, env, processors=None):
    """The median of `runs` whole-process runs of `command`, on `processors` (a taskset list) where given."""
    if processors is not None:
        command = ["taskset", "-c", processors] + command
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


SUGGESTION = re.compile(r"^# suggestion, (\d+)% \(([^,]+), from (\d{4}-\d{4}-\d{4})\)")


def read_export(path):
    """What export --suggest put in each unit: key -> (percent named, the match's English, its translation)."""
    found = {}
    for unit in read_po(path):
        comments = unit.getnotes("translator")
        match = SUGGESTION.match("# " + comments) if comments else None
        if match is None:
            continue
        previous = unit.prev_source if hasattr(unit, "prev_source") else None
        found[unit.getcontext()] = (int(match.group(1)), previous, unit.target)
    return found


def pot2po_key(data, template, similarity):
    digest = hashlib.sha256()
    for name in (template, os.path.join(data, "memory.po")):
        with open(name, "rb") as f:
            digest.update(f.read())
    version = subprocess.run(["pot2po", "--version"], capture_output=True, text=True).stdout.strip()
    digest.update(("%d %s" % (similarity, version)).encode())
    return digest.hexdigest()[:16]


def run_pot2po(data, template, similarity, cache, mode):
    """pot2po's output file and its time: from the cache where it holds them, else from a run."""
    key = pot2po_key(data, template, similarity)
    cached_po = os.path.join(cache, key + ".po")
    cached_time = os.path.join(cache, key + ".json")
    if mode == "cached" and os.path.exists(cached_po) and os.path.exists(cached_time):
        with open(cached_time) as f:
            return cached_po, json.load(f)["seconds"], True
    output = os.path.join(data, "pot2po.po")
    start = time.perf_counter()
    subprocess.run(["pot2po", "--progress=none", "-i", template, "-t", os.path.join(data, "empty.po"),
                    "--tm", os.path.join(data, "memory.po"), "-s", str(similarity), "-o", output], check=True)
    seconds = time.perf_counter() - start
    os.makedirs(cache, exist_ok=True)
    shutil.copyfile(output, cached_po)
    with open(cached_time, "w") as f:
        json.dump({"seconds": seconds}, f)
    return output, seconds, False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--similarity", type=int, default=75)
    parser.add_argument("--units", type=int, help="give pot2po only this many missing entries")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--keep", help="write the data here and keep it")
    parser.add_argument("--pot2po", choices=["cached", "run", "skip"], default="cached")
    parser.add_argument("--cache", help="where pot2po's outputs are kept (BUILD_DIR/pot2po-cache)")
    args = parser.parse_args()

    tool = os.path.join(args.build_dir, "bench", "quorvale_memorytool")
    cli = os.path.join(args.build_dir, "src", "cli", "quorvale-cli")
    cache = args.cache or os.path.join(args.build_dir, "pot2po-cache")
    if args.pot2po != "skip" and shutil.which("pot2po") is None:
        sys.exit("pot2po is missing: apt-get install translate-toolkit python3-levenshtein (or --pot2po skip)")
    data = args.keep or tempfile.mkdtemp(prefix="quorvale-memory-")
    try:
        env = dict(os.environ, QUORVALE_CODEPAGE="65001")
        if not os.path.exists(os.path.join(data, "memory.po")):
            subprocess.run([tool, "write", data], check=True, env=env)
        template = os.path.join(data, "missing.pot")
        if args.units:
            # The header and N units spread evenly over the file.
            with open(template, encoding="utf-8") as source:
                blocks = source.read().rstrip("\n").split("\n\n")
            step = max(1, (len(blocks) - 1) // args.units)
            template = os.path.join(data, "missing-%d.pot" % args.units)
            with open(template, "w", encoding="utf-8") as target:
                target.write("\n\n".join([blocks[0]] + blocks[1::step][: args.units]) + "\n")

        exported = os.path.join(data, "export.po")
        export = [cli, "export", data, "--ref", "english.lng", "--cmp", "german.lng", "--suggest",
                  "--similarity", str(args.similarity), "-o", exported]
        match = [tool, "match", data, str(args.similarity), os.path.join(data, "ours.tsv")]
        # On a shared machine the first processors take the system's work: two and one of the last ones.
        usable = sorted(os.sched_getaffinity(0))
        two, one = ",".join(str(cpu) for cpu in usable[-2:]), str(usable[-1])
        figures = []
        for name, command in (("export --suggest", export), ("matching alone", match)):
            for label, cpus in (("all %d processors" % len(usable), None), ("2 processors", two),
                                ("1 processor", one)):
                if name == "matching alone" and cpus == "0,1":
                    continue
                seconds = timed(command, args.runs, env, cpus)
                figures.append((name, label, seconds))
                print("%s (whole process, %s, the median of %d runs): %.2f s" % (name, label, args.runs, seconds))
        ours = read_export(exported)
        asked = sum(1 for _ in read_po(exported))
        if args.pot2po == "skip":
            print("pot2po skipped: no ratio, no unit checked")
            return 0

        output, pot2po_seconds, cached = run_pot2po(data, template, args.similarity, cache, args.pot2po)
        # pot2po says which translation it took, not from where: its similarity is that of the most similar
        # memory entry with that translation (which is at least what it found).
        sources_of = {}
        for unit in read_po(os.path.join(data, "memory.po")):
            sources_of.setdefault(unit.target, []).append(unit.source)
        units = read_po(output)
        filled = worse = untrue = 0
        for unit in units:
            key = unit.getcontext()
            found = ours.get(key)
            if found is not None:
                measured = our_measure(unit.source, found[1] or "")
                if found[1] is None or int(measured + 1e-9) != found[0]:
                    untrue += 1
                    print("untrue: %s: %r named %d%%, measured %.4f for %r" % (key, unit.source, found[0], measured,
                                                                             found[1]))
            if not unit.target:
                continue
            filled += 1
            theirs = max(COMPARER.similarity(unit.source, source, 0) for source in sources_of.get(unit.target, [""]))
            if found is None or our_measure(unit.source, found[1] or "") + 1e-6 < theirs:
                worse += 1
                print("worse: %s: %r: pot2po %.4f (%r), ours %s" %
                      (key, unit.source, theirs, unit.target, "none" if found is None else "%r" % (found,)))
        matched_ours = sum(1 for unit in units if unit.getcontext() in ours)
        print("units %d (export: %d), at or above %d%%: pot2po %d, ours %d; ours less similar: %d; ours named "
              "untrue: %d" % (len(units), asked, args.similarity, filled, matched_ours, worse, untrue))
        print("pot2po (whole process, %d units%s): %.1f s" %
              (len(units), ", from the cache of an earlier run" if cached else "", pot2po_seconds))
        if not args.units:
            for name, label, seconds in figures:
                print("pot2po / %s on %s: %.0f x (goal: 20 x)" % (name, label, pot2po_seconds / seconds))
        return 1 if worse or untrue else 0
    finally:
        if not args.keep:
            shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
