#!/usr/bin/env python3
"""A git repository for the outdated-items benchmark, written through `git fast-import`.

    bench/history_repo.py DIR [--commits N] [--entries N] [--languages N] [--clone]

DIR/repo gets N first-parent commits (2,000 by default) of lang/english.lng and lang/german.lng, a
20,000-entry English file and its German translation; each commit changes about ten entries of one file or
both, and one side branch of five commits is merged half-way. With --languages N, N translations (German
first, then French, Italian, ...): a commit changes English, or one to three translations, or both. DIR/blobs.txt
lists the blob id of every version of the files in every commit, oldest first (the input of `git cat-file
--batch`). --clone also makes DIR/clone, the repository as a server sends it: a bare clone repacked with
`git repack -adf --depth=50 --window=10`, cloned again.
"""

import argparse
import os
import random
import subprocess


def lng(name, lang_id, values):
    lines = ["Localization[V1.0]", "0000-0000-0000-0:" + name, "0000-0000-0001-1:" + lang_id, "0000-0000-0002-1:1"]
    for key, value in enumerate(values):
        lines.append("%04d-%04d-%04d-0:%s" % (1 + key // 1000000, key // 1000 % 1000, key % 1000, value))
    return b"\xff\xfe" + "\r\n".join(lines).encode("utf-16-le")


def blob(out, data):
    out.write(b"blob\ndata %d\n" % len(data))
    out.write(data)
    out.write(b"\n")


def commit(out, ref, mark, parents, when, message, files):
    out.write(b"commit %s\nmark :%d\n" % (ref.encode(), mark))
    out.write(b"committer Bench <bench@example.org> %d +0000\n" % when)
    encoded = message.encode()
    out.write(b"data %d\n%s\n" % (len(encoded), encoded))
    for k, parent in enumerate(parents):
        out.write(b"%s :%d\n" % (b"from" if k == 0 else b"merge", parent))
    for path, data in files:
        out.write(b"M 100644 inline %s\ndata %d\n" % (path.encode(), len(data)))
        out.write(data)
        out.write(b"\n")


# The translations, by file name: the language's name, its identifier, the word of its texts.
LANGUAGES = [("german", "Deutsch", "0x0407", "Deutscher Text"), ("french", "Français", "0x040C", "Texte français"),
             ("italian", "Italiano", "0x0410", "Testo italiano"), ("spanish", "Español", "0x0C0A", "Texto español"),
             ("dutch", "Nederlands", "0x0413", "Nederlandse tekst"), ("polish", "Polski", "0x0415", "Tekst polski"),
             ("czech", "Čeština", "0x0405", "Český text"), ("swedish", "Svenska", "0x041D", "Svensk text"),
             ("danish", "Dansk", "0x0406", "Dansk tekst"), ("finnish", "Suomi", "0x040B", "Suomalainen teksti")]


def generate(directory, commits=2000, entries=20000, languages=1, clone=False):
    repo = os.path.join(directory, "repo")
    subprocess.run(["git", "init", "-q", repo], check=True)
    rng = random.Random(19)
    english = ["English text %d" % k for k in range(entries)]
    translations = [["%s %d" % (word, k) for k in range(entries)] for _, _, _, word in LANGUAGES[:languages]]
    german = translations[0]
    process = subprocess.Popen(["git", "fast-import", "--quiet", "--depth=50"], cwd=repo, stdin=subprocess.PIPE)
    out = process.stdin
    when = 1700000000
    mark = 0
    side_from = commits // 2

    def change(values, count, tag):
        for key in rng.sample(range(entries), count):
            values[key] = "%s %s" % (values[key].split(" *")[0], tag)

    def english_file():
        return ("lang/english.lng", lng("English", "0x0409", english))

    def translation_file(k):
        name, language, lang_id, _ = LANGUAGES[k]
        return ("lang/%s.lng" % name, lng(language, lang_id, translations[k]))

    def german_file():
        return translation_file(0)

    def some_translations(count, tag):
        # One to three translations changed (German alone where there is only German).
        chosen = [0] if languages == 1 else rng.sample(range(languages), rng.randint(1, 3))
        for k in chosen:
            change(translations[k], count, tag)
        return [translation_file(k) for k in chosen]

    for number in range(1, commits + 1):
        when += 600
        mark += 1
        if number == side_from + 1:
            # The side branch: five commits that change German, from the commit before; then the merge, which
            # changes English too.
            side_parent = mark - 1
            for s in range(5):
                change(german, 10, "*s%d" % s)
                commit(out, "refs/heads/side", mark, [side_parent], when, "Side %d" % s, [german_file()])
                side_parent = mark
                mark += 1
                when += 60
            change(english, 5, "*m")
            commit(out, "refs/heads/master", mark, [mark - 6, side_parent], when, "Merge side",
                   [english_file(), german_file()])
            continue
        parents = [mark - 1] if mark > 1 else []
        kind = rng.random()
        if number == 1:
            written = [english_file()] + [translation_file(k) for k in range(languages)]
        elif kind < 0.3:
            change(english, 5, "*e%d" % number)
            written = [english_file()] + some_translations(5, "*g%d" % number)
        elif kind < 0.7:
            change(english, 10, "*e%d" % number)
            written = [english_file()]
        else:
            written = some_translations(10, "*g%d" % number)
        commit(out, "refs/heads/master", mark, parents, when, "Commit %d" % number, written)
    out.close()
    if process.wait() != 0:
        raise RuntimeError("git fast-import failed")
    subprocess.run(["git", "symbolic-ref", "HEAD", "refs/heads/master"], cwd=repo, check=True)
    subprocess.run(["git", "checkout", "-q", "-f", "master"], cwd=repo, check=True)

    # Every version of the files in every commit, oldest first.
    log = subprocess.run(["git", "log", "--diff-merges=first-parent", "--raw", "--no-abbrev", "--format=", "--",
                          "lang/"], cwd=repo, check=True, stdout=subprocess.PIPE, text=True).stdout
    blobs = []
    for line in log.splitlines():
        if line.startswith(":"):
            blobs.append(line.split()[3])
    blobs.reverse()
    with open(os.path.join(directory, "blobs.txt"), "w") as listing:
        listing.write("\n".join(blobs) + "\n")
    if clone:
        # As a server sends it: every object in one pack, deltas chosen afresh.
        bare = os.path.join(directory, "clone.git")
        subprocess.run(["git", "clone", "-q", "--no-local", "--bare", repo, bare], check=True)
        subprocess.run(["git", "-C", bare, "repack", "-q", "-adf", "--depth=50", "--window=10"], check=True)
        subprocess.run(["git", "clone", "-q", bare, os.path.join(directory, "clone")], check=True)
    return repo


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("directory")
    parser.add_argument("--commits", type=int, default=2000)
    parser.add_argument("--entries", type=int, default=20000)
    parser.add_argument("--languages", type=int, default=1, choices=range(1, len(LANGUAGES) + 1))
    parser.add_argument("--clone", action="store_true")
    options = parser.parse_args()
    os.makedirs(options.directory, exist_ok=True)
    generate(options.directory, options.commits, options.entries, options.languages, options.clone)


if __name__ == "__main__":
    main()
