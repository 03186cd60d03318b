#!/usr/bin/env python3
"""The speed goals, measured as whole processes next to the floor of merely reading the same files.

    bench/process_bench.py BUILD_DIR [--runs N] [--single-core] [--keep DIR] [--cli PATH] [--refresh PATH]

BUILD_DIR holds quorvale-cli (src/cli), quorvale_benchtool (bench) and, where the window is built,
quorvale_refresh_bench (bench); --cli and --refresh time other builds of those two. The data is generated
into a temporary directory (or DIR, kept for the next run): a pair of 1,000,000 entries, 40 languages of
50,000 entries, a directory of 2,000 files, the git repositories of bench/history_repo.py (2,000 commits of
English and German, and of English and 10 translations; each as git fast-import writes it and as a server
sends it, repacked and cloned), and an English file of 100,000 entries whose translation quorvale-cli exports
as XLIFF and as PO, each then filled. Each floor and its command are timed side by side: the two run in turn,
N times after a warm-up (warm page cache), and each line gives the median times and the median of the pairs'
ratios, next to its goal; the import of the XLIFF file has the import of the same units from PO as its floor.
--single-core runs every command on processor 0 only.
"""

import argparse
import os
import sys
import statistics
import shutil
import subprocess
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import history_repo  # noqa: E402


def time_once(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def side_by_side(floor, ours, runs):
    """Runs the two commands in turn, floor then ours, after a warm-up of each; returns the median times
    and the median of the ratios of each pair (which holds when the machine's speed drifts)."""
    for _ in range(2):
        time_once(floor)
        time_once(ours)
    floors, ourses = [], []
    for _ in range(runs):
        floors.append(time_once(floor))
        ourses.append(time_once(ours))
    ratios = [o / f for f, o in zip(floors, ourses)]
    return statistics.median(floors), statistics.median(ourses), statistics.median(ratios)


def peak_memory_kib(command):
    """The largest resident size of one run of `command`, in KiB, as GNU time reports it."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    return int(result.stderr.strip().splitlines()[-1])


def lng_bytes(name, lang_id, entries):
    """A .lng file: the header and the entries, UTF-16LE behind its mark, CR LF."""
    lines = ["Localization[V1.0]", "0000-0000-0000-0:" + name, "0000-0000-0001-1:" + lang_id, "0000-0000-0002-1:1"]
    lines += entries
    return b"\xff\xfe" + "\r\n".join(lines).encode("utf-16-le")


def write_import_data(cli, directory, units):
    """An English file of `units` text entries, a German file without them, and the export of them as XLIFF and
    as PO with every target filled (the translation is the English behind a word of German)."""
    os.makedirs(directory)
    entries = ["%04d-%04d-%04d-0:Entry %d: open the file &%d of the project, \"%%s\" and %%d more"
               % (1 + k // 10000, (k // 100) % 100, k % 100, k, k % 10) for k in range(units)]
    with open(os.path.join(directory, "english.lng"), "wb") as f:
        f.write(lng_bytes("English", "0x0409", entries))
    with open(os.path.join(directory, "german.orig"), "wb") as f:
        f.write(lng_bytes("Deutsch", "0x0407", []))
    shutil.copy(os.path.join(directory, "german.orig"), os.path.join(directory, "german.lng"))
    for name in ("work.xlf", "work.po"):
        path = os.path.join(directory, name)
        subprocess.run([cli, "export", directory, "--cmp", "german.lng", "-o", path], check=True,
                       stderr=subprocess.DEVNULL)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if name.endswith(".po"):
            parts = text.split('\nmsgstr ""\n')
            text = "".join(part + ('\nmsgstr "Deutsch: %s"\n' % part[part.rindex('msgid "') + 7:-1]
                                   if k + 1 < len(parts) else "") for k, part in enumerate(parts))
        else:
            parts = text.split('<target state="new" />')
            text = "".join(part + ('<target state="translated">Deutsch: %s</target>'
                                   % part[part.rindex("<source>") + 8:part.rindex("</source>")]
                                   if k + 1 < len(parts) else "") for k, part in enumerate(parts))
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--single-core", action="store_true")
    parser.add_argument("--keep", help="generate the data here and keep it")
    parser.add_argument("--cli", help="the quorvale-cli to time")
    parser.add_argument("--refresh", help="the quorvale_refresh_bench to time")
    parser.add_argument("--history-commits", type=int, default=2000,
                        help="first-parent commits of the outdated-items repositories (0: leave them out)")
    options = parser.parse_args()

    build = os.path.abspath(options.build_dir)
    cli = options.cli or os.path.join(build, "src", "cli", "quorvale-cli")
    tool = os.path.join(build, "bench", "quorvale_benchtool")
    refresh = options.refresh or os.path.join(build, "bench", "quorvale_refresh_bench")
    pin = ["taskset", "-c", "0"] if options.single_core else []

    # The generated texts are Western European: one code page for every run, whatever the locale says.
    os.environ["QUORVALE_CODEPAGE"] = "1252"
    data = options.keep or tempfile.mkdtemp(prefix="quorvale-process-bench.")
    try:
        if not os.path.isdir(os.path.join(data, "scan")):
            print("Generating the data in", data, flush=True)
            subprocess.run([tool, "generate", data], check=True)
        pair = os.path.join(data, "pair")
        pair_files = [os.path.join(pair, n) for n in ("reference.lng", "comparison.lng")]
        check = os.path.join(data, "check")
        check_files = sorted(os.path.join(check, n) for n in os.listdir(check))
        scan = os.path.join(data, "scan")
        pair_bytes = sum(os.path.getsize(f) for f in pair_files)
        check_bytes = sum(os.path.getsize(f) for f in check_files)

        def run(floor, command):
            return side_by_side(pin + floor, pin + command, options.runs)

        compare = [cli, "compare", pair, "--ref", "reference.lng", "--cmp", "comparison.lng", "--only", "missing"]
        rows = []
        peaks = []  # what, its peak memory, git's, the files' size now
        rows.append(("compare, 1M pair, --only missing", "cat of both files", *run(["cat"] + pair_files, compare),
                     4.0))
        rows.append(("check, 40 x 50,000 entries", "cat of all the files",
                     *run(["cat"] + check_files, [cli, "check", check]), 4.0))
        rows.append(("list, 2,000 files", "open each, read 512 bytes", *run([tool, "heads", scan], [cli, "list", scan]),
                     1.5))
        histories = []
        if options.history_commits > 0:
            # Outdated items from history: the versions of the files, read by libgit2 and parsed, against git
            # itself reading the same versions (their blob ids fed to cat-file --batch, oldest first). Each
            # repository as git fast-import wrote it and as a server sends it (repacked, cloned).
            history_runs = max(1, min(options.runs, 3))
            for languages in (1, 10):
                history = os.path.join(data, "history-%d-%d" % (options.history_commits, languages))
                if not os.path.isdir(os.path.join(history, "clone")):
                    print("Generating the repository of %d commits and %d translations in %s" %
                          (options.history_commits, languages, history), flush=True)
                    shutil.rmtree(history, ignore_errors=True)
                    history_repo.generate(history, options.history_commits, languages=languages, clone=True)
                histories.append((languages, history))
                for kind in ("repo", "clone"):
                    repo = os.path.join(history, kind)
                    if languages == 1:
                        what = "lint --checks outdated, %s" % ("fast-import" if kind == "repo" else "repacked")
                        ours = [cli, "lint", os.path.join(repo, "lang"), "--checks", "outdated", "--fail-on",
                                "never"]
                    else:
                        what = "lint, 10 languages, %s" % ("fast-import" if kind == "repo" else "repacked")
                        ours = [cli, "lint", os.path.join(repo, "lang"), "--fail-on", "never"]
                    cat = ["sh", "-c", 'exec git -C "$0" cat-file --batch < "$1" > /dev/null', repo,
                           os.path.join(history, "blobs.txt")]
                    rows.append((what, "git cat-file --batch", *side_by_side(pin + cat, pin + ours, history_runs),
                                 3.0))
                    peaks.append((what, peak_memory_kib(pin + ours) * 1024, peak_memory_kib(pin + cat) * 1024,
                                  sum(os.path.getsize(os.path.join(repo, "lang", n))
                                      for n in os.listdir(os.path.join(repo, "lang")))))

        # Import of 100,000 units: from XLIFF, with the same units from PO as the floor. Each run imports into the
        # same German file as it was before (a copy of it is put back first, on both sides).
        imports = os.path.join(data, "import-100000")
        if not os.path.isdir(imports):
            print("Exporting 100,000 units as XLIFF and PO in", imports, flush=True)
            write_import_data(cli, imports, 100000)
        reset = ['cp "$0/german.orig" "$0/german.lng" && exec "$1" import "$0" "$2" >/dev/null']
        import_po = ["sh", "-c"] + reset + [imports, cli, os.path.join(imports, "work.po")]
        import_xliff = ["sh", "-c"] + reset + [imports, cli, os.path.join(imports, "work.xlf")]
        rows.append(("import, 100,000 units from XLIFF", "the same units from PO", *run(import_po, import_xliff), 2.0))

        print()
        print("Whole processes, medians of %d runs%s, warm page cache:" %
              (options.runs, ", on processor 0 only" if options.single_core else ""))
        print("%-40s %-28s %9s %9s %7s %7s  %s" % ("command", "floor", "floor", "quorvale", "ratio", "goal", ""))
        for what, against, floor, ours, ratio, goal in rows:
            print("%-40s %-28s %7.1fms %7.1fms %6.2fx %6.1fx  %s" %
                  (what, against, floor * 1e3, ours * 1e3, ratio, goal, "met" if ratio <= goal else "NOT MET"))

        if os.path.exists(refresh):
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            out = subprocess.run(pin + [refresh, pair, str(options.runs)], env=env, check=True, text=True,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
            figures = dict(line.split() for line in out.splitlines() if line.strip())
            median = float(figures["refresh_median_s"])
            print("%-40s %-28s %9s %7.1fms %7s %6.0fms  %s" %
                  ("window Refresh, 1M pair", "(click to filled lists)", "", median * 1e3, "", 250,
                   "met" if median < 0.25 else "NOT MET"))
            print("  first Refresh of the process: %.1f ms" % (float(figures["refresh_first_s"]) * 1e3))
        else:
            print("window Refresh: not measured (%s is not built)" % refresh)

        for languages, history in histories:
            if languages != 1:
                continue
            # Linear in the states: the same repository's work tree at half its history.
            repo = os.path.join(history, "repo")
            lint = [cli, "lint", os.path.join(repo, "lang"), "--checks", "outdated", "--fail-on", "never"]
            half = os.path.join(history, "half")
            if not os.path.isdir(half):
                subprocess.run(["git", "-C", repo, "worktree", "add", "-q", "-f", half,
                                "HEAD~%d" % (options.history_commits // 2)], check=True)
            half_lint = [cli, "lint", os.path.join(half, "lang"), "--checks", "outdated", "--fail-on", "never"]
            half_time = statistics.median(time_once(pin + half_lint) for _ in range(3))
            full_time = statistics.median(time_once(pin + lint) for _ in range(3))
            print("lint --checks outdated at half the history: %.2f s, whole: %.2f s (%.2fx; linear: 2x)" %
                  (half_time, full_time, full_time / half_time))
        for what, peak, git_peak, files in peaks:
            print("peak memory of %s: %.1f MB (git cat-file: %.1f MB), the files now %.1f MB" %
                  (what, peak / 1e6, git_peak / 1e6, files / 1e6))

        xliff_bytes = os.path.getsize(os.path.join(imports, "work.xlf"))
        peak = peak_memory_kib(pin + import_xliff) * 1024
        print("peak memory of the XLIFF import: %.1f MB for an XLIFF file of %.1f MB and a reference of %.1f MB "
              "(%.2fx the XLIFF)" % (peak / 1e6, xliff_bytes / 1e6,
                                     os.path.getsize(os.path.join(imports, "english.lng")) / 1e6, peak / xliff_bytes))

        peak = peak_memory_kib(pin + compare) * 1024
        print("peak memory of compare: %.1f MB for %.1f MB of files (%.2fx): %s" %
              (peak / 1e6, pair_bytes / 1e6, peak / pair_bytes, "met" if peak < pair_bytes else "NOT MET"))
        print("data: pair %.1f MB, check set %.1f MB in %d files" % (pair_bytes / 1e6, check_bytes / 1e6,
                                                                      len(check_files)))
    finally:
        if not options.keep:
            shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
