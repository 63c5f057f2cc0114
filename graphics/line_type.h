#pragma once
// Drawing line types: a name shown to the user and a dash-and-symbol pattern
// of the drawing engine. The program holds one list of them from start-up to
// exit: 52 built-in types (continuous, dashed, centre lines and the map
// symbols of topographic drawings), then the user-defined types that
// projects bring along in their DrawingLineTypes block.
//
// Line types are addressed by number: 0 is the drawing layer's own line type
// (the by-layer text), 1 to 52 the built-in types, 53 on the user-defined
// ones in the order they were added.
//
// The list is shared by all open projects, so a user-defined type keeps the
// number it got when it was first loaded, whatever project brought it.
// Loading a project's block therefore gives a remap from the numbers stored
// in that project to the numbers of the list, which the project's drawing
// applies to the line types of its items as it loads them.
//
// Block DrawingLineTypes (a record stream), written only when the list holds
// a user-defined type: record 1 the number of user-defined types (int32);
// record 2 for each of them in list order its name (ANSI text), the number
// of its pattern's dash and gap lengths (int32) and the lengths (doubles).
#include "engine/line_pattern.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TKesFile;

inline constexpr int32_t BuiltInLineTypeCount = 52;
inline constexpr const char* DrawingLineTypesBlock = "DrawingLineTypes";

class TLineType {
public:
    std::string Name;
    double Scale = 1;
    double Offset = 0;
    polyra::vcTLinePattern* Pattern = nullptr;  // not owned

    // The name is the translation of "Συνεχής", no pattern.
    TLineType();
    TLineType(std::string AName, polyra::vcTLinePattern* APattern);
};

// Makes the patterns and the list with the 52 built-in types, their names
// translated; at start-up, after the translation table is ready. Calling it
// again first frees what an earlier call made.
void CreateLineTypes();
// Frees the list, the patterns and the list's own shapes; at exit, before
// the engine frees its standard shapes, which the last three built-in types
// place along their dashes.
void FreeLineTypes();

// The list, in number order from 1.
const std::vector<std::unique_ptr<TLineType>>& LineTypes();
int32_t LineTypeCount();
// The line type of a number from 1; nullptr for 0 (by layer) and outside the list.
TLineType* LineTypeByNumber(int32_t number);
// The six simple patterns for other users of the engine, made from the
// masks FFFFFFFF, FF00FF00, FFFF0000, FFFF0180, FFF06660 and 11111111.
polyra::vcTLinePattern* SimpleLinePattern(int32_t index);

// Appends a type (scale 1, offset 0); its position in the list (its number
// minus one).
int32_t AddLineType(std::string_view name, polyra::vcTLinePattern* pattern);
// The user-defined types from number First on, taken out of the list (their
// patterns stay in the store); none when First is a built-in number or lies
// past the list. What an import added goes so when the import is undone.
std::vector<std::unique_ptr<TLineType>> TakeLineTypesFrom(int32_t First);
// Appends types taken out before, in their order; Types ends empty.
void PutBackLineTypes(std::vector<std::unique_ptr<TLineType>>& Types);
// A composite pattern of dash and gap lengths owned by the list's pattern
// store, which frees it with the line types.
polyra::vcTLinePattern* NewCompositeLinePattern(const std::vector<double>& lengths);

// 0 when the name is the by-layer text exactly; else the number of the
// first type whose name equals it, letters A to Z in any case (every other
// character exactly); -1 when none.
int32_t LineTypeIndexByName(std::string_view name);
// The texts of line-type choice lists: ByLayerText for 0, else the name of
// the type of that number (empty outside the list); and back, as
// LineTypeIndexByName.
std::string LineTypeText(int32_t descriptor);
int32_t LineTypeFromText(std::string_view text);
// The standard DXF names (exactly, letter case included): CONTINUOUS 1,
// ACAD_ISO02W100 2, ACAD_ISO03W100 3, ACAD_ISO10W100 4, ACAD_ISO14W100 5,
// ACAD_ISO07W100 6; -1 for any other name.
int32_t DxfLineTypeNumber(std::string_view name);

// The numbers a project stored, mapped to the numbers of the list.
class TLineTypeRemap {
public:
    // 0 to 52 stay; a user-defined number of the block gives the number of
    // the type of that name in the list; a number the block does not
    // define gives 1 (continuous).
    int32_t Map(int32_t stored) const;
    // The list number of the i-th user-defined type of the block.
    std::vector<int32_t> UserTypes;
    // The block was damaged; the types before the damage were read.
    bool Damaged = false;
};

// Writes the user-defined types into the container's DrawingLineTypes block,
// or removes a block left from before when there are none.
void SaveDrawingLineTypes(TKesFile& container);
// Adds the block's types whose names the list does not know yet. A missing
// block changes nothing. A damaged block adds what was read before the
// damage, is logged, marked in the result and marks the container corrupt.
TLineTypeRemap LoadDrawingLineTypes(TKesFile& container);

}  // namespace vialtro
