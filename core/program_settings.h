#pragma once
// Program-wide settings, each with its built-in initial value. The settings
// file Vialtro.ini fills them at start-up and is written back from them at
// exit; dialogs change only these variables. The language-dependent texts
// live in VialtroLoc.ini of the language's library folder.
//
// A few settings also fill a start-up copy when read (the Startup... names):
// the stored variable may change while the program runs and is written at
// exit, the copy keeps the value the program started with.
#include "core/date_time.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace vialtro {

class TMyIniFile;

// [Startup Settings]
extern bool AutomaticVersionCheck;          // "Automatic Version Check"
extern int AutomaticVersionCheckInterval;   // "Automatic Version Check Interval", whole days
extern TDateTime LastCheckedVersion;        // "Last Checked Version"
// The maker's web server that the version check asks (scheme and host).
extern std::string VersionCheckServer;      // "Version Check Server"
extern bool WelcomeScreen, StartupWelcomeScreen;                    // "Welcome Screen"
extern bool Presentation, StartupPresentation;                      // "Presentation"
extern bool PresentationAnimated, StartupPresentationAnimated;      // "Presentation Animated"
extern bool PresentationDelay, StartupPresentationDelay;            // "Presentation Delay"
extern int PresentationDelayPeriod, StartupPresentationDelayPeriod; // "Presentation Delay Period", seconds

// [View Settings]
extern bool SoftwareAntialiasing;
extern bool HardwareAntialiasing, StartupHardwareAntialiasing;
extern int HardwareAntialiasingQuality, StartupHardwareAntialiasingQuality;
extern bool SoftwareRenderingOnly, StartupSoftwareRenderingOnly;
extern bool ShowHintUnderMouse;
extern double DisplayGamma;                 // "Gamma"
extern std::string FixedFontName;
extern int FixedFontHeight;
// Bit 0 bold, bit 1 italic ("Fixed Font Bold", "Fixed Font Italics").
constexpr unsigned FontStyleBold = 1u << 0;
constexpr unsigned FontStyleItalics = 1u << 1;
extern unsigned FixedFontStyle;

// [Plot Grid Settings]: the defaults new per-project preferences take.
extern int PlotGridLineColor;
extern int PlotGridLabelsColor;
extern std::string PlotGridCrossXText;
extern std::string PlotGridCrossYText;
extern std::string PlotGridFont;
extern double PlotGridRulerTickLen;
extern double PlotGridRulerBorder;

// [Interface Settings]; the language and country are in core/language.h.
extern bool AutoSetPrinterPaper;
extern std::string RoadTemplate;            // the road template of new roads
extern int RoadExportAsciiXYDecs;           // "Export ASCII XY Decs"
extern int RoadExportAsciiKMDecs;           // "Export ASCII KM Decs"
extern bool AnglesInDegrees;                // false: gon
extern int DiagramLoadPriority;
extern bool DrawingAttributesVisible;
extern std::string WmsServerUrl;
extern std::string WmsLayer;
extern std::string ProjectCrs;              // "Project CRS"
extern std::string DemImportCrs;            // "DEM Import CRS"
extern std::string WmsCrs;                  // "WMS CRS"
extern bool InternalFeaturesEnabled;        // "Enable Internal Features"
// True until the program first exits: read with the default true, always
// written back as false ("First Time Demo Runs").
extern bool FirstTimeDemoRuns;
extern int MainFormLeft, MainFormTop;       // -1: no stored position
extern int MainFormWidth, MainFormHeight;
extern bool MainFormMaximized;

// [Terrain Settings]
extern int BreaklineInsertMode;
extern bool TerrainLineValidation;
extern bool TerrainLinePointInclusion;
extern double TerrainLinePointInclusionAngle;  // degrees
extern bool MinimumVolumeUsed;
extern double MinimumVolume;                // cubic metres

// [CrossSection Settings]
extern int SecEditXYDecs;
extern int SecShowXYDecs;
extern int SecShowKlishDecs;
extern bool AskForTypClone;
extern int SecExportAsciiXYDecs;
extern int SecExportAsciiKMDecs;
extern std::string LastTypical;
// The default libraries, relative to the library folder.
extern std::string DefaultTasksFile;        // "Default Tasks"
extern std::string DefaultTypicalsFile;     // "Default Typicals"
extern std::string DefaultDrawingsFile;     // "Default Drawings"
extern std::string DefaultWallsFile;        // "Default Walls"
extern bool WallsReversed;
extern int DefaultInsertLineTask;
extern int DefaultInsertEmbadoTask;
extern bool CrossSectionAdmin;              // false in every run
extern std::string DefaultWallsLayerInHor;
extern std::string DefaultBenchesLayerInHor;
// The five excavation material classes ("K1 Percentage" ... "K5 Bulking
// Factor"); their names are PosostaNames (core/global_texts.h).
struct TPosostoDefaults {
    double Percentage;
    double ReusablePercentage;
    double BulkingFactor;
};
extern std::array<TPosostoDefaults, 5> PosostaDefaults;

// [LongSection Settings]
extern int LseShowXDecs, LseShowYDecs, LseShowSlopeDecs;  // 0..20
extern double StepKatarrakti;               // metres
extern int LseShowAsciiXDecs, LseShowAsciiYDecs, LseShowAsciiSlopeDecs;
extern bool FormRangeCheckXth;
extern bool PrintOverlappingPoints;

// [File Settings]
extern int OemCharacterSet;
extern bool AutoSave;
extern int AutoSaveEvery;                   // minutes
extern int MaxBackupFiles;
extern bool BackupFilesWithQzwFile;
extern std::string BackupSuffix;
extern bool LockFiles;
extern bool NetThumbnails;
extern bool RememberLastExportDir, RememberLastExportDirInUse;
extern int AsciiAngleUnits;
extern int AsciiAzimuthAxis;                // 0: X axis, 1: Y axis
extern std::string AsciiDelimiters;
extern std::string AsciiDelimiters2;
extern bool AsciiMergeDelimiters;

// [AutoCAD DXF Settings]
extern bool DxfMaxTextDistanceUsed;
extern double DxfMaxTextDistance;
extern bool DxfMinPointAngleUsed;
extern double DxfMinPointAngle;             // degrees
extern bool DxfSortLayers;
extern bool DxfImportViewports;
extern std::string DxfVisibilityLayer;
extern std::string DxfStationPointersLayer;
extern bool DxfExportCompositeLinetypes;

// [Vialtro3d Road Settings]
extern std::string SweptPathCar;
extern int SweptDirection;
extern std::string SweptVehicleLayer;       // written, never read back
extern bool SweptVehicleLayerCurrent;
extern bool SweptDebugDraw;
// The 3D dressing of ordinary roads ("Road ...") and highways ("Highway ...").
struct T3dRoadDressing {
    int AxisColor = 0;
    int AxisType = 0;
    bool AxisWide = false;
    int StripeColor = 0;
    int StripeType = 0;
    bool StripeWide = false;
    bool InsertArrows = false;
    int ArrowColor = 0;
    int ArrowStep = 0;
    int BarrierPostType = 0;
    int BarrierPostStep = 0;
    bool InsertLights = false;
    int LightStep = 0;
};
extern T3dRoadDressing RoadDressing, HighwayDressing;

// [Snapshot Settings]; the three size presets are SnapshotResolutions
// (core/global_texts.h).
extern int SnapshotResolutionTag;
extern int SnapshotPredefinedWidth, SnapshotPredefinedHeight;
extern int SnapshotCustomWidth, SnapshotCustomHeight;
extern bool SnapshotPreserveRatio;
extern int SnapshotCpuAntialiasing, SnapshotGpuAntialiasing;
extern bool SnapshotOverlayVersion, SnapshotOverlayLogo, SnapshotAutoFileName;

// [Video Settings]; the size presets are RecorderResolutions.
extern int VideoWidth, VideoHeight, VideoRate;
extern bool VideoPreserveRatio;
extern int VideoQuality;
extern double VideoCameraSpeed;
extern int VideoMotionBlur;
extern bool VideoMotionBlurAdaptive, VideoMotionBlurJittering;
extern int VideoCpuAntialiasing, VideoGpuAntialiasing;
extern bool VideoOverlayVersion, VideoOverlayLogo, VideoAutoFileName;
extern bool VideoNotificationSound, VideoAutoFileOpen, VideoKeepInterruptedRecordings;
extern bool VideoQualityPreview, VideoAutoRewind, VideoIgnoreEncodingState;

// [Video Production Settings]; the size presets are ProducerResolutions.
extern int ProductionTag;
extern int ProductionTypicalWidth, ProductionTypicalHeight, ProductionTypicalRate;
extern int ProductionCustomWidth, ProductionCustomHeight, ProductionCustomRate;
extern bool ProductionPreserveRatio;
extern int ProductionQuality;

// [Video State Settings]; the columns are VideoStateColumns.
extern int VideoStateSortColumn;
extern bool VideoStateSortAscending;
extern int VideoStateHistoryLimit;

// [Grid Services] GridBindAddress: the address every render-grid node of
// the program binds its services to; 127.0.0.1 keeps them on this computer.
extern std::string GridBindAddress;
// The address (host order) of a GridBindAddress text: 127.0.0.1 for an
// empty one. False, with the reason in error, for a text that is not a
// dotted IPv4 address or an address that is not this computer's.
bool GridBindAddressFromText(const std::string& text, uint32_t& ip, std::string& error);

// [Camera Settings] and the factors derived from them when read.
extern int CameraSensitivityMove, CameraSensitivityRotate, CameraSensitivityZoom;
extern double CameraMoveFactor, CameraRotateFactor, CameraZoomFactor;

// [Hint Settings]
extern bool HintAutoShow;
extern int HintAutoShowDelay;               // milliseconds
extern bool HintAutoHide;
extern int HintAutoHideDelay;

// [Object Inspector Settings]
extern int InspectorNameColumnWidth;
extern int InspectorStyle;
extern int InspectorSpacing;
extern int InspectorPages;
extern bool InspectorAlignDecimalNumbers;
extern int InspectorIndicateApproximation;
extern bool InspectorAutoSize;
extern bool InspectorAutoHide;
extern int InspectorAutoHideDelay;
extern int InspectorMassInspectThreshold;   // read, never written

// [Options]
extern std::string GeneralOptionsActiveSection;
extern std::string TerrainOptionsActiveSection;

// The size of the primary screen, from which the main window's defaults come.
struct TScreenSize {
    int Width = 1920;
    int Height = 1080;
};

// The default main-window size for a screen: the whole screen, maximised, up
// to a height of 768; a smaller window otherwise.
void MainFormDefaults(TScreenSize screen, int& width, int& height, bool& maximized);

// Sets the four default section libraries to those of the current language
// ("FR" and "HR" use the English ones), relative to the library folder.
void ResetDefaultCrossSectionLibraries();

// Sections of Vialtro.ini that higher layers read and write themselves (the
// inspector's per-object states, the docking layouts): handed the open file
// after [Object Inspector Settings], in the order of registration. A client
// whose reading raises is logged and skipped; the other settings stay.
struct TSettingsFileClient {
    std::string Name;
    std::function<void(const TMyIniFile&)> Read;
    std::function<void(TMyIniFile&)> Write;
};
void RegisterSettingsFileClient(TSettingsFileClient client);
void ClearSettingsFileClients();

// Reads every key of the settings file into the variables. A key that is
// missing or does not convert takes its default, and reading goes on. Raises
// EIniFileError only when the file exists but cannot be read at all.
void ReadProgramSettings(const std::filesystem::path& fileName, TScreenSize screen);
// The same from a file already in memory.
void ReadProgramSettings(const TMyIniFile& ini, TScreenSize screen);
// Writes every setting into the file, keeping whatever else it holds, through
// a temporary file and a rename. Raises EIniFileError when it cannot write.
void WriteProgramSettings(const std::filesystem::path& fileName);

// VialtroLoc.ini: the names of the five excavation material classes.
void ReadLanguageSettings(const std::filesystem::path& fileName);
void WriteLanguageSettings(const std::filesystem::path& fileName);

}  // namespace vialtro
