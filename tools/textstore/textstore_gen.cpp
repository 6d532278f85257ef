// Builds the enciphered text store of one program from res/texts: reads the
// entry list, fills in the build's name, version and web addresses, enciphers
// the texts with a fixed seed, fetches every entry back to check it, and writes
// the tables as C++ source together with the plain texts that the tests compare.

#include "foundation/md5.h"
#include "foundation/reporter.h"
#include "foundation/text_store.h"
#include "foundation/text_store_builder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// `fields` maps each placeholder to its value; ParseArguments fills three from the command line
// and adds @BUILD_NAME@ last.
struct Options {
    std::string buildName;
    std::map<std::string, std::string> fields; // placeholder -> value
    std::uint32_t seed = 0;
    std::filesystem::path texts;
    std::filesystem::path out;
    std::filesystem::path plain;
};

// Every error is thrown as a std::exception, which main catches, prints and turns into exit status
// 1.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Any message box the store code would show while entries are fetched back becomes a Failure, so a
// faulty store stops the build instead of waiting for an answer.
class FailingReporter : public Reporter {
public:
    MsgAnswer Report(const std::string& caption, const std::string& text, MsgButtons, MsgIcon) override
    {
        throw Failure(caption + ": " + text);
    }
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The flush makes a failed write show up here rather than going unnoticed.
    if (!out.flush())
        throw Failure("cannot write " + path.string());
}

std::string FillIn(std::string text, const Options& options, std::size_t entry)
{
    for (const auto& [name, value] : options.fields) {
        // The search resumes past the inserted value, so a value holding its own placeholder is
        // not replaced again: in "v@VERSION@" with "2.0", the match at 1 gives "v2.0" and the next
        // search starts at 4.
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    }
    std::smatch left;
    // Anything of the form @UPPER_CASE@ left after all fields are filled in is an unknown
    // placeholder, so a misspelt one fails the build.
    if (std::regex_search(text, left, std::regex("@[A-Z_]+@")))
        throw Failure("entry " + std::to_string(entry) + " holds the unknown placeholder " + left.str());
    return text;
}

// Each line of entries.txt: an entry number, then a file of the folder or a
// text in double quotes; '#' starts a comment line.
std::vector<std::string> ReadEntries(const Options& options)
{
    std::vector<std::string> texts(TextStoreEntryCount);
    std::vector<bool> seen(TextStoreEntryCount, false);
    std::istringstream list(ReadFile(options.texts / "entries.txt"));
    // Group 1 is the entry number; group 2 is quoted text without inner quotes, or group 3 is one
    // token naming a file.
    const std::regex line(R"re(^\s*(\d+)\s+(?:"([^"]*)"|(\S+))\s*$)re");
    std::string text;
    // `number` counts every physical line from 1, blank and comment lines included, so messages
    // point at the right line.
    for (int number = 1; std::getline(list, text); ++number) {
        if (text.find_first_not_of(" \t\r") == std::string::npos || text[text.find_first_not_of(" \t")] == '#')
            continue;
        std::smatch match;
        if (!std::regex_match(text, match, line))
            throw Failure("entries.txt line " + std::to_string(number) + " is not 'number source'");
        // A number too large for stoul throws std::out_of_range, which main reports like any
        // Failure.
        const std::size_t entry = std::stoul(match[1]);
        if (entry >= TextStoreEntryCount || seen[entry])
            throw Failure("entries.txt line " + std::to_string(number) + ": entry " + match[1].str() +
                          " is out of range or given twice");
        seen[entry] = true;
        // Quoted text is taken as it stands; otherwise the file is read from the texts folder.
        // Placeholders are filled in either way.
        const std::string source = match[2].matched ? match[2].str() : ReadFile(options.texts / match[3].str());
        texts[entry] = FillIn(source, options, entry);
    }
    // Every entry from 0 to TextStoreEntryCount - 1 must be given exactly once.
    for (std::size_t entry = 0; entry < TextStoreEntryCount; ++entry)
        if (!seen[entry])
            throw Failure("entries.txt does not give entry " + std::to_string(entry));
    return texts;
}

std::uint32_t BuildSeed(std::uint32_t seed, const std::string& buildName)
{
    // The seed is mixed with the build name: the MD5 of "seed:name", whose first 8 hex digits
    // become a 32-bit number, so builds with the same seed get different ciphers.
    return static_cast<std::uint32_t>(std::stoul(MD5HexOfText(std::to_string(seed) + ":" + buildName).substr(0, 8),
                                                 nullptr, 16));
}

Options ParseArguments(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--build-name")
            options.buildName = value;
        else if (name == "--version")
            options.fields["@VERSION@"] = value;
        else if (name == "--project-page")
            options.fields["@PROJECT_PAGE@"] = value;
        else if (name == "--server-page")
            options.fields["@SERVER_PAGE@"] = value;
        else if (name == "--seed")
            options.seed = static_cast<std::uint32_t>(std::stoul(value));
        else if (name == "--texts")
            options.texts = value;
        else if (name == "--out")
            options.out = value;
        else if (name == "--plain")
            options.plain = value;
        else
            throw Failure("unknown option " + name);
    }
    // argc is odd only when every name has a value. Version, project page and server page are all
    // required; --seed is not checked and stays 0.
    if (argc % 2 == 0 || options.buildName.empty() || options.texts.empty() || options.out.empty() ||
        options.plain.empty() || options.fields.size() != 3)
        throw Failure("usage: ulmar_textstore_gen --build-name NAME --version V --project-page URL "
                      "--server-page URL --seed N --texts DIR --out FILE.cpp --plain FILE");
    // Added after the check so that it does not count towards the three fields.
    options.fields["@BUILD_NAME@"] = options.buildName;
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = ParseArguments(argc, argv);
        const std::vector<std::string> texts = ReadEntries(options);
        const TextStoreTables tables = BuildTextStore(texts, BuildSeed(options.seed, options.buildName));

        const SBlowData store = tables.View();
        FailingReporter reporter;
        std::string plain;
        for (std::size_t entry = 0; entry < texts.size(); ++entry) {
            std::string fetched;
            // Each entry is fetched through the same DoFetchString path the program uses, and it
            // must match the text that went in.
            DoFetchString(store, fetched, entry, reporter);
            if (fetched != texts[entry])
                throw Failure("entry " + std::to_string(entry) + " does not read back as written");
            // Each plain record is the entry number, the text's length in bytes, a newline, the
            // text and a newline; the length lets a reader take texts that contain newlines.
            plain += std::to_string(entry) + " " + std::to_string(texts[entry].size()) + "\n" + texts[entry] + "\n";
        }

        // Nothing is written until every entry has read back correctly.
        WriteFile(options.out, TextStoreSource(tables, options.buildName));
        WriteFile(options.plain, plain);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "ulmar_textstore_gen: " << error.what() << "\n";
        return 1;
    }
}
