#pragma once
// The version check: the maker's web server lists the newest version of
// each build kind in a small text file; the program finds the line of its
// own kind and compares that line's build date with its own. At start-up it
// runs on a thread of its own when the last successful check is older than
// the configured interval; on request it runs at once.
//
// Version file (/download/VialtroVersion.txt): ANSI text, one entry a line
// (LF, or CR LF), each line "language, build kind, version, build date",
// every field trimmed of blanks and control characters; the build date is
// the rest of the line after the third comma and missing fields are empty.
// The first line of the program's build kind wins.
#include "core/date_time.h"

#include <functional>
#include <string>
#include <string_view>

namespace vialtro {

enum TLatestVersionInfoCode : int32_t { lvNone, lvSuccess, lvCouldNotConnect, lvBuildTypeNotFound };

struct TLatestVersionInfo {
    TLatestVersionInfoCode Code = lvNone;
    std::string Language, BuildType, Version, Build;
};

// The result of the last check; Code lvNone until one has run. Main thread.
extern TLatestVersionInfo LatestVersionInfo;

// The program's own build date and the keyword of its build kind.
inline constexpr std::string_view ProgramBuildDate = "2026.05.20";
inline constexpr std::string_view ProgramBuildKind = "Vialtro64";
// The version file's path on the server, and the maker's web site named in
// the messages.
inline constexpr std::string_view VersionFilePath = "/download/VialtroVersion.txt";
inline constexpr std::string_view MakerWebSite = "www.kestomar.com";

// The line of BuildKind in a version file's text (lvBuildTypeNotFound when
// there is none). Linear in the text.
TLatestVersionInfo ParseVersionFile(std::string_view Text, std::string_view BuildKind = ProgramBuildKind);
// Downloads the version file from Server (scheme and host, the "Version
// Check Server" setting) and parses it; no connection or a status other
// than 200 give lvCouldNotConnect. Never raises.
TLatestVersionInfo DownloadLatestVersionInfo(const std::string& Server);
// The same from the setting's server; on success "Last Checked Version"
// becomes now.
TLatestVersionInfo CheckLatestVersion();
// True when the result names a build newer than the program's own.
bool IsNewerVersion(const TLatestVersionInfo& Info);
// The message of a result (translated), empty for lvNone.
std::string LatestVersionInfoText(const TLatestVersionInfo& Info);
// "There is a newer version" with the result's message, for the box shown
// when no start page is open.
std::string NewerVersionMessageText(const TLatestVersionInfo& Info);
// The automatic check is due: on, and at least the interval (days) since
// the last successful check.
bool VersionCheckDue(TDateTime Now, bool Automatic, int32_t IntervalDays, TDateTime LastChecked);

// What the start-up check needs of the program: Post runs a function on the
// main thread (and returns at once); StartPageShown tells, on the main
// thread, whether a start page shows the result itself; ShowMessage shows
// the newer-version box on the main thread.
struct TVersionCheckHooks {
    std::function<void(std::function<void()>)> Post;
    std::function<bool()> StartPageShown;
    std::function<void(const std::string&)> ShowMessage;
    // The start page shows the result: it redraws its text (may be empty).
    std::function<void()> UpdateStartPage;
};
// Runs the check on a detached thread with the setting's server (read
// now, on the calling thread). Through Post, on the main thread, the result
// becomes LatestVersionInfo, a success sets "Last Checked Version", and
// Done gets it. Without Post nothing is checked.
void RunVersionCheckInBackground(std::function<void(std::function<void()>)> Post,
                                 std::function<void(const TLatestVersionInfo&)> Done);
// Starts the check on a detached thread with the setting's server. The
// result reaches LatestVersionInfo and "Last Checked Version" (on success)
// on the main thread through Post; then, without a start page, a newer
// build is announced through ShowMessage.
void StartVersionCheck(TVersionCheckHooks Hooks);

}  // namespace vialtro
