#!/usr/bin/python3
"""The translation memory side by side with Translate Toolkit's pot2po --tm, on the same data.

    bench/memory_pot2po.py BUILD_DIR [--similarity N] [--units N] [--runs N] [--keep DIR]

BUILD_DIR holds bench/quorvale_memorytool. It writes a pair of 100,000 entries of which 20,000 are missing
from the translation, and the same work for pot2po (the missing entries as a template, every translated
entry as the memory). Then, as whole processes, it times

  - ours: loading the pair, building the memory and finding the best suggestion at or above N percent
    (75 by default) for every missing entry, as export --suggest does (the median of --runs runs), and
  - pot2po -t empty.po --tm memory.po -s N on the same entries (once: it takes minutes),

prints both times and their ratio, and checks every unit: where pot2po fills one in, ours must find a
suggestion at least as similar by pot2po's own measure (Translate Toolkit's LevenshteinComparer, with
python3-levenshtein), and the similarity ours reports must be what our measure gives for its pair (the
character measure, and the same without access-key markers). It exits with 1 when a unit fails either.
--units N gives pot2po only N of the missing entries, spread evenly (quicker, for a look; the timing then
compares unlike work and is not printed as a ratio).

Run it with /usr/bin/python3, where Debian's translate-toolkit and python3-levenshtein are installed.
"""

import argparse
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


def run_ours(tool, data, similarity, output, runs):
    env = dict(os.environ, QUORVALE_CODEPAGE="65001")
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([tool, "match", data, str(similarity), output], check=True, env=env)
        times.append(time.perf_counter() - start)
    ours, asked = {}, 0
    with open(output, encoding="utf-8") as lines:
        for line in lines:
            asked += 1
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 4:
                ours[fields[0]] = (float(fields[1]), fields[2], fields[3])
    return statistics.median(times), ours, asked


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--similarity", type=int, default=75)
    parser.add_argument("--units", type=int, help="give pot2po only this many missing entries")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--keep", help="write the data here and keep it")
    args = parser.parse_args()

    tool = os.path.join(args.build_dir, "bench", "quorvale_memorytool")
    if shutil.which("pot2po") is None:
        sys.exit("pot2po is missing: apt-get install translate-toolkit python3-levenshtein")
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

        ours_seconds, ours, asked = run_ours(tool, data, args.similarity, os.path.join(data, "ours.tsv"), args.runs)

        output = os.path.join(data, "pot2po.po")
        start = time.perf_counter()
        subprocess.run(["pot2po", "--progress=none", "-i", template, "-t", os.path.join(data, "empty.po"),
                        "--tm", os.path.join(data, "memory.po"), "-s", str(args.similarity), "-o", output],
                       check=True)
        pot2po_seconds = time.perf_counter() - start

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
            if found is not None and abs(found[0] - our_measure(unit.source, found[2])) > 1e-6:
                untrue += 1
                print("untrue: %s: %r reported %.4f, measured %.4f for %r" %
                      (key, unit.source, found[0], our_measure(unit.source, found[2]), found[2]))
            if not unit.target:
                continue
            filled += 1
            theirs = max(COMPARER.similarity(unit.source, source, 0) for source in sources_of.get(unit.target, [""]))
            if found is None or found[0] + 1e-6 < theirs:
                worse += 1
                print("worse: %s: %r: pot2po %.4f (%r), ours %s" %
                      (key, unit.source, theirs, unit.target, "none" if found is None else "%.4f" % found[0]))
        matched_ours = sum(1 for unit in units if unit.getcontext() in ours)
        print("units %d, at or above %d%%: pot2po %d, ours %d; ours less similar: %d; ours reported untrue: %d" %
              (len(units), args.similarity, filled, matched_ours, worse, untrue))
        print("ours (whole process, all %d missing entries, the median of %d runs): %.2f s" %
              (asked, args.runs, ours_seconds))
        print("pot2po (whole process, %d units): %.1f s" % (len(units), pot2po_seconds))
        if not args.units:
            print("pot2po / ours: %.0f x (goal: 20 x)" % (pot2po_seconds / ours_seconds))
        return 1 if worse or untrue else 0
    finally:
        if not args.keep:
            shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
