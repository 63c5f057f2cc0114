/*
 * Turns a section set into the text of the export files, returned as encoded strings with CR LF
 * line ends. The exports share one path: ForCheckedSections walks the station index and hands a
 * lambda the section and its absolute chainage, and Fixed, Field and Encoded turn the values into
 * text. DitchChannel is plain geometry without access to a set; ExportHydraulicsText gives it the
 * roadway's end as both start and water level. The two line exports must stay in step with
 * BlocksOfText and BlocksOfCsv in section_text.cpp, which read them back.
 */
#include "sections/works/section_exports.h"

#include "core/codepage.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_index.h"
#include "sections/works/walls.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

namespace vialtro {

namespace {

using TPolyline = std::vector<std::pair<double, double>>;

// Offset of the line between two curves in the block form. The reader compares offsets with its
// Undefined marker to start a new polyline, so both must stay the same number.
constexpr double BreakOffset = -98765;

int KmDecimals() { return std::clamp(SecExportAsciiKMDecs, 0, 12); }
int XyDecimals() { return std::clamp(SecExportAsciiXYDecs, 0, 12); }

std::string Fixed(double v, int decimals)
{
    // A NaN or infinity is written as 0, because the import's Number would reject its text.
    if (!std::isfinite(v))
        v = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    // "-0.000" reads back as 0; it is written so.
    std::string s = buf;
    // With 3 decimals, -0.0004 prints as "-0.000" and loses its sign, while in "-0.001" the search
    // finds the 1 and the sign stays.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

std::string Encoded(const std::string& text) { return OemCharacterSet == 2 ? Utf8ToOem(text) : Utf8ToAnsi(text); }

// A text as one field of a ";"-separated line: a semicolon in it becomes a
// comma (the column readers do not take quotes).
std::string Field(const std::string& text)
{
    std::string s = Encoded(text);
    std::replace(s.begin(), s.end(), ';', ',');
    return s;
}

// The checked sections in station order, with their absolute chainages.
template <class Visit>
void ForCheckedSections(TSec& Set, Visit visit)
{
    // KmAA is relative to the start of the set. The start kilometre is added here, so visitors
    // must not add it again: KmAA 25 with a start of 1000 gives 1025.
    const double startKm = Set.SetStartKilometer();
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i) {
        TIndexItem* e = Set.SecIndex.GetItem(i);
        if (!e || !e->Checked || !e->Diatomh || e->KmAA <= UnsetKmAA)
            continue;
        visit(*e->Diatomh, e->KmAA + startKm);
    }
}

// The header line: "#" and the translated words joined by ";".
std::string Header(std::initializer_list<const char*> words)
{
    std::string h = "#";
    bool first = true;
    for (const char* w : words) {
        h += (first ? "" : ";") + TranslateText(w);
        first = false;
    }
    return Encoded(h) + "\r\n";
}

// The curves of a work in the section, in list order.
std::vector<const TCurve*> CurvesOfWork(const TDiatomh& d, int32_t eCode)
{
    std::vector<const TCurve*> out;
    for (const TCurve* c : d.Curves)
        if (c && c->eCode() == eCode)
            out.push_back(c);
    return out;
}

TPolyline Points(const TCurve& c)
{
    TPolyline p;
    p.reserve(static_cast<size_t>(c.Count()));
    // Points with a NaN or infinity are left out, so a curve that has points can still give an
    // empty list; the line exports test for that.
    for (int32_t i = 0; i < c.Count(); ++i)
        if (std::isfinite(c.GetX(i)) && std::isfinite(c.GetY(i)))
            p.emplace_back(c.GetX(i), c.GetY(i));
    return p;
}

// The outer end of the roadway on a side (1 left, 2 right): its leftmost
// or rightmost point.
std::optional<std::pair<double, double>> RoadwayEnd(const TDiatomh& d, int32_t Side)
{
    // From offsets -4.5, 0 and 4.2, side 1 gives -4.5 and side 2 gives 4.2. Of equal offsets the
    // first stays, and a section without roadway points gives nothing.
    std::optional<std::pair<double, double>> best;
    for (const TCurve* c : CurvesOfWork(d, -6))
        for (const auto& p : Points(*c))
            if (!best || (Side == 1 ? p.first < best->first : p.first > best->first))
                best = p;
    return best;
}

std::string SideName(int32_t Side) { return TranslateText(Side == 1 ? "Αριστερά" : "Δεξιά"); }

}  // namespace

std::string ExportSectionLinesText(TSec& Set, int32_t aeCode)
{
    const int km = KmDecimals(), xy = XyDecimals();
    std::string out = "*\r\n";
    ForCheckedSections(Set, [&](const TDiatomh& d, double chainage) {
        const std::vector<const TCurve*> curves = CurvesOfWork(d, aeCode);
        if (curves.empty())
            return;
        // The reader takes the name up to the last blank.
        out += Encoded(d.Name().empty() ? std::string("??") : d.Name()) + " " + Fixed(chainage, km) + "\r\n";
        bool first = true;
        for (const TCurve* c : curves) {
            const TPolyline points = Points(*c);
            if (points.empty())
                continue;
            // A skipped empty curve leaves first as it was, so a separator stands only between two
            // curves that wrote points.
            if (!first)
                out += Fixed(BreakOffset, 0) + " 0\r\n";
            first = false;
            for (const auto& [x, y] : points)
                out += Fixed(x, xy) + " " + Fixed(y, xy) + "\r\n";
        }
        out += "*\r\n";
    });
    return out;
}

std::string ExportSectionLinesCsv(TSec& Set, int32_t aeCode)
{
    const int km = KmDecimals(), xy = XyDecimals();
    const std::string sep(1, CsvSeparator);
    std::string out;
    // The quote that opens the header makes ImportAsciiText choose the comma-separated reader, and
    // the character after the first field tells that reader the separator.
    for (const char* h : {"Διατομή#CSEC#", "Χ.Θ.#Chainage#", "Γραμμή", "Απόσταση", "Υψόμετρο"})
        out += (out.empty() ? "" : sep) + CsvQuoted(Encoded(TranslateText(h)));
    out += "\r\n";
    ForCheckedSections(Set, [&](const TDiatomh& d, double chainage) {
        const std::string lead = CsvQuoted(Encoded(d.Name().empty() ? std::string("??") : d.Name())) + sep +
                                 Fixed(chainage, km) + sep;
        int line = 0;
        for (const TCurve* c : CurvesOfWork(d, aeCode)) {
            const TPolyline points = Points(*c);
            if (points.empty())
                continue;
            // Counted after empty curves are skipped, so the numbers run without gaps; the reader
            // starts a new polyline when the number changes.
            ++line;
            for (const auto& [x, y] : points)
                out += lead + std::to_string(line) + sep + Fixed(x, xy) + sep + Fixed(y, xy) + "\r\n";
        }
    });
    return out;
}

std::string ExportSectionInfoText(TSec& Set)
{
    const int km = KmDecimals(), xy = XyDecimals();
    std::string out = Header({"Διατομή#CSEC#", "Χ.Θ.#Chainage#", "X", "Y", "Αζιμούθιο", "Γωνία", "Κ. Άξονα", "Λ.Ο.Α.",
                              "Λ.Ο.Δ.", "Λ.Κ.Α.", "Λ.Κ.Δ."});
    ForCheckedSections(Set, [&](const TDiatomh& d, double chainage) {
        out += Field(d.Name()) + ";" + Fixed(chainage, km);
        // These nine values follow the order of the header words after the chainage; a change in
        // one list needs the same change in the other.
        for (double v : {d.HorX, d.HorY, d.Azimuth, d.Gonia, d.DistFromMain, d.ObliqueOdoLeft, d.ObliqueOdoRight,
                         d.ObliqueKatLeft, d.ObliqueKatRight})
            out += ";" + Fixed(v, xy);
        out += "\r\n";
    });
    return out;
}

std::string ExportCalcDataText(TSecProjectModel& Set)
{
    const int km = KmDecimals(), xy = XyDecimals();
    // The catalogue's columns in its order.
    std::vector<std::pair<int32_t, std::string>> columns;
    // Gathered once before the sections, so that the rows and the header have the same columns in
    // the same order. Without a catalogue a row ends after the calculated mark.
    if (Set.Ergasies)
        for (int32_t i = 0; i < Set.Ergasies->Sthles.Count(); ++i)
            if (const TSthlhItem* s = Set.Ergasies->Sthles.Item(i))
                columns.emplace_back(s->sCode, s->Name);
    std::string h = "#" + TranslateText("Διατομή#CSEC#") + ";" + TranslateText("Χ.Θ.#Chainage#") + ";" +
                    TranslateText("Τυπική") + ";" + TranslateText("Υπολογισμένη");
    for (const auto& [code, name] : columns)
        h += ";" + name + " (m²);" + name + " (m)";
    std::string out = Encoded(h) + "\r\n";
    ForCheckedSections(Set, [&](const TDiatomh& d, double chainage) {
        const TTypikh* typ = Set.TypikhById(d.TypikhId);
        out += Field(d.Name()) + ";" + Fixed(chainage, km) + ";" +
               Field((typ ? typ->Name() : std::string())) + ";" + (d.CalcOk ? "1" : "0");
        for (const auto& column : columns) {
            // Entries with the same code are summed, additions included: areas 2.5 and 1.0 with
            // ePlus 0.2 and 0 give 3.7. A section without the column writes zeros, which keeps the
            // later columns in place.
            double area = 0, length = 0;
            for (int32_t k = 0; k < d.CalcedSthles.Count(); ++k)
                if (const auto* s = dynamic_cast<const TCalcedSthlh*>(d.CalcedSthles.GetItem(k));
                    s && s->sCode == column.first) {
                    area += s->Embado + s->ePlus;
                    length += s->Mhkos + s->mPlus;
                }
            out += ";" + Fixed(area, xy) + ";" + Fixed(length, xy);
        }
        out += "\r\n";
    });
    return out;
}

std::string ExportAppliedWallsText(TSecProjectModel& Set)
{
    const int km = KmDecimals(), xy = XyDecimals();
    std::string out = Header({"Διατομή#CSEC#", "Χ.Θ.#Chainage#", "Πλευρά", "Γραμμή", "Χ Κορυφής", "H Κορυφής",
                              "Χ Βάσης", "H Βάσης", "Ύψος", "Εμβαδό"});
    ForCheckedSections(Set, [&](const TDiatomh& d, double chainage) {
        for (const TCurve* c : d.Curves) {
            if (!c || c->fCode != WallFamily || c->Count() < 2)
                continue;
            // A wall whose side is neither 1 nor 2 is searched as side 1 and its side written as
            // "-".
            const int32_t top = ExtremePointIndex(*c, c->Side() == 2 ? 2 : 1, 1);
            const int32_t foot = ExtremePointIndex(*c, c->Side() == 2 ? 2 : 1, 2);
            double area = 0;
            int32_t at = 0;
            if (const TEmbado* e = d.EmbadoByCurveId(c->id, at))
                area = e->Embado();
            const std::string side = c->Side() == 1 || c->Side() == 2 ? SideName(c->Side()) : std::string("-");
            out += Field(d.Name()) + ";" + Fixed(chainage, km) + ";" + Encoded(side) + ";" +
                   Field(c->GetName()) + ";" + Fixed(c->GetX(top), xy) + ";" + Fixed(c->GetY(top), xy) +
                   ";" + Fixed(c->GetX(foot), xy) + ";" + Fixed(c->GetY(foot), xy) + ";" +
                   Fixed(c->GetY(top) - c->GetY(foot), xy) + ";" + Fixed(area, xy) + "\r\n";
        }
    });
    return out;
}

// Walks the surface outwards from StartX and adds up the parts below Level until the surface
// climbs back to it. Surface must be ordered by growing offset. A walk that never goes below the
// level, or ends while still below it, gives nothing.
std::optional<TDitchChannel> DitchChannel(const TPolyline& Surface, double StartX, double Level, int32_t Direction)
{
    if (!std::isfinite(StartX) || !std::isfinite(Level) || (Direction != 1 && Direction != -1))
        return std::nullopt;
    // The surface walked outwards, mirrored to the left so that the walk's
    // offsets grow.
    TPolyline walk;
    walk.reserve(Surface.size());
    for (const auto& [x, h] : Surface)
        if (std::isfinite(x) && std::isfinite(h))
            walk.emplace_back(Direction * x, h);
    // Mirroring turns offsets -6, -4 into 6, 4, and the reversal puts them back in growing order.
    if (Direction < 0)
        std::reverse(walk.begin(), walk.end());
    const double start = Direction * StartX;
    size_t i = 0;
    while (i < walk.size() && walk[i].first < start)
        ++i;
    // No surface at the start.
    if (i == walk.size() || (i == 0 && walk[0].first > start))
        return std::nullopt;
    // The walk begins on the surface at the start offset.
    std::pair<double, double> previous = walk[i];
    if (i > 0) {
        const auto& a0 = walk[i - 1];
        const auto& b0 = walk[i];
        // With the start at 4 between (3, 10) and (5, 9), t is 0.5 and the walk begins at (4,
        // 9.5). Index i stays on the far point, which ends the first piece.
        const double t = b0.first > a0.first ? (start - a0.first) / (b0.first - a0.first) : 1;
        previous = {start, a0.second + t * (b0.second - a0.second)};
    } else {
        ++i;
    }
    TDitchChannel ch;
    ch.Level = Level;
    bool wet = false;
    double wetFrom = 0;
    double lowest = std::numeric_limits<double>::infinity();
    for (; i < walk.size(); ++i) {
        const auto a = previous, b = walk[i];
        previous = b;
        // Depths below the level at both ends.
        const double da = Level - a.second, db = Level - b.second;
        // Before the channel begins, pieces at or above the level are passed over, so a ditch may
        // begin some way beyond the start.
        if (da <= 0 && db <= 0)
            continue;
        // The wet part of the piece, from u0 to u1 of it.
        const double u0 = da > 0 ? 0 : da / (da - db);
        const double u1 = db > 0 ? 1 : da / (da - db);
        const double dx = b.first - a.first;
        if (!wet) {
            wet = true;
            wetFrom = a.first + u0 * dx;
        }
        const double d0 = da + u0 * (db - da), d1 = da + u1 * (db - da);
        // Trapezoid between the two depths: in the example, with dx 2, it is 0.5 * 2 * (0 + 0.5) /
        // 2 = 0.25. A vertical piece adds no area but does lengthen the wetted perimeter.
        ch.Area += (u1 - u0) * dx * (d0 + d1) / 2;
        ch.WettedPerimeter += (u1 - u0) * std::hypot(dx, b.second - a.second);
        for (const auto& p : {a, b})
            if (p.second < Level && p.second < lowest) {
                lowest = p.second;
                ch.InvertX = Direction * p.first;
                ch.InvertH = p.second;
            }
        if (db <= 0) {
            // Back up at the level: the channel ends here.
            ch.Width = a.first + u1 * dx - wetFrom;
            // ExportHydraulicsText divides by the perimeter and relies on this test.
            if (ch.WettedPerimeter <= 0 || ch.Area <= 0)
                return std::nullopt;
            return ch;
        }
    }
    return std::nullopt;
}

std::string ExportHydraulicsText(TSec& Set)
{
    const int km = KmDecimals(), xy = XyDecimals();
    std::string out = Header({"Διατομή#CSEC#", "Χ.Θ.#Chainage#", "Πλευρά", "Χ Πυθμένα", "H Πυθμένα", "Στάθμη",
                              "Βάθος", "Πλάτος", "Εμβαδό", "Βρεχόμενη Περίμετρος", "Υδραυλική Ακτίνα"});
    ForCheckedSections(Set, [&](const TDiatomh& d, double chainage) {
        int32_t at = -1;
        const TCurve* surface = d.CurveByEKS(0, at, -2, 0, 0);
        if (!surface)
            return;
        const TPolyline points = Points(*surface);
        for (int32_t side : {1, 2}) {
            const auto end = RoadwayEnd(d, side);
            if (!end)
                continue;
            // A side without a channel writes no row, so a section gives at most two.
            const auto ch = DitchChannel(points, end->first, end->second, side == 1 ? -1 : 1);
            if (!ch)
                continue;
            out += Field(d.Name()) + ";" + Fixed(chainage, km) + ";" + Encoded(SideName(side)) + ";" +
                   Fixed(ch->InvertX, xy) + ";" + Fixed(ch->InvertH, xy) + ";" + Fixed(ch->Level, xy) + ";" +
                   Fixed(ch->Level - ch->InvertH, xy) + ";" + Fixed(ch->Width, xy) + ";" + Fixed(ch->Area, xy) +
                   ";" + Fixed(ch->WettedPerimeter, xy) + ";" + Fixed(ch->Area / ch->WettedPerimeter, xy) + "\r\n";
        }
    });
    return out;
}

}  // namespace vialtro
