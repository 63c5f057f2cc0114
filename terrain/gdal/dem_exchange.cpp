#include "terrain/gdal/dem_exchange.h"

#include "core/coordinate_systems.h"
#include "core/file_error_text.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "geometry/kor_element.h"
#include "platform/gdal_library.h"
#include "terrain/terrain.h"
#include "terrain/terrain_dem2.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace vialtro {

namespace {

using platform::TGdalApi;

// GDAL's data types and colour interpretations that the import tells apart.
constexpr int GdtFloat64 = 7, GdtCFloat64 = 11;
constexpr int GciPalette = 2, GciRed = 3, GciGreen = 4, GciBlue = 5, GciAlpha = 6;

void Say(const TDemImportHost& Host, const std::string& Text)
{
    if (Host.Message)
        Host.Message(Text);
}

// A rotated raster (a geotransform with terms across its axes) on a grid
// along the axes: over the pixel centres' bounding box at the smaller of
// the two pixel spacings, each node bilinear between the four pixel centres around it,
// no data outside the raster or next to a pixel without data. Gt holds the
// file's transform of pixel corners; the heights are the pixel centres' in
// rows. Empty when the grid would hold more than Limit nodes, or the
// transform has no inverse.
struct TAxisGrid {
    // The first node and the spacings from it, in the file's system.
    double X = 0, Y = 0, StepX = 0, StepY = 0;
    int64_t Columns = 0, Rows = 0;
    std::vector<float> Heights;
};

TAxisGrid ResampleRotated(const double (&Gt)[6], int64_t Columns, int64_t Rows, const std::vector<float>& Heights,
                          float NoData, int64_t Limit)
{
    TAxisGrid g;
    const double det = Gt[1] * Gt[5] - Gt[2] * Gt[4];
    if (!(std::fabs(det) > 0) || !std::isfinite(det))
        return g;
    const auto centre = [&Gt](double c, double r, double& x, double& y) {
        x = Gt[0] + (c + 0.5) * Gt[1] + (r + 0.5) * Gt[2];
        y = Gt[3] + (c + 0.5) * Gt[4] + (r + 0.5) * Gt[5];
    };
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& [c, r] : {std::pair{0.0, 0.0}, {double(Columns - 1), 0.0}, {0.0, double(Rows - 1)},
                               {double(Columns - 1), double(Rows - 1)}}) {
        double x, y;
        centre(c, r, x, y);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const double step = std::min(std::hypot(Gt[1], Gt[4]), std::hypot(Gt[2], Gt[5]));
    if (!(step > 0) || !std::isfinite(step))
        return g;
    // Enough nodes to reach past the far corners.
    const double columns = std::ceil((maxX - minX) / step - 1e-9) + 1, rows = std::ceil((maxY - minY) / step - 1e-9) + 1;
    if (!(columns * rows <= static_cast<double>(Limit)))
        return g;
    g.Columns = static_cast<int64_t>(columns);
    g.Rows = static_cast<int64_t>(rows);
    // The first row is the northern-most, as the file's usually is.
    g.X = minX;
    g.Y = maxY;
    g.StepX = step;
    g.StepY = -step;
    g.Heights.assign(static_cast<size_t>(g.Columns * g.Rows), NoData);
    const auto at = [&](int64_t c, int64_t r) { return Heights[static_cast<size_t>(r * Columns + c)]; };
    for (int64_t j = 0; j < g.Rows; ++j)
        for (int64_t i = 0; i < g.Columns; ++i) {
            const double dx = g.X + static_cast<double>(i) * step - Gt[0];
            const double dy = g.Y - static_cast<double>(j) * step - Gt[3];
            // The pixel position of the node, then the centres' grid.
            const double c = (Gt[5] * dx - Gt[2] * dy) / det - 0.5, r = (Gt[1] * dy - Gt[4] * dx) / det - 0.5;
            const double eps = 1e-9;
            if (c < -eps || r < -eps || c > static_cast<double>(Columns - 1) + eps ||
                r > static_cast<double>(Rows - 1) + eps)
                continue;
            const int64_t c0 = std::clamp<int64_t>(static_cast<int64_t>(std::floor(c)), 0, std::max<int64_t>(Columns - 2, 0));
            const int64_t r0 = std::clamp<int64_t>(static_cast<int64_t>(std::floor(r)), 0, std::max<int64_t>(Rows - 2, 0));
            const int64_t c1 = std::min(c0 + 1, Columns - 1), r1 = std::min(r0 + 1, Rows - 1);
            const double u = std::clamp(c - static_cast<double>(c0), 0.0, 1.0), v = std::clamp(r - static_cast<double>(r0), 0.0, 1.0);
            const float h00 = at(c0, r0), h10 = at(c1, r0), h01 = at(c0, r1), h11 = at(c1, r1);
            if (h00 == NoData || h10 == NoData || h01 == NoData || h11 == NoData)
                continue;
            g.Heights[static_cast<size_t>(j * g.Columns + i)] = static_cast<float>(
                (1 - v) * ((1 - u) * h00 + u * h10) + v * ((1 - u) * h01 + u * h11));
        }
    return g;
}

// The dataset closed whatever way the import ends.
struct TDataset {
    const TGdalApi& Api;
    void* Handle;
    ~TDataset()
    {
        if (Handle)
            Api.GDALClose(Handle);
    }
};

// The authority and code of the file's coordinate system, as
// "authority:code": the best match GDAL knows of, else the system's own
// authority node. Empty when neither names one.
std::string SourceSystem(const TGdalApi& Api, const char* Wkt)
{
    if (!Wkt || !*Wkt)
        return {};
    void* srs = Api.OSRNewSpatialReference(Wkt);
    if (!srs)
        return {};
    const auto named = [&Api](void* s) -> std::string {
        const char* authority = Api.OSRGetAuthorityName(s, nullptr);
        const char* code = Api.OSRGetAuthorityCode(s, nullptr);
        if (!authority || !*authority || !code || !*code)
            return {};
        return std::string(authority) + ":" + code;
    };
    std::string text = named(srs);
    int entries = 0;
    int* confidences = nullptr;
    if (void** matches = Api.OSRFindMatches(srs, nullptr, &entries, &confidences)) {
        if (entries > 0)
            if (std::string best = named(matches[0]); !best.empty())
                text = best;
        Api.OSRFreeSRSArray(matches);
    }
    if (confidences)
        Api.VSIFree(confidences);
    Api.OSRRelease(srs);
    return text;
}

bool TerrainEmpty(const TTerrain& T)
{
    return T.TerrainMode == 1 ? T.DEM2.Heights.empty() : T.PointList.empty();
}

}  // namespace

int64_t DemPointStep(int64_t Cells)
{
    if (Cells <= DemPointThreshold)
        return 1;
    // Nearest integer, halves to the even neighbour.
    return std::max<int64_t>(1, static_cast<int64_t>(std::nearbyint(static_cast<double>(Cells) / DemPointThreshold)));
}

bool ImportDEM(TProject& Project, const std::string& FileName, bool AsRaster, const TDemImportHost& Host)
{
    auto* terrains = dynamic_cast<TTerrainSet*>(Project.TerrainSet.get());
    if (!terrains)
        return false;
    if (!terrains->CurrentTerrain)
        terrains->CurrentTerrain = terrains->NewTerrain();
    TTerrain& terrain = *terrains->CurrentTerrain;
    if (!platform::GdalLoaded()) {
        ShowMessageBox(TranslateText("Η βιβλιοθήκη GDAL δεν είναι διαθέσιμη."), TMsgKind::Warning);
        return false;
    }
    const TGdalApi& api = platform::Gdal();
    // A file that does not open is reported before the user is asked to
    // give up the terrain for it.
    TDataset dataset{api, api.GDALOpen(FileName.c_str(), platform::GdalRead)};
    if (!dataset.Handle) {
        const char* why = api.CPLGetLastErrorMsg();
        ShowMessageBox(why && *why ? why : TranslateText("Αδύνατο το άνοιγμα του αρχείου") + ": " + FileName,
                       TMsgKind::Warning);
        return false;
    }
    const bool replaces = !TerrainEmpty(terrain) && (AsRaster || terrain.TerrainMode == 1);
    if (replaces &&
        ShowMessageBoxEx(TranslateText("Προσοχή. Το υπάρχον έδαφος θα διαγραφεί. Συνέχεια;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return false;

    // The file's system into the project's.
    const std::string source = SourceSystem(api, api.GDALGetProjectionRef(dataset.Handle));
    TCoordinateTransformationPtr transform;
    if (source.empty()) {
        Say(Host, TranslateText("Το σύστημα συντεταγμένων του αρχείου δεν αναγνωρίστηκε: οι συντεταγμένες "
                                "λαμβάνονται όπως είναι."));
    } else {
        transform = NewCoordinateTransformation(source, ProjectCrs);
        Say(Host, transform ? TranslateTextFmt("Θα γίνει μετατροπή από %s σε %s", {source, ProjectCrs})
                            : TranslateText("Δεν χρειάζεται μετατροπή συστημάτων συντεταγμένων."));
    }
    const auto place = [&](double x, double y, double& X, double& Y) {
        if (transform) {
            const TTransformedPoint p = TransformPoint(*transform, x, y, 0);
            X = p.x;
            Y = p.y;
        } else {
            X = x;
            Y = y;
        }
    };

    bool found = false;
    const int bands = api.GDALGetRasterCount(dataset.Handle);
    for (int b = 1; b <= bands; ++b) {
        void* band = api.GDALGetRasterBand(dataset.Handle, b);
        if (!band)
            continue;
        const int type = api.GDALGetRasterDataType(band);
        if (type == GdtFloat64 || type == GdtCFloat64)
            LogLine("Προσοχή: Θα γίνει μετατροπή DEM data από 64bit float σε 32 bit.");
        const int colour = api.GDALGetRasterColorInterpretation(band);
        if (colour == GciPalette || colour == GciRed || colour == GciGreen || colour == GciBlue || colour == GciAlpha)
            continue;
        int ok = 0;
        // A band without a no-data value has every node valid: the raster's
        // own missing height, which no node holds, stands for it.
        double noData = api.GDALGetRasterNoDataValue(band, &ok);
        // A NaN no-data value is no value a node can be told by.
        if (!ok || !std::isfinite(noData))
            noData = TTerrainDEM2().NoDataHeight;
        const int columns = api.GDALGetRasterXSize(dataset.Handle);
        const int rows = api.GDALGetRasterYSize(dataset.Handle);
        const int64_t cells = static_cast<int64_t>(columns) * rows;
        if (columns <= 0 || rows <= 0)
            continue;
        if (cells > DemCellLimit) {
            Say(Host, TranslateTextFmt("Το DEM έχει %d κελιά, περισσότερα από τα %d που μπορούν να εισαχθούν.",
                                       {static_cast<long long>(cells), static_cast<long long>(DemCellLimit)}));
            continue;
        }
        double scale = api.GDALGetRasterScale(band, &ok);
        if (!ok)
            scale = 1;
        double offset = api.GDALGetRasterOffset(band, &ok);
        if (!ok)
            offset = 0;
        // GDAL gives the pixels' corners, of point and area rasters alike: a
        // pixel's value stands at its centre, which becomes the node.
        double gt[6] = {0, 1, 0, 0, 0, 1};
        api.GDALGetGeoTransform(dataset.Handle, gt);
        const auto centre = [&gt](double Column, double Row, double& x, double& y) {
            x = gt[0] + (Column + 0.5) * gt[1] + (Row + 0.5) * gt[2];
            y = gt[3] + (Column + 0.5) * gt[4] + (Row + 0.5) * gt[5];
        };
        std::vector<float> heights(static_cast<size_t>(cells));
        if (api.GDALRasterIO(band, platform::GdalRead, 0, 0, columns, rows, heights.data(), columns, rows,
                             platform::GdalFloat32, 0, 0) != 0) {
            const char* why = api.CPLGetLastErrorMsg();
            Say(Host, why && *why ? why : TranslateText("Αδύνατο το άνοιγμα του αρχείου") + ": " + FileName);
            continue;
        }
        // A pixel that holds no number is a hole, whether or not the band
        // names a no-data value.
        const float missing = static_cast<float>(noData);
        for (float& h : heights)
            if (!std::isfinite(h))
                h = missing;
        // A raster whose corners do not convert lies outside what its
        // system covers (a file that names another system than its
        // numbers are in): nothing of it is placed, and the terrain stays.
        if (transform) {
            bool placed = true;
            for (const auto& [column, row] : {std::pair{0, 0}, {columns - 1, 0}, {0, rows - 1}, {columns - 1, rows - 1}}) {
                double x, y, X, Y;
                centre(column, row, x, y);
                place(x, y, X, Y);
                placed = placed && std::isfinite(X) && std::isfinite(Y);
            }
            if (!placed) {
                Say(Host, TranslateTextFmt("Οι γωνίες του DEM δεν μετατρέπονται από το σύστημα του αρχείου στο "
                                           "σύστημα του έργου (%s): δεν εισήχθη.",
                                           {ProjectCrs}));
                continue;
            }
        }
        found = true;
        if (AsRaster) {
            TAxisGrid grid;
            if (gt[2] != 0 || gt[4] != 0) {
                grid = ResampleRotated(gt, columns, rows, heights, missing, DemCellLimit);
                if (grid.Heights.empty()) {
                    Say(Host, TranslateText("Το DEM είναι στραμμένο ως προς τους άξονες και δεν μπορεί να αναδειγματοληφθεί σε κάναβο παράλληλο σε αυτούς."));
                    found = false;
                    continue;
                }
                Say(Host, TranslateTextFmt("Το DEM είναι στραμμένο ως προς τους άξονες: αναδειγματοληπτήθηκε σε κάναβο παράλληλο σε αυτούς, με κελί %s m.",
                                           {FixedText(grid.StepX, 3)}));
            } else {
                centre(0, 0, grid.X, grid.Y);
                grid.StepX = gt[1];
                grid.StepY = gt[5];
                grid.Columns = columns;
                grid.Rows = rows;
                grid.Heights = std::move(heights);
            }
            terrain.DeleteAllPoints();
            if (Host.RasterShown)
                Host.RasterShown(terrain);
            // The first and the last node, and the spacing between them.
            double x1, y1, x2, y2;
            place(grid.X, grid.Y, x1, y1);
            place(grid.X + static_cast<double>(grid.Columns - 1) * grid.StepX,
                  grid.Y + static_cast<double>(grid.Rows - 1) * grid.StepY, x2, y2);
            TTerrainDEM2& dem = terrain.DEM2;
            dem.Heights = std::move(grid.Heights);
            dem.XDistance = grid.Columns > 1 ? (x2 - x1) / static_cast<double>(grid.Columns - 1) : grid.StepX;
            dem.YDistance = grid.Rows > 1 ? (y2 - y1) / static_cast<double>(grid.Rows - 1) : grid.StepY;
            dem.XPosition = x1;
            dem.YPosition = y1;
            dem.XCount = static_cast<int32_t>(grid.Columns);
            dem.YCount = static_cast<int32_t>(grid.Rows);
            dem.NoDataHeight = missing;
            dem.CalcExtents();
            terrain.SetTerrainMode(1);
            terrain.CalculateExtents();
            continue;
        }
        int64_t step = DemPointStep(cells);
        if (step > 1 &&
            ShowMessageBoxEx(TranslateTextFmt("Θα δημιουργηθούν %d σημεία. Προτείνεται μείωση κατά %d φορές.",
                                              {static_cast<long long>(cells), static_cast<long long>(step * step)}),
                             TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
            step = 1;
        terrain.EmptyDEM();
        terrain.SetTerrainMode(0);
        for (int64_t j = 0; j < rows; j += step) {
            const float* row = heights.data() + j * columns;
            for (int64_t k = 0; k < columns; k += step) {
                if (row[k] == missing)
                    continue;
                double x, y, X, Y;
                centre(static_cast<double>(k), static_cast<double>(j), x, y);
                place(x, y, X, Y);
                if (!std::isfinite(X) || !std::isfinite(Y))
                    continue;
                TTerrainPoint& p = terrain.NewPoint();
                p.FX = X;
                p.FY = Y;
                p.FZ = offset + scale * row[k];
            }
            if (Host.Progress)
                Host.Progress(static_cast<double>(j) / rows);
        }
        terrain.CalculateExtents();
    }
    if (found) {
        if (replaces)
            terrains->TerrainReplaced(terrain);
        terrain.InvalidateStreams();
        terrain.Change();
        Say(Host, TranslateText("Έγινε εισαγωγή εδάφους."));
    } else {
        Say(Host, TranslateText("Δεν βρέθηκε γεωπληροφορία."));
    }
    return found;
}

bool ExportDEM(const std::string& FileName, const TTerrainDEM2& Raster, std::string& Error)
{
    Error.clear();
    if (!platform::GdalLoaded()) {
        Error = TranslateText("Η βιβλιοθήκη GDAL δεν είναι διαθέσιμη.");
        return false;
    }
    if (Raster.XCount <= 0 || Raster.YCount <= 0 || !Raster.Sized()) {
        Error = TranslateText("Το έδαφος δεν έχει DEM.");
        return false;
    }
    const TGdalApi& api = platform::Gdal();
    std::string wkt;
    if (void* srs = api.OSRNewSpatialReference(nullptr)) {
        char* text = nullptr;
        if (api.OSRSetFromUserInput(srs, ProjectCrs.c_str()) == 0 && api.OSRExportToWkt(srs, &text) == 0 && text)
            wkt = text;
        if (text)
            api.VSIFree(text);
        api.OSRRelease(srs);
    }
    if (wkt.empty()) {
        LogLine("WKT Error");
        Error = TranslateTextFmt("Το σύστημα συντεταγμένων του έργου (%s) δεν είναι έγκυρο.", {ProjectCrs});
        return false;
    }
    void* driver = api.GDALGetDriverByName("GTiff");
    if (!driver) {
        Error = "GTiff";
        return false;
    }
    // Written beside the target and renamed over it when complete: a failed
    // export leaves an earlier file as it was.
    const std::filesystem::path target(FileName);
    std::filesystem::path part = target;
    part += ".part.tif";
    // A place that takes no file is said with its reason here, in the
    // interface's language: the library's own words are English.
    if (const int error = FileCreationError(std::filesystem::is_directory(target) ? target : part)) {
        Error = FileErrorText(TFileStep::CreateFile, FileName, error);
        return false;
    }
    void* ds = api.GDALCreate(driver, part.string().c_str(), Raster.XCount, Raster.YCount, 1, platform::GdalFloat32,
                              nullptr);
    if (!ds) {
        const char* why = api.CPLGetLastErrorMsg();
        Error = why && *why ? why : FileName;
        return false;
    }
    // The heights are the grid's nodes, point samples: the file says so, and
    // its geotransform (which GDAL gives as pixel corners whatever the file
    // holds) has each pixel centred on its node.
    double gt[6] = {Raster.XPosition - Raster.XDistance / 2, Raster.XDistance, 0,
                    Raster.YPosition - Raster.YDistance / 2, 0, Raster.YDistance};
    bool ok = api.GDALSetProjection(ds, wkt.c_str()) == 0;
    ok = api.GDALSetMetadataItem(ds, "AREA_OR_POINT", "Point", nullptr) == 0 && ok;
    ok = api.GDALSetGeoTransform(ds, gt) == 0 && ok;
    void* band = api.GDALGetRasterBand(ds, 1);
    ok = band && api.GDALSetRasterNoDataValue(band, Raster.NoDataHeight) == 0 && ok;
    ok = band &&
         api.GDALRasterIO(band, platform::GdalWrite, 0, 0, Raster.XCount, Raster.YCount,
                          const_cast<float*>(Raster.Heights.data()), Raster.XCount, Raster.YCount,
                          platform::GdalFloat32, 0, 0) == 0 &&
         ok;
    if (!ok) {
        const char* why = api.CPLGetLastErrorMsg();
        Error = why && *why ? why : FileName;
    }
    api.GDALClose(ds);
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(part, target, ec);
        if (ec) {
            ok = false;
            Error = FileErrorText(TFileStep::WriteFile, target.string(), ec);
        }
    }
    if (!ok)
        std::filesystem::remove(part, ec);
    return ok;
}

}  // namespace vialtro
