// The exchange files of a drawing: the polyline text file, the weighted
// gradient report and the import of vector files through GDAL.
#include "graphics/drawing_exchange.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "core/coordinate_systems.h"
#include "core/date_time.h"
#include "core/file_error_text.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "core/shared_tools.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/ring_bridges.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_point.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drawing_view.h"
#include "graphics/polygon_pattern_library.h"
#include "platform/atomic_file.h"
#include "platform/gdal_library.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace vialtro {

namespace fs = std::filesystem;

// The three hooks start out empty, and calling an empty std::function throws, so each use in this
// code tests the hook first. Without them the drawing still works: messages go to the log, no
// draped profile is reported and no progress is shown.
std::function<void(const std::string&, const std::string&)> TDrawing::ShowInfo;
std::function<bool(const std::vector<double>&, std::vector<double>&)> TDrawing::DrapeOnTerrain;
std::function<void(double)> TDrawing::ImportProgress;

namespace {

// Vector geometries nest (collections of polygons of rings): deeper than
// this a file is not a drawing but an attack on the stack.
constexpr int MaxGeometryDepth = 32;

// The text has three decimals while the value is finite and below 1e9 in size, otherwise up to 12
// significant digits. to_chars ignores the locale, so the decimal mark is always a point, whatever
// the column separator. With width 8, 12.5 becomes "  12.500"; width 0 adds no padding, and a text
// longer than the width is kept whole.
std::string Number(double v, int width)
{
    char buf[64];
    std::to_chars_result r;
    if (std::isfinite(v) && std::fabs(v) < 1e9)
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    else
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12);
    std::string s(buf, r.ptr);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<size_t>(width - static_cast<int>(s.size())), ' ');
    return s;
}

// Right-aligned in a field of that many characters (code points).
std::string Padded(const std::string& text, int width)
{
    int chars = 0;
    // A UTF-8 continuation byte has the form 10xxxxxx and is not counted, so a Greek letter of two
    // bytes takes one column. Counting bytes would push the Greek headings out of line with the
    // numbers below them.
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    return chars < width ? std::string(static_cast<size_t>(width - chars), ' ') + text : text;
}

void Info(const std::string& title, const std::string& text)
{
    if (TDrawing::ShowInfo)
        TDrawing::ShowInfo(title, text);
    else
        LogLine(title + " " + text);
}

// Gives the separator for writing. Reading also accepts a comma beside the configured separator,
// so a file written with either one can be read back.
char FileSeparator(const std::string& FileName) { return IsCsvFile(FileName) ? CsvSeparator : ','; }

std::string DateText()
{
    const std::time_t t = std::time(nullptr);
    struct tm parts {};
    // Local time, through the reentrant call that fills a buffer of the caller. The formatted text
    // takes 19 characters and its terminator, well inside the 32 bytes.
    localtime_r(&t, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%d/%m/%Y %H:%M:%S", &parts);
    return buffer;
}

// The colour of the i-th imported layer: the rows of the named colour
// table in turn from "Σκούρο Κόκκινο" on, round the table. Before the table
// is filled, a short list from dark red on.
int32_t ImportLayerColor(int i)
{
    const size_t n = DrawingColors.size();
    if (n > 0) {
        const std::string darkRed = TranslateText("Σκούρο Κόκκινο");
        size_t start = 0;
        while (start < n && DrawingColors[start].Name != darkRed)
            ++start;
        // When no row has the translated name, for instance because the table is in another
        // language, the turn starts at the first row instead of indexing past the end.
        if (start == n)
            start = 0;
        // With 10 rows and the start at row 7, layer 0 takes row 7, layer 2 row 9 and layer 3 row
        // 0. A negative index counts as 0, so that the conversion to size_t cannot wrap.
        return static_cast<int32_t>(DrawingColors[(start + static_cast<size_t>(std::max(i, 0))) % n].RGB);
    }
    static const int32_t colors[] = {0x8B0000, 0x006400, 0x00008B, 0x8B8B00, 0x8B008B, 0x008B8B,
                                     0xFF8C00, 0x2F4F4F, 0xB22222, 0x228B22, 0x4169E1, 0xDAA520};
    return colors[static_cast<size_t>(std::max(i, 0)) % std::size(colors)];
}

// The mask drops the high bit, with which OGR marks the older 2.5D types, and the remainder by
// 1000 folds the ISO variants with Z, M or both. So 0x80000003, 1003, 2003 and 3003 all count as a
// polygon. The line and point tests below work the same way with 2 and 1.
bool IsPolygonType(unsigned type) { return (type & 0x7FFFFFFFu) == 3 || (type & 0x7FFFFFFFu) % 1000 == 3; }
bool IsLineType(unsigned type) { return (type & 0x7FFFFFFFu) == 2 || (type & 0x7FFFFFFFu) % 1000 == 2; }
bool IsPointType(unsigned type) { return (type & 0x7FFFFFFFu) == 1 || (type & 0x7FFFFFFFu) % 1000 == 1; }

// Passed by const reference through the whole recursion, which is why the counter is mutable. The
// transformation is a borrowed pointer that must outlive this object; null means that coordinates
// are taken as they are.
struct TImport {
    const platform::TGdalApi& G;
    const TCoordinateTransformation* Transformation;
    // Geometries left out because a point of theirs did not convert into
    // the project's system (outside the area the file's system covers).
    mutable long long Unplaced = 0;
};

// Only X and Y decide whether a point is placed; the height is not tested.
struct TGisPoint {
    double X, Y, Z;
    bool Placed() const { return std::isfinite(X) && std::isfinite(Y); }
};

// The points of a line geometry in the project's coordinates.
std::vector<TGisPoint> GeometryPoints(const TImport& im, void* g)
{
    // The reserve below guards against a negative count, which would become a huge size_t; the
    // loop then simply runs zero times.
    const int count = im.G.OGR_G_GetPointCount(g);
    std::vector<TGisPoint> points;
    points.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0, z = 0;
        im.G.OGR_G_GetPoint(g, i, &x, &y, &z);
        if (im.Transformation) {
            // Only the plan position is converted. The transformation gets height 0 and its
            // resulting height is dropped, so the point keeps the height of the file unchanged.
            const TTransformedPoint p = TransformPoint(*im.Transformation, x, y, 0);
            x = p.x;
            y = p.y;
        }
        points.push_back({x, y, z});
    }
    return points;
}

// A polygon as one closed filled line. With holes, the fill is one line
// whose holes are bridged to the outline, so that the fill leaves them
// open, drawn without its border (the bridges are no line of the polygon);
// the outline and each hole follow as closed lines of their own without a
// fill, as the file draws them.
TDrawingItem* ConvertPolygon(const TImport& im, void* g, TDrawingLayer& L)
{
    std::vector<std::vector<TGisPoint>> rings;
    std::vector<std::vector<TRealPoint>> flat;
    const int subs = im.G.OGR_G_GetGeometryCount(g);
    // Ring 0 is the outline, the later ones are holes. An empty or unplaced outline drops the
    // whole polygon, before any item has been made on the layer; only the unplaced case is
    // counted.
    for (int i = 0; i < subs; ++i) {
        std::vector<TGisPoint> ring = GeometryPoints(im, im.G.OGR_G_GetGeometryRef(g, i));
        // A ring repeats its first point at its end.
        if (ring.size() >= 2)
            ring.pop_back();
        if (ring.empty() && i == 0)
            return nullptr;
        if (i == 0 && !std::all_of(ring.begin(), ring.end(), [](const TGisPoint& p) { return p.Placed(); })) {
            ++im.Unplaced;
            return nullptr;
        }
        std::vector<TRealPoint> xy;
        xy.reserve(ring.size());
        for (const TGisPoint& p : ring)
            xy.push_back({p.X, p.Y});
        // Both lists get an entry for every ring, even for an empty or unplaced hole. The ring and
        // vertex indices that come back from BridgeHoles are used on rings, so skipping a ring in
        // one list only would pick points of the wrong ring.
        rings.push_back(std::move(ring));
        flat.push_back(std::move(xy));
    }
    if (rings.empty())
        return nullptr;
    // Made before the outlines and returned as the polygon's item, so the attributes of a feature
    // go to the filled line and not to an outline.
    TDrawingLine* line = L.NewLine();
    line->Closed = true;
    line->SetPattern(&SolidPolygonPattern());
    if (rings.size() == 1) {
        for (const TGisPoint& p : rings[0])
            line->AddPoint(-1, p.X, p.Y, p.Z, false);
        return line;
    }
    // The bridging works on plan coordinates alone; the indices of each vertex lead back to the
    // point with its height. A vertex may appear more than once in the sequence, where a bridge
    // leaves the outline and returns.
    for (const TRingVertex& v : BridgeHoles(flat)) {
        const TGisPoint& p = rings[v.Ring][v.Index];
        line->AddPoint(-1, p.X, p.Y, p.Z, false);
    }
    line->SetBorder(false);
    // The rings the fill holds (a hole of under three points or with a
    // point not finite is left out of it, as of the outlines).
    for (const std::vector<TGisPoint>& ring : rings) {
        if (ring.size() < 3 || !std::all_of(ring.begin(), ring.end(), [](const TGisPoint& p) { return p.Placed(); }))
            continue;
        TDrawingLine* outline = L.NewLine();
        outline->Closed = true;
        outline->SetPattern(&NonePolygonPattern());
        for (const TGisPoint& p : ring)
            outline->AddPoint(-1, p.X, p.Y, p.Z, false);
    }
    return line;
}

// The items of a geometry on the layer; the first one made.
TDrawingItem* ConvertGeometry(const TImport& im, void* g, TDrawingLayer& L, int depth)
{
    // The outermost geometry has depth 0, so depth 32 is still converted and 33 is not. What lies
    // deeper gives no item and is not counted as unplaced.
    if (!g || depth > MaxGeometryDepth)
        return nullptr;
    const unsigned type = im.G.OGR_G_GetGeometryType(g);
    // Returns here because the rings are sub-geometries as well: going on to the loop below would
    // visit them a second time as geometries of their own.
    if (IsPolygonType(type))
        return ConvertPolygon(im, g, L);
    TDrawingItem* first = nullptr;
    const int count = im.G.OGR_G_GetPointCount(g);
    // The count test comes first because front() needs at least one point; an empty point gives no
    // item.
    if (IsPointType(type) && count >= 1) {
        const TGisPoint p = GeometryPoints(im, g).front();
        if (p.Placed()) {
            TDrawingPoint* point = L.NewPoint();
            point->SetX(p.X);
            point->SetY(p.Y);
            point->SetZ(p.Z);
            first = point;
        } else
            ++im.Unplaced;
    } else if (IsLineType(type) && count >= 2) {
        const std::vector<TGisPoint> points = GeometryPoints(im, g);
        // One unplaced point rejects the whole line, since leaving out just that point would join
        // its neighbours by a segment the file does not have.
        if (std::all_of(points.begin(), points.end(), [](const TGisPoint& p) { return p.Placed(); })) {
            TDrawingLine* line = L.NewLine();
            for (const TGisPoint& p : points)
                line->AddPoint(-1, p.X, p.Y, p.Z, false);
            first = line;
        } else
            ++im.Unplaced;
    }
    // Serves the collections and multi-geometries, whose parts are converted one by one onto the
    // same layer. All parts become items, but only the first one made is returned, so a null
    // result means that nothing was added.
    const int subs = im.G.OGR_G_GetGeometryCount(g);
    for (int i = 0; i < subs; ++i) {
        TDrawingItem* made = ConvertGeometry(im, im.G.OGR_G_GetGeometryRef(g, i), L, depth + 1);
        if (!first)
            first = made;
    }
    return first;
}

}  // namespace

// Width 0 leaves out the padding: 1, 2.5 and 0 with a comma give "1.000,2.500,0.000".
std::string LineFileRow(double X, double Y, double Z, char Separator)
{
    return Number(X, 0) + Separator + Number(Y, 0) + Separator + Number(Z, 0);
}

// Reads blocks of an opening row, point rows and a row with an asterisk. The rows "1", A, B, "*",
// "1", C, D, "*" give two polylines of two points each. Rows counts every row read, including the
// opening and closing ones; the content of an opening row is ignored.
std::vector<TLineFilePolyline> ParseLineFile(std::string_view Text, char Separator, int64_t& Rows)
{
    std::vector<TLineFilePolyline> lines;
    // The comma is accepted whatever the given separator is, and is not listed twice when it is
    // itself the separator.
    const std::string separators = Separator == ',' ? std::string(",") : std::string(",") + Separator;
    Rows = 0;
    size_t pos = 0;
    auto nextRow = [&](std::string_view& row) {
        if (pos >= Text.size())
            return false;
        // The last row may lack its newline: find then gives npos, and the minimum cuts it to the
        // end of the text. The next position lies past the end, which the test above catches.
        const size_t end = std::min(Text.find('\n', pos), Text.size());
        row = Text.substr(pos, end - pos);
        pos = end + 1;
        ++Rows;
        return true;
    };
    std::string_view row;
    nextRow(row);  // the first row opens the first line
    bool open = false;
    auto finish = [&] {
        // XYZ holds three values per point, so under 6 means fewer than two points, and such a
        // line is dropped. The open flag keeps an asterisk that follows no points from removing
        // the previous, finished line.
        if (open && lines.back().XYZ.size() < 6)
            lines.pop_back();
        open = false;
    };
    while (nextRow(row)) {
        if (row.find('*') != std::string_view::npos) {
            finish();
            nextRow(row);  // the row that opens the next line
            continue;
        }
        double x = 0, y = 0, z = 0;
        bool sx, sy, sz;
        const bool hasX = ReadNextNumber(row, separators, x, sx);
        const bool hasY = sx && ReadNextNumber(row, separators, y, sy);
        // A row without both X and Y is skipped and does not end the line, so headings or blank
        // rows between points do no harm. A missing height is taken as 0.
        if (!hasX || !hasY)
            continue;
        if (!ReadNextNumber(row, separators, z, sz))
            z = 0;
        // The line is added only at its first valid point, so a block without points leaves no
        // entry behind.
        if (!open) {
            lines.emplace_back();
            open = true;
        }
        lines.back().XYZ.insert(lines.back().XYZ.end(), {x, y, z});
    }
    finish();
    return lines;
}

// Appends one table: headings, a row per point with its step from the previous point, then the
// totals. For (0,0,0), (100,0,5), (200,0,3) and a limit of 10, the rise is 5, the distance 200 and
// the weighted gradient 5 * 100 / 200 = 2.5 percent.
TGradientSummary AppendGradientRows(std::string& Out, const std::vector<double>& XYZ, double MaxKlish,
                                    const std::string& Separator)
{
    const std::string eol = "\r\n";
    const std::string& s = Separator;
    Out += TranslateText("Σημεία") + eol;
    Out += Padded("X", 15) + s + Padded("Y", 15) + s + Padded("H", 15) + s + Padded("Dh", 15) + s +
           Padded(TranslateText("Απόσταση"), 15) + s + Padded(TranslateText("Κλίση"), 15) + eol;
    TGradientSummary sum;
    const size_t n = XYZ.size() / 3;
    for (size_t k = 0; k < n; ++k) {
        const double x = XYZ[3 * k], y = XYZ[3 * k + 1], z = XYZ[3 * k + 2];
        double dh = 0, dist = 0, slope = 0;
        // The first point has no predecessor and keeps zeros. From the second on, the indices
        // 3k-3, 3k-2 and 3k-1 are X, Y and Z of the point before.
        if (k > 0) {
            dist = std::hypot(x - XYZ[3 * k - 3], y - XYZ[3 * k - 2]);
            sum.TotalDistance += dist;
            dh = z - XYZ[3 * k - 1];
            // A step of no plan length has no slope and adds no rise.
            if (dist > 0) {
                slope = dh * 100 / dist;
                // Only climbs with a slope strictly under the limit count as rise: with a limit of
                // 5, a step of exactly 5 percent adds nothing. The length of such a step, and of
                // each descent, still enters the total distance and so lowers the weighted value.
                if (dh > 0 && slope < MaxKlish)
                    sum.PositiveDh += dh;
            }
        }
        Out += Number(x, 15) + s + Number(y, 15) + s + Number(z, 15) + s + Number(dh, 15) + s + Number(dist, 15) +
               s + Number(slope, 15) + eol;
    }
    // Without any plan length the result is 0 rather than a division by zero.
    sum.Weighted = sum.TotalDistance > 0 ? sum.PositiveDh * 100 / sum.TotalDistance : 0;
    // The doubled separators leave an empty column between the totals, so in a CSV file they fall
    // in the first, third and fifth columns.
    Out += Padded(TranslateText("Θετικό Dh"), 18) + s + s + Padded(TranslateText("Συν. Απόσταση"), 18) + s + s +
           Padded(TranslateText("Μεσοσταθμική Κλίση"), 18) + eol;
    Out += Number(sum.PositiveDh, 18) + s + s + Number(sum.TotalDistance, 18) + s + s + Number(sum.Weighted, 18) +
           eol;
    Out += " " + eol;
    return sum;
}

void TDrawing::LoadFromASCII(const std::string& FileName)
{
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined gives false
    // and ends in the same message as a missing file.
    if (!fs::is_regular_file(FileName, ec)) {
        ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε το αρχείο %s", {FileName}), TMsgKind::Error);
        return;
    }
    std::ifstream f(FileName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int64_t rows = 0;
    const std::vector<TLineFilePolyline> lines = ParseLineFile(text, CsvSeparator, rows);
    // May be null, in which case the import goes on without undo. Otherwise all lines go into one
    // block, closed after the loop, so that they are undone together.
    TUndo* undo = GetUndo();
    if (undo)
        undo->NewBlock(TranslateText("Εισαγωγή γραμμών σχεδίου από ASCII"));
    TDrawingLayer& layer = *GetDefaultLayer();
    for (const TLineFilePolyline& p : lines) {
        TDrawingLine* l = layer.NewLine();
        for (size_t k = 0; k + 2 < p.XYZ.size(); k += 3)
            l->AddPoint(-1, p.XYZ[k], p.XYZ[k + 1], p.XYZ[k + 2], false);
        // Recorded after the points are added, so the action refers to a finished line.
        if (undo)
            undo->AddAction(atCreated, l);
    }
    if (undo)
        undo->BlockDone();
    const std::string text1 = std::to_string(rows) + " " +
                              TranslateText(rows == 1 ? "γραμμή αρχείου διαβάστηκε" : "γραμμές αρχείου διαβάστηκαν");
    const std::string text2 =
        std::to_string(lines.size()) + " " +
        TranslateText(lines.size() == 1 ? "γραμμή σχεδίου εισήχθηκε" : "γραμμές σχεδίου εισήχθησαν");
    Info(TranslateTextFmt("Εισαγωγή γραμμών σχεδίου από το αρχείο %s :", {FileName}), text1 + ", " + text2 + ".");
}

void TDrawing::SaveToASCII(const std::string& FileName)
{
    const char sep = FileSeparator(FileName);
    std::string out;
    int64_t count = 0;
    for (const auto& layer : LayerList)
        for (const auto& item : layer->List)
            if (const auto* l = dynamic_cast<const TDrawingLine*>(item.get())) {
                // The row that opens a block; ParseLineFile skips it without reading its value.
                // The asterisk below must close every line, or the next one would be read as its
                // continuation.
                out += "1\r\n";
                for (const auto& v : l->Items)
                    out += LineFileRow(v->x(), v->y(), v->z(), sep) + "\r\n";
                out += "*\r\n";
                ++count;
            }
    // The text is built in full first and written in one step; a failure is reported with its
    // reason and skips the success message.
    if (const std::error_code ec = platform::WriteFileAtomically(FileName, out)) {
        ShowMessageBox(TranslateTextFmt("Δεν ήταν δυνατή η εγγραφή του αρχείου %s", {FileName}) + "\n" +
                           FileErrorReason(ec) + ".",
                       TMsgKind::Error);
        return;
    }
    Info(TranslateTextFmt("Εξαγωγή γραμμών σχεδίου στο αρχείο %s :", {FileName}),
         std::to_string(count) + " " +
             TranslateText(count == 1 ? "γραμμή σχεδίου σώθηκε" : "γραμμές σχεδίου σώθηκαν") + ".");
}

void TDrawing::SaveToASCIIMesostathmikes(const std::string& FileName, double MaxKlish, IDrawingView& View)
{
    const std::string sep = IsCsvFile(FileName) ? std::string(1, CsvSeparator) : std::string(" ");
    std::string out = TranslateText("Μεσοσταθμικές Κλίσεις") + "  (" + DateText() + ")\r\n \r\n";
    int n = 0;
    for (TGrxItem* item : View.Selection()) {
        const auto* l = dynamic_cast<const TDrawingLine*>(item);
        // Needs at least one step between two points. Items that are no lines or are too short are
        // passed over before n is raised, so the numbers in the report run without gaps.
        if (!l || l->Count() < 2)
            continue;
        ++n;
        std::vector<double> xyz;
        for (const auto& v : l->Items)
            xyz.insert(xyz.end(), {v->x(), v->y(), v->z()});
        out += TranslateText("Γραμμή") + " " + std::to_string(n) + "\r\nType 1 Calculation\r\n";
        AppendGradientRows(out, xyz, MaxKlish, sep);
        std::vector<double> draped;
        // The second table uses the points the hook returns and appears only if the hook is set,
        // succeeds and gives at least two points. The first table uses the line's own heights.
        if (DrapeOnTerrain && DrapeOnTerrain(xyz, draped) && draped.size() / 3 > 1) {
            out += "Type 2 Calculation\r\n";
            AppendGradientRows(out, draped, MaxKlish, sep);
            out += " \r\n";
        }
    }
    // The report is put together in UTF-8, which Padded relies on for counting characters, and is
    // converted as a whole only here.
    if (const std::error_code ec = platform::WriteFileAtomically(FileName, Utf8ToAnsi(out)))
        ShowMessageBox(TranslateTextFmt("Δεν ήταν δυνατή η εγγραφή του αρχείου %s", {FileName}) + "\n" +
                           FileErrorReason(ec) + ".",
                       TMsgKind::Error);
}

void TDrawing::ImportFromSHP(const std::string& FileName, bool DoReadAttribs)
{
    if (!platform::GdalLoaded()) {
        ShowMessageBox(TranslateText("Η βιβλιοθήκη GDAL δεν είναι διαθέσιμη."), TMsgKind::Error);
        return;
    }
    const platform::TGdalApi& g = platform::Gdal();
    // The verbose flag has GDAL report a failed open as an error, whose text is read just below;
    // an empty text falls back to the message of a missing file.
    void* ds = g.GDALOpenEx(FileName.c_str(), platform::GdalOfVector | platform::GdalOfVerboseError, nullptr,
                            nullptr, nullptr);
    if (!ds) {
        const char* msg = g.CPLGetLastErrorMsg();
        ShowMessageBox(msg && *msg ? msg : TranslateTextFmt("Δεν βρέθηκε το αρχείο %s", {FileName}), TMsgKind::Error);
        return;
    }
    if (void* driver = g.GDALGetDatasetDriver(ds))
        LogLine(std::string("Gdal Driver: ") + g.GDALGetDriverShortName(driver));
    TProject* project = Project();
    // Null without a project or when its view is of another type. Messages to the view are
    // therefore guarded by a test each time, and the import works without one.
    IDrawingView* view = project ? dynamic_cast<IDrawingView*>(project->GrxInProject) : nullptr;
    std::string ext = fs::path(FileName).extension().string();
    const bool kml = SameTextIgnoringAsciiCase(ext, ".kml") || SameTextIgnoringAsciiCase(ext, ".kmz");
    const int layers = g.GDALDatasetGetLayerCount(ds);
    std::vector<void*> dsLayers;
    // These handles belong to the dataset and are not freed here; they end with GDALClose.
    for (int i = 0; i < layers; ++i)
        dsLayers.push_back(g.GDALDatasetGetLayer(ds, i));
    bool attached = false;
    // The layers whose features did not all convert, with how many did not.
    std::vector<std::pair<std::string, long long>> unplaced;
    if (ImportProgress)
        ImportProgress(0);
    for (int i = 0; i < layers; ++i) {
        void* lay = dsLayers[static_cast<size_t>(i)];
        void* defn = g.OGR_L_GetLayerDefn(lay);
        const char* layerName = g.OGR_FD_GetName(defn);
        const std::string name = layerName ? layerName : "";
        // The layer's own system, else the dataset's; KML is always in
        // geographic WGS 84.
        std::string source;
        if (kml) {
            source = "epsg:4326";
        } else if (void* srs = g.OGR_L_GetSpatialRef(lay)) {
            char* wkt = nullptr;
            // GDAL allocates the text, so it is copied to source and then released with GDAL's own
            // function, also when the export reports an error.
            if (g.OSRExportToWkt(srs, &wkt) == 0 && wkt)
                source = wkt;
            if (wkt)
                g.VSIFree(wkt);
        }
        TCoordinateTransformationPtr tr;
        if (source.empty()) {
            if (view)
                view->AddFormMessage(
                    TranslateTextFmt("Το επίπεδο %s δεν έχει σύστημα συντεταγμένων: εισάγεται χωρίς μετατροπή.",
                                     {name}));
        } else {
            // With a null result the layer is imported in the coordinates of the file. The pointer
            // must live until the layer's features are read, as im borrows it.
            tr = NewCoordinateTransformation(source, ProjectCrs);
            if (tr && view)
                view->AddFormMessage(TranslateTextFmt("Θα γίνει μετατροπή από %s σε %s",
                                                      {kml ? source : std::string(), ProjectCrs}));
        }
        const TImport im{g, tr.get()};
        // The 0 tells GDAL not to force a costly count; the answer may then be negative for
        // unknown, and the progress test below requires a total above 0.
        const long long total = ImportProgress ? g.OGR_L_GetFeatureCount(lay, 0) : 0;
        long long count = 0, left = 0;
        g.OGR_L_ResetReading(lay);
        TDrawingLayer* target = nullptr;
        while (void* feature = g.OGR_L_GetNextFeature(lay)) {
            std::vector<std::pair<std::string, std::string>> fields;
            if (DoReadAttribs) {
                const int nf = g.OGR_FD_GetFieldCount(defn);
                for (int k = 0; k < nf; ++k) {
                    const char* fname = g.OGR_Fld_GetNameRef(g.OGR_FD_GetFieldDefn(defn, k));
                    const char* value = g.OGR_F_GetFieldAsString(feature, k);
                    fields.emplace_back(fname ? fname : "", value ? value : "");
                }
            }
            if (void* geometry = g.OGR_F_GetGeometryRef(feature)) {
                TDrawingItem* first = nullptr;
                // The layer is made for the first feature that gives an item.
                TDrawingLayer scratch(this);
                TDrawingLayer& into = target ? *target : scratch;
                const long long was = im.Unplaced;
                first = ConvertGeometry(im, geometry, into, 0);
                // Counts features, not parts: a multipolygon with three unplaced parts raises
                // Unplaced by 3 but left by 1. A feature that was only partly converted is counted
                // too.
                if (im.Unplaced != was)
                    ++left;
                if (!target && first) {
                    target = NewLayer(name);
                    target->SetColor(ImportLayerColor(i));
                    for (auto& item : scratch.List) {
                        // The items were made under the scratch layer, which ends with this pass,
                        // so both their owner and their ownership move to the new layer. Later
                        // features of this layer are then converted straight into it.
                        item->Owner = target;
                        target->List.push_back(std::move(item));
                    }
                    scratch.List.clear();
                }
                // Only the first item of the feature receives the fields; further parts of a
                // collection and the outlines of a polygon with holes stay without them.
                if (DoReadAttribs && first && project)
                    for (const auto& [fname, value] : fields) {
                        project->AddStringAttribute(first, fname, value);
                        attached = true;
                    }
            }
            // Reported after every hundredth feature. The total can be an estimate below the true
            // number, hence the cap at 1.
            if (++count % 100 == 0 && total > 0 && ImportProgress)
                ImportProgress(std::min(1.0, static_cast<double>(count) / static_cast<double>(total)));
            // The geometry is borrowed from the feature, so the feature may be destroyed only
            // after the conversion; each one read must be released here.
            g.OGR_F_Destroy(feature);
        }
        if (left > 0)
            unplaced.emplace_back(name, left);
    }
    g.GDALClose(ds);
    if (!unplaced.empty()) {
        std::string text;
        for (const auto& [layer, n] : unplaced)
            text += TranslateTextFmt("Επίπεδο %s: αντικείμενα που δεν εισήχθησαν: %s (οι συντεταγμένες τους δεν "
                                     "μετατρέπονται από το σύστημα του αρχείου στο σύστημα του έργου, %s).",
                                     {layer, std::to_string(n), ProjectCrs}) +
                    "\n";
        if (SameTextIgnoringAsciiCase(ext, ".json") || SameTextIgnoringAsciiCase(ext, ".geojson"))
            text += TranslateText("Ένα αρχείο GeoJSON χωρίς \"crs\" έχει μήκη και πλάτη WGS 84.") + "\n";
        // Takes off the newline that ends the last entry; the text cannot be empty, as there is at
        // least one entry.
        text.pop_back();
        ShowMessageBox(text, TMsgKind::Warning);
    }
    if (project && project->GrxInProject)
        project->GrxInProject->ChangeWorld();
    if (attached && view) {
        view->AddFormMessage(TranslateText("Προστέθηκαν πρόσθετες ιδιότητες σε αντικείμενα."));
        view->AddFormMessage(TranslateText("Οι ιδιότητες θα χαθούν μετά το κλείσιμο του αρχείου."));
    }
}

}  // namespace vialtro
