#pragma once
// The program's icons by name: a list of named surfaces that every window
// takes its icons from, and the start-up step that fills it, from the icon
// pack "ResourcesR2.dat" in the common resources folder or, when that pack
// is missing, of another version (another drawing) or damaged, by drawing
// every icon and writing the pack anew.
//
// Icon names are a base name and a variant in brackets: "[]" normal,
// "[Disabled]" grey; the docking icons also have "[Hot]" and "[Down]".
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TResourceStream;

struct TImageManagerObject {
    std::string Name;
    std::unique_ptr<polyra::vcTSurface> Surface;
    ~TImageManagerObject();
};

class TImageManager {
public:
    TImageManager();
    ~TImageManager();
    // The surface of the name (ASCII case ignored), or null.
    polyra::vcTSurface* Find(std::string_view Name) const;
    // As Find; a missing name raises "TImageManager.Get: %s not found".
    polyra::vcTSurface& Get(std::string_view Name) const;
    // Takes the surface; a name Find knows raises "TImageManager.Add: %s already exists".
    TImageManagerObject& Add(std::string_view Name, std::unique_ptr<polyra::vcTSurface> Surface);
    int32_t Count() const { return static_cast<int32_t>(ImageObjects.size()); }
    const TImageManagerObject& Item(int32_t Index) const { return *ImageObjects.at(static_cast<size_t>(Index)); }
    void Clear() { ImageObjects.clear(); }

    std::vector<std::unique_ptr<TImageManagerObject>> ImageObjects;
};

// The program-wide manager, from RegisterProgramIcons to FreeProgramIcons.
extern std::unique_ptr<TImageManager> ImageManager;

// "[" + "Disabled" (flag 1) or else "Hot" (2) or else "Down" (4) + "]".
std::string ButtonStateSuffix(int32_t State);

// The revision of the icons' drawing, written as the pack's version: a pack
// of any other revision holds icons of another drawing and is drawn again.
// Raise it (a date) whenever a drawing changes; the icon tests pin the
// drawing's fingerprint to it. 20211021 was the drawing with the icon kit's
// own stroker.
constexpr int32_t ProgramIconsVersion = 20261217;
inline constexpr const char* ProgramIconsPackName = "ResourcesR2.dat";

// The start-up step, with the pack in Folder (CommonResourcesFolder when
// none is given). Returns true when the icons were drawn (and the pack
// written), false when they were loaded.
bool RegisterProgramIcons();
bool RegisterProgramIcons(const std::filesystem::path& Folder);
void FreeProgramIcons();

// Draws every family into ImageManager, in the pack's order.
void CreateProgramIcons();
void StoreProgramIcons(TResourceStream& Pack);
void LoadProgramIcons(TResourceStream& Pack);
void SaveSurfaceToPack(TResourceStream& Pack, const std::string& EntryName, const polyra::vcTSurface& Surface);
std::unique_ptr<polyra::vcTSurface> LoadSurfaceFromPack(TResourceStream& Pack, const std::string& EntryName);

}  // namespace vialtro
