/*
 * Fetches the version file, picks the entry of one build kind and turns the outcome into a code, a
 * message and, on success, a new last-checked time. CheckLatestVersion does so in the caller's
 * thread and leaves LatestVersionInfo alone; RunVersionCheckInBackground downloads on a detached
 * thread and leaves the storing to a function passed through Post. That split keeps writes to
 * LatestVersionInfo and LastCheckedVersion off the worker thread. StartVersionCheck adds the
 * choice between start page and message box.
 */
#include "online/version_check.h"

#include "core/log.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "online/get_inet_file.h"

#include <thread>

namespace vialtro {

TLatestVersionInfo LatestVersionInfo;

namespace {

// Without the cast a byte from 0x80 up is negative where char is signed and would count as blank,
// cutting non-English letters off the ends.
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }

std::string_view Trim(std::string_view S)
{
    while (!S.empty() && IsBlank(S.front()))
        S.remove_prefix(1);
    while (!S.empty() && IsBlank(S.back()))
        S.remove_suffix(1);
    return S;
}

// The text up to the first Separator (all of it when there is none); Text
// keeps what follows the separator.
std::string_view NextToken(std::string_view& Text, char Separator)
{
    const size_t at = Text.find(Separator);
    std::string_view token = Text.substr(0, at);
    // From "GR,Vialtro64" the first call gives GR and leaves Vialtro64; the next returns that and
    // leaves Text empty, so further fields come out empty rather than fail.
    Text = at == std::string_view::npos ? std::string_view() : Text.substr(at + 1);
    return token;
}

}  // namespace

TLatestVersionInfo ParseVersionFile(std::string_view Text, std::string_view BuildKind)
{
    TLatestVersionInfo info;
    while (!Trim(Text).empty()) {
        // Each pass takes one line off Text, so the loop ends. With CR LF the CR stays on the line
        // and is trimmed off its last field.
        std::string_view line = NextToken(Text, '\n');
        const std::string_view language = Trim(NextToken(line, ','));
        const std::string_view kind = Trim(NextToken(line, ','));
        const std::string_view version = Trim(NextToken(line, ','));
        const std::string_view build = Trim(line);
        if (kind == BuildKind) {
            info.Code = lvSuccess;
            info.Language = language;
            info.BuildType = kind;
            info.Version = version;
            info.Build = build;
            return info;
        }
    }
    info.Code = lvBuildTypeNotFound;
    return info;
}

TLatestVersionInfo DownloadLatestVersionInfo(const std::string& Server)
{
    std::string text;
    int32_t result;
    {
        TGetInetFile download;
        download.DoBackup = true;
        download.OpenURLFlags = 0x80000000u;
        download.MaxBytes = 1 << 20;
        std::string server = Server;
        while (!server.empty() && server.back() == '/')
            server.pop_back();
        result = download.DownloadToString(server + std::string(VersionFilePath), text);
    }
    if (result != 0) {
        TLatestVersionInfo info;
        info.Code = lvCouldNotConnect;
        return info;
    }
    return ParseVersionFile(text);
}

TLatestVersionInfo CheckLatestVersion()
{
    TLatestVersionInfo info = DownloadLatestVersionInfo(VersionCheckServer);
    if (info.Code == lvSuccess)
        LastCheckedVersion = DateTimeNow();
    return info;
}

bool IsNewerVersion(const TLatestVersionInfo& Info)
{
    // Compared as text, which follows the calendar only while month and day have two digits:
    // 2026.10.01 sorts after 2026.09.30, but 2026.9.30 would sort after both. The version number
    // plays no part, and an empty date is never newer.
    return Info.Code == lvSuccess && Info.Build > ProgramBuildDate;
}

std::string LatestVersionInfoText(const TLatestVersionInfo& Info)
{
    switch (Info.Code) {
    case lvSuccess:
        if (!IsNewerVersion(Info))
            return TranslateText("Έχετε την τελευταία έκδοση του προγράμματος.");
        return TranslateText("Η έκδοση") + " " + Info.Version + " Build " + Info.Build + " " +
               TranslateText("είναι διαθέσιμη από την ιστοσελίδα") + " " + std::string(MakerWebSite) + ".";
    case lvCouldNotConnect:
        return TranslateText("Δεν είναι δυνατή η σύνδεση στη διεύθυνση") + " " + std::string(MakerWebSite) + ".";
    case lvBuildTypeNotFound:
        return TranslateText("Άγνωστος τύπος προγραμμάτος.");
    default:
        return "";
    }
}

std::string NewerVersionMessageText(const TLatestVersionInfo& Info)
{
    return TranslateText("Υπάρχει νεότερη έκδοση του") + " Kestomar Vialtro.\r\n\r\n" + LatestVersionInfoText(Info);
}

bool VersionCheckDue(TDateTime Now, bool Automatic, int32_t IntervalDays, TDateTime LastChecked)
{
    return Automatic && Now - LastChecked >= IntervalDays;
}

void RunVersionCheckInBackground(std::function<void(std::function<void()>)> Post,
                                 std::function<void(const TLatestVersionInfo&)> Done)
{
    if (!Post)
        return;
    // Copied on the calling thread, so the worker does not read a setting that may change
    // meanwhile.
    const std::string server = VersionCheckServer;
    std::thread([Post = std::move(Post), Done = std::move(Done), server] {
        TLatestVersionInfo info = DownloadLatestVersionInfo(server);
        const TDateTime checked = DateTimeNow();
        // Captured by value, since the worker's locals may be gone by the time this runs.
        Post([Done, info, checked] {
            LatestVersionInfo = info;
            if (info.Code == lvSuccess)
                LastCheckedVersion = checked;
            // Indexed by the code, so the order has to match TLatestVersionInfoCode, and a new
            // code needs a name here.
            static constexpr const char* Names[] = {"none", "success", "could not connect", "build kind not found"};
            LogLine(std::string("Version check: ") + Names[info.Code]);
            if (Done)
                Done(info);
        });
    }).detach();
}

void StartVersionCheck(TVersionCheckHooks Hooks)
{
    // Taken before Hooks is moved into the lambda: the order in which arguments are evaluated is
    // not fixed, so Hooks.Post in the call itself could already be moved from.
    auto post = Hooks.Post;
    RunVersionCheckInBackground(std::move(post), [Hooks = std::move(Hooks)](const TLatestVersionInfo& info) {
        // Asked when the result is in, not when the check starts, since the page may have opened
        // or closed meanwhile.
        const bool page = Hooks.StartPageShown && Hooks.StartPageShown();
        if (page && Hooks.UpdateStartPage)
            Hooks.UpdateStartPage();
        if (!page && IsNewerVersion(info) && Hooks.ShowMessage)
            Hooks.ShowMessage(NewerVersionMessageText(info));
    });
}

}  // namespace vialtro
