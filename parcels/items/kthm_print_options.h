#pragma once
// How the parcels work is printed and written to DXF: a pen and a layer for
// each kind of outline, a fill colour and a layer for each kind of part
// area, and the font and layer of parcel names and vertex numbers. Colours
// have red in the lowest byte, as the output drivers take them.
#include "engine/state.h"

#include <cstdint>
#include <string>

namespace vialtro {
class TStream;
}

namespace vialtro::parcels {

class TKthmPrintOptions {
public:
    struct TLinePrintOptions {
        bool Printable = true;
        int32_t LineColor = 0xFFFFFF;
        int32_t LineType = 1;
        int32_t LineWidth = 10;
        std::string Layer = "A_LAYER";
        void SaveToStream(vialtro::TStream& St) const;
        bool LoadFromStream(vialtro::TStream& St);
    };
    struct TAreaPrintOptions {
        bool Printable = true;
        int32_t AreaColor = 0xFFFFFF;
        std::string Layer = "ΚΤΗΜ";
        void SaveToStream(vialtro::TStream& St) const;
        bool LoadFromStream(vialtro::TStream& St);
    };
    struct TLetterPrintOptions {
        bool Printable = true;
        int32_t Color = 0xFFFFFF;
        std::string FontName = "Arial";
        double FontSize = 0.1;
        // Not stored: loading keeps it.
        polyra::vcTFontStyles FontStyle{};
        std::string Layer = "ANNOTATION";
        void SaveToStream(vialtro::TStream& St) const;
        bool LoadFromStream(vialtro::TStream& St);
    };
    struct TGenSettings {
        bool Printable = true;
        void SaveToStream(vialtro::TStream& St) const;
        bool LoadFromStream(vialtro::TStream& St);
    };

    TKthmPrintOptions();

    // One record holding the options' records.
    void SavetoStream(vialtro::TStream& St) const;
    // False when a record is missing or short; what came whole is kept.
    bool LoadFromStream(vialtro::TStream& St);

    TGenSettings GenSettings;
    TLinePrintOptions Apal;
    TLinePrintOptions Epiv;
    TLinePrintOptions OldRoad;
    TLinePrintOptions Kthmata;
    TAreaPrintOptions EpivArea;
    TAreaPrintOptions ApalEpivArea;
    TAreaPrintOptions TrigonoArea;
    TLetterPrintOptions Indices;
    TLetterPrintOptions KthmNames;
};

}  // namespace vialtro::parcels
