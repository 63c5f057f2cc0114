/*
 * Keeps a list of wall tables and carries it to and from a block of the container and lines of
 * text. The list owns the tables and CurMatrix only points at one of them, so whatever removes
 * tables also has to look after that pointer. In the block, a record with the table count, the
 * index of the current table and the settings comes first and the tables' own records follow;
 * reading and writing must keep the same order. Text import and export work on lists of lines, and
 * the file functions only wrap them. An export can be imported again, with the values rounded to
 * the exported decimals.
 */
#include "sections/libraries/toixia_lib.h"

#include "core/folders.h"
#include "core/program_settings.h"
#include "core/text_file_lines.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"
#include "sections/libraries/library_text.h"

#include <filesystem>

namespace vialtro {

namespace {

// Marks a table field that is not a finite number. A field that really holds this value is taken
// for unreadable too.
constexpr double NotANumber = -98765;

double NumberOr(std::string_view field, double otherwise) { return ReadFiniteNumber(field).value_or(otherwise); }

}  // namespace

std::string ToixiaLibBlockName(std::string_view secDescriptor) { return std::string(secDescriptor) + "_ToixiaLib"; }

TToixioMatrix* TToixiaLib::GetItem(int32_t i) const
{
    return i < 0 || i >= Count() ? nullptr : Matrixes[static_cast<size_t>(i)].get();
}

// Compares addresses, not contents. No entry is null, so nullptr gives -1, which is how a library
// without a current table is saved.
int32_t TToixiaLib::IndexOf(const TToixioMatrix* m) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (Matrixes[static_cast<size_t>(i)].get() == m)
            return i;
    return -1;
}

void TToixiaLib::Delete(int32_t i)
{
    TToixioMatrix* m = GetItem(i);
    if (!m)
        return;
    // Erasing destroys the table, so the pointer to it is dropped first.
    if (CurMatrix == m)
        CurMatrix = nullptr;
    Matrixes.erase(Matrixes.begin() + i);
}

void TToixiaLib::Clear()
{
    CurMatrix = nullptr;
    Matrixes.clear();
}

// The list holds pointers, so the returned address stays good while the list grows; it ends with
// Delete(), Clear() or an import that finds the table without walls.
TToixioMatrix* TToixiaLib::NewMatrix(double ri, double rs)
{
    auto m = std::make_unique<TToixioMatrix>();
    m->yota = ri;
    m->sigma = rs;
    Matrixes.push_back(std::move(m));
    return Matrixes.back().get();
}

bool TToixiaLib::LoadFromStream(TStream& St)
{
    // The first record is read into locals and copied to the members only when it came whole, so a
    // failure here leaves settings and tables untouched.
    int32_t count = 0, current = -1, eCode = ToixioeCode;
    double klish = ToixioKlish, margin = ToixioMargin;
    bool whole = true;
    if (!ReadRecordFields(St, [&](TRecordReader& r) {
            r.Int32(count);
            r.Int32(current);
            r.Int32(eCode);
            r.Double(klish);
            r.Double(margin);
            whole = r.Complete();
        }) ||
        !whole)
        return false;
    ToixioeCode = eCode;
    ToixioKlish = klish;
    ToixioMargin = margin;
    // i outlives the loop to tell how many tables came: with a count of 5 and three tables in the
    // stream it stops at 3, the three are kept and the result is false.
    int32_t i = 0;
    for (; i < count; ++i) {
        auto m = std::make_unique<TToixioMatrix>();
        // A table whose walls are cut short is still kept and reading goes on; the flag only makes
        // the final result false.
        bool walls = true;
        if (!m->LoadFromStream(St, &walls))
            break;
        whole = whole && walls;
        Matrixes.push_back(std::move(m));
    }
    // The stored index can become a pointer only once the tables are in the list; -1 or an index
    // past the end means no current table.
    CurMatrix = current >= 0 && current < Count() ? GetItem(current) : nullptr;
    return whole && i >= count;
}

void TToixiaLib::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(Count());
    // The current table is stored by position, since an address means nothing in a file.
    w.Int32(IndexOf(CurMatrix));
    w.Int32(ToixioeCode);
    w.Double(ToixioKlish);
    w.Double(ToixioMargin);
    StreamEndRecord(St);
    for (const auto& m : Matrixes)
        m->SaveToStream(St);
}

void TToixiaLib::Load(TKesFile& AF, std::string_view secDescriptor)
{
    const std::string name(ToixiaLibBlockName(secDescriptor));
    // No block is not damage: the library stays as it is and the container is not marked. Only a
    // block that exists and reads incompletely marks it corrupt.
    if (AF.FindEntry(name) < 0)
        return;
    TRecordStream s(AF, name);
    if (!LoadFromStream(s))
        AF.SetCorrupt();
}

void TToixiaLib::Save(TKesFile& AF, std::string_view secDescriptor) const
{
    TRecordStream s = TRecordStream::CreateNew(AF, ToixiaLibBlockName(secDescriptor));
    SaveToStream(s);
    s.Close();
}

int32_t TToixiaLib::ImportLines(const std::vector<std::string>& lines)
{
    // target is the table that wall lines go to. It is null until the first good table line and
    // again after a bad one, and wall lines met meanwhile are dropped.
    int32_t added = 0;
    TToixioMatrix* target = nullptr;
    for (const std::string& raw : lines) {
        // Commas become points before the line is split, so "2,5;150" gives 2.5 and 150. The comma
        // among the separators below therefore finds nothing to split.
        const std::string line = ReplaceCharSet(raw, '.', ",.");
        if (!line.empty() && line.front() == '#')
            continue;
        const std::vector<std::string_view> f = SplitFields(line, "\t ,;");
        if (f.size() == 2) {
            const double ri = NumberOr(f[0], NotANumber);
            const double rs = NumberOr(f[1], NotANumber);
            // A bad table line clears target, so that the walls under it do not end up in the
            // table before.
            target = ri != NotANumber && rs != NotANumber ? NewMatrix(ri, rs) : nullptr;
        } else if (f.size() >= 8 && target) {
            // Fields after the eighth are ignored. Lines with one field or three to seven match
            // neither branch and leave target as it was.
            double v[8];
            bool any = false;
            for (size_t i = 0; i < 8; ++i) {
                // Text counts as 0 here, so a wall is kept as soon as one of its eight values is a
                // number other than zero.
                v[i] = NumberOr(f[i], 0);
                any = any || v[i] != 0;
            }
            if (any) {
                target->NewToixioItem(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
                ++added;
            }
        }
    }
    // Goes backwards because each deletion moves the later tables down by one. It covers the whole
    // library, including tables that were empty before the import.
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (GetItem(i)->Toixia.Count() == 0)
            Delete(i);
    return added;
}

int32_t TToixiaLib::ImportTxt(const std::string& fName) { return ImportLines(ReadLibraryTextFile(fName)); }

std::vector<std::string> TToixiaLib::ExportLines(bool csv) const
{
    const int d = LibraryExportDecimals();
    const std::string sep = csv ? ";" : "  ";
    const auto head = [](std::string_view s) {
        // Fields are 12 wide like the numbers below them; if the formatting fails, the bare text
        // is used.
        const TFormatArg a[] = {s};
        return FormatText("%12s", a).value_or(std::string(s));
    };
    std::vector<std::string> lines;
    // The leading "#" makes the import skip the headings.
    lines.push_back("#" + head(TranslateText("Κλίση Πρανούς")) + sep + head(TranslateText("Τάση Εδάφους")));
    std::string names = "#" + head("Hact");
    for (const char* n : {"h1", "b0", "bu", "b1", "b2", "d1", "d2"})
        names += sep + head(n);
    lines.push_back(names);
    for (const auto& m : Matrixes) {
        // Two numbers on a line are what the import takes for a table, and the eight on each wall
        // line are what it takes for a wall. Tables without walls are written too, but an import
        // drops them.
        lines.push_back(FixedText(m->yota, 12, d) + sep + FixedText(m->sigma, 12, d));
        for (int32_t k = 0; k < m->Toixia.Count(); ++k) {
            const TToixioItem& t = *m->Toixia.GetItem(k);
            std::string l = " " + FixedText(t.Hact, 12, d);
            for (const double v : {t.h1, t.b0, t.bu, t.b1, t.b2, t.d1, t.d2})
                l += sep + FixedText(v, 12, d);
            lines.push_back(l);
        }
        if (!csv)
            lines.push_back(" ");
    }
    return lines;
}

void TToixiaLib::ExportTxt(bool Overwrite, const std::string& fName) const
{
    WriteLibraryTextFile(fName, Overwrite, ExportLines(IsCsvFileName(fName)));
}

int32_t LoadDefaultWalls(TToixiaLib& lib)
{
    const std::filesystem::path f = LibraryFolder / DefaultWallsFile;
    // With an error code the check reports a missing or unreachable file as false instead of
    // throwing, and the library is left alone.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(f, ec))
        return 0;
    // Read before the library is emptied: a file that cannot be read
    // leaves it as it was.
    const std::vector<std::string> lines = ReadLibraryTextFile(f.string());
    lib.Clear();
    return lib.ImportLines(lines);
}

}  // namespace vialtro
