#pragma once
// TProject: the root of one open document. It owns every model of the project
// (through the registry of project_models.h), the road-set manager, the
// preferences, the undo history of plan and general edits, the colour
// scales, custom colours and line widths, the thumbnail and the views, and
// it is the object every model object reaches at the end of its owner chain.
//
// A project file (".qzw") is a block container. The project writes, in this
// order: "Thumbnail (2008-10-29)" (an int32 length and a JPEG of 512 by 384
// pixels at quality 100), the images, the hatch patterns, "Custom colors
// (r2010.07.13)", "Custom line widths (r2010.07.13)", "ColorScales
// (r2006.12.19)", the road-set manager, the drawing line types, the plan
// drawing, the terrain set, the plan network, the 3D scene, the print pages,
// the ordinary and then the composite cross-section sets and the profiles
// (by road set, in the manager's order), the views ("GrxMain" and "Grx<i>")
// and last the preferences ("Επιλογές"). It reads them in this order: the
// thumbnail, images, hatch patterns, custom colours and widths, colour
// scales, the manager, line types, plan drawing, terrain set, plan network,
// print pages, section sets, composite section sets, profiles and last the
// 3D scene; then the models repair their links, and the views and
// preferences are read.
#include "core/date_time.h"
#include "core/shared_tools.h"
#include "document/cloneable.h"
#include "document/color_scale.h"
#include "document/foreign_blocks.h"
#include "document/kes_file.h"
#include "document/project_models.h"
#include "document/rgb_image.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vialtro {

class IProjectWindow;
class TManager;
class TPrefs;
class TRoadSet;
class TStream;
class TUndo;

// A named value that an importer attaches to a model object.
struct TAttribute {
    std::string Name;
    std::variant<std::string, uint32_t, double> Value;
};

enum class TProjectFileSections { fsDrawing, fsRoad, fs3DEditor, fs3DRendering };
struct TProjectFileSectionSet {
    bool Drawing = false, Road = false, Editor3D = false, Rendering3D = false;
    bool Has(TProjectFileSections s) const;
};

// On while the command that opens a file in safe mode runs: the load then
// skips the saved views.
extern bool SafeOpenMode;

// What the project asks of the windows above it.
struct TProjectHooks {
    // The road set of the road the user picks among the plan roads of a
    // project without window (the road selection dialog); -1 on Cancel.
    std::function<int32_t(TProject& source)> ChooseImportedRoad;
};
TProjectHooks& ProjectHooks();

// While one is alive on a thread, a project's Change does nothing on that
// thread: for a reader that decodes objects of a project on several threads
// at once (each object tells its project of its change) and tells the
// project once, on its own thread, when all are read.
class THeldProjectChanges {
public:
    THeldProjectChanges();
    ~THeldProjectChanges();
    THeldProjectChanges(const THeldProjectChanges&) = delete;
    THeldProjectChanges& operator=(const THeldProjectChanges&) = delete;

private:
    bool FHeld;
};

class TProject : public TCloneable {
public:
    using TProjectNotifyEvent = std::function<void(TProject&)>;

    TProject();
    ~TProject() override;

    // Every project that exists and was made on the calling thread, in the
    // order they were made, and each one's number in the program's run
    // (never given twice).
    static std::vector<TProject*> ExistingOnThisThread();
    uint64_t Serial() const { return FSerial; }

    TUndo* GetUndo() override { return OrizUndo.get(); }
    // Every undo history of the project: the plan's, then each profile's.
    std::vector<TUndo*> Histories() const;
    // Any history off the position it had at the last save.
    bool HistoriesModified() const;
    // Whether the project changed since it was saved or loaded: a history
    // off its saved position, or a change made outside the histories
    // (ForceSave). What closing, the caption's mark and the autosave read.
    bool Modified() const { return ForceSave || HistoriesModified(); }
    // A change of the project's data that no history records (a stored
    // calculation, a rename): the project asks to be saved until its next
    // save.
    void MarkChanged() { ForceSave = true; }
    // A save: every history's present position is the saved one.
    void MarkHistoriesSaved();

    // ---- the file's state -------------------------------------------------
    // One block that Save writes: its name, its part, its size and the
    // SHA-256 of its bytes.
    struct TSavedBlock {
        std::string Name;
        int32_t Index = 0;
        int64_t Size = 0;
        std::array<uint8_t, 32> Digest{};
        bool operator==(const TSavedBlock&) const = default;
    };
    // The blocks that Save would write now, each by its digest: the
    // project's data, without the thumbnail and the views (where each work
    // window looks). Written into a container in memory; no file is
    // touched and nothing of the project changes.
    std::vector<TSavedBlock> SavedBlocks();
    // True on the thread that writes SavedBlocks while it writes them: a
    // writer then writes a field that only records the program's own
    // progress (a cursor of a background update, not data of the project)
    // as its neutral value, so that the comparison leaves it aside.
    static bool WritingForComparison();
    // The digests of the blocks that Write puts into a container in memory,
    // written as for the comparison, in their order: a part of the project
    // compared before and after a command that may leave it as it was.
    static std::vector<TSavedBlock> DigestsOf(const std::function<void(TKesFile&)>& Write);
    // A dialog's OK, given the saved blocks taken before it: the project is
    // marked changed when what Save would write is no longer that. True
    // when it changed.
    bool MarkChangedSince(const std::vector<TSavedBlock>& Before);
    // What Save writes of one view: where its window looks and the settings
    // of what it shows. The comparison with the file leaves the views
    // aside, since a pan or a zoom is no change of the project; a dialog
    // that changes a view's settings (and moves no view) takes this before
    // its OK.
    static std::vector<TSavedBlock> ViewBlocks(TProjectView& View);
    // Such a dialog's OK, given the view's blocks taken before it: the
    // project is marked changed when the view's settings are no longer
    // those. True when they changed.
    bool MarkViewChangedSince(TProjectView& View, const std::vector<TSavedBlock>& Before);
    // The saved blocks as they are now become the file's state: what the
    // file held when the project was opened (after its load has calculated
    // what the load marked) or, for a new project, as it was made. A save
    // takes it of the data it wrote.
    void TakeFileState();
    // The names of the saved blocks that differ from the file's state
    // (blocks added or gone included), in the order Save writes them; none
    // when the project holds what its file holds, and none while no state
    // was taken. Whatever command changed the data, marked or not.
    std::vector<std::string> BlocksChangedSinceFile();
    bool DiffersFromFile() { return !BlocksChangedSinceFile().empty(); }
    // The digests of the file's state; empty while none was taken.
    const std::vector<TSavedBlock>& FileState() const { return FFileState; }

    // ---- life cycle -------------------------------------------------------
    // Change notification: every view draws everything again at its next
    // paint, then OnChange fires. Nothing on a thread that holds the
    // project's changes (THeldProjectChanges).
    void Change();
    // Composite section sets build or repair their links.
    void InitializeSec();

    // The views after a load or for a new document: each computes its
    // limits again (plan views forced), with GrxInProject standing on it; a
    // new document's views then zoom to their extents.
    void InitializeGrxObjects(bool newProject);

    // ---- look-ups ---------------------------------------------------------
    TProfileModel* LseByRoadSetId(int32_t roadSetId) const;
    TSectionSetModel* SecByRoadSetId(int32_t roadSetId, bool composite) const;
    // The section set shown by GrxInProject when that is a cross-section view.
    TSectionSetModel* GetSecInProject() const;

    // The cross section of one list of a road set that corresponds to a
    // cross section of another. Lists: 0 the plan road's section stations,
    // 1 the profile's sections, 2 the ordinary and 3 the composite section
    // set's stations; stations count with the road set's start kilometre.
    // targetIndex starts as xSectionIndex and becomes the index of the first
    // entry of the target list at the same station or of the same name
    // (answer 0); the composite list is never searched. Without such an
    // entry, the entry at xSectionIndex answers 0 when its name (ignoring
    // letter case) and station (relative tolerance 1e-12) agree, else 1; -2
    // when the index lies outside the target list; -1 when the road set, its
    // plan road or the target list does not exist.
    int XSectionExist(int32_t roadSetId, int32_t xSectionIndex, int fromWhat, int toWhat,
                      int32_t& targetIndex) const;

    // ---- views ------------------------------------------------------------
    // The first workspace view of a kind: 0 plan, 1 profile, 2 sections,
    // 3 composite sections, 4 3D (profile and sections of that road set).
    TProjectView* FindWorkspaceGrx(int32_t roadSetId, int aType) const;
    // The workspace view of a kind, created (when its subsystem has
    // registered it) and appended when there is none.
    TProjectView* FindOrCreateGrxOriz();
    TProjectView* FindOrCreateGrxLse(int32_t roadSetId);
    TProjectView* FindOrCreateGrxSec(int32_t roadSetId, bool composite);
    TProjectView* FindOrCreateGrx3d();
    // The next view of a type from startIndex on; startIndex becomes its
    // index plus 1, and is left alone when there is none.
    TProjectView* GetGrxByClass(int32_t viewType, size_t& startIndex) const;
    TProjectView* GetGrxByClass(int32_t viewType) const;
    // Every view's terrain search seed back to none; every view's selection
    // cleared.
    void AllGrxClearZSearchSeed();
    void AllGrxClearSelected();
    // Every view told that items leave the project (see TProjectView).
    void AllGrxItemsLeaving();

    // ---- registration -----------------------------------------------------
    // A road set, or a terrain, joins the project or leaves it. Leaving,
    // the 3D scene drops its objects of it and hands them back: what left
    // with it, for the holder of what left (the history, which gives the
    // set or the terrain back) to keep and give back when it joins again,
    // so that the scene holds them again as they were; nothing when the
    // scene kept none. Anyone else lets it go.
    void RegisterRoadSet(TRoadSet* roadSet, std::unique_ptr<TCloneable> leftWith = nullptr);
    std::unique_ptr<TCloneable> UnregisterRoadSet(TRoadSet* roadSet);
    // Terrains and terrain layers made or removed after a load: every view
    // is told (see TProjectView), then OnTerrainsChanged.
    void RegisterTerrain(TCloneable& terrain, std::unique_ptr<TCloneable> leftWith = nullptr);
    std::unique_ptr<TCloneable> UnregisterTerrain(TCloneable& terrain);
    void RegisterTerrainLayer(TTerrainLayer& layer);
    void UnregisterTerrainLayer(TTerrainLayer& layer);
    // Every view is told of a volume chunk made or about to go.
    void RegisterTerrainVolumeChunk(TTerrainVolumeChunk& chunk, TTerrainVolumeClass& volumeClass);
    void UnregisterTerrainVolumeChunk(TTerrainVolumeChunk& chunk, TTerrainVolumeClass& volumeClass);
    // The main window's quick-settings windows refresh here.
    std::function<void()> OnTerrainsChanged;
    // An object of the 3D scene made or about to go: every view is told
    // (see TProjectView), then OnT3dObjectsChanged, where the quick settings
    // and the dockable 3D view's object list refresh.
    void RegisterT3dObject(TT3dObject& object);
    void UnregisterT3dObject(TT3dObject& object);
    std::function<void()> OnT3dObjectsChanged;
    // A step of a history made, undone or redone: the 3D scene is told
    // (its road objects follow the roads before its block is next written),
    // then OnHistoryStepped, where the main window has the 3D views follow.
    void HistoryStepped();
    std::function<void()> OnHistoryStepped;
    // A plan road joined at, or about to leave, position index of the plan's
    // roads: every view is told (see TProjectView).
    void RegisterRoad(int32_t index);
    void UnregisterRoad(int32_t index);
    // The preferences' print scale changed.
    void PrintScaleChanged();

    // ---- attributes, colours, widths, dates -------------------------------
    void AddAttribute(const TCloneable* item, TAttribute attr);
    void AddStringAttribute(const TCloneable* item, const std::string& name, const std::string& value);
    void AddIntegerAttribute(const TCloneable* item, const std::string& name, uint32_t value);
    void AddRealAttribute(const TCloneable* item, const std::string& name, double value);
    // The new entry's index.
    int AddCustomColor(uint32_t rgb, const std::string& name);
    int AddCustomLineWidth(double lineWidth);
    // The dates as text, empty for never.
    std::string GetOpenedOn() const;
    std::string GetSavedOn() const;

    // ---- what an open could not read -------------------------------------
    // A part of the opened file that no model read: a block the file's other
    // blocks name and that is not there, a block that no model of this
    // program reads (its name unknown), or one of a version its reader does
    // not read. Blocks of the thumbnail and the views are none of these.
    struct TUnreadPart {
        enum TKind { Missing, NotRead, OtherVersion };
        std::string Block;
        TKind Kind = Missing;
        int32_t Version = 0;  // the block version, of OtherVersion
        // The project cannot be worked on without it: the open is refused.
        bool Essential = false;
        bool operator==(const TUnreadPart&) const = default;
    };
    // Those of the last open, in the order found: missing blocks first, then
    // the blocks not read in directory order.
    std::vector<TUnreadPart> UnreadParts;
    // The lines that name them, in the interface's language: each part in
    // words (what the subsystems' BlockParts say of its block), the same
    // line once; blocks no subsystem names, counted in one line. The
    // blocks' own names go to the log.
    std::vector<std::string> UnreadPartLines() const;
    // What the block holds in words ("The profile of road A"), empty for a
    // block no part of the program names.
    std::string BlockPartWords(const std::string& blockName) const;
    // A road set's road as a message names it: its name, or its number
    // (from 1) where the road sets could not be read.
    std::string RoadSetWords(int32_t roadSetId) const;
    // While set, the project opened without parts of its file, and its save
    // asks first whether to write the models without them; a save clears it.
    bool OpenedWithoutParts = false;
    // The road sets the last open made for plan roads whose sets the file's
    // list of roads lacks, by id. Such a set takes a name and settings of
    // its own, which Save writes: the open marks the project changed and
    // names the roads.
    std::vector<int32_t> RoadSetsMadeAtOpen;

    // ---- load and save ----------------------------------------------------
    // Loads the document into this new project; on failure shows "Το αρχείο
    // χρησιμοποιείται" when another open holds the file, else "Πρόβλημα κατά
    // την ανάγνωση του αρχείου." with why (UnreadText, or the parts without
    // which it cannot open), and answers false. A project opened without
    // parts of its file says which (UnreadParts) and that it opened without
    // them.
    bool LoadFromFile(const std::filesystem::path& fileName);
    // The message of a file that could not be read: what went wrong, and
    // whether the file is empty, another program's or a project cut short
    // or damaged.
    static std::string UnreadText(const std::filesystem::path& fileName);
    // The load without messages. False for a missing file, a file that is
    // not a container or is held by another open, a container that reports
    // itself Corrupt when opened, one found damaged while reading (what
    // could be read is then loaded), and one without an essential part
    // (UnreadParts). Blocks of a version their readers do not read are left
    // to no model and kept unread.
    bool ReadDocument(const std::filesystem::path& fileName);
    // Writes the whole document at fileName, safely (see safe_save.h). With
    // asCopy false it is the save of the document itself: a read-only file is
    // refused with its message (the answer is false), a project opened
    // without parts of its file asks first whether to write its models
    // without them (No answers false and writes nothing), the file's present
    // bytes become the newest numbered backup, and the saved undo position
    // is recorded. With asCopy true (the autosave) it writes a copy and
    // changes nothing about the document's name and saved state. grx is the
    // view the thumbnail is taken from. A failed write raises and leaves the
    // file and its backups as they were.
    bool SaveToFile(const std::filesystem::path& fileName, bool asCopy, TProjectView* grx);
    // The save under the project's own name with the extension ".qzw";
    // nothing (false) for a project without a name.
    bool SaveToFile(TProjectView* grx);

    void LoadThumbnail(TKesFile& archive, const std::filesystem::path& cacheFileName);
    void SaveThumbnail(TKesFile& archive);
    void LoadGrx(TKesFile& archive);
    void SaveGrx(TKesFile& archive);
    // Partial documents: the writer stores the road-set manager and the plan
    // network (Road), the terrain set, and the 3D scene (3D); the reader
    // reads the plan drawing (Drawing), the terrain set, the manager and plan
    // (Road), the 3D scene (3D) and the preferences.
    bool LoadDemonstrationFile(const std::filesystem::path& fileName, TProjectFileSectionSet sections,
                               TKesFile::TKesFileBlockEvent onBlockOpen = nullptr);
    void SaveDemonstrationFile(const std::filesystem::path& fileName, TProjectFileSectionSet sections);
    // Symbol templates: a file holding only the block "SymbolComponents", a
    // record with the number of the plan drawing's symbol components and
    // then the components' own records. SaveTemplate writes the plan
    // drawing's components (none without a plan drawing), safely.
    void SaveTemplate(const std::filesystem::path& fileName);
    // Appends the stored components to the plan drawing. False when the file
    // cannot be opened as a container, and when it is damaged (the
    // components read before the damage stay).
    bool LoadTemplate(const std::filesystem::path& fileName);
    // Opens another document read-only for an import; the project's name
    // becomes its path. False, with archive empty, when it cannot be opened.
    // A road of another document: its road-set manager and plan are read
    // into a project without window, the user picks one of its roads
    // (ProjectHooks().ChooseImportedRoad), and a copy becomes a new road of
    // this plan with a new road set that takes the options and diagrams of
    // the chosen road's set, in one undo block. A document without roads
    // gets the warning "Δεν βρέθηκαν δρόμοι στο έργο."; a file that is not a
    // container raises the container's open error. Both change nothing.
    // True when a road was added.
    bool ImportRoad(const std::filesystem::path& fileName);
    bool ValidForImportFromOldFileSys(const std::filesystem::path& fileName, std::unique_ptr<TKesFile>& archive);
    // Holds the document file against other opens until DoUnLockFile.
    void DoLockFile(const std::filesystem::path& fileName);
    // Gives the hold up. The descriptor is closed in any case, and with it
    // the lock; a refused unlock still raises EVialtroError naming the file
    // and the reason in the interface's language.
    void DoUnLockFile();
    bool HoldsLock() const { return LockHandle >= 0; }

    // ---- the document -----------------------------------------------------
    TProjectNotifyEvent OnStartLoad, OnEndLoad;
    TKesFile::TKesFileBlockEvent OnFileBlockOpen, OnFileBlockClose;
    TKesFile::TKesFileReadEvent OnFileRead;
    TKesFile::TKesFileWriteEvent OnFileWrite;
    std::function<void()> OnChange;

    IProjectWindow* MainForm = nullptr;
    uint32_t AutoSaved = 0;
    TDateTime OpenedOn = -1.0;
    TDateTime SavedOn = -1.0;
    int LockHandle = -1;  // the descriptor that holds the lock, -1 for none
    std::filesystem::path LockedName;  // the file it holds
    bool FileLocaleMismatch = false;
    bool Demonstration = false;
    bool ForceSave = false;
    std::filesystem::path FName;

    // The models of later subsystems; absent while their subsystem has
    // registered none.
    std::unique_ptr<TProjectModel> ImageSet;
    std::unique_ptr<TProjectModel> PolygonPatterns;
    std::unique_ptr<TProjectModel> DrawingLineTypes;
    std::unique_ptr<TPlanDrawingModel> PlanDrawing;
    std::unique_ptr<TProjectModel> TerrainSet;
    std::unique_ptr<TPlanNetworkModel> Horiz;
    std::unique_ptr<TPrintPagesModel> Printing;
    std::unique_ptr<TProjectModel> Vialtro3d;
    std::unique_ptr<TProjectModel> KthmErgo;
    std::vector<std::unique_ptr<TSectionSetModel>> SecList;
    std::vector<std::unique_ptr<TProfileModel>> LseList;

    std::unique_ptr<TPrefs> Prefs;
    // The blocks of the opened file that no model read; a save writes them
    // back unchanged.
    std::vector<TForeignBlock> ForeignBlocks;
    std::unique_ptr<TManager> Manager;
    std::unique_ptr<TUndo> OrizUndo;
    TRgbImage Thumbnail;  // empty when the document has none
    std::vector<TColorScale> ColorScales;
    // The colour scales' record as a save writes it, into any stream.
    void SaveColorScaleFields(TStream& stream) const;
    std::vector<TDrawingColor> CustomColors;
    std::vector<double> CustomLineWidths;
    std::vector<std::unique_ptr<TProjectView>> ListOfGrx;
    TProjectView* GrxInProject = nullptr;
    std::map<const TCloneable*, std::vector<TAttribute>> ItemAttributes;

    static constexpr const char* ThumbnailBlock = "Thumbnail (2008-10-29)";
    static constexpr const char* OldThumbnailBlock = "ThumbNail";
    static constexpr const char* CustomColorsBlock = "Custom colors (r2010.07.13)";
    static constexpr const char* CustomLineWidthsBlock = "Custom line widths (r2010.07.13)";
    static constexpr const char* ColorScalesBlock = "ColorScales (r2006.12.19)";
    static constexpr const char* GrxMainBlock = "GrxMain";
    static constexpr const char* SymbolComponentsBlock = "SymbolComponents";
    static constexpr int ThumbnailWidth = 512;
    static constexpr int ThumbnailHeight = 384;

private:
    void CreateModels();
    // The repairs a save runs before it writes the first block.
    void RepairBeforeWriting();
    void ReadBlocks(TKesFile& archive);
    // With views false the thumbnail and the views are left out (the saved
    // blocks alone).
    void WriteBlocks(TKesFile& archive, TProjectView* grx, bool views = true);
    void LoadCustomColors(TKesFile& archive);
    void SaveCustomColors(TKesFile& archive);
    void LoadCustomLineWidths(TKesFile& archive);
    void SaveCustomLineWidths(TKesFile& archive);
    void LoadColorScales(TKesFile& archive);
    void SaveColorScales(TKesFile& archive);
    void UpdateThumbnail(TProjectView* grx);
    TProjectView* CreateWorkspaceView(int32_t viewType, int32_t roadSetId, bool composite);
    void BindEvents(TKesFile& archive, bool writing);

    bool FSharingViolation = false;  // the last open was refused: another open holds the file
    std::vector<TSavedBlock> FFileState;
    bool FFileStateTaken = false;
    uint64_t FSerial = 0;
};

}  // namespace vialtro
