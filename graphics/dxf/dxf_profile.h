#pragma once
// The DXF template of a document: the HEADER section that every written file
// copies (with the current layer set to "0", the insertion units to metres
// and a placeholder for the handle seed), an empty CLASSES section, and the
// LAYOUT objects of the template's OBJECTS section, which the objects writer
// copies with their handles replaced. Everything else of the template is
// dropped.
#include "graphics/dxf/dxf_common.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// The 15 characters that stand for the handle seed until the file is saved.
inline constexpr std::string_view HandleSeedPlaceholder = "123456789ABCDEF";

// One LAYOUT object of the template. A place p names the line pair that ends
// just before line p: its code line is p - 2, its value line p - 1; -1 none.
struct TLayoutObject_Desc {
    std::string Name;
    std::vector<std::string> Desctiption;  // whole pairs, from the " 0" line on
    int32_t HandlePos = -1;
    int32_t PaperSpaceBlockRecord = -1;
    int32_t OwnerPointerPos = -1;
    int32_t OwnerPointerPos2 = -1;
};

class TDXF_File {
public:
    // Loads the template; a file that cannot be read or is not a sequence of
    // group-code and value pairs raises EDxfError (nothing is kept then).
    void LoadFromFile(const std::filesystem::path& fName);
    // The same of a template's text.
    void LoadFromText(std::string_view Text);

    // The line cursor over the loaded lines.
    void ResetPos() { Pos = 0; }
    void AdvancePos();
    bool EOF_() const { return Pos >= static_cast<int32_t>(Lines.size()) - 1; }
    std::string ReadString();
    // Raises EDxfError when the line is not a decimal integer.
    int32_t ReadInt();
    double ReadReal();
    // Reads pairs from the cursor on until one matches (trimmed, case
    // ignored); then the cursor stands after it.
    bool FindSequence(std::string_view a, std::string_view b);

    // By name (case ignored), else the last "MODEL", else the first; null
    // when there are none.
    const TLayoutObject_Desc* GetLayoutDesc(std::string_view aName) const;

    // Sets a point variable of the header ("$EXTMIN"): the values of its
    // 10, 20 and 30 groups; false when the header has no such variable.
    bool SetHeaderPoint(std::string_view Name, double X, double Y, double Z);
    // Writes the header; the stream position after the line "5" that
    // follows "$HANDSEED", or -1.
    int64_t WriteHeader(TFileStringList& aString, std::string_view HandleSeed) const;
    void WriteClasses(TFileStringList& aString) const;

    std::vector<std::string> Lines;  // the loaded text
    std::vector<std::unique_ptr<TLayoutObject_Desc>> Layouts;
    int32_t Pos = 0;
    std::vector<std::string> Header;
    std::vector<std::string> Classes;
    int32_t HandleSeedPos = -1;

private:
    void Load();
};

}  // namespace vialtro
