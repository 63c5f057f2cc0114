#pragma once
// Property types: what makes two properties of different objects "the same"
// when the inspector shows several selected objects and merges their rows.
// Each type has an identity, given out in registration order, and a display
// name in the start-up language. Equal names do not make equal types.
#include <array>
#include <string>

namespace vialtro {

struct TPropertyType {
    int GUID = 0;       // unique among all property types
    std::string Name;   // nominative
    std::string NameG;  // genitive, carried with the property
};

// The last identity given; 0 until the table is built.
extern int PropertyTypeCounter;

void RegisterPropertyType(TPropertyType& type, std::string name, std::string nameG);

constexpr int PropertyTypeCount = 202;
// Registers the 202 property types of the program, identities 1 to 202.
void BuildPropertyTypes();
// The property type of an identity, 1 to PropertyTypeCount.
TPropertyType& PropertyType(int guid);

// The identities that the program's registrations use.
enum TPropertyTypeId : int {
    ptPointX = 2, ptPointY = 3, ptPointZ = 4,
    ptColor = 5,
    ptVertexName = 20,
    ptLayer = 21,
    ptTerrain = 22, ptTerrainOptions = 23,
    ptLineType = 28, ptLineWidth = 29,
    ptLayerVisible = 66, ptLayerSelectable = 67, ptLayerPrintable = 70,
    ptVertexX = 72, ptVertexY = 73,
    ptTypicalLevel = 128, ptTypicalLineWidth = 129, ptTypicalUniform = 135,
    ptSectionDx = 140, ptSectionHeight = 141,
    ptProfileDistance = 148, ptProfileHeight = 149,
};

}  // namespace vialtro
