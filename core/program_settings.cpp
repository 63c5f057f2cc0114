#include "core/program_settings.h"

#include "core/folders.h"
#include "core/global_texts.h"
#include "core/language.h"
#include "core/log.h"
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "platform/net_socket.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace vialtro {

// [Startup Settings]
bool AutomaticVersionCheck = true;
int AutomaticVersionCheckInterval = 30;
TDateTime LastCheckedVersion = 0.0;
std::string VersionCheckServer = "https://www.kestomar.com";
bool WelcomeScreen = true, StartupWelcomeScreen = true;
bool Presentation = true, StartupPresentation = true;
bool PresentationAnimated = true, StartupPresentationAnimated = true;
bool PresentationDelay = true, StartupPresentationDelay = true;
int PresentationDelayPeriod = 15, StartupPresentationDelayPeriod = 15;

// [View Settings]
bool SoftwareAntialiasing = true;
bool HardwareAntialiasing = true, StartupHardwareAntialiasing = true;
int HardwareAntialiasingQuality = 1, StartupHardwareAntialiasingQuality = 1;
bool SoftwareRenderingOnly = false, StartupSoftwareRenderingOnly = false;
bool ShowHintUnderMouse = true;
double DisplayGamma = 2.2;
std::string FixedFontName = "Arial";
int FixedFontHeight = 8;
unsigned FixedFontStyle = 0;

// [Plot Grid Settings]
int PlotGridLineColor = 0;
int PlotGridLabelsColor = 0;
std::string PlotGridCrossXText;
std::string PlotGridCrossYText;
std::string PlotGridFont = "Arial";
double PlotGridRulerTickLen = 0.1;
double PlotGridRulerBorder = 0.1;

// [Interface Settings]
bool AutoSetPrinterPaper = false;
std::string RoadTemplate;
int RoadExportAsciiXYDecs = 2;
int RoadExportAsciiKMDecs = 3;
bool AnglesInDegrees = false;
int DiagramLoadPriority = 0;
bool DrawingAttributesVisible = false;
std::string WmsServerUrl;
std::string WmsLayer;
std::string ProjectCrs = "epsg:2100";
std::string DemImportCrs;
std::string WmsCrs = "epsg:4326";
bool InternalFeaturesEnabled = false;
bool FirstTimeDemoRuns = true;
int MainFormLeft = -1, MainFormTop = -1;
int MainFormWidth = 1024, MainFormHeight = 768;
bool MainFormMaximized = false;

// [Terrain Settings]
int BreaklineInsertMode = 1;
bool TerrainLineValidation = true;
bool TerrainLinePointInclusion = true;
double TerrainLinePointInclusionAngle = 0.5;
bool MinimumVolumeUsed = true;
double MinimumVolume = 1.0;

// [CrossSection Settings]
int SecEditXYDecs = 3;
int SecShowXYDecs = 2;
int SecShowKlishDecs = 1;
bool AskForTypClone = true;
int SecExportAsciiXYDecs = 2;
int SecExportAsciiKMDecs = 3;
std::string LastTypical;
std::string DefaultTasksFile;
std::string DefaultTypicalsFile;
std::string DefaultDrawingsFile;
std::string DefaultWallsFile;
bool WallsReversed = false;
int DefaultInsertLineTask = 16;
int DefaultInsertEmbadoTask = 16;
bool CrossSectionAdmin = false;
std::string DefaultWallsLayerInHor = "CSecWalls";
std::string DefaultBenchesLayerInHor = "CSecBences";
std::array<TPosostoDefaults, 5> PosostaDefaults = {{
    {70, 100, 1.05}, {20, 100, 1.05}, {10, 100, 1.15}, {0, 100, 1.0}, {0, 100, 1.0},
}};

// [LongSection Settings]
int LseShowXDecs = 3, LseShowYDecs = 3, LseShowSlopeDecs = 3;
double StepKatarrakti = 30;
int LseShowAsciiXDecs = 3, LseShowAsciiYDecs = 3, LseShowAsciiSlopeDecs = 3;
bool FormRangeCheckXth = true;
bool PrintOverlappingPoints = false;

// [File Settings]
int OemCharacterSet = 0;
bool AutoSave = false;
int AutoSaveEvery = 30;
int MaxBackupFiles = 3;
bool BackupFilesWithQzwFile = false;
std::string BackupSuffix = ".Backup.";
bool LockFiles = false;
bool NetThumbnails = true;
bool RememberLastExportDir = false, RememberLastExportDirInUse = false;
int AsciiAngleUnits = 0;
int AsciiAzimuthAxis = 0;
std::string AsciiDelimiters;
std::string AsciiDelimiters2;
bool AsciiMergeDelimiters = false;

// [AutoCAD DXF Settings]
bool DxfMaxTextDistanceUsed = true;
double DxfMaxTextDistance = 3;
bool DxfMinPointAngleUsed = false;
double DxfMinPointAngle = 1.0;
bool DxfSortLayers = false;
bool DxfImportViewports = false;
std::string DxfVisibilityLayer = "VISIBILITY";
std::string DxfStationPointersLayer = "STATIONPOINTERS";
bool DxfExportCompositeLinetypes = false;

// [Vialtro3d Road Settings]
std::string SweptPathCar = "PassengerCar";
int SweptDirection = 1;
std::string SweptVehicleLayer = "Vehicle";
bool SweptVehicleLayerCurrent = true;
bool SweptDebugDraw = false;
T3dRoadDressing RoadDressing, HighwayDressing;

// [Snapshot Settings]
int SnapshotResolutionTag = 0;
int SnapshotPredefinedWidth = 1280, SnapshotPredefinedHeight = 720;
int SnapshotCustomWidth = 1280, SnapshotCustomHeight = 720;
bool SnapshotPreserveRatio = true;
int SnapshotCpuAntialiasing = 0, SnapshotGpuAntialiasing = 2;
bool SnapshotOverlayVersion = false, SnapshotOverlayLogo = true, SnapshotAutoFileName = false;

// [Video Settings]
int VideoWidth = 1280, VideoHeight = 720, VideoRate = 25;
bool VideoPreserveRatio = true;
int VideoQuality = 2;
double VideoCameraSpeed = 180.0;
int VideoMotionBlur = 2;
bool VideoMotionBlurAdaptive = true, VideoMotionBlurJittering = true;
int VideoCpuAntialiasing = 0, VideoGpuAntialiasing = 2;
bool VideoOverlayVersion = false, VideoOverlayLogo = true, VideoAutoFileName = false;
bool VideoNotificationSound = true, VideoAutoFileOpen = true, VideoKeepInterruptedRecordings = true;
bool VideoQualityPreview = false, VideoAutoRewind = true, VideoIgnoreEncodingState = false;

// [Video Production Settings]
int ProductionTag = 0;
int ProductionTypicalWidth = 1280, ProductionTypicalHeight = 720, ProductionTypicalRate = 25;
int ProductionCustomWidth = 1280, ProductionCustomHeight = 720, ProductionCustomRate = 25;
bool ProductionPreserveRatio = true;
int ProductionQuality = 2;

// [Video State Settings]
int VideoStateSortColumn = 0;
bool VideoStateSortAscending = true;
int VideoStateHistoryLimit = 4;
std::string GridBindAddress = "127.0.0.1";

// [Camera Settings]
int CameraSensitivityMove = 0, CameraSensitivityRotate = 0, CameraSensitivityZoom = 0;
double CameraMoveFactor = 2.0, CameraRotateFactor = 5.0, CameraZoomFactor = 0.1;

// [Hint Settings]
bool HintAutoShow = true;
int HintAutoShowDelay = 2000;
bool HintAutoHide = true;
int HintAutoHideDelay = 8000;

// [Object Inspector Settings]
int InspectorNameColumnWidth = 128;
int InspectorStyle = 0;
int InspectorSpacing = 0;
int InspectorPages = 1;
bool InspectorAlignDecimalNumbers = true;
int InspectorIndicateApproximation = 1;
bool InspectorAutoSize = true;
bool InspectorAutoHide = false;
int InspectorAutoHideDelay = 2000;
int InspectorMassInspectThreshold = 1000;

// [Options]
std::string GeneralOptionsActiveSection;
std::string TerrainOptionsActiveSection;

namespace {

// One key of a section: its variable, its default and its start-up copy.
enum class TKind { Bool, Int, Real, Text, Date };
enum TKeyFlags : unsigned {
    NotRead = 1u << 0,     // written only
    NotWritten = 1u << 1,  // read only
};

struct TKey {
    std::string Name;
    TKind Kind;
    void* Var;
    double Number = 0;  // the default of a Bool, Int, Real or Date
    std::string Text;   // the default of a Text
    void* Copy = nullptr;
    unsigned Flags = 0;
};
using TKeys = std::vector<TKey>;

TKey B(std::string name, bool* v, bool def, bool* copy = nullptr)
{
    return {std::move(name), TKind::Bool, v, def ? 1.0 : 0.0, {}, copy};
}
TKey I(std::string name, int* v, int def, int* copy = nullptr)
{
    return {std::move(name), TKind::Int, v, static_cast<double>(def), {}, copy};
}
TKey R(std::string name, double* v, double def) { return {std::move(name), TKind::Real, v, def, {}}; }
TKey S(std::string name, std::string* v, std::string def) { return {std::move(name), TKind::Text, v, 0, std::move(def)}; }
TKey D(std::string name, TDateTime* v, TDateTime def) { return {std::move(name), TKind::Date, v, def, {}}; }

template <typename T>
void Store(void* var, void* copy, T value)
{
    *static_cast<T*>(var) = value;
    if (copy)
        *static_cast<T*>(copy) = value;
}

void ReadKeys(const TMyIniFile& ini, const std::string& section, const TKeys& keys)
{
    for (const TKey& k : keys) {
        if (k.Flags & NotRead)
            continue;
        switch (k.Kind) {
        case TKind::Bool: Store(k.Var, k.Copy, ini.ReadBool(section, k.Name, k.Number != 0)); break;
        case TKind::Int: Store(k.Var, k.Copy, ini.ReadInteger(section, k.Name, static_cast<int>(k.Number))); break;
        case TKind::Real: Store(k.Var, k.Copy, ini.ReadFloat(section, k.Name, k.Number)); break;
        case TKind::Text: Store(k.Var, k.Copy, ini.ReadString(section, k.Name, k.Text)); break;
        case TKind::Date: Store(k.Var, k.Copy, ini.ReadDate(section, k.Name, k.Number)); break;
        }
    }
}

void WriteKeys(TMyIniFile& ini, const std::string& section, const TKeys& keys)
{
    for (const TKey& k : keys) {
        if (k.Flags & NotWritten)
            continue;
        switch (k.Kind) {
        case TKind::Bool: ini.WriteBool(section, k.Name, *static_cast<bool*>(k.Var)); break;
        case TKind::Int: ini.WriteInteger(section, k.Name, *static_cast<int*>(k.Var)); break;
        case TKind::Real: ini.WriteFloat(section, k.Name, *static_cast<double*>(k.Var)); break;
        case TKind::Text: ini.WriteString(section, k.Name, *static_cast<std::string*>(k.Var)); break;
        case TKind::Date: ini.WriteDate(section, k.Name, *static_cast<TDateTime*>(k.Var)); break;
        }
    }
}

TKey Flagged(TKey k, unsigned flags)
{
    k.Flags = flags;
    return k;
}

const std::string StartupSection = "Startup Settings";
const std::string ViewSection = "View Settings";
const std::string PlotGridSection = "Plot Grid Settings";
const std::string InterfaceSection = "Interface Settings";
const std::string TerrainSection = "Terrain Settings";
const std::string CrossSectionSection = "CrossSection Settings";
const std::string LongSectionSection = "LongSection Settings";
const std::string FileSection = "File Settings";
const std::string DxfSection = "AutoCAD DXF Settings";
const std::string Road3dSection = "Vialtro3d Road Settings";
const std::string SnapshotSection = "Snapshot Settings";
const std::string VideoSection = "Video Settings";
const std::string ProductionSection = "Video Production Settings";
const std::string VideoStateSection = "Video State Settings";
const std::string CameraSection = "Camera Settings";
const std::string HintSection = "Hint Settings";
const std::string InspectorSection = "Object Inspector Settings";
const std::string OptionsSection = "Options";
const std::string GridSection = "Grid Services";

TKeys StartupKeys()
{
    return {
        B("Automatic Version Check", &AutomaticVersionCheck, true),
        I("Automatic Version Check Interval", &AutomaticVersionCheckInterval, 30),
        D("Last Checked Version", &LastCheckedVersion, 0.0),
        S("Version Check Server", &VersionCheckServer, "https://www.kestomar.com"),
        B("Welcome Screen", &WelcomeScreen, true, &StartupWelcomeScreen),
        B("Presentation", &Presentation, true, &StartupPresentation),
        B("Presentation Animated", &PresentationAnimated, true, &StartupPresentationAnimated),
        B("Presentation Delay", &PresentationDelay, true, &StartupPresentationDelay),
        I("Presentation Delay Period", &PresentationDelayPeriod, 15, &StartupPresentationDelayPeriod),
    };
}

// The font style is kept as bits and stored as two Booleans.
bool FixedFontBold = false;
bool FixedFontItalics = false;

TKeys ViewKeys()
{
    return {
        B("Software Antialiasing", &SoftwareAntialiasing, true),
        B("Hardware Antialiasing", &HardwareAntialiasing, true, &StartupHardwareAntialiasing),
        I("Hardware Antialiasing Quality", &HardwareAntialiasingQuality, 1, &StartupHardwareAntialiasingQuality),
        B("Software Rendering Only", &SoftwareRenderingOnly, false, &StartupSoftwareRenderingOnly),
        B("Show Hint Under Mouse", &ShowHintUnderMouse, true),
        R("Gamma", &DisplayGamma, 2.2),
        S("Fixed Font Name", &FixedFontName, "Arial"),
        I("Fixed Font Height", &FixedFontHeight, 8),
        B("Fixed Font Bold", &FixedFontBold, false),
        B("Fixed Font Italics", &FixedFontItalics, false),
    };
}

TKeys PlotGridKeys()
{
    return {
        I("Line Color", &PlotGridLineColor, 0),
        I("Labels Color", &PlotGridLabelsColor, 0),
        S("CrossX Text", &PlotGridCrossXText, ""),
        S("CrossY Text", &PlotGridCrossYText, ""),
        S("Font", &PlotGridFont, "Arial"),
        R("Ruler TickLen", &PlotGridRulerTickLen, 0.1),
        R("Ruler Border", &PlotGridRulerBorder, 0.1),
    };
}

// [Interface Settings] in three parts: up to "Drawing Attributes Visible",
// the map keys, and the main window (the language and the country, between
// them, have rules of their own).
TKeys InterfaceFirstKeys()
{
    return {
        B("Auto Set Printer Paper", &AutoSetPrinterPaper, false),
        S("Road Template", &RoadTemplate, ""),
        I("Export ASCII XY Decs", &RoadExportAsciiXYDecs, 2),
        I("Export ASCII KM Decs", &RoadExportAsciiKMDecs, 3),
        B("Angles In Degrees", &AnglesInDegrees, true),
        I("Diagram Load Priority", &DiagramLoadPriority, 0),
        B("Drawing Attributes Visible", &DrawingAttributesVisible, false),
    };
}

TKeys InterfaceMapKeys()
{
    return {
        S("WMS Server URL", &WmsServerUrl, ""),
        S("WMS Layer", &WmsLayer, ""),
        S("Project CRS", &ProjectCrs, "epsg:2100"),
        S("DEM Import CRS", &DemImportCrs, ""),
        S("WMS CRS", &WmsCrs, "epsg:4326"),
    };
}

TKeys MainFormKeys(TScreenSize screen)
{
    int width = 0, height = 0;
    bool maximized = false;
    MainFormDefaults(screen, width, height, maximized);
    return {
        I("Main Form Left", &MainFormLeft, -1),
        I("Main Form Top", &MainFormTop, -1),
        I("Main Form Width", &MainFormWidth, width),
        I("Main Form Height", &MainFormHeight, height),
        B("Main Form Maximized", &MainFormMaximized, maximized),
    };
}

TKeys TerrainKeys()
{
    return {
        I("Breakline Insert Mode", &BreaklineInsertMode, 1),
        B("Terrain Line Validation", &TerrainLineValidation, true),
        B("Terrain Line Point Inclusion", &TerrainLinePointInclusion, true),
        R("Terrain Line Point Inclusion Angle", &TerrainLinePointInclusionAngle, 0.5),
        B("Minimum Volume Used", &MinimumVolumeUsed, true),
        R("Minimum Volume", &MinimumVolume, 1.0),
    };
}

// The default section libraries of the current language.
std::string DefaultLibrary(const char* file)
{
    return (std::filesystem::path(LanguageFolderCode()) / "CrossSections" / file).string();
}

TKeys CrossSectionKeys()
{
    TKeys keys = {
        I("Edit XY Decs", &SecEditXYDecs, 3),
        I("Show XY Decs", &SecShowXYDecs, 2),
        I("Show Klish Decs", &SecShowKlishDecs, 1),
        B("Ask For TypClone", &AskForTypClone, false),
        I("Export ASCII XY Decs", &SecExportAsciiXYDecs, 2),
        I("Export ASCII KM Decs", &SecExportAsciiKMDecs, 2),
        S("Last Typical", &LastTypical, ""),
        S("Default Tasks", &DefaultTasksFile, DefaultLibrary("Default.KTE")),
        S("Default Typicals", &DefaultTypicalsFile, DefaultLibrary("Default.KTD")),
        S("Default Drawings", &DefaultDrawingsFile, DefaultLibrary("Default.KDR")),
        S("Default Walls", &DefaultWallsFile, DefaultLibrary("Default.KST")),
        B("Walls Reversed", &WallsReversed, false),
        I("Default Insert Line Task", &DefaultInsertLineTask, 16),
        I("Default Insert Embado Task", &DefaultInsertEmbadoTask, 16),
        B("CrossSection Admin", &CrossSectionAdmin, false),
        S("Default Walls Layer in Hor", &DefaultWallsLayerInHor, "CSec_Walls"),
        S("Default Benches Layer in Hor", &DefaultBenchesLayerInHor, "CSec_Benches"),
    };
    static constexpr TPosostoDefaults Defaults[5] = {
        {70, 100, 1.05}, {20, 100, 1.05}, {10, 100, 1.15}, {0, 100, 1.0}, {0, 100, 1.0},
    };
    for (size_t i = 0; i < 5; ++i) {
        std::string k = "K" + std::to_string(i + 1);
        keys.push_back(R(k + " Percentage", &PosostaDefaults[i].Percentage, Defaults[i].Percentage));
        keys.push_back(R(k + " Reusable Percentage", &PosostaDefaults[i].ReusablePercentage,
                         Defaults[i].ReusablePercentage));
        keys.push_back(R(k + " Bulking Factor", &PosostaDefaults[i].BulkingFactor, Defaults[i].BulkingFactor));
    }
    return keys;
}

TKeys LongSectionKeys()
{
    return {
        I("Show X Decs", &LseShowXDecs, 3),
        I("Show Y Decs", &LseShowYDecs, 3),
        I("Show Slope Decs", &LseShowSlopeDecs, 3),
        R("Step Katarrakti", &StepKatarrakti, 0.5),
        I("Show Ascii X Decs", &LseShowAsciiXDecs, 3),
        I("Show Ascii Y Decs", &LseShowAsciiYDecs, 3),
        I("Show Ascii Slope Decs", &LseShowAsciiSlopeDecs, 3),
        B("Form RangeCheck Xth", &FormRangeCheckXth, true),
        B("Print Overlapping Points", &PrintOverlappingPoints, false),
    };
}

TKeys FileKeys()
{
    return {
        I("OEM Character Set", &OemCharacterSet, 0),
        B("AutoSave", &AutoSave, false),
        I("AutoSave Every", &AutoSaveEvery, 30),
        I("Max Backup Files", &MaxBackupFiles, 3),
        B("Backup Files With Qzw File", &BackupFilesWithQzwFile, false),
        S("Backup Suffix", &BackupSuffix, ".Backup."),
        B("Lock Files", &LockFiles, false),
        B("Net Thumbnails", &NetThumbnails, true),
        B("Remember Last Export Dir", &RememberLastExportDir, false, &RememberLastExportDirInUse),
        I("Ascii Angle Units", &AsciiAngleUnits, 0),
        I("Ascii Azimuth Axis", &AsciiAzimuthAxis, 0),
        S("ASCII Delimiters", &AsciiDelimiters, ","),
        S("ASCII Delimiters2", &AsciiDelimiters2, ""),
        B("ASCII Merge Delimiters", &AsciiMergeDelimiters, false),
    };
}

TKeys DxfKeys()
{
    return {
        B("Max Text Distance Used", &DxfMaxTextDistanceUsed, true),
        R("Max Text Distance", &DxfMaxTextDistance, 3),
        B("Min Point Angle Used", &DxfMinPointAngleUsed, false),
        R("Min Point Angle", &DxfMinPointAngle, 2),
        B("Sort Layers", &DxfSortLayers, false),
        B("Import Viewports", &DxfImportViewports, false),
        S("Visibility Layer", &DxfVisibilityLayer, "VISIBILITY"),
        S("Station Pointers Layer", &DxfStationPointersLayer, "STATIONPOINTERS"),
        B("Export Composite Linetypes", &DxfExportCompositeLinetypes, false),
    };
}

void AddDressingKeys(TKeys& keys, const std::string& prefix, T3dRoadDressing& d, bool highway)
{
    keys.push_back(I(prefix + "Axis Color", &d.AxisColor, highway ? 1 : 0));
    keys.push_back(I(prefix + "Axis Type", &d.AxisType, highway ? 4 : 3));
    keys.push_back(B(prefix + "Axis Wide", &d.AxisWide, false));
    keys.push_back(I(prefix + "Stripe Color", &d.StripeColor, 0));
    keys.push_back(I(prefix + "Stripe Type", &d.StripeType, 3));
    keys.push_back(B(prefix + "Stripe Wide", &d.StripeWide, false));
    keys.push_back(B(prefix + "Insert Arrows", &d.InsertArrows, true));
    keys.push_back(I(prefix + "Arrow Color", &d.ArrowColor, 0));
    keys.push_back(I(prefix + "Arrow Step", &d.ArrowStep, 5));
    keys.push_back(I(prefix + "Barrier Post Type", &d.BarrierPostType, 3));
    keys.push_back(I(prefix + "Barrier Post Step", &d.BarrierPostStep, 2));
    keys.push_back(B(prefix + "Insert Lights", &d.InsertLights, highway));
    keys.push_back(I(prefix + "Light Step", &d.LightStep, 5));
}

TKeys Road3dKeys()
{
    TKeys keys = {
        S("Swept Path Car", &SweptPathCar, "PassengerCar"),
        I("Swept Direction", &SweptDirection, 1),
        Flagged(S("Swept Vechicle Layer", &SweptVehicleLayer, ""), NotRead),
        B("Swept Vechicle Layer Current", &SweptVehicleLayerCurrent, true),
        B("Swept Debug Draw", &SweptDebugDraw, false),
    };
    AddDressingKeys(keys, "Road ", RoadDressing, false);
    AddDressingKeys(keys, "Highway ", HighwayDressing, true);
    return keys;
}

void AddResolutionKeys(TKeys& keys, TResolutionPresets& presets)
{
    static const char* const Names[3] = {"5:4", "4:3", "16:9"};
    static constexpr int Widths[3] = {960, 1024, 1280};
    static constexpr int Heights[3] = {768, 768, 720};
    for (size_t i = 0; i < 3; ++i) {
        keys.push_back(I(std::string("Default ") + Names[i] + " Width", &presets.Widths[i], Widths[i]));
        keys.push_back(I(std::string("Default ") + Names[i] + " Height", &presets.Heights[i], Heights[i]));
    }
}

TKeys SnapshotKeys()
{
    TKeys keys = {I("Resolution Tag", &SnapshotResolutionTag, 0)};
    AddResolutionKeys(keys, SnapshotResolutions);
    TKeys rest = {
        I("Predefined Width", &SnapshotPredefinedWidth, 1280),
        I("Predefined Height", &SnapshotPredefinedHeight, 720),
        I("Custom Width", &SnapshotCustomWidth, 1280),
        I("Custom Height", &SnapshotCustomHeight, 720),
        B("Preserve Ratio", &SnapshotPreserveRatio, true),
        I("CPU Antialiasing", &SnapshotCpuAntialiasing, 0),
        I("GPU Antialiasing", &SnapshotGpuAntialiasing, 2),
        B("Overlay Version", &SnapshotOverlayVersion, false),
        B("Overlay Logo", &SnapshotOverlayLogo, true),
        B("Auto File Name", &SnapshotAutoFileName, false),
    };
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}

TKeys VideoKeys()
{
    TKeys keys;
    AddResolutionKeys(keys, RecorderResolutions);
    TKeys rest = {
        I("Width", &VideoWidth, 1280),
        I("Height", &VideoHeight, 720),
        I("Rate", &VideoRate, 25),
        B("Preserve Ratio", &VideoPreserveRatio, true),
        I("Quality", &VideoQuality, 2),
        R("Camera Speed", &VideoCameraSpeed, 180.0),
        I("Motion Blur", &VideoMotionBlur, 2),
        B("Motion Blur Adaptive", &VideoMotionBlurAdaptive, true),
        B("Motion Blur Jittering", &VideoMotionBlurJittering, true),
        I("CPU Antialiasing", &VideoCpuAntialiasing, 0),
        I("GPU Antialiasing", &VideoGpuAntialiasing, 2),
        B("Overlay Version", &VideoOverlayVersion, false),
        B("Overlay Logo", &VideoOverlayLogo, true),
        B("Auto File Name", &VideoAutoFileName, false),
        B("Notification Sound", &VideoNotificationSound, true),
        B("Auto File Open", &VideoAutoFileOpen, true),
        B("Keep Interrupted Recordings", &VideoKeepInterruptedRecordings, true),
        B("Quality Preview", &VideoQualityPreview, false),
        B("Auto Rewind", &VideoAutoRewind, true),
        B("Ignore Encoding State", &VideoIgnoreEncodingState, false),
    };
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}

TKeys ProductionKeys()
{
    TKeys keys = {I("Tag", &ProductionTag, 0)};
    AddResolutionKeys(keys, ProducerResolutions);
    TKeys rest = {
        I("Typical Width", &ProductionTypicalWidth, 1280),
        I("Typical Height", &ProductionTypicalHeight, 720),
        I("Typical Rate", &ProductionTypicalRate, 25),
        I("Custom Width", &ProductionCustomWidth, 1280),
        I("Custom Height", &ProductionCustomHeight, 720),
        I("Custom Rate", &ProductionCustomRate, 25),
        B("Preserve Ratio", &ProductionPreserveRatio, true),
        I("Quality", &ProductionQuality, 2),
    };
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}

TKeys VideoStateKeys()
{
    static constexpr bool Visible[StoredVideoStateColumnCount] = {1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    static constexpr int Width[StoredVideoStateColumnCount] = {120, 36, 72, 72, 36, 48, 60, 168,
                                                               48,  60, 60, 60, 60, 72, 72, 72};
    TKeys keys;
    for (size_t n = 0; n < StoredVideoStateColumnCount; ++n) {
        std::string k = "State " + std::to_string(n);
        keys.push_back(B(k + " Visible", &VideoStateColumns[n].Visible, Visible[n]));
        keys.push_back(I(k + " Width", &VideoStateColumns[n].Width, Width[n]));
    }
    keys.push_back(I("Sort Column", &VideoStateSortColumn, 0));
    keys.push_back(B("Sort Ascending", &VideoStateSortAscending, true));
    keys.push_back(I("History Limit", &VideoStateHistoryLimit, 4));
    return keys;
}

TKeys CameraKeys()
{
    return {
        I("Sensitivity Move", &CameraSensitivityMove, 0),
        I("Sensitivity Rotate", &CameraSensitivityRotate, 0),
        I("Sensitivity Zoom", &CameraSensitivityZoom, 0),
    };
}

TKeys HintKeys()
{
    return {
        B("Auto Show", &HintAutoShow, true),
        I("Auto Show Delay", &HintAutoShowDelay, 2000),
        B("Auto Hide", &HintAutoHide, true),
        I("Auto Hide Delay", &HintAutoHideDelay, 8000),
    };
}

TKeys GridKeys() { return {S("GridBindAddress", &GridBindAddress, "127.0.0.1")}; }

TKeys InspectorKeys()
{
    return {
        I("Name Column Width", &InspectorNameColumnWidth, 128),
        I("Style", &InspectorStyle, 0),
        I("Spacing", &InspectorSpacing, 0),
        I("Pages", &InspectorPages, 1),
        B("Align Decimal Numbers", &InspectorAlignDecimalNumbers, true),
        I("Indicate Approximation", &InspectorIndicateApproximation, 1),
        B("Auto Size", &InspectorAutoSize, true),
        B("Auto Hide", &InspectorAutoHide, false),
        I("Auto Hide Delay", &InspectorAutoHideDelay, 2000),
        Flagged(I("Mass Inspect Threshold", &InspectorMassInspectThreshold, 1000), NotWritten),
    };
}

TKeys OptionsKeys()
{
    return {
        S("General Options Active Section", &GeneralOptionsActiveSection, ""),
        S("Terrain Options Active Section", &TerrainOptionsActiveSection, ""),
    };
}

std::vector<TSettingsFileClient>& Clients()
{
    static std::vector<TSettingsFileClient> clients;
    return clients;
}

// The language rule: a pending "NextLanguage" becomes the language, else the
// stored "Language"; else the default choice. Only known codes count. True
// when the language changed.
bool ApplyLanguageRule(const TMyIniFile& ini)
{
    std::string stored = KnownLanguageCode(ini.ReadString(InterfaceSection, "Language", ""));
    std::string next = KnownLanguageCode(ini.ReadString(InterfaceSection, "NextLanguage", ""));
    bool changed = false;
    CurrentLanguage = stored;
    if (!next.empty()) {
        changed = next != stored;
        CurrentLanguage = next;
    }
    if (CurrentLanguage.empty())
        DefaultLanguage();
    NextLanguage = CurrentLanguage;
    return changed;
}

}  // namespace

void MainFormDefaults(TScreenSize screen, int& width, int& height, bool& maximized)
{
    const int w = screen.Width, h = screen.Height;
    if (h <= 768) {
        width = w;
        height = h;
        maximized = true;
        return;
    }
    maximized = false;
    width = w <= 1024 ? w - 32 : (w <= 1280 ? w - 64 : w - 128);
    height = h <= 1024 ? h - 32 : h - 64;
}

void ResetDefaultCrossSectionLibraries()
{
    DefaultTasksFile = DefaultLibrary("Default.KTE");
    DefaultTypicalsFile = DefaultLibrary("Default.KTD");
    DefaultDrawingsFile = DefaultLibrary("Default.KDR");
    DefaultWallsFile = DefaultLibrary("Default.KST");
}

void RegisterSettingsFileClient(TSettingsFileClient client) { Clients().push_back(std::move(client)); }
void ClearSettingsFileClients() { Clients().clear(); }

void ReadProgramSettings(const std::filesystem::path& fileName, TScreenSize screen)
{
    LogLine("Loading settings");
    TMyIniFile ini(fileName);
    ReadProgramSettings(ini, screen);
}

void ReadProgramSettings(const TMyIniFile& ini, TScreenSize screen)
{
    ReadKeys(ini, StartupSection, StartupKeys());
    ReadKeys(ini, ViewSection, ViewKeys());
    FixedFontStyle = (FixedFontBold ? FontStyleBold : 0u) | (FixedFontItalics ? FontStyleItalics : 0u);
    ReadKeys(ini, PlotGridSection, PlotGridKeys());

    ReadKeys(ini, InterfaceSection, InterfaceFirstKeys());
    ReadKeys(ini, InterfaceSection, InterfaceMapKeys());
    InternalFeaturesEnabled = ini.ReadBool(InterfaceSection, "Enable Internal Features", false);
    FirstTimeDemoRuns = ini.ReadBool(InterfaceSection, "First Time Demo Runs", true);
    LogLine("Setting country specifications");
    CountrySpecification = ini.ReadString(InterfaceSection, "Country Specifications", "");
    if (CountrySpecification.empty())
        DefaultCountrySpecification();
    LogLine("Setting language");
    const bool languageChanged = ApplyLanguageRule(ini);
    ReadKeys(ini, InterfaceSection, MainFormKeys(screen));

    ReadKeys(ini, TerrainSection, TerrainKeys());
    ReadKeys(ini, CrossSectionSection, CrossSectionKeys());
    CrossSectionAdmin = false;
    ReadKeys(ini, LongSectionSection, LongSectionKeys());
    LseShowXDecs = std::clamp(LseShowXDecs, 0, 20);
    LseShowYDecs = std::clamp(LseShowYDecs, 0, 20);
    LseShowSlopeDecs = std::clamp(LseShowSlopeDecs, 0, 20);
    ReadKeys(ini, FileSection, FileKeys());
    ReadKeys(ini, DxfSection, DxfKeys());
    ReadKeys(ini, Road3dSection, Road3dKeys());
    ReadKeys(ini, SnapshotSection, SnapshotKeys());
    ReadKeys(ini, VideoSection, VideoKeys());
    ReadKeys(ini, ProductionSection, ProductionKeys());
    ReadKeys(ini, VideoStateSection, VideoStateKeys());
    ReadKeys(ini, CameraSection, CameraKeys());
    CameraMoveFactor = 2 + 0.2 * CameraSensitivityMove;
    CameraRotateFactor = 5 + 0.5 * CameraSensitivityRotate;
    CameraZoomFactor = 0.1 + 0.01 * CameraSensitivityZoom;
    ReadKeys(ini, HintSection, HintKeys());
    ReadKeys(ini, InspectorSection, InspectorKeys());
    ReadKeys(ini, GridSection, GridKeys());

    // A section that its reader cannot take costs that section only.
    for (const TSettingsFileClient& client : Clients()) {
        if (!client.Read)
            continue;
        try {
            client.Read(ini);
        } catch (const std::exception& e) {
            LogLine("Settings of " + client.Name + " not read: " + e.what());
        }
    }

    if (languageChanged)
        ResetDefaultCrossSectionLibraries();
    ReadKeys(ini, OptionsSection, OptionsKeys());
    LogLine("Loading settings done");
}

void WriteProgramSettings(const std::filesystem::path& fileName)
{
    TMyIniFile ini(fileName);
    WriteKeys(ini, StartupSection, StartupKeys());
    FixedFontBold = (FixedFontStyle & FontStyleBold) != 0;
    FixedFontItalics = (FixedFontStyle & FontStyleItalics) != 0;
    WriteKeys(ini, ViewSection, ViewKeys());

    WriteKeys(ini, InterfaceSection, InterfaceFirstKeys());
    ini.WriteString(InterfaceSection, "Language", CurrentLanguage);
    ini.WriteString(InterfaceSection, "NextLanguage", NextLanguage);
    ini.WriteString(InterfaceSection, "Country Specifications", CountrySpecification);
    WriteKeys(ini, InterfaceSection, InterfaceMapKeys());
    if (InternalFeaturesEnabled)
        ini.WriteBool(InterfaceSection, "Enable Internal Features", true);
    else
        ini.DeleteKey(InterfaceSection, "Enable Internal Features");
    // The next start is no longer the first.
    ini.WriteBool(InterfaceSection, "First Time Demo Runs", false);
    WriteKeys(ini, InterfaceSection, MainFormKeys(TScreenSize{}));

    WriteKeys(ini, PlotGridSection, PlotGridKeys());
    WriteKeys(ini, TerrainSection, TerrainKeys());
    WriteKeys(ini, CrossSectionSection, CrossSectionKeys());
    WriteKeys(ini, LongSectionSection, LongSectionKeys());
    WriteKeys(ini, FileSection, FileKeys());
    WriteKeys(ini, DxfSection, DxfKeys());
    WriteKeys(ini, Road3dSection, Road3dKeys());
    WriteKeys(ini, SnapshotSection, SnapshotKeys());
    WriteKeys(ini, VideoSection, VideoKeys());
    WriteKeys(ini, ProductionSection, ProductionKeys());
    WriteKeys(ini, VideoStateSection, VideoStateKeys());
    WriteKeys(ini, CameraSection, CameraKeys());
    WriteKeys(ini, HintSection, HintKeys());
    WriteKeys(ini, InspectorSection, InspectorKeys());
    WriteKeys(ini, GridSection, GridKeys());
    for (const TSettingsFileClient& client : Clients())
        if (client.Write)
            client.Write(ini);
    WriteKeys(ini, OptionsSection, OptionsKeys());
    ini.UpdateFile();
}

void ReadLanguageSettings(const std::filesystem::path& fileName)
{
    auto ini = OpenSettingsFile(fileName);
    for (size_t i = 0; i < PosostaNames.size(); ++i)
        PosostaNames[i] = ini->ReadString(CrossSectionSection, "K" + std::to_string(i + 1) + " Name", PosostaNames[i]);
}

void WriteLanguageSettings(const std::filesystem::path& fileName)
{
    TMyIniFile ini(fileName);
    for (size_t i = 0; i < PosostaNames.size(); ++i)
        ini.WriteString(CrossSectionSection, "K" + std::to_string(i + 1) + " Name", PosostaNames[i]);
    ini.UpdateFile();
}

bool GridBindAddressFromText(const std::string& text, uint32_t& ip, std::string& error)
{
    if (text.empty()) {
        ip = 0x7F000001;
        return true;
    }
    uint32_t address = 0;
    if (!NetParseIPv4(text.c_str(), address)) {
        error = TranslateTextFmt("Η διεύθυνση δικτύου \"%s\" (GridBindAddress) δεν είναι διεύθυνση IPv4 της μορφής 192.168.1.20.",
                                 {TFormatArg(text)});
        return false;
    }
    if (!NetIsLocalIPv4(address)) {
        error = TranslateTextFmt("Η διεύθυνση δικτύου \"%s\" (GridBindAddress) δεν ανήκει σε αυτόν τον υπολογιστή.",
                                 {TFormatArg(text)});
        return false;
    }
    ip = address;
    return true;
}

}  // namespace vialtro
