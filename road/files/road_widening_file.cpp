// A road's widenings as a text file: one group of rows a widened line.
#include "road/road.h"

#include "road/files/road_text_file.h"
#include "core/error.h"
#include "core/program_globals.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/kor_element.h"
#include "platform/atomic_file.h"
#include "road/diaplat.h"
#include "road/horiz.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

namespace {

// The widened lines in file order; the blank-separated layout of older
// versions ends after the sixth.
constexpr std::array<int32_t, 8> WideningGroups = {-51, 51, -250, 250, -101, 101, -245, 245};

constexpr size_t MaxWideningFileSize = 16u << 20;

struct TWideningRow {
    int32_t ParId = 0;
    double Start = 0, End = 0, R1 = 0, R2 = 0, Width = 0;
    int32_t Type = 0;
};

// Every widening row of the text, checked whole before anything is made.
std::vector<TWideningRow> ReadWideningRows(std::string_view text, char separator, const std::string& FileName)
{
    std::vector<TWideningRow> rows;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        RefuseRoadFileLine(FileName, 1, TranslateText("Το αρχείο δεν έχει την αναμενόμενη μορφή."));
    size_t group = 0, lineNo = 0;
    while (!text.empty() && group < WideningGroups.size()) {
        ++lineNo;
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() && text.empty())
            break;
        std::array<std::string_view, 6> f;
        for (size_t i = 0; i < f.size(); ++i) {
            const size_t at = line.find(separator);
            if (at == std::string_view::npos && i + 1 < f.size())
                RefuseRoadFileLine(FileName, lineNo, TranslateText("Το αρχείο δεν έχει την αναμενόμενη μορφή."));
            f[i] = line.substr(0, at);
            line = at == std::string_view::npos ? std::string_view() : line.substr(at + 1);
        }
        TWideningRow r;
        double* reals[5] = {&r.Start, &r.End, &r.R1, &r.R2, &r.Width};
        for (size_t i = 0; i < 5; ++i)
            if (!ReadExchangeNumber(f[i], *reals[i]))
                RefuseRoadFileNumber(FileName, lineNo, f[i]);
        if (!ReadExchangeInteger(f[5], r.Type))
            RefuseRoadFileNumber(FileName, lineNo, f[5]);
        if (r.Start == 0 && r.End == 0) {
            ++group;
            continue;
        }
        if (r.End < r.Start)
            RefuseRoadFileLine(FileName, lineNo, TranslateText("Το αρχείο δεν έχει την αναμενόμενη μορφή."));
        r.ParId = WideningGroups[group];
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

std::string TRoad::AsciiDiaplatText(bool Csv) const
{
    const std::string sep(1, Csv ? CsvSeparator : ' ');
    const double start = StartKilometer();
    std::string text;
    for (size_t g = 0; g < WideningGroups.size(); ++g) {
        if (g > 0) {
            for (int i = 0; i < 6; ++i)
                text += i ? sep + "0" : "0";
            text += "\r\n";
        }
        for (const auto& d : DiaplatList) {
            if (d->ParID != WideningGroups[g])
                continue;
            const double s = d->Xth() + start;
            for (double v : {s, s + d->Length(), d->R1(), d->R2(), d->Width()})
                text += FixedText(v, 3) + sep;
            text += std::to_string(d->DiaplType()) + "\r\n";
        }
    }
    return text;
}

void TRoad::SaveToAsciiDiaplat(const std::string& FileName) const
{
    WriteRoadTextFile(FileName, AsciiDiaplatText(IsCsvFile(FileName)));
}

void TRoad::LoadFromAsciiDiaplatText(const std::string& Text, bool Csv, const std::string& FileName)
{
    const std::vector<TWideningRow> rows = ReadWideningRows(Text, Csv ? CsvSeparator : ' ', FileName);
    if (rows.empty())
        return;
    TProject* project = Project();
    TUndo* undo = project ? project->OrizUndo.get() : nullptr;
    const bool ownBlock = undo && !undo->StartedBlock();
    if (ownBlock)
        undo->NewBlock(TranslateText("Διαπλατύνσεις"));
    // The road as it was, its widenings with it: the junctions built again
    // below record it as they leave it, and a widening recorded as made
    // would be one the road's own record had already taken back.
    RecordModifiedInOpenBlock(this);
    const bool wasOpen = BeginDiaplatBatch();
    const double start = StartKilometer();
    for (const TWideningRow& r : rows)
        NewDiaplat(r.ParId, r.Start - start, r.Width, r.End - r.Start, r.R1, r.R2, r.Type, nullptr);
    EndDiaplatBatch(wasOpen);
    DiaplatChanged();
    // The widths were made again from the road's own widenings: its
    // junctions are built again over them and write theirs into its
    // diagrams, in the import's step, as after a widening drawn by hand.
    if (auto* plan = dynamic_cast<THoriz*>(Owner))
        plan->MarkForRecalcInterchanges(*this, true);
    if (ownBlock)
        undo->BlockDone();
    if (project)
        project->Change();
}

void TRoad::LoadFromAsciiDiaplat(const std::string& FileName)
{
    LoadFromAsciiDiaplatText(ReadRoadTextFile(FileName, MaxWideningFileSize), IsCsvFile(FileName), FileName);
}

}  // namespace vialtro
