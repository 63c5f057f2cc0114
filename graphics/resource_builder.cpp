/*
 * Turns a configuration text into resource packages, in two passes over the same lines.
 * SplitConfigurationLines makes the lines, and Process first checks them all and adds up the file
 * sizes, then, if asked to compile, walks them again and writes the packages. A "[...]" line
 * chooses the section that the following lines belong to, and the values read stay in force until
 * replaced. The second pass relies on the checks of the first and does not repeat them. Results go
 * to CurrentFile, messages to the optional handlers.
 */
#include "graphics/resource_builder.h"

#include "core/case_fold.h"
#include "core/folders.h"
#include "core/translate.h"
#include "core/memory_stream.h"
#include "document/resource_stream.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

// Strips blanks, tabs and other control characters from both ends; a line of nothing else becomes
// empty. The cast to unsigned char matters, since where char is signed the bytes from 0x80 up
// would be negative and be stripped as well.
std::string Trimmed(const std::string& line)
{
    size_t a = 0, b = line.size();
    while (a < b && static_cast<unsigned char>(line[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(line[b - 1]) <= ' ')
        --b;
    return line.substr(a, b - a);
}

// from_chars accepts no leading plus, so it is skipped here. The whole text must be used up: "+12"
// gives 12, while "12a", "+" alone and a number too large for int32_t give false.
bool WholeNumber(const std::string& text, int32_t& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    auto r = std::from_chars(first, last, value);
    return first != last && r.ec == std::errc() && r.ptr == last;
}

// A configuration path ("\" or "/" between folders) as a relative path;
// false for absolute paths and paths that climb with "..".
bool RelativePath(const std::string& text, fs::path& out)
{
    std::string s = text;
    for (char& c : s)
        if (c == '\\')
            c = '/';
    const fs::path p(s);
    // On Windows "C:data" has a root name without being absolute, and "/data" a root directory
    // only, so is_absolute alone would let both through.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || (!s.empty() && s[0] == '/'))
        return false;
    for (const fs::path& part : p)
        if (part == "..")
            return false;
    out = p;
    return true;
}

}  // namespace

// CR LF, a lone CR and a lone LF each end one line: "a\r\n\nb" gives "a", an empty line and "b".
// Empty lines are kept so that the line numbers in error messages match the text.
std::vector<std::string> SplitConfigurationLines(const std::string& Text)
{
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    // Text after the last line end still counts as a line, but a final line end adds no empty one.
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

TResourceBuilder::TResourceBuilder() : SourceFolder(DevelopmentResourcesFolder), TargetFolder(CommonResourcesFolder) {}

void TResourceBuilder::Error(const std::string& text) const
{
    if (OnError)
        OnError(text);
}

void TResourceBuilder::Log(const std::string& text) const
{
    if (OnLog)
        OnLog(text);
}

// The result is the section number that Process switches on: 1 Name, 2 Path, 3 Version, 4 Files,
// and 0 for an unknown keyword.
int32_t TResourceBuilder::SectionOf(const std::string& Keyword)
{
    static const char* const names[] = {"Name", "Path", "Version", "Files"};
    for (int32_t i = 0; i < 4; ++i)
        if (SameTextIgnoringAsciiCase(Keyword, names[i]))
            return i + 1;
    return 0;
}

std::string TResourceBuilder::FileStatusText() const
{
    if (CurrentFile.State == fsNone)
        return "No file loaded";
    return fs::path(CurrentFile.Name).filename().string();
}

std::string TResourceBuilder::StateStatusText() const
{
    switch (CurrentFile.State) {
    case fsReady: return "Ready";
    case fsVerified: return "Verified";
    case fsCompiled:
        return "Compiled (" + std::to_string(CurrentFile.Packages) + " packages, " +
               std::to_string(CurrentFile.Files) + " files, " + std::to_string(CurrentFile.Size) + " bytes total)";
    default: return "";
    }
}

bool TResourceBuilder::Process(const std::vector<std::string>& Lines, bool Compile)
{
    // Pass 1: verification.
    int32_t packages = 0, files = 0;
    int64_t size = 0;
    Log("Pass 1: Verifying...");
    int32_t section = 0;
    fs::path path;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const int32_t line = static_cast<int32_t>(i) + 1;
        const std::string s = Trimmed(Lines[i]);
        // Empty lines and lines that begin with an apostrophe are comments in both passes, yet
        // they still count in the line numbers.
        if (s.empty() || s[0] == '\'')
            continue;
        if (s[0] == '[') {
            // A single "[" has no room for a keyword; it gives an empty one, which is reported as
            // unknown.
            const std::string keyword = s.size() >= 2 ? Trimmed(s.substr(1, s.size() - 2)) : std::string();
            section = SectionOf(keyword);
            if (section == 0) {
                Error(TranslateTextFmt("Unknown keyword '%s' in line %d", {keyword, line}));
                return false;
            }
            continue;
        }
        fs::path relative;
        switch (section) {
        case 0: Error(TranslateTextFmt("Syntax error in line %d", {line})); return false;
        case 1:
            // A package name may not contain folders, so each package is created directly in
            // TargetFolder.
            if (!RelativePath(s, relative) || relative.has_parent_path()) {
                Error(TranslateTextFmt("Invalid path %s in line %d", {s, line}));
                return false;
            }
            ++packages;
            break;
        case 2:
            if (!RelativePath(s, relative)) {
                Error(TranslateTextFmt("Invalid path %s in line %d", {s, line}));
                return false;
            }
            path = relative;
            break;
        case 3: {
            int32_t version = 0;
            if (!WholeNumber(s, version)) {
                Error(TranslateTextFmt("%s is not a valid version number in line %d", {s, line}));
                return false;
            }
            break;
        }
        default: {
            if (!RelativePath(s, relative)) {
                Error(TranslateTextFmt("Invalid path %s in line %d", {s, line}));
                return false;
            }
            // A file is looked for below the latest Path entry: with path "img" and entry "a.png"
            // this is SourceFolder/img/a.png. Before any Path entry it is SourceFolder itself.
            const fs::path full = SourceFolder / path / relative;
            std::error_code ec;
            if (!fs::is_regular_file(full, ec)) {
                Error(TranslateTextFmt("File %s not found in line %d", {full.string(), line}));
                return false;
            }
            ++files;
            const auto bytes = fs::file_size(full, ec);
            // A size that cannot be read counts as 0 and does not stop the check.
            size += ec ? 0 : static_cast<int64_t>(bytes);
            break;
        }
        }
    }
    // These are set only after every line has passed, so a failed check leaves CurrentFile as it
    // was. Nothing has been written to TargetFolder by then either.
    CurrentFile.Packages = packages;
    CurrentFile.Files = files;
    CurrentFile.Size = size;
    CurrentFile.State = fsVerified;

    if (Compile) {
        // Pass 2: the packages.
        Log("Pass 2: Compiling...");
        if (OnProgress)
            OnProgress(0);
        std::unique_ptr<TResourceStream> package;
        int32_t packageFiles = 0;
        int64_t packageBytes = 0, total = 0;
        int32_t version = 0;
        fs::path source;
        std::string sourceText;
        // Closes the open package and logs its totals. It runs before each new package and once
        // after the loop for the last one, and does nothing while none is open.
        auto finish = [&] {
            if (!package)
                return;
            package->Close();
            package.reset();
            Log("    " + std::to_string(packageFiles) + " files, " + std::to_string(packageBytes) + " bytes total");
        };
        TMemoryStream memory;
        section = 0;
        for (const std::string& raw : Lines) {
            const std::string s = Trimmed(raw);
            if (s.empty() || s[0] == '\'')
                continue;
            if (s[0] == '[') {
                section = SectionOf(Trimmed(s.substr(1, s.size() - 2)));
                continue;
            }
            fs::path relative;
            // The result can be ignored, because the first pass has returned already if a name,
            // path or file entry was refused.
            RelativePath(s, relative);
            switch (section) {
            case 1:
                // The package takes the version in force at this moment, so a Version entry must
                // stand before the Name entry it is meant for. A Path entry may also change
                // between the files of one package.
                finish();
                package = std::make_unique<TResourceStream>(TargetFolder / relative, TFileMode::fmWrite);
                package->Version = version;
                packageFiles = 0;
                packageBytes = 0;
                Log("    Creating package " + s + ", version " + std::to_string(version) + ", reading from path " +
                    sourceText);
                break;
            case 2:
                source = relative;
                sourceText = s;
                break;
            case 3: WholeNumber(s, version); break;
            case 4: {
                if (!package) {
                    // A file before the first package has nowhere to go.
                    Log("        Skipping file " + s + ": no package");
                    break;
                }
                const fs::path full = SourceFolder / source / relative;
                std::ifstream in(full, std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                // A file that cannot be opened sets the fail state without end of file and ends
                // here in an exception; CurrentFile then stays at fsVerified.
                if (!in.good() && !in.eof())
                    throw EResourceStreamError("Cannot read " + full.string());
                // The one memory stream is reused for each file, so it is emptied first, and it is
                // set back to its start before Store gets it. The name stored is the entry as
                // written in the configuration, with its own separators.
                memory.Clear();
                memory.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
                memory.Seek(0, TSeekOrigin::soBeginning);
                package->Store(memory, s);
                ++packageFiles;
                packageBytes += static_cast<int64_t>(bytes.size());
                total += static_cast<int64_t>(bytes.size());
                Log("        Adding file " + s);
                // Progress goes by bytes, not by files: 300 of 1200 bytes report 25. The test of
                // size avoids a division by zero when all the files are empty.
                if (OnProgress)
                    OnProgress(size > 0 ? static_cast<int32_t>(std::nearbyint(100.0 * static_cast<double>(total) /
                                                                              static_cast<double>(size)))
                                        : 0);
                break;
            }
            default: break;
            }
        }
        finish();
        CurrentFile.State = fsCompiled;
    }
    Log("Done.");
    return true;
}

}  // namespace vialtro
