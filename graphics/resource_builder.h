#pragma once
// The resource pack builder: a developer's tool that verifies a resource
// configuration text and builds from it the packed resource files (KVRF)
// that the program reads at run time.
//
// The configuration, line by line (each trimmed of blanks and control
// characters): empty lines are skipped, a line starting with an apostrophe
// is a comment, "[Keyword]" starts a section (Name, Path, Version or Files,
// letter case ignored), and any other line is a value of the current
// section. A Name value starts a package of that file name in the shared
// resource folder, with the Version in effect there; a Path value is the
// folder below the development resource folder from which the following
// files are read (joined without a separator, so it ends with "\" or is
// empty); a Version value is a whole number; a Files value is one file,
// stored in the package under the line's text.
//
// Process runs a verification pass (counting packages, files and bytes, and
// stopping at the first error) and, when asked to compile, a second pass
// that writes the packages. Paths are relative: names, paths and files that
// are absolute or climb out with ".." are refused.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vialtro {

enum TConfigurationFileState { fsNone, fsReady, fsVerified, fsCompiled };

struct TConfigurationFile {
    TConfigurationFileState State = fsNone;
    std::string Name;  // the loaded configuration file
    int32_t Packages = 0;
    int32_t Files = 0;
    int64_t Size = 0;
};

class TResourceBuilder {
public:
    // Error boxes (translated texts), log lines (not translated) and the
    // progress in percent; each may be left empty.
    std::function<void(const std::string&)> OnError;
    std::function<void(const std::string&)> OnLog;
    std::function<void(int32_t)> OnProgress;

    // The development resource folder (read from) and the shared resource
    // folder (written into), both ending with a separator; by default the
    // program's folders.
    std::filesystem::path SourceFolder;
    std::filesystem::path TargetFolder;

    TConfigurationFile CurrentFile;

    TResourceBuilder();
    // Verifies the lines and, with Compile and no error, builds the packages;
    // true on success ("Done." logged). A verification error leaves the
    // state as it was; a file that cannot be read or a package that cannot
    // be written raises, the packages closed before staying written.
    bool Process(const std::vector<std::string>& Lines, bool Compile);

    // 1 Name, 2 Path, 3 Version, 4 Files, 0 for anything else.
    static int32_t SectionOf(const std::string& Keyword);
    // The status texts: the file name part or "No file loaded", and the state.
    std::string FileStatusText() const;
    std::string StateStatusText() const;

private:
    void Error(const std::string& text) const;
    void Log(const std::string& text) const;
};

// The lines of a memo's text (LF, CR LF or CR).
std::vector<std::string> SplitConfigurationLines(const std::string& Text);

}  // namespace vialtro
