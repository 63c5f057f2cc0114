#include "terrain/gdal/dem_exchange.h"

#include "core/coordinate_systems.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "platform/gdal_library.h"
#include "terrain/terrain.h"
#include "terrain/terrain_dem2.h"
#include "terrain/terrain_set.h"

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
    if (!TerrainEmpty(terrain) && (AsRaster || terrain.TerrainMode == 1) &&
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
        if (!ok)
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
        found = true;
        if (AsRaster) {
            terrain.DeleteAllPoints();
            terrain.TerrainMode = 1;
            if (Host.RasterShown)
                Host.RasterShown(terrain);
            // The first and the last node, and the spacing between them.
            double cx1, cy1, cx2, cy2, x1, y1, x2, y2;
            centre(0, 0, cx1, cy1);
            centre(columns - 1, rows - 1, cx2, cy2);
            place(cx1, cy1, x1, y1);
            place(cx2, cy2, x2, y2);
            TTerrainDEM2& dem = terrain.DEM2;
            dem.Heights = std::move(heights);
            dem.XDistance = columns > 1 ? (x2 - x1) / (columns - 1) : gt[1];
            dem.YDistance = rows > 1 ? (y2 - y1) / (rows - 1) : gt[5];
            dem.XPosition = x1;
            dem.YPosition = y1;
            dem.XCount = columns;
            dem.YCount = rows;
            dem.NoDataHeight = static_cast<float>(noData);
            dem.CalcExtents();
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
        terrain.TerrainMode = 0;
        const float missing = static_cast<float>(noData);
        for (int64_t j = 0; j < rows; j += step) {
            const float* row = heights.data() + j * columns;
            for (int64_t k = 0; k < columns; k += step) {
                if (row[k] == missing)
                    continue;
                double x, y, X, Y;
                centre(static_cast<double>(k), static_cast<double>(j), x, y);
                place(x, y, X, Y);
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
            Error = ec.message();
        }
    }
    if (!ok)
        std::filesystem::remove(part, ec);
    return ok;
}

}  // namespace vialtro
