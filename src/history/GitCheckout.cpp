// The bytes of a version of a file as checking its commit out writes them.
#include "history/GitCheckout.h"

#include "core/outdated/OutdatedResult.h"
#include "core/text/Unicode.h"

#include <git2/sys/repository.h>

#include <cctype>
#include <cstring>

namespace quorvale::git {

namespace {

// An encoding's name as git compares it: letters in upper case, "UTF-8" the same as "UTF8".
std::string EncodingKey(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.rfind("UTF-", 0) == 0)
        name.erase(3, 1);
    return name;
}

// The ids of the .gitattributes files in `tree` on the way to `path` ("-" where there is none): the only
// files of the commit that can give `path` an attribute.
std::string AttributeFilesOnTheWay(git_tree* tree, const std::string& path)
{
    std::string key;
    size_t directory = 0;  // the length of the directory's path: the root first, then each one below
    for (;;) {
        const std::string file =
            directory == 0 ? std::string(".gitattributes") : path.substr(0, directory) + "/.gitattributes";
        git_tree_entry* raw = nullptr;
        if (git_tree_entry_bypath(&raw, tree, file.c_str()) == 0) {
            const TTreeEntry entry(raw);
            key += Hex(*git_tree_entry_id(raw));
        } else {
            key += '-';
        }
        const size_t slash = path.find('/', directory == 0 ? 0 : directory + 1);
        if (slash == std::string::npos)
            return key;
        directory = slash;
    }
}

}  // namespace

TCheckout::TCheckout(git_repository* repository) : FRepository(repository)
{
    git_index* raw = nullptr;
    if (git_index_new(&raw) < 0)
        Fail("Cannot set up the reading of attributes");
    FIndex.reset(raw);
    if (git_repository_set_index(repository, raw) < 0)
        Fail("Cannot set up the reading of attributes");
}

std::optional<std::string> TCheckout::Encoding(const std::string& path, const git_oid& commit)
{
    git_commit* commitRaw = nullptr;
    if (git_commit_lookup(&commitRaw, FRepository, &commit) < 0)
        Fail("Cannot read commit " + Short(commit));
    const TCommit held(commitRaw);
    git_tree* treeRaw = nullptr;
    if (git_commit_tree(&treeRaw, commitRaw) < 0)
        Fail("Cannot read the tree of commit " + Short(commit));
    const TTree tree(treeRaw);
    const std::string key = path + '\n' + AttributeFilesOnTheWay(treeRaw, path);
    if (const auto known = FEncodings.find(key); known != FEncodings.end())
        return known->second;

    git_attr_options options = GIT_ATTR_OPTIONS_INIT;
    options.flags = GIT_ATTR_CHECK_INDEX_ONLY | GIT_ATTR_CHECK_INCLUDE_COMMIT;
    options.attr_commit_id = commit;
    const char* value = nullptr;
    if (git_attr_get_ext(&value, FRepository, &options, path.c_str(), "working-tree-encoding") < 0)
        Fail("Cannot read the attributes of " + path + " at commit " + Short(commit));
    std::optional<std::string> encoding;
    // As git: a name gives the encoding; set, unset or the repository's own (UTF-8) asks for no conversion.
    if (git_attr_value(value) == GIT_ATTR_VALUE_STRING && EncodingKey(value) != "UTF8")
        encoding = value;
    FEncodings.emplace(key, encoding);
    return encoding;
}

std::string TCheckout::Read(const git_oid& blob, const std::string& path, const git_oid& commit, std::string& problem)
{
    problem.clear();
    git_blob* raw = nullptr;
    if (git_blob_lookup(&raw, FRepository, &blob) < 0)
        Fail("Cannot read " + path + " at commit " + Short(commit));
    const TBlob held(raw);
    const std::optional<std::string> encoding = Encoding(path, commit);
    if (!encoding)
        return std::string(static_cast<const char*>(git_blob_rawcontent(raw)),
                           static_cast<size_t>(git_blob_rawsize(raw)));

    // As git checks it out: the line ends first (LF to CR LF where eol=crlf or core.autocrlf ask for it),
    // then the encoding.
    git_blob_filter_options options = GIT_BLOB_FILTER_OPTIONS_INIT;
    options.flags = GIT_BLOB_FILTER_ATTRIBUTES_FROM_COMMIT;
    options.attr_commit_id = commit;
    git_buf filtered = GIT_BUF_INIT;
    if (git_blob_filter(&filtered, raw, path.c_str(), &options) < 0)
        Fail("Cannot check out " + path + " at commit " + Short(commit));
    const std::optional<std::u16string> units =
        Utf8ToUtf16(std::string_view(filtered.ptr != nullptr ? filtered.ptr : "", filtered.size));
    git_buf_dispose(&filtered);

    const std::string key = EncodingKey(*encoding);
    const bool mark = key == "UTF16LE-BOM" || key == "UTF16";  // as the C library's iconv writes UTF-16
    if (!mark && key != "UTF16LE") {
        problem = "it is checked out as " + *encoding + " (working-tree-encoding), which no .lng file is";
        return {};
    }
    if (!units) {
        problem = "it does not convert from UTF-8 to " + *encoding +
                  " (working-tree-encoding), nor would git check "
                  "it out";
        return {};
    }
    std::string bytes;
    if (mark)
        bytes = "\xFF\xFE";
    const size_t start = bytes.size();
    bytes.resize(start + 2 * units->size());
    for (size_t k = 0; k < units->size(); ++k) {
        bytes[start + 2 * k] = static_cast<char>((*units)[k] & 0xFF);
        bytes[start + 2 * k + 1] = static_cast<char>((*units)[k] >> 8);
    }
    return bytes;
}

}  // namespace quorvale::git
