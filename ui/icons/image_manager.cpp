/*
 * Fills the global ImageManager with named surfaces, either read from a pack file or drawn by the
 * icon classes and then stored in that pack. RegisterProgramIcons makes the manager first, because
 * the drawing, loading and storing functions all work through it without a null check. It tries
 * TryLoadPack, and on failure runs CreateProgramIcons and StoreProgramIcons before closing the new
 * pack. Names are the keys throughout: Add refuses a duplicate, so loading and drawing both have
 * to start from an empty list.
 */
#include "ui/icons/image_manager.h"

#include "core/case_fold.h"
#include "core/error.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/memory_stream.h"
#include "document/resource_stream.h"
#include "engine/image_files.h"
#include "engine/polyra_exception.h"
#include "engine/surface.h"
#include "ui/icons/icons_dock_manager32.h"
#include "ui/icons/icons_dock_resizable_panels232.h"
#include "ui/icons/icons_horizontal32.h"
#include "ui/icons/icons_workspaces32.h"

#include <array>

namespace vialtro {

using namespace polyra;

std::unique_ptr<TImageManager> ImageManager;

// Defined here, where vcTSurface is a complete type: the header only declares it, and the
// unique_ptr could not delete it there.
TImageManagerObject::~TImageManagerObject() = default;
TImageManager::TImageManager() = default;
TImageManager::~TImageManager() = default;

// A linear search that returns the first match. The manager keeps ownership, so the pointer is
// good only until Clear, FreeProgramIcons or a new RegisterProgramIcons.
vcTSurface* TImageManager::Find(std::string_view Name) const
{
    for (const auto& object : ImageObjects)
        if (SameTextIgnoringAsciiCase(object->Name, Name))
            return object->Surface.get();
    return nullptr;
}

vcTSurface& TImageManager::Get(std::string_view Name) const
{
    vcTSurface* surface = Find(Name);
    if (!surface)
        throw EVialtroError("TImageManager.Get: " + std::string(Name) + " not found");
    return *surface;
}

TImageManagerObject& TImageManager::Add(std::string_view Name, std::unique_ptr<vcTSurface> Surface)
{
    // Checked before anything is built, so a refused name leaves the list as it was; the surface
    // passed in is destroyed.
    if (Find(Name))
        throw EVialtroError("TImageManager.Add: " + std::string(Name) + " already exists");
    auto object = std::make_unique<TImageManagerObject>();
    object->Name = std::string(Name);
    object->Surface = std::move(Surface);
    ImageObjects.push_back(std::move(object));
    // The object lives on the heap, so this reference stays valid when the vector grows.
    return *ImageObjects.back();
}

// The first flag found wins, so combined states still give one suffix: 6 (hot and down) gives
// "[Hot]", 5 gives "[Disabled]", and a state with none of the three flags gives "[]".
std::string ButtonStateSuffix(int32_t State)
{
    if (State & bsfDisabled)
        return "[Disabled]";
    if (State & bsfHot)
        return "[Hot]";
    if (State & bsfDown)
        return "[Down]";
    return "[]";
}

namespace {

// One flag at most in each state, so the four suffixes differ. A combined state would repeat a
// suffix, and Add would raise on the second icon of that name.
constexpr std::array<int32_t, 4> States = {0, bsfDisabled, bsfHot, bsfDown};

void CreateDockButtonIcons()
{
    TIconsDockManager32 icons(8);
    icons.CastShadow = true;
    using M = TIconsDockManager32;
    // The routines that share a signature and the size 16 by 16; the dash and the two shapes of
    // the close button are added by hand below. That makes 10 icons a state, 40 in all.
    const std::pair<const char*, TIconsDockManager32::TSurfacePtr (M::*)(int32_t, int32_t, int32_t)> square[] = {
        {"IconCarets", &M::CreateIconCarets},
        {"IconArrowUp", &M::CreateIconArrowUp},
        {"IconArrowDown", &M::CreateIconArrowDown},
        {"IconCircleLarge", &M::CreateIconCircleLarge},
        {"IconCircleSmall", &M::CreateIconCircleSmall},
        {"IconMaximizePanel", &M::CreateIconMaximizePanel},
        {"IconRestorePanel", &M::CreateIconRestorePanel}};
    for (const int32_t state : States) {
        const std::string suffix = ButtonStateSuffix(state);
        ImageManager->Add("IconDash" + suffix, icons.CreateIconDash(state, 16, 16));
        ImageManager->Add("IconCloseH" + suffix, icons.CreateIconClose(state, 24, 16));
        ImageManager->Add("IconCloseV" + suffix, icons.CreateIconClose(state, 16, 24));
        for (const auto& [name, routine] : square)
            ImageManager->Add(name + suffix, (icons.*routine)(state, 16, 16));
    }
}

// Four icons a state: 11 by 64 for the H names and 64 by 11 for the V names, with the last
// argument telling the two sides apart.
void CreateDockSplitterIcons()
{
    TIconsDockManager32 icons(8);
    icons.CastShadow = false;
    for (const int32_t state : States) {
        const std::string suffix = ButtonStateSuffix(state);
        ImageManager->Add("IconSplitterHLeft" + suffix, icons.CreateIconSplitter(state, 11, 64, true));
        ImageManager->Add("IconSplitterHRight" + suffix, icons.CreateIconSplitter(state, 11, 64, false));
        ImageManager->Add("IconSplitterVTop" + suffix, icons.CreateIconSplitter(state, 64, 11, true));
        ImageManager->Add("IconSplitterVBottom" + suffix, icons.CreateIconSplitter(state, 64, 11, false));
    }
}

// Two corners and a middle for each direction, 8 by 24 for H and 24 by 8 for V, as separate
// surfaces: 24 in all.
void CreateTitlePieceIcons()
{
    TIconsDockResizablePanels232 icons(8);
    icons.CastShadow = false;
    for (const int32_t state : States) {
        const std::string suffix = ButtonStateSuffix(state);
        ImageManager->Add("TitleCorner1H" + suffix, icons.CreateHCorner1(state, 8, 24));
        ImageManager->Add("TitleCorner2H" + suffix, icons.CreateHCorner2(state, 8, 24));
        ImageManager->Add("TitleMiddleH" + suffix, icons.CreateHMiddle(state, 8, 24));
        ImageManager->Add("TitleCorner1V" + suffix, icons.CreateVCorner1(state, 24, 8));
        ImageManager->Add("TitleCorner2V" + suffix, icons.CreateVCorner2(state, 24, 8));
        ImageManager->Add("TitleMiddleV" + suffix, icons.CreateVMiddle(state, 24, 8));
    }
}

// Borrows four insertion tool drawings at 22 by 22 under names of their own, so a change to one of
// those routines shows in both families.
void CreateSelectableIcons()
{
    TIconsHorizontal32 icons(22, 22, 8);
    icons.CastShadow = false;
    const std::pair<const char*, TIconsHorizontal32::TSurfacePtr (TIconsHorizontal32::*)()> kinds[] = {
        {"IconSelectableDrawing", &TIconsHorizontal32::CreateIconNewDrawingCircularArc},
        {"IconSelectableTerrain", &TIconsHorizontal32::CreateIconNewTerrainTriangle},
        {"IconSelectableRoad", &TIconsHorizontal32::CreateIconNewRoad},
        {"IconSelectablePrinting", &TIconsHorizontal32::CreateIconNewPrintPage}};
    for (const bool grey : {false, true}) {
        // Set before the routines run, as it decides whether they draw in colour or grey; the same
        // icons object serves both passes.
        icons.Monochrome = grey;
        for (const auto& [name, routine] : kinds)
            ImageManager->Add(std::string(name) + (grey ? "[Disabled]" : "[]"), (icons.*routine)());
    }
}

void CreateInsertionIcons()
{
    TIconsHorizontal32 icons(32, 32, 8);
    icons.CastShadow = false;
    for (const bool grey : {false, true}) {
        icons.Monochrome = grey;
        // A name added to DrawingNames gets its two icons here without further change, provided
        // CreateIconByName knows it: "DrawingLine" becomes "IconNewDrawingLine[]" and
        // "IconNewDrawingLine[Disabled]".
        for (const std::string& name : TIconsHorizontal32::DrawingNames())
            ImageManager->Add("IconNew" + name + (grey ? "[Disabled]" : "[]"), icons.CreateIconByName(name));
    }
}

void CreateWorkspaceIcons()
{
    TIconsWorkspaces32 icons(64, 22, 8);
    icons.CastShadow = false;
    using W = TIconsWorkspaces32;
    const std::pair<const char*, TIconsWorkspaces32::TSurfacePtr (W::*)()> spaces[] = {
        {"IconWorkspacePlan", &W::CreateIconPlan},
        {"IconWorkspaceProfile", &W::CreateIconProfile},
        {"IconWorkspaceCrossSections", &W::CreateIconCrossSections},
        {"IconWorkspaceT3d", &W::CreateIconT3D}};
    for (const bool grey : {false, true}) {
        icons.Monochrome = grey;
        for (const auto& [name, routine] : spaces)
            ImageManager->Add(std::string(name) + (grey ? "[Disabled]" : "[]"), (icons.*routine)());
    }
}

bool HasTgaExtension(const std::string& Name)
{
    // The length test has to come first: for a shorter name the unsigned subtraction would wrap
    // round and substr would throw.
    return Name.size() >= 4 && SameTextIgnoringAsciiCase(std::string_view(Name).substr(Name.size() - 4), ".tga");
}

// Loads the pack's icons; false (with ImageManager emptied) when the pack
// cannot be read or is damaged.
bool TryLoadPack(const std::filesystem::path& PackPath)
{
    try {
        TResourceStream pack(PackPath, TFileMode::fmRead);
        // Tested before any icon is added, so the manager is still empty on this return.
        if (pack.Version != ProgramIconsVersion)
            return false;
        LoadProgramIcons(pack);
        // Inside the try, so a failing Close also counts as a pack that cannot be used.
        pack.Close();
        return true;
    } catch (const std::exception& e) {
        LogLine(std::string("Program icons not loaded, drawing them again: ") + e.what());
        // Icons read before the failure must go, or drawing them again would raise "already
        // exists" in Add.
        ImageManager->Clear();
        return false;
    }
}

}  // namespace

// Needs an ImageManager without these names. The order of the calls sets the order of the list,
// and so that of the stored entries.
void CreateProgramIcons()
{
    CreateDockButtonIcons();
    CreateDockSplitterIcons();
    CreateTitlePieceIcons();
    CreateSelectableIcons();
    CreateInsertionIcons();
    CreateWorkspaceIcons();
}

void SaveSurfaceToPack(TResourceStream& Pack, const std::string& EntryName, const vcTSurface& Surface)
{
    TMemoryStream stream;
    // The file format follows from the extension of EntryName, so the name must carry one.
    Surface.SaveToStream(stream, vcSurfaceSaveOptionsFromFileName(EntryName));
    Pack.Store(stream, EntryName);
}

std::unique_ptr<vcTSurface> LoadSurfaceFromPack(TResourceStream& Pack, const std::string& EntryName)
{
    // Resolving works on a copy, so the entry is still looked up below under its exact name.
    std::string name = EntryName;
    const int32_t format = vcResolveImageFileName(name, false);
    return vcTSurface::LoadFromStream(Pack.GetMemoryStream(EntryName), format);
}

void StoreProgramIcons(TResourceStream& Pack)
{
    // The extension is added here and cut off again in LoadProgramIcons: "IconDash[Hot]" is stored
    // as "IconDash[Hot].tga". The two must change together.
    for (const auto& object : ImageManager->ImageObjects)
        SaveSurfaceToPack(Pack, object->Name + ".tga", *object->Surface);
}

void LoadProgramIcons(TResourceStream& Pack)
{
    // Entries with another extension are passed over, so the pack may hold other files too.
    for (const TResourceStreamFileEntry& entry : Pack.GetFiles())
        if (HasTgaExtension(entry.Name))
            ImageManager->Add(entry.Name.substr(0, entry.Name.size() - 4), LoadSurfaceFromPack(Pack, entry.Name));
}

// The folder is read at the time of the call, so CommonResourcesFolder must be set before.
bool RegisterProgramIcons() { return RegisterProgramIcons(CommonResourcesFolder); }

bool RegisterProgramIcons(const std::filesystem::path& Folder)
{
    // Replaces an earlier manager, which ends the life of the surfaces taken from it.
    ImageManager = std::make_unique<TImageManager>();
    const std::filesystem::path packPath = Folder / ProgramIconsPackName;
    std::error_code ec;
    // With ec, exists reports an error as false instead of throwing, so a folder that cannot be
    // read leads to drawing. The reading pack is local to TryLoadPack and gone before the same
    // path is opened for writing.
    if (std::filesystem::exists(packPath, ec) && TryLoadPack(packPath))
        return false;
    TResourceStream pack(packPath, TFileMode::fmWrite);
    // Must be the value TryLoadPack compares with, or the icons would be drawn again at each
    // start.
    pack.Version = ProgramIconsVersion;
    CreateProgramIcons();
    StoreProgramIcons(pack);
    // The icons are drawn: a cache that cannot be written is drawn again next time.
    try {
        // ec is not looked at here; what counts is whether Close succeeds.
        std::filesystem::create_directories(Folder, ec);
        pack.Close();
    } catch (const std::exception& e) {
        LogLine(std::string("Program icons not stored: ") + e.what());
    }
    // True means drawn, even when the pack could not be written.
    return true;
}

// Destroys the surfaces with the manager and leaves the pointer null, so windows must have let go
// of their icons by then.
void FreeProgramIcons() { ImageManager.reset(); }

}  // namespace vialtro
