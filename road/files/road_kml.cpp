// A road as a KML document for map viewers.
#include "road/road.h"

#include "core/coordinate_systems.h"
#include "core/error.h"
#include "core/file_error_text.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "platform/atomic_file.h"
#include "road/par_line.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace vialtro {

namespace {

constexpr const char* KmlStyles[8][5] = {
    {"transGreyLine", "ede9e9e9", "1", "0", "90e9e9e9"},  {"transGreenLine", "7d00ff00", "1", "0", "7d00ff00"},
    {"transRedLine", "7d0000ff", "1", "0", "7d0000ff"},   {"transYellowLine", "7d00ffff", "1", "0", "7d00ffff"},
    {"transGreyPoly", "ede9e9e9", "0", "1", "90e9e9e9"},  {"transGreenPoly", "7d00ff00", "0", "1", "7d00ff00"},
    {"transRedPoly", "7d0000ff", "0", "1", "7d0000ff"},   {"transYellowPoly", "7d00ffff", "0", "1", "7d00ffff"},
};

std::string XmlEscaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Up to 15 significant digits, trailing zeros dropped, '.' as separator.
std::string KmlNumber(double v)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// The area between two lines as KML tuples "x,y,0", closed by its first
// point again; consecutive repeats are dropped. A point the project's
// coordinate system cannot place on the globe is left out and counted in
// Unplaced.
std::vector<std::string> CoordinateTuples(const TRoad& road, TParLine* Line1, TParLine* Line2, int& Unplaced)
{
    TCoordinateTransformationPtr t = NewCoordinateTransformation(ProjectCrs, "epsg:4326");
    TDrawPntArray points;
    road.ParLinesToPolygon(true, Line1, Line2, points);
    if (!points.empty() && (points.front().X != points.back().X || points.front().Y != points.back().Y))
        points.push_back(points.front());
    std::vector<std::string> tuples;
    tuples.reserve(points.size());
    for (const TDrawPnt& p : points) {
        double x = p.X, y = p.Y;
        if (t) {
            const TTransformedPoint q = TransformPoint(*t, x, y, 0);
            x = q.x;
            y = q.y;
        }
        if (!std::isfinite(x) || !std::isfinite(y) || (t && (std::abs(x) > 180 || std::abs(y) > 90))) {
            ++Unplaced;
            continue;
        }
        std::string tuple = KmlNumber(x) + ',' + KmlNumber(y) + ",0";
        if (tuples.empty() || tuples.back() != tuple)
            tuples.push_back(std::move(tuple));
    }
    FreeCoordinateTransformation(std::move(t));
    return tuples;
}

// The placemark of an area: a Polygon when its ring has three corners or
// more, a LineString when it has two; nothing when it has fewer. Its
// outline (Outline) is the ring as a closed LineString: a line, which GIS
// programs neither fill nor count as a second area (a bare LinearRing is
// no placemark geometry for most readers: GDAL's KML driver drops it).
void AddAreaPlacemark(std::vector<std::string>& Lines, const std::vector<std::string>& Tuples,
                      const std::string& StyleUrl, const std::string& Name, bool Outline)
{
    // The ring ends on its first tuple: one tuple fewer are corners.
    const size_t corners = Tuples.size() > 1 && Tuples.front() == Tuples.back() ? Tuples.size() - 1 : Tuples.size();
    const bool ring = corners >= 3;
    const bool polygon = ring && !Outline;
    if (corners < 2)
        return;
    Lines.push_back("<Placemark>");
    Lines.push_back("<name>" + XmlEscaped(Name) + "</name>");
    Lines.push_back("<styleUrl>" + StyleUrl + "</styleUrl>");
    if (polygon)
        for (const char* l : {"<Polygon>", "<outerBoundaryIs>", "<LinearRing>"})
            Lines.emplace_back(l);
    else
        Lines.emplace_back("<LineString>");
    Lines.emplace_back("   <coordinates>");
    // "   x,y,0 x,y,0 ..." on one line.
    std::string line = "  ";
    for (size_t k = 0; k < (ring ? Tuples.size() : corners); ++k)
        line += ' ' + Tuples[k];
    Lines.push_back(std::move(line));
    Lines.emplace_back("</coordinates>");
    if (polygon)
        for (const char* l : {"</LinearRing>", "</outerBoundaryIs>", "</Polygon>"})
            Lines.emplace_back(l);
    else
        Lines.emplace_back("</LineString>");
    Lines.emplace_back("</Placemark>");
}

// An area of the document: between two lines, its colour and its name.
struct TKmlArea {
    TParLine* Line1;
    TParLine* Line2;
    const char* Colour;
    std::string Name;
};

// The pavement, the shoulders and the side slopes whose lines the road has.
std::vector<TKmlArea> KmlAreas(const TRoad& Road)
{
    auto line = [&Road](int a, int b) {
        TParLine* l = Road.ParLineByID(a);
        return l ? l : Road.ParLineByID(b);
    };
    TParLine* odoL = line(-52, -51);
    TParLine* odoR = line(52, 51);
    TParLine* katL = line(-102, -101);
    TParLine* katR = line(102, 101);
    const std::string shoulder = TranslateText("Έρεισμα"), slope = TranslateText("Πρανές");
    const TKmlArea all[] = {{odoL, odoR, "Grey", TranslateText("Οδόστρωμα")},
                            {katL, odoL, "Red", shoulder},
                            {odoR, katR, "Red", shoulder},
                            {Road.ParLineByID(-121), Road.ParLineByID(-111), "Green", slope},
                            {Road.ParLineByID(111), Road.ParLineByID(121), "Green", slope}};
    std::vector<TKmlArea> areas;
    for (const TKmlArea& a : all)
        if (a.Line1 && a.Line2)
            areas.push_back(a);
    return areas;
}

}  // namespace

void TRoad::AddKmlPolygonPlacemark(std::vector<std::string>& Lines, TParLine* Line1, TParLine* Line2,
                                   const std::string& StyleUrl, const std::string& Name)
{
    int unplaced = 0;
    AddAreaPlacemark(Lines, CoordinateTuples(*this, Line1, Line2, unplaced), StyleUrl, Name, false);
}

// The outline: the same area's ring as a line, which the line styles draw.
void TRoad::AddKmlLinePlacemark(std::vector<std::string>& Lines, TParLine* Line1, TParLine* Line2,
                                const std::string& StyleUrl, const std::string& Name)
{
    int unplaced = 0;
    AddAreaPlacemark(Lines, CoordinateTuples(*this, Line1, Line2, unplaced), StyleUrl, Name, true);
}

std::vector<std::string> TRoad::KmlLines()
{
    std::vector<std::string> lines;
    lines.emplace_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    lines.emplace_back("<kml xmlns=\"http://www.opengis.net/kml/2.2\">");
    lines.emplace_back(" <Document>");
    for (const auto& s : KmlStyles)
        lines.push_back(std::string("  <Style id=\"") + s[0] + "\"><LineStyle><color>" + s[1] +
                        "</color><width>2</width></LineStyle><PolyStyle><outline>" + s[2] + "</outline><fill>" +
                        s[3] + "</fill><color>" + s[4] + "</color></PolyStyle></Style>");
    lines.emplace_back("<Folder>");
    lines.push_back("<name>" + XmlEscaped(Name()) + "</name>");
    for (const TKmlArea& a : KmlAreas(*this)) {
        AddKmlPolygonPlacemark(lines, a.Line1, a.Line2, std::string("#trans") + a.Colour + "Poly", a.Name);
        AddKmlLinePlacemark(lines, a.Line1, a.Line2, std::string("#trans") + a.Colour + "Line", a.Name);
    }
    lines.emplace_back("</Folder>");
    lines.emplace_back(" </Document>");
    lines.emplace_back("</kml>");
    return lines;
}

void TRoad::ExportToKML(const std::string& FileName, bool)
{
    // The name is the caller's, as its question settled it.
    const std::filesystem::path path(FileName);
    // A system that places the road nowhere on the globe (its points lie
    // outside the system's reach) would give empty or broken areas.
    int unplaced = 0;
    for (const TKmlArea& a : KmlAreas(*this))
        CoordinateTuples(*this, a.Line1, a.Line2, unplaced);
    if (unplaced > 0)
        throw EVialtroError(TranslateTextFmt("Το σύστημα συντεταγμένων του έργου (%s) δεν ταιριάζει με τις "
                                             "συντεταγμένες του δρόμου: %d σημεία του δεν έχουν θέση στη γη. "
                                             "Το αρχείο KML δεν γράφτηκε.",
                                             {ProjectCrs, unplaced}));
    std::string text = "\xEF\xBB\xBF";
    for (const std::string& l : KmlLines()) {
        text += l;
        text += "\r\n";
    }
    if (const std::error_code ec = platform::WriteFileAtomically(path, text))
        throw EVialtroError(TranslateTextFmt("Δεν ήταν δυνατή η εγγραφή του αρχείου %s", {path.string()}) + ": " +
                            FileErrorReason(ec) + ".");
}

}  // namespace vialtro
