// The text and CSV files of the mass-haul curve.
#include "profile/masshaul/bruckner_line.h"

#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/shared_tools.h"
#include "core/text_file_lines.h"
#include "core/translate.h"
#include "geometry/kor_element.h"

#include <cmath>
#include <filesystem>

namespace vialtro {

namespace {

constexpr size_t MaxMassHaulFileSize = 256u << 20;

const char* const InsertedQuestion = "Θέλετε να αποθηκευτούν και οι εμβόλιμες διατομές;";

// A name as a field: in double quotes (inner quotes doubled) when it holds
// the separator, a blank or a quote.
std::string NameField(const std::string& name, char sep)
{
    if (name.find_first_of(std::string(1, sep) + " \t\"") == std::string::npos)
        return name;
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

// The fields of a line split at the separator; a field may be enclosed in
// double quotes, which keep separators and doubled quotes inside it.
std::vector<std::string> SplitFields(const std::string& line, char sep)
{
    std::vector<std::string> out;
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && Trimmed(field).empty()) {
            quoted = wasQuoted = true;
            field.clear();
        } else if (c == sep) {
            out.push_back(wasQuoted ? field : Trimmed(field));
            field.clear();
            wasQuoted = false;
        } else if (!wasQuoted) {
            field += c;
        }
    }
    out.push_back(wasQuoted ? field : Trimmed(field));
    return out;
}

}  // namespace

std::string TBrucknerLine::AsciiFileBytes(bool csv, bool withInserted) const
{
    const char sep = csv ? CsvSeparator : ',';
    const std::string S(1, sep);
    std::vector<std::string> lines;
    lines.push_back((csv ? std::string(1, CsvCommentMark) : std::string()) + TranslateText("Χ.Θ.") + S +
                    TranslateText("Όνομα διατομής") + S + TranslateText("Εμβαδό ορυγμάτων") + S +
                    TranslateText("Εμβαδό επιχωμάτων") + S + "Bruckner");
    const TLine& b = *Bruckner;
    for (int32_t i = 0; i < b.Count(); ++i) {
        const TLinePoint* p = b.getpoint(i);
        if (p->ExtraFlag && !withInserted)
            continue;
        // After a vertical step the curve holds more points than the
        // areas: each row takes the section at its station.
        const int32_t k = Origmata->Count() == b.Count() ? i : Origmata->FindNearestPoint(p->X);
        if (k < 0 || k >= Origmata->Count() || k >= Epixomata->Count() || k >= Names->Count())
            continue;
        lines.push_back(FixedText(p->X, 2) + S + NameField(Names->getpoint(k)->Caption, sep) + S +
                        FixedText(Origmata->getpoint(k)->Y, 2) + S + FixedText(Epixomata->getpoint(k)->Y, 2) + S +
                        FixedText(p->Y, 2));
    }
    return TextFileLinesBytes(lines, false);
}

bool TBrucknerLine::SaveToAscii(const std::string& FileName)
{
    std::error_code ec;
    if (std::filesystem::exists(FileName, ec) &&
        ShowMessageBoxEx(TranslateText("Το αρχείο υπάρχει. Θέλετε να διαγραφεί;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return false;
    const bool withInserted = ShowMessageBoxEx(TranslateText(InsertedQuestion), TMsgKind::Confirmation,
                                               MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
    WriteFileBytes(FileName, AsciiFileBytes(IsCsvFile(FileName), withInserted));
    ShowMessageBox(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information);
    return true;
}

bool TBrucknerLine::LoadFromAsciiBytes(const std::string& bytes, const std::string& FileName)
{
    const char sep = IsCsvFile(FileName) ? CsvSeparator : ',';
    const std::vector<std::string> lines = SplitTextLines(TextOfFileBytes(bytes, false));
    std::vector<TAreaRow> rows;
    for (size_t n = 1; n < lines.size(); ++n) {
        if (Trimmed(lines[n]).empty())
            continue;
        const std::vector<std::string> f = SplitFields(lines[n], sep);
        std::optional<double> x, cut, fill;
        if (f.size() >= 4) {
            x = ReadFiniteNumber(f[0]);
            cut = ReadFiniteNumber(f[2]);
            fill = ReadFiniteNumber(f[3]);
        }
        if (!x || !cut || !fill || !IsProjectCoordinate(*x) || !IsProjectCoordinate(*cut) ||
            !IsProjectCoordinate(*fill)) {
            ShowMessageBox(TranslateTextFmt("Το αρχείο \"%s\" δεν έχει έγκυρα δεδομένα στη γραμμή %d",
                                            {FileName, static_cast<int>(n + 1)}),
                           TMsgKind::Error);
            return false;
        }
        rows.push_back({Round2(*x), Round2(*cut), Round2(*fill), f[1]});
    }
    if (rows.empty()) {
        ShowMessageBox(TranslateTextFmt("Το αρχείο \"%s\" δεν περιέχει δεδομένα", {FileName}), TMsgKind::Error);
        return false;
    }
    if (!BuildFromRows(rows, -1)) {
        ShowMessageBox(TranslateTextFmt("Το αρχείο \"%s\" έχει δύο γραμμές με διαφορετικά εμβαδά στην ίδια Χ.Θ.",
                                        {FileName}),
                       TMsgKind::Error);
        return false;
    }
    return true;
}

bool TBrucknerLine::LoadFromAscii(const std::string& FileName)
{
    return LoadFromAsciiBytes(ReadFileBytes(FileName, MaxMassHaulFileSize), FileName);
}

std::vector<std::pair<double, double>> TBrucknerLine::PolyVertices(bool withInserted) const
{
    std::vector<std::pair<double, double>> v;
    for (int32_t i = 0; i < Bruckner->Count(); ++i) {
        const TLinePoint* p = Bruckner->getpoint(i);
        if (withInserted || !p->ExtraFlag)
            v.emplace_back(p->X, p->Y / 1000);
    }
    return v;
}

}  // namespace vialtro
