#include "core/text_helpers.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "core/folders.h"
#include "core/program_settings.h"
#include "core/translate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fnmatch.h>
#include <numbers>
#include <system_error>

namespace vialtro {

namespace {

namespace fs = std::filesystem;

// Integers of the size a station can have; beyond them the text is
// meaningless anyway, so the values are held there.
long long Truncated(double v)
{
    if (!std::isfinite(v))
        return 0;
    constexpr double limit = 9.0e15;
    return static_cast<long long>(std::trunc(std::clamp(v, -limit, limit)));
}

std::string Fixed2(double v)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0.00");
}

std::string Kilometres(long long km) { return std::to_string(km); }

}  // namespace

std::string StationText(double station)
{
    const long long km = Truncated(station / 1000.0);
    const long long m = Truncated(station - 1000.0 * static_cast<double>(km));
    if (m == 0)
        return Kilometres(km) + "+000";
    if (m < 0)
        return "-(" + std::to_string(std::llabs(km)) + "+" + std::to_string(std::llabs(m)) + ")";
    const char* zeros = m < 10 ? "+00" : m < 100 ? "+0" : "+";
    return Kilometres(km) + zeros + std::to_string(m);
}

std::string StationTextDec(double station)
{
    const long long km = Truncated(station / 1000.0);
    const double r = std::isfinite(station) ? station - 1000.0 * static_cast<double>(km) : 0.0;
    if (r == 0)
        return Kilometres(km) + "+000";
    if (r < 0)
        return "-(" + std::to_string(std::llabs(km)) + "+" + Fixed2(-r) + ")";
    // The zeros are chosen before rounding: 9.996 gives "+0010.00".
    const char* zeros = r < 10 ? "+00" : r < 100 ? "+0" : "+";
    return Kilometres(km) + zeros + Fixed2(r);
}

std::string ChainageText(double chainage)
{
    const double v = std::abs(chainage);
    if (!std::isfinite(v) || std::round(v) > 2147483646)
        return "??";
    const long long cents = std::llround(v * 100);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%lld+%03lld.%02lld", cents / 100000, cents % 100000 / 100, cents % 100);
    return chainage < 0 && cents != 0 ? "-(" + std::string(buffer) + ")" : std::string(buffer);
}

std::string SlopeRatioText(double slopePercent)
{
    const double a = std::abs(slopePercent), tol = 1e-5;
    if (!(a > 1e-5 + tol && a < 100000 - tol))
        return {};
    // One decimal, a half to the even digit, then the shortest form.
    const auto oneDecimal = [](double v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.15g", std::nearbyint(v * 10) / 10);
        return std::string(buffer);
    };
    return a <= 100 ? "1:" + oneDecimal(100 / a) : oneDecimal(a / 100) + ":1";
}

double ParseLooseFloat(std::string_view text)
{
    constexpr double NoNumber = -98765;
    std::string kept;
    for (const char c : text)
        if (c != ' ' && c != '+' && c != 'M' && c != 'm')
            kept += c;
    // Digits, one sign, one point and an exponent only: no "inf" or "nan".
    if (kept.empty() || kept.find_first_not_of("0123456789.-eE") != std::string::npos)
        return NoNumber;
    double v = 0;
    const auto [end, ec] = std::from_chars(kept.data(), kept.data() + kept.size(), v);
    if (ec != std::errc() || end != kept.data() + kept.size() || !std::isfinite(v))
        return NoNumber;
    return v;
}

std::string DaysText(int count) { return std::to_string(count) + " " + TranslateText(count == 1 ? "ημέρα" : "ημέρες"); }

std::string MonthsText(int count) { return std::to_string(count) + " " + TranslateText(count == 1 ? "μήνα" : "μήνες"); }

std::string YearsText(int count) { return std::to_string(count) + " " + TranslateText(count == 1 ? "χρόνο" : "χρόνια"); }

std::string AgeText(double days)
{
    if (!std::isfinite(days) || days < 0)
        days = 0;
    days = std::min(days, 1.0e9);
    const int y = static_cast<int>(std::trunc(days / 365));
    double rest = days - 365.0 * y;
    const int mo = static_cast<int>(std::trunc(rest / 30));
    rest -= 30.0 * mo;
    const int d = static_cast<int>(std::trunc(rest));

    std::vector<std::string> parts;
    if (y != 0)
        parts.push_back(YearsText(y));
    if (mo != 0)
        parts.push_back(MonthsText(mo));
    if (d != 0)
        parts.push_back(DaysText(d));
    const std::string andWord = " " + TranslateText("και") + " ";
    std::string text;
    switch (parts.size()) {
    case 3: text = parts[0] + ", " + parts[1] + andWord + parts[2]; break;
    case 2: text = parts[0] + andWord + parts[1]; break;
    case 1: text = parts[0]; break;
    default: text = TranslateText("λιγότερο από 24 ώρες"); break;
    }
    return text + " " + TranslateText("πριν");
}

std::string ProgramVersionText() { return ProgramVersion + " Build 2026.05.20"; }

std::string ProgramInstallationText() { return "-"; }

void FileBlockCaption(std::string& blockName)
{
    // The part of the name, its English caption and the caption's key in
    // the translation table (the interface's language once the table is
    // read; the English caption before).
    struct TCaption {
        const char* Part;
        const char* English;
        const char* Key;
    };
    static const TCaption captions[] = {
        {"ColorScales", "Color scales", "Κλίμακες χρωμάτων#block#"},
        {"Σχέδιο", "Drawing", "Σχέδιο#block#"},
        {"Έδαφος [πρόσθετα]", "Terrain extensions", "Πρόσθετα εδάφους#block#"},
        {"Έδαφος [ογκομέτρηση]", "Terrain volume", "Ογκομέτρηση εδάφους#block#"},
        {"Έδαφος", "Terrain", "Έδαφος#block#"},
        {"Επιλογές", "Preferences", "Επιλογές#block#"},
        {"Εκτύπωση", "Printing", "Εκτύπωση#block#"},
        {"Χάραξη", "Road", "Χάραξη#block#"},
        {"KTHMATOLOGIO", "Cadastre", "Κτηματολόγιο#block#"},
        {"TypErgasies", "Typical tasks", "Τυπικές εργασίες#block#"},
        {"Diatomh", "Section", "Διατομή#block#"},
        {"Typikh", "Typical", "Τυπική#block#"},
        {"XomPin", "Earthworks", "Χωματουργικά#block#"},
        {"TypDiagr", "Typical diagrams", "Τυπικά διαγράμματα#block#"},
        {"PrintPrefs", "Printing preferences", "Προτιμήσεις εκτύπωσης#block#"},
        {"Toixia", "Wall library", "Βιβλιοθήκη τοίχων#block#"},
        {"Diagrammata", "Diagrams", "Διαγράμματα#block#"},
        {"Diagrams", "Diagrams", "Διαγράμματα#block#"},
        {"Diagr", "Diagrams", "Διαγράμματα#block#"},
        {"Ergasies", "Tasks", "Εργασίες#block#"},
        {"Διαγράμματα Οριζ.", "Horizontal Alignment Diagrams.", "Διαγράμματα οριζοντιογραφίας.#block#"},
    };
    for (const auto& [part, english, tableKey] : captions) {
        if (blockName.find(part) == std::string::npos)
            continue;
        // Every occurrence, in any letter case, is replaced. Folding keeps
        // one UTF-16 unit per unit for the scripts it knows.
        const std::u16string text = Utf8ToUtf16(blockName);
        const std::u16string folded = FoldCase16(blockName);
        const std::u16string key = FoldCase16(part);
        const std::u16string replacement = Utf8ToUtf16(TranslationsLoaded() ? TranslateText(tableKey) : std::string(english));
        if (folded.size() != text.size() || key.empty())
            break;
        std::u16string out;
        size_t pos = 0;
        for (size_t hit = folded.find(key); hit != std::u16string::npos; hit = folded.find(key, pos)) {
            out.append(text, pos, hit - pos);
            out += replacement;
            pos = hit + key.size();
        }
        out.append(text, pos, std::u16string::npos);
        blockName = Utf16ToUtf8(out);
        break;
    }
    for (char& c : blockName)
        if (c == '_')
            c = '.';
}

double ToAngleUnit(double degrees) { return AnglesInDegrees ? degrees : degrees * 10.0 / 9.0; }

std::string AngleUnitText() { return AnglesInDegrees ? "°" : "gon"; }

double NormalizeAnglePi(double radians)
{
    constexpr double pi = std::numbers::pi;
    if (radians > pi)
        return radians - 2 * pi;
    if (radians < -pi)
        return radians + 2 * pi;
    return radians;
}

TAcadVersion AcadVersionFromCode(std::string_view code)
{
    if (code == "AC1009" || code == "AC1012" || code == "AC1014")
        return TAcadVersion::AutoCadv14;
    if (code == "AC1015")
        return TAcadVersion::AutoCadv2000;
    if (code == "AC1018")
        return TAcadVersion::AutoCadv2004;
    if (code == "AC1021")
        return TAcadVersion::AutoCadv2007;
    return TAcadVersion::AutoCadv2010;
}

std::string URLEncode(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           std::string_view("!'()*-._~").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string SafeFileNamePart(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos)
            c = '_';
    }
    return out;
}

std::string FileNameWithSuffix(std::string_view fileName, std::string_view name)
{
    const fs::path p{std::string(fileName)};
    const std::string ext = p.extension().string();
    const std::string stem(fileName.substr(0, fileName.size() - ext.size()));
    return stem + "_" + SafeFileNamePart(name) + ext;
}

std::string ChangeExtensionSafe(std::string_view path, std::string_view extension)
{
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("\\/:");
    if (dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator))
        return std::string(path.substr(0, dot)) + std::string(extension);
    return std::string(path) + std::string(extension);
}

std::vector<fs::path> ListFiles(const fs::path& folder, std::string_view mask)
{
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    const std::string pattern(mask);
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            files.push_back(folder / name);
    }
    return files;
}

std::vector<fs::path> ListFilesWithExtension(const fs::path& folder, std::string_view extension)
{
    std::vector<fs::path> files;
    for (fs::path& p : ListFiles(folder, "*" + std::string(extension)))
        if (SameTextIgnoringCase(p.extension().string(), extension))
            files.push_back(std::move(p));
    return files;
}

bool ReadNextNumber(std::string_view& Text, std::string_view Separators, double& Value, bool& Found)
{
    const size_t end = Text.find_first_of(Separators);
    Found = end != std::string_view::npos;
    std::string_view field = Text.substr(0, Found ? end : Text.size());
    Text.remove_prefix(Found ? end + 1 : Text.size());
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r'))
        field.remove_suffix(1);
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    if (field.empty())
        return false;
    double v = 0;
    const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
    if (r.ec != std::errc() || r.ptr != field.data() + field.size() || !std::isfinite(v))
        return false;
    Value = v;
    return true;
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

}  // namespace vialtro
