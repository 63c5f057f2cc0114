#pragma once
// The print preferences of a cross-section set: the candidate scales, how
// many sections a page takes and in which order it is filled, how far the
// printed ground reaches, spacings and page margins, the dimensioning
// options, the two title texts, where the red-line height comes from, the
// virtual DXF page, and the eleven print layers that give every kind of
// drawn element its pen, font, decimals and DXF layer name.
//
// They are kept per set in the project (the set's descriptor followed by
// "_PrintPrefs") and as the user's defaults in VialtroPrn.ini of the
// settings folder (PelvoPrn.ini when that is missing). Both are outside
// input: a value that cannot be right (a scale, spacing, page size or font
// size that is not a positive number, a margin or distance that is negative
// or not a number, a layer code outside 0..10 or met twice) is replaced by
// its default, and after loading every code 0..10 has exactly one layer.
#include "document/cloneable.h"
#include "graphics/generic_output.h"
#include "geometry/unique_list.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vialtro {

class TKesFile;
class TMyIniFile;
class TStream;

inline constexpr int32_t SecLayerCount = 11;

// Print layer codes.
enum TSecLayerCode : int32_t {
    slRoadDescription = 0,
    slSecInfo = 1,
    slPosothtes = 2,
    slPerCent = 3,
    slDiastaseis = 4,
    slHRef = 5,
    slVAxes = 6,
    slDxH = 7,
    slBoxes = 8,
    slKlimaka = 9,
    slSideSlopesDim = 10,
};

// One print layer; its DXF layer name is its key.
class TSecLayerItem : public TKeyItem {
public:
    TSecLayerItem();
    std::string_view ClassName() const override { return "TSecLayerItem"; }
    // One record: code, caption, name, line type, colour, width, printable,
    // font name, font size, decimals.
    bool LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;
    // All ten fields into Target, or into a new item.
    std::unique_ptr<TSecLayerItem> CopyTo(TSecLayerItem* Target = nullptr) const;

    int32_t code = 0;
    std::string Caption;
    std::string Name;
    int32_t LType = 0;  // 1 continuous, 2..6 dashed
    int32_t Color = 0;  // packed RGB
    int32_t LWidth = 0;  // 1/100 mm
    bool Printable = false;
    std::string FontName;
    double FontSize = 0;  // cm of paper
    int32_t Decs = 2;
};

// The caption and DXF layer name keys and the font size of a layer code's
// default (translated when the layer is made); codes outside 0..10 give
// empty keys and 0.1.
struct TSecLayerDefault {
    const char* Caption;
    const char* Name;
    double FontSize;
    int32_t LType;
};
const TSecLayerDefault& SecLayerDefault(int32_t code);

class TPrintPrefs : public TCloneable {
public:
    explicit TPrintPrefs(TCloneable* aOwner = nullptr);
    ~TPrintPrefs() override;

    // The defaults file read over the constructor's values.
    void DefValues();

    // The project record of the set with that descriptor: a missing record
    // leaves everything as it is; a damaged one marks the container corrupt.
    void Load(TKesFile& AF, std::string_view secDescriptor);
    void Save(TKesFile& AF, std::string_view secDescriptor) const;
    // The record and the layer list; false when the record is missing or
    // the list could not be read whole (what was read stays).
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

    // The defaults file: VialtroPrn.ini, else PelvoPrn.ini, of the settings
    // folder. Saving always writes VialtroPrn.ini.
    void LoadDefaults();
    void SaveDefaults() const;
    void LoadFrom(const TMyIniFile& ini);
    void SaveTo(TMyIniFile& ini) const;

    // Every code 0..10 given a layer (appended with line type 1, colour 0,
    // width 10), the captions of layers that stand at the position of their
    // code made the current translation, code 6 dashed (type 4).
    void UpdateDefLayers();
    // The title texts translated again.
    void RefreshAllNames();
    // The first layer of that code; nullptr when none.
    TSecLayerItem* Layer(int32_t code) const;
    int32_t LayerCount() const { return DefLayers.Count(); }
    TSecLayerItem* LayerAt(int32_t i) const;
    // Appended unless a layer of that name is there (then freed): its
    // position or -1.
    int32_t AddLayer(std::unique_ptr<TSecLayerItem> item);
    void ClearLayers() { DefLayers.Clear(); }
    // Every field, the layers copied.
    void CopyTo(TPrintPrefs& Target) const;

    std::string ScaleStr;
    std::string CSecNameStr;
    std::array<bool, 5> ScaleEnabled{false, true, true, false, false};
    std::array<int32_t, 5> Scale{50, 100, 200, 250, 500};
    int32_t DiatomesPerPageType = 2;  // 1 by count, 2 as many as fit
    int32_t DiatomesPerPageCount = 4;
    int32_t HorVerScan = 2;  // 1 horizontal, 2 vertical
    bool TrimByBank = true;
    bool TrimByAxis = false;
    double BankAr = 2, BankDe = 2;
    double AxisAr = 15, AxisDe = 15;
    double BetweenXcm = 0.5, BetweenYcm = 0.5;
    bool DimArrows = true;
    bool DimAtTop = false;
    double DimDycm = 0.3;
    bool DimYpomnhma = false;
    TPageMargins PageMarginsCm;
    int32_t HAxisFrom = 0;  // 0 profile, 1 section, 2 profile + offset
    uint8_t DxfStyle = 1;
    int32_t DxfVirtPageWidth = 841, DxfVirtPageHeight = 1189;  // mm

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    // Values that cannot be right replaced by their defaults; layers with a
    // code outside 0..10 or a repeated code dropped.
    void Sanitize();
    TUniqueList DefLayers{ktString};
};

// The record's block name for a set's descriptor.
std::string PrintPrefsBlockName(std::string_view secDescriptor);
// The defaults file that LoadDefaults reads.
std::filesystem::path PrintPrefsDefaultsFile();
// The suffixes of the DXF layers of axis, chainage and name texts.
std::string AxisLayerSuffix();
std::string KmPosLayerSuffix();
std::string NameLayerSuffix();

}  // namespace vialtro
