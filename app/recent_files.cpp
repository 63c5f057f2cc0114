/*
 * Keeps the recent list equal in several live objects by copying it: the object that changes
 * pushes its list to the others through UpdateAll. A registry of live objects decides who reads
 * the file (an object created while none is live) and whose open files SaveRecents writes. Nothing
 * here takes a lock, so all objects belong on one thread.
 */
#include "app/recent_files.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "core/folders.h"
#include "core/log.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <fstream>

namespace vialtro {

namespace {

// Every live object, in order of creation.
std::vector<TRecentFiles*>& LiveObjects()
{
    // Holds plain pointers without owning them: the constructor adds the object, the destructor
    // takes it out.
    static std::vector<TRecentFiles*> list;
    return list;
}

void EraseAll(std::vector<std::string>& list, const std::string& path)
{
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
}

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

}  // namespace

std::vector<std::string> ParseRecentFile(std::string_view bytes)
{
    enum class TForm { Ansi, Utf8, Utf16Le, Utf16Be } form = TForm::Ansi;
    if (bytes.substr(0, 3) == Utf8Bom) {
        form = TForm::Utf8;
        bytes.remove_prefix(3);
    } else if (bytes.substr(0, 2) == "\xFF\xFE") {
        form = TForm::Utf16Le;
        bytes.remove_prefix(2);
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
        form = TForm::Utf16Be;
        bytes.remove_prefix(2);
    }
    std::string text;
    switch (form) {
    // An odd last byte is half a code unit and is dropped: 5 bytes are read as 4.
    case TForm::Utf16Le: text = Utf16LeBytesToUtf8(bytes.substr(0, bytes.size() & ~size_t(1))); break;
    case TForm::Utf16Be: text = Utf16BeBytesToUtf8(bytes.substr(0, bytes.size() & ~size_t(1))); break;
    default: text = std::string(bytes); break;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // CR and LF each end a line, so a CR LF pair yields an extra empty line, which the test
        // below skips.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (line.empty() || line.size() > TRecentFiles::MaxLineBytes ||
            line.find('\0') != std::string_view::npos)
            continue;
        if (form == TForm::Ansi) {
            // The limit is checked again because conversion can lengthen a line: 3000 Greek
            // letters take 3000 bytes in Windows-1253 but 6000 in UTF-8.
            std::string converted = Cp1253ToUtf8(line);
            if (converted.size() <= TRecentFiles::MaxLineBytes)
                lines.push_back(std::move(converted));
        } else {
            if (!IsValidUtf8(line))
                continue;
            lines.emplace_back(line);
        }
    }
    return lines;
}

std::string FormatRecentFile(const std::vector<std::string>& lines)
{
    std::string text(Utf8Bom);
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::filesystem::path TRecentFiles::RecentFileName() { return SettingsFolder / "Recent.dat"; }

TRecentFiles::TRecentFiles()
{
    std::vector<TRecentFiles*>& live = LiveObjects();
    if (live.empty())
        LoadRecents();
    else
        UpdateFrom(*live.front());
    live.push_back(this);
}

TRecentFiles::~TRecentFiles()
{
    OnChange = nullptr;
    if (!Removed.empty()) {
        // Walking backwards while inserting at the front keeps the order: open A, B and recent C
        // become A, B, C.
        for (auto it = Removed.rbegin(); it != Removed.rend(); ++it) {
            EraseAll(Recent, *it);
            Recent.insert(Recent.begin(), *it);
        }
        if (Recent.size() > MaxRecent)
            Recent.resize(MaxRecent);
        Removed.clear();
        UpdateAll();
    }
    SaveRecents();
    std::vector<TRecentFiles*>& live = LiveObjects();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void TRecentFiles::AddToRecent(const std::string& path)
{
    if (path.empty())
        return;
    EraseAll(Recent, path);
    // Makes room for the new head: 16 entries are cut to 15. A path already listed was erased
    // above, so moving it up pushes nothing out.
    if (Recent.size() > MaxRecent - 1)
        Recent.resize(MaxRecent - 1);
    Recent.insert(Recent.begin(), path);
    EraseAll(Removed, path);
    SaveRecents();
    UpdateAll();
    if (OnChange)
        OnChange();
}

// Changes memory only; the file follows at the next save, at the latest in the destructor.
void TRecentFiles::RemoveFromRecent(const std::string& path)
{
    if (path.empty())
        return;
    EraseAll(Recent, path);
    if (Recent.size() > MaxRecent)
        Recent.resize(MaxRecent);
    EraseAll(Removed, path);
    Removed.insert(Removed.begin(), path);
    UpdateAll();
    if (OnChange)
        OnChange();
}

void TRecentFiles::SaveRecents() const
{
    // Every window's open files: whichever window writes last, the list
    // keeps them all.
    std::vector<std::string> lines = Removed;
    for (const TRecentFiles* other : LiveObjects())
        if (other != this)
            for (const std::string& path : other->Removed)
                if (std::find(lines.begin(), lines.end(), path) == lines.end())
                    lines.push_back(path);
    // Only the open files, the first part of lines, are searched for each recent path. The
    // iterators are taken anew in each round because push_back may move the storage.
    const size_t open = lines.size();
    for (const std::string& path : Recent)
        if (std::find(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(open), path) ==
            lines.begin() + static_cast<std::ptrdiff_t>(open))
            lines.push_back(path);
    const std::filesystem::path file = RecentFileName();
    if (const std::error_code ec = platform::WriteFileAtomically(file, FormatRecentFile(lines)))
        LogLine("Recent files not written to " + file.string() + ": " + ec.message());
}

void TRecentFiles::LoadRecents()
{
    Recent.clear();
    std::ifstream in(RecentFileName(), std::ios::binary);
    if (!in)
        return;
    std::string bytes(MaxReadBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    Recent = ParseRecentFile(bytes);
    // Goes from the end to index 1, so erasing shifts no entry still to be compared. Of two
    // neighbours that differ only in case the earlier one stays.
    for (size_t i = Recent.size(); i-- > 1;)
        if (SameTextIgnoringCase(Recent[i], Recent[i - 1]))
            Recent.erase(Recent.begin() + static_cast<std::ptrdiff_t>(i));
}

void TRecentFiles::UpdateFrom(const TRecentFiles& other)
{
    Recent = other.Recent;
    if (OnChange)
        OnChange();
}

// UpdateFrom does not call back here, so one pass reaches every other object. An OnChange handler
// must not create or destroy a TRecentFiles, as that would change the vector being walked.
void TRecentFiles::UpdateAll()
{
    for (TRecentFiles* other : LiveObjects())
        if (other != this)
            other->UpdateFrom(*this);
}

}  // namespace vialtro
