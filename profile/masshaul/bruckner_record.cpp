// The stored record of the mass-haul curve.
#include "profile/masshaul/bruckner_line.h"

#include "core/real_point.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"

#include <cmath>
#include <vector>

namespace vialtro {

namespace {

void WritePoints(TFieldWriter& w, const TLine& l)
{
    w.Int32(l.Count());
    for (int32_t i = 0; i < l.Count(); ++i) {
        w.Double(l.getpoint(i)->X);
        w.Double(l.getpoint(i)->Y);
    }
}

[[noreturn]] void Refuse(const std::string& what)
{
    throw EMassHaulError("The stored mass-haul curve is damaged: " + what);
}

double Real(TFieldReader& r, const char* what)
{
    const double v = r.Double();
    if (!r.Complete())
        Refuse(std::string(what) + " cut short");
    if (!IsProjectCoordinate(v))
        Refuse(std::string(what) + " out of range");
    return v;
}

int32_t CountOf(TFieldReader& r, int32_t elementSize, const char* what)
{
    const int32_t n = r.Count(elementSize);
    if (n < 0)
        Refuse(std::string(what) + ": a count beyond the record");
    return n;
}

std::unique_ptr<TLine> ReadPoints(TFieldReader& r, const char* what)
{
    auto l = std::make_unique<TLine>();
    const int32_t n = CountOf(r, 16, what);
    for (int32_t i = 0; i < n; ++i) {
        const double x = Real(r, what);
        const double y = Real(r, what);
        l->Add(x, y);
    }
    return l;
}

}  // namespace

void TBrucknerLine::SaveToStream(TStream& st) const
{
    TFieldWriter w(st);
    StreamBeginRecord(st);
    for (double v : {Option_Lf, Option_Cf, Option_m, Option_Lap, Option_Ldan})
        w.Double(v);
    WritePoints(w, *Bruckner);
    WritePoints(w, *Origmata);
    WritePoints(w, *Epixomata);
    w.Int32(Names->Count());
    for (int32_t i = 0; i < Names->Count(); ++i) {
        w.Double(Names->getpoint(i)->X);
        w.AnsiText(Names->getpoint(i)->Caption);
    }
    w.Int32(DistrLines.Count());
    for (int32_t n = 0; n < DistrLines.Count(); ++n) {
        const TDistributionLine& d = *DistrLines.getitem(n);
        w.Double(d.Level());
        w.Int32(d.Left);
        w.Int32(d.Right);
    }
    for (int32_t i = 0; i < Origmata->Count(); ++i)
        w.Bool(Origmata->getpoint(i)->ExtraFlag);
    for (int32_t i = 0; i < Bruckner->Count(); ++i)
        w.Bool(Bruckner->getpoint(i)->ExtraFlag);
    w.Int32(SecBuildNo);
    StreamEndRecord(st);
}

void TBrucknerLine::LoadFromStream(TStream& st)
{
    const int32_t length = StreamReadRecord(st);
    if (length < 0)
        Refuse("no record");
    TFieldReader r(st, length);
    double options[5];
    for (double& v : options)
        v = Real(r, "options");
    if (options[0] < 0 || options[1] < 0 || !(options[2] > 0) || options[3] < 0 || options[4] < 0)
        Refuse("options out of range");
    std::unique_ptr<TLine> curve = ReadPoints(r, "curve");
    std::unique_ptr<TLine> cut = ReadPoints(r, "cut areas");
    std::unique_ptr<TLine> fill = ReadPoints(r, "fill areas");
    auto names = std::make_unique<TLine>();
    const int32_t nNames = CountOf(r, 12, "names");
    for (int32_t i = 0; i < nNames; ++i) {
        const double x = Real(r, "names");
        std::string caption = r.AnsiText();
        if (!r.Complete())
            Refuse("names cut short");
        names->getpoint(names->Add(x, 0))->Caption = std::move(caption);
    }
    struct StoredLine {
        double level;
        int32_t left, right;
    };
    std::vector<StoredLine> lines(static_cast<size_t>(CountOf(r, 16, "balancing lines")));
    for (StoredLine& l : lines) {
        l.level = Real(r, "balancing lines");
        l.left = r.Int32();
        l.right = r.Int32();
    }
    const int32_t nFlags = std::min(cut->Count(), fill->Count());
    std::vector<uint8_t> cutFlags(static_cast<size_t>(nFlags));
    for (uint8_t& f : cutFlags)
        f = r.Byte();
    std::vector<uint8_t> curveFlags(static_cast<size_t>(curve->Count()));
    for (uint8_t& f : curveFlags)
        f = r.Byte();
    const int32_t buildNo = r.Int32();
    if (!r.Complete())
        Refuse("record cut short");
    StreamEndRecord(st);
    if (cut->Count() != fill->Count() || cut->Count() != names->Count())
        Refuse("the lines of areas and names disagree");
    for (int32_t i = 0; i < cut->Count(); ++i)
        if (CompareReal1e4(cut->getpoint(i)->X, fill->getpoint(i)->X) != 0 ||
            CompareReal1e4(cut->getpoint(i)->X, names->getpoint(i)->X) != 0)
            Refuse("the lines of areas and names disagree");
    for (int32_t i = 0; i < nFlags; ++i) {
        cut->getpoint(i)->ExtraFlag = fill->getpoint(i)->ExtraFlag = names->getpoint(i)->ExtraFlag = cutFlags[i] != 0;
    }
    for (int32_t i = 0; i < curve->Count(); ++i)
        curve->getpoint(i)->ExtraFlag = curveFlags[static_cast<size_t>(i)] != 0;
    // The balancing lines on the stored curve, before anything is replaced.
    std::vector<std::unique_ptr<TLine>> crossings;
    for (const StoredLine& l : lines) {
        auto c = curve->FindIntersections(l.level, -LineInfinity, LineInfinity);
        if (l.left < 0 || l.right < 0 || l.left >= c->Count() || l.right >= c->Count() || l.left >= l.right)
            Refuse("a balancing line without its crossings");
        crossings.push_back(std::move(c));
    }
    // The construction lines of the stored curve, before anything is
    // replaced.
    std::unique_ptr<TLineList> help = curve->FindHelpDistrLines();
    std::unique_ptr<TLineList> perimeters = curve->FindAllPerimeters();
    std::unique_ptr<TLineList> free = TLine::FreeDistancesIn(*perimeters, options[0]);

    Option_Lf = options[0];
    Option_Cf = options[1];
    Option_m = options[2];
    Option_Lap = options[3];
    Option_Ldan = options[4];
    CalcX0();
    Bruckner = std::move(curve);
    Origmata = std::move(cut);
    Epixomata = std::move(fill);
    Names = std::move(names);
    SecBuildNo = buildNo;
    HelpDistrLines = std::move(help);
    FreeDistances = std::move(free);
    Perimeters = std::move(perimeters);
    DistrLines.Clear();
    for (size_t k = 0; k < lines.size(); ++k) {
        auto d = std::make_unique<TDistributionLine>(*this);
        d->Line = std::move(crossings[k]);
        d->Left = lines[k].left;
        d->Right = lines[k].right;
        d->Rebuild();
        DistrLines.add(std::move(d));
    }
    FillSingleLine();
    Stripes.SetState();
    MovementTable.Generate();
}

}  // namespace vialtro
