#include "sections/libraries/lib_gfx.h"

#include "core/folders.h"
#include "core/program_settings.h"
#include "core/text_file_lines.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"
#include "sections/curve.h"
#include "sections/libraries/library_text.h"

#include <filesystem>

namespace vialtro {

namespace {

// Tolerances of the orientation test: stored lines, imported ones.
constexpr double StoredAkribeia = 1e-5;
constexpr double TextAkribeia = 0.01;

std::string AsciiUpper(std::string_view s)
{
    std::string u(s);
    for (char& ch : u)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return u;
}

// A point line: exactly two complete numbers split at the first space.
bool PointLine(std::string_view line, double& X, double& Y)
{
    const size_t sp = line.find(' ');
    if (sp == std::string_view::npos)
        return false;
    const auto x = ReadFiniteNumber(line.substr(0, sp));
    const auto y = ReadFiniteNumber(TrimBlanks(line.substr(sp + 1)));
    if (!x || !y)
        return false;
    X = *x;
    Y = *y;
    return true;
}

}  // namespace

std::string LibGfxBlockName(std::string_view secDescriptor) { return std::string(secDescriptor) + "_LibSxedia"; }

TLibCurve* TLibGfx::iCurve(int32_t i) const
{
    return i < 0 || i >= Count() ? nullptr : CList[static_cast<size_t>(i)].get();
}

TLibCurve* TLibGfx::Append(std::unique_ptr<TLibCurve> c)
{
    CList.push_back(std::move(c));
    return CList.back().get();
}

TLibCurve* TLibGfx::AddCurve(const TCurve& c, const std::string& aName)
{
    if (c.Count() == 0)
        return nullptr;
    auto lc = NewCurve();
    lc->Name = aName.empty() ? c.GetName() : aName;
    const double X0 = c.GetX(0), Y0 = c.GetY(0);
    for (int32_t i = 0; i < c.Count(); ++i)
        lc->NewPoint(-1, c.GetX(i) - X0, c.GetY(i) - Y0);
    TLibCurve* added = Append(std::move(lc));
    added->MakeClockWise(StoredAkribeia);
    return added;
}

TLibCurve* TLibGfx::CurveByName(std::string_view s) const
{
    const std::string u = AsciiUpper(s);
    for (const auto& c : CList)
        if (AsciiUpper(c->Name) == u)
            return c.get();
    return nullptr;
}

bool TLibGfx::LoadFromStream(TStream& St)
{
    int32_t count = 0;
    bool whole = true;
    if (!ReadRecordFields(St, [&](TRecordReader& r) {
            r.Int32(count);
            whole = r.Complete();
        }))
        return false;
    if (!whole)
        return false;
    Clear();
    int32_t i = 0;
    for (; i < count; ++i) {
        auto c = NewCurve();
        bool points = true;
        if (!c->LoadFromStream(St, &points))
            break;
        whole = whole && points;
        Append(std::move(c))->MakeClockWise(StoredAkribeia);
    }
    return whole && i >= count;
}

void TLibGfx::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(Count());
    StreamEndRecord(St);
    for (const auto& c : CList)
        c->SaveToStream(St);
}

void TLibGfx::Load(TKesFile& AF, std::string_view secDescriptor)
{
    const std::string name(LibGfxBlockName(secDescriptor));
    if (AF.FindEntry(name) < 0)
        return;
    TRecordStream s(AF, name);
    if (!LoadFromStream(s))
        AF.SetCorrupt();
}

void TLibGfx::Save(TKesFile& AF, std::string_view secDescriptor) const
{
    TRecordStream s = TRecordStream::CreateNew(AF, LibGfxBlockName(secDescriptor));
    SaveToStream(s);
    s.Close();
}

int32_t TLibGfx::ImportLines(const std::vector<std::string>& lines)
{
    TLibCurve work;
    int32_t added = 0;
    const auto commit = [&] {
        if (work.Count() == 0)
            return;
        auto c = NewCurve();
        work.CopyTo(*c);
        Append(std::move(c))->MakeClockWise(TextAkribeia);
        ++added;
    };
    for (const std::string& raw : lines) {
        const std::string line = ReplaceCharSet(raw, ' ', "\t ,;");
        if (!line.empty() && line.front() == '#')
            continue;
        double X = 0, Y = 0;
        if (PointLine(line, X, Y)) {
            work.NewPoint(-1, X, Y);
            continue;
        }
        commit();
        work.Clear();
        work.Name = line;
    }
    commit();
    return added;
}

int32_t TLibGfx::ImportTxt(const std::string& fName) { return ImportLines(ReadLibraryTextFile(fName)); }

std::vector<std::string> TLibGfx::ExportLines(bool csv) const
{
    const int d = LibraryExportDecimals();
    std::vector<std::string> lines;
    if (csv) {
        lines.push_back("#" + TranslateText("Ονομασία") + ";");
        lines.push_back("#X;H;");
    }
    for (const auto& c : CList) {
        lines.push_back(csv ? c->Name + ";" : c->Name);
        for (const auto& p : c->PList)
            lines.push_back(csv ? FixedText(p->X, 12, d) + ";" + FixedText(p->Y, 12, d) + " "
                                : "  " + FixedText(p->X, 12, d) + " " + "  " + FixedText(p->Y, 12, d) + " ");
    }
    return lines;
}

void TLibGfx::ExportTxt(bool Overwrite, const std::string& fName) const
{
    WriteLibraryTextFile(fName, Overwrite, ExportLines(IsCsvFileName(fName)));
}

int32_t LoadDefaultDrawings(TLibGfx& lib)
{
    const std::filesystem::path f = LibraryFolder / DefaultDrawingsFile;
    std::error_code ec;
    return std::filesystem::is_regular_file(f, ec) ? lib.ImportTxt(f.string()) : 0;
}

int32_t TLibGfx::AppendCopiesOf(const TLibGfx& source)
{
    if (&source == this)
        return 0;
    int32_t added = 0;
    for (const auto& from : source.CList) {
        TLibCurve* c = Append(NewCurve());
        std::string name = from->Name;
        while (CurveByName(name))
            name += "1";
        c->Name = name;
        for (int32_t i = 0; i < from->Count(); ++i) {
            const TLibPoint* p = from->GetPoint(i);
            c->NewPoint(-1, p->X, p->Y);
        }
        ++added;
    }
    return added;
}

int32_t TLibGfx::FetchFromProject(const std::string& fileName, std::string_view secDescriptor)
{
    const std::unique_ptr<TKesFile> kf = TKesFile::CreateRead(fileName);
    TLibGfx fetched(Owner);
    fetched.Load(*kf, secDescriptor);
    return AppendCopiesOf(fetched);
}

}  // namespace vialtro
