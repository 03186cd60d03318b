// The generated data that the benchmarks run on, written into a directory of the caller's choice:
//   - a pair of 1,000,000 entries: reference.lng (English) and comparison.lng (Deutsch), the comparison
//     lacking about 2% of the reference's keys and holding about 1% more;
//   - a set of 40 languages of 50,000 entries each, every one but the reference lacking and adding keys in
//     the same way;
//   - a directory of 2,000 small files for the scan;
//   - a pair of 100,000 entries for the translation memory: English user-interface texts, many of them
//     repeated or near-duplicates of others (a word changed, added or dropped, another ending, an access key
//     or a conversion), the German made word by word so that similar English has similar German, and 20,000
//     of the entries missing from the German.
// The same seed gives the same bytes on every run.
#pragma once

#include <cstdint>
#include <filesystem>

namespace quorvale::bench {

// Writes reference.lng and comparison.lng into `dir`; `modules` x 100 x 100 entries (100 gives 1,000,000).
void WritePair(const std::filesystem::path& dir, int modules = 100);

// Writes `languages` files of `modules` x 100 x 50 entries into `dir` (10 modules give 50,000), the first
// of them English (United States).
void WriteCheckSet(const std::filesystem::path& dir, int languages = 40, int modules = 10);

// Writes a reference.lng of 50,000 entries and `languages` translations of it into `dir`, each lacking about
// 1% of the entries and with "%d " put before about 1% of its texts (what the checks look at).
void WriteLintSet(const std::filesystem::path& dir, int languages = 40);

// Writes `files` small files of 50 entries each into `dir`.
void WriteScanDirectory(const std::filesystem::path& dir, int files = 2000);

// Writes english.lng and german.lng for the translation memory into `dir`: `modules` x 100 x 100 entries (10
// give 100,000), `missing` of them left out of german.lng.
void WriteMemoryPair(const std::filesystem::path& dir, int modules = 10, int missing = 20000);

}  // namespace quorvale::bench
