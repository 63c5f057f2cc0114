#pragma once
// A drawing held in memory as a DXF document and saved as one ASCII DXF file.
//
// The document is built for one AutoCAD release. Its HEADER comes from the
// program's template (DxfTemplate.dxf in the common resources), every other
// section is generated: the nine symbol tables, the blocks (the model space's
// entities form the ENTITIES section) and the named-object dictionary tree.
// Every table, record, block, entity and object takes its handle from one
// counter when it is created; the next free handle becomes $HANDSEED.
//
// With AutoCAD 14 names of line types, styles, blocks and dictionary entries
// are upper-cased, and line weights, line-type scales, layouts and the
// dictionaries with default are left out.
#include "graphics/dxf/dxf_common.h"
#include "graphics/dxf/dxf_hatch.h"
#include "graphics/dxf/dxf_profile.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TDXF;
class TDXF_Block;
class TDXF_Entities;
class TDXF_Table;
class TDXF_Entity_Hatch;
class TDXF_Entity_Insert;
class TDXF_Entity_Attrib;

// ---------------------------------------------------------------- line types

struct TDXF_LineTypeDesc {
    std::string Name;
    std::string Description;
    std::vector<double> Dashes;  // drawing units: > 0 dash, < 0 gap, 0 dot
    void AddDash(double r) { Dashes.push_back(r); }
    // " 73" count, " 40" length, "49"/" 74" per element.
    void AsText(TFileStringList& aStrings) const;
};

class TDXF_LineTypesDefinitions {
public:
    // "ByLayer", "ByBlock", "Continuous".
    TDXF_LineTypesDefinitions();
    TDXF_LineTypeDesc& AddLineType(std::string aName, std::string aDescription, std::vector<double> aDashes);
    // Exactly that name (case counts), else "ByLayer".
    const TDXF_LineTypeDesc& GetLineType(std::string_view aName) const;
    // The text before the first comma, which aStr loses with the comma.
    static std::string GetToken(std::string& aStr);
    std::vector<std::unique_ptr<TDXF_LineTypeDesc>> LineTypes;
};

// ---------------------------------------------------------------- tables

class TDXF_Table_Item {
public:
    TDXF_Table_Item(TDXF_Table& Owner, std::string aName);
    virtual ~TDXF_Table_Item() = default;
    virtual void AsText(TFileStringList& aStrings) const = 0;
    TDXF& MyDXF() const;

    uint32_t Handle = 0;
    TDXF_Table* OwnerTable;
    std::string Name;

protected:
    // " 0" type, " 5", " 330", the two subclass markers.
    void Begin(TFileStringList& aStrings, std::string_view Type, std::string_view Subclass) const;
};

class TDXF_Table {
public:
    TDXF_Table(TDXF& Owner, std::string aName);
    void AsText(TFileStringList& aStrings) const;
    // The first record of exactly that name (case counts, or case ignored).
    TDXF_Table_Item* Find(std::string_view aName, bool IgnoreCase = false) const;
    template <class T, class... A>
    T& Add(A&&... args)
    {
        auto item = std::make_unique<T>(*this, std::forward<A>(args)...);
        T& ref = *item;
        Items.push_back(std::move(item));
        return ref;
    }

    std::vector<std::unique_ptr<TDXF_Table_Item>> Items;
    TDXF* OwnerDXF;
    uint32_t Handle = 0;
    std::string Name;
};

class TDXF_Layer : public TDXF_Table_Item {
public:
    TDXF_Layer(TDXF_Table& Owner, std::string aName, int32_t aColor);
    void AsText(TFileStringList& aStrings) const override;
    int32_t Color;
    std::string LineType;
    int32_t LineWeight = -3;
};

class TDXF_VPort : public TDXF_Table_Item {
public:
    TDXF_VPort(TDXF_Table& Owner, std::string aName, double aCenterX, double aCenterY, double aWidthX,
               double aWidthY);
    void AsText(TFileStringList& aStrings) const override;
    double CenterX, CenterY, WidthX, WidthY;
};

class TDXF_LineType : public TDXF_Table_Item {
public:
    TDXF_LineType(TDXF_Table& Owner, const TDXF_LineTypeDesc& aProfile);
    void AsText(TFileStringList& aStrings) const override;
    const TDXF_LineTypeDesc* Profile;
};

class TDXF_TextStyle : public TDXF_Table_Item {
public:
    TDXF_TextStyle(TDXF_Table& Owner, std::string aName, std::string aFontName);
    void AsText(TFileStringList& aStrings) const override;
    std::string FontName;
};

class TDXF_AppID : public TDXF_Table_Item {
public:
    using TDXF_Table_Item::TDXF_Table_Item;
    void AsText(TFileStringList& aStrings) const override;
};

class TDXF_BlockRecord : public TDXF_Table_Item {
public:
    TDXF_BlockRecord(TDXF_Table& Owner, std::string aName, std::string aLayoutName);
    void AsText(TFileStringList& aStrings) const override;
    std::string LayoutName;
};

// ---------------------------------------------------------------- entities

class TDXF_Entity_Item {
public:
    explicit TDXF_Entity_Item(TDXF_Entities& Owner);
    virtual ~TDXF_Entity_Item() = default;
    // The whole record.
    virtual void AsText(TFileStringList& aStrings) = 0;
    // Whether every coordinate is finite; an entity that is not is left out.
    virtual bool Finite() const = 0;
    // The kinds that the list writes in sequences (attributes after their
    // block reference); null for the others.
    virtual TDXF_Entity_Attrib* AsAttrib() { return nullptr; }
    virtual const TDXF_Entity_Insert* AsInsert() const { return nullptr; }
    // Whether the entity is only the path of its hatch, not written itself.
    virtual bool OnlyAHatchsPath() const { return false; }

    uint32_t Handle;
    int32_t Color;
    std::string LayerName;
    std::string LineType;
    int32_t LineWeight;
    double LineFactor;
    TDXF_Entities* OwnerEntity;

protected:
    // The common group: " 5", " 330", layer, line type, colour, weight, scale.
    void Common(TFileStringList& aStrings) const;
    void Common(TFileStringList& aStrings, uint32_t Owner) const;
};

// An entity that can bound a hatch.
class TDXF_Boundary_Entity : public TDXF_Entity_Item {
public:
    using TDXF_Entity_Item::TDXF_Entity_Item;
    TDXF_Entity_Hatch& HatchFill(std::string_view aPatern, double aScale, double aAngle);
    // The boundary path of a HATCH record.
    virtual void WriteBoundary(TFileStringList& aStrings) const = 0;
    bool OnlyAHatchsPath() const override { return BoundaryOnly; }
    // A fill drawn without its outline: its hatch holds the path, which is
    // no entity of the file (the hatch is then not associative).
    bool BoundaryOnly = false;
};

class TDXF_Entity_Line : public TDXF_Entity_Item {
public:
    using TDXF_Entity_Item::TDXF_Entity_Item;
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
};

// Two coordinates a file holds as one: equal to a nanometre, or to the
// thirteenth digit of their size.
inline bool DxfSameCoordinate(double a, double b) { return std::abs(a - b) <= 1e-9 + 1e-13 * (std::abs(a) + std::abs(b)); }

struct TDXF_Polyline_Point {
    double X = 0, Y = 0, Bulge = 0;
};

class TDXF_Entity_PolyLine : public TDXF_Boundary_Entity {
public:
    using TDXF_Boundary_Entity::TDXF_Boundary_Entity;
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    void WriteBoundary(TFileStringList& aStrings) const override;
    // A vertex on the last one (to the last digits of its coordinates) is
    // that vertex again: it starts the next segment with its bulge, and no
    // segment of no length is written, whose bulge a reader would take for
    // a whole circle or divide by.
    void AddPoint(double aX, double aY, double aBulge)
    {
        if (!Points.empty() && DxfSameCoordinate(Points.back().X, aX) && DxfSameCoordinate(Points.back().Y, aY))
            Points.back().Bulge = aBulge;
        else
            Points.push_back({aX, aY, aBulge});
    }
    std::vector<TDXF_Polyline_Point> Points;
    bool Closed = false;
    double Elevation = 0;
};

struct TDXF_Polyline_Point3D {
    uint32_t Handle = 0;
    double X = 0, Y = 0, Z = 0, Bulge = 0;
};

class TDXF_Entity_PolyLine3D : public TDXF_Boundary_Entity {
public:
    explicit TDXF_Entity_PolyLine3D(TDXF_Entities& Owner);
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    void WriteBoundary(TFileStringList& aStrings) const override;
    // The vertex takes its handle at once; one on the last vertex is that
    // vertex again, as in TDXF_Entity_PolyLine.
    void AddPoint(double aX, double aY, double aZ, double aBulge);
    std::vector<TDXF_Polyline_Point3D> Points;
    bool Closed = false;
    uint32_t EndSeqHandle;
};

class TDXF_Entity_Text : public TDXF_Entity_Item {
public:
    using TDXF_Entity_Item::TDXF_Entity_Item;
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    std::string Text;
    std::string StyleName = "Standard";
    double X = 0, Y = 0, Z = 0, Height = 0, Angle = 0;
    int32_t HorAlignment = 0, VerAlignment = 0;
};

// An attribute of the INSERT (with Attributes set) that it follows; one
// that follows none is left out.
class TDXF_Entity_Attrib : public TDXF_Entity_Text {
public:
    using TDXF_Entity_Text::TDXF_Entity_Text;
    void AsText(TFileStringList& aStrings) override;
    TDXF_Entity_Attrib* AsAttrib() override { return this; }
    const TDXF_Entity_Insert* OwnerInsert = nullptr;  // set while written
};

class TDXF_Entity_3Dface : public TDXF_Entity_Item {
public:
    using TDXF_Entity_Item::TDXF_Entity_Item;
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0, X3 = 0, Y3 = 0, Z3 = 0, X4 = 0, Y4 = 0, Z4 = 0;
};

class TDXF_Entity_MText : public TDXF_Entity_Item {
public:
    using TDXF_Entity_Item::TDXF_Entity_Item;
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    std::string Text;
    std::string FontName = "Times New Roman";
    std::string StyleName = "Standard";
    double X = 0, Y = 0, Z = 0, Height = 0, Width = -1, Angle = 0;
    bool Bold = false, Italic = false, UnderLine = false;
    int32_t TextAlign = 0;
};

class TDXF_Entity_Circle : public TDXF_Boundary_Entity {
public:
    using TDXF_Boundary_Entity::TDXF_Boundary_Entity;
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    void WriteBoundary(TFileStringList& aStrings) const override;
    double X = 0, Y = 0, Z = 0, Radius = 0;

protected:
    // The record up to the radius, of that type.
    void WriteCircle(TFileStringList& aStrings, std::string_view Type) const;
    // One arc edge of a boundary path, degrees.
    void WriteArcEdge(TFileStringList& aStrings, double From, double To) const;
};

class TDXF_Entity_Arc : public TDXF_Entity_Circle {
public:
    using TDXF_Entity_Circle::TDXF_Entity_Circle;
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    void WriteBoundary(TFileStringList& aStrings) const override;
    double StartAngle = 0, EndAngle = 0;  // degrees
};

class TDXF_Entity_Ellipse : public TDXF_Boundary_Entity {
public:
    using TDXF_Boundary_Entity::TDXF_Boundary_Entity;
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    void WriteBoundary(TFileStringList& aStrings) const override;
    // The major radius first (Rotate turned by 90 when the radii swap) and
    // the major-axis vector.
    void Normalize();
    double X = 0, Y = 0, Z = 0, vX = 0, vY = 0, vZ = 0;
    double RadiusHor = 0, RadiusVer = 0, Rotate = 0, StartAngle = 0, EndAngle = 360;  // degrees
};

class TDXF_Entity_Point : public TDXF_Entity_Item {
public:
    using TDXF_Entity_Item::TDXF_Entity_Item;
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    double X = 0, Y = 0, Z = 0;
};

// With Attributes set, the ATTRIB entities created right after it are its
// attributes, closed by an end-of-sequence marker.
class TDXF_Entity_Insert : public TDXF_Entity_Item {
public:
    explicit TDXF_Entity_Insert(TDXF_Entities& Owner);
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    const TDXF_Entity_Insert* AsInsert() const override { return this; }
    // The SEQEND after its attributes.
    void EndSequence(TFileStringList& aStrings) const;
    double BaseX = 0, BaseY = 0, BaseZ = 0, Angle = 0;
    int32_t Attributes = 0;
    std::string BlockName;
    uint32_t EndSeqHandle;
};

class TDXF_Entity_Hatch : public TDXF_Entity_Item {
public:
    TDXF_Entity_Hatch(TDXF_Entities& Owner, std::string_view aPatern, const TDXF_Boundary_Entity* aBoundaries);
    void AsText(TFileStringList& aStrings) override;
    bool Finite() const override;
    double Angle = 0, Scale = 1;
    std::string PaternName;
    const TDXF_HatchPatern* Description;
    const TDXF_Boundary_Entity* BoundariesObject;
};

class TDXF_Entities {
public:
    explicit TDXF_Entities(TDXF_Block& Owner) : OwnerBlock(&Owner) {}
    // Every entity in order of creation; those with a coordinate that is not
    // finite are left out, with a line in the log.
    void AsText(TFileStringList& aStrings);
    uint32_t AssignHandle();
    TDXF& MyDXF() const;

    TDXF_Entity_Line& AddLine(double aX1, double aY1, double aX2, double aY2);
    TDXF_Entity_Line& AddLine3D(double aX1, double aY1, double Z1, double aX2, double aY2, double Z2);
    TDXF_Entity_PolyLine& AddPolyLine();
    TDXF_Entity_PolyLine& AddRect(double aX1, double aY1, double aX2, double aY2);
    TDXF_Entity_PolyLine3D& AddPolyLine3D();
    TDXF_Entity_Text& AddText(std::string_view aText, double aHeight, double aX, double aY);
    TDXF_Entity_Attrib& AddAttrib(std::string_view aText, double aHeight, double aX, double aY);
    TDXF_Entity_MText& AddMText(std::string_view aText, double aHeight, double aX, double aY);
    TDXF_Entity_3Dface& Add3Dface(double aX1, double aY1, double aZ1, double aX2, double aY2, double aZ2, double aX3,
                                  double aY3, double aZ3, double aX4, double aY4, double aZ4);
    TDXF_Entity_Circle& AddCircle(double aX, double aY, double aRadius);
    TDXF_Entity_Arc& AddArc(double aX, double aY, double aRadius, double aStartAngle, double aEndAngle);
    TDXF_Entity_Ellipse& AddEllipse(double aX, double aY, double aRadiusHor, double aRadiusVer);
    TDXF_Entity_Point& AddPoint(double aX, double aY, double aZ);
    // Null for the model and paper space blocks.
    TDXF_Entity_Insert* AddInsert(std::string_view aBlockName, double aX1, double aY1, double aZ1);
    // Raises EDxfError when the document has no hatch pattern at all.
    TDXF_Entity_Hatch& AddHatch(std::string_view aPatern, const TDXF_Boundary_Entity& aBoundaries);

    TDXF_Block* OwnerBlock;
    std::vector<std::unique_ptr<TDXF_Entity_Item>> Items;
    // Entities left out by the last AsText.
    int64_t LeftOut = 0;

private:
    template <class T>
    T& Add()
    {
        auto e = std::make_unique<T>(*this);
        T& ref = *e;
        Items.push_back(std::move(e));
        return ref;
    }
};

// ---------------------------------------------------------------- blocks

class TDXF_Block {
public:
    TDXF_Block(TDXF& Owner, std::string aName, std::string aLayerName);
    void AsText(TFileStringList& aStrings);

    TDXF_Entities Entities;
    TDXF* OwnerDXF;
    std::string Name;
    uint32_t Handle = 0, EndHandle = 0;
    std::string LayerName;
    uint32_t BlockRecordHandle = 0;
    double BaseX = 0, BaseY = 0, BaseZ = 0;
};

// ---------------------------------------------------------------- objects

class TDXF_Dictionary;

class TDXF_DictionaryItem {
public:
    TDXF_DictionaryItem(TDXF_Dictionary* aOwnerDict, TDXF& aOwnerDXF, std::string aName);
    virtual ~TDXF_DictionaryItem() = default;
    virtual void AsText(TFileStringList& aStrings) = 0;
    // " 3" name, " 350" handle.
    void DictionaryEntry(TFileStringList& aStrings) const;

    TDXF_Dictionary* OwnerDict;
    TDXF* OwnerDXF;
    uint32_t OwnerHandle = 0;
    uint32_t Handle = 0;
    std::string Name;

protected:
    void Reactors(TFileStringList& aStrings) const;
};

class TDXF_Dictionary : public TDXF_DictionaryItem {
public:
    using TDXF_DictionaryItem::TDXF_DictionaryItem;
    void AsText(TFileStringList& aStrings) override;
    std::vector<std::unique_ptr<TDXF_DictionaryItem>> Items;

protected:
    void WriteEntries(TFileStringList& aStrings);
};

class TDXF_DictionaryWDFLT : public TDXF_Dictionary {
public:
    using TDXF_Dictionary::TDXF_Dictionary;
    void AsText(TFileStringList& aStrings) override;
};

class TDXF_Dictionary_Layout : public TDXF_DictionaryItem {
public:
    TDXF_Dictionary_Layout(TDXF_Dictionary* aOwnerDict, TDXF& aOwnerDXF, std::string aName,
                           std::string aPaperSpaceBlockRecord);
    void AsText(TFileStringList& aStrings) override;
    const TLayoutObject_Desc* LayoutDesc;
    std::string PaperSpaceBlockRecord;
};

class TDXF_Dictionary_MLineStyle : public TDXF_DictionaryItem {
public:
    using TDXF_DictionaryItem::TDXF_DictionaryItem;
    void AsText(TFileStringList& aStrings) override;
};

class TDXF_Dictionary_AcDbPlaceHolder : public TDXF_DictionaryItem {
public:
    using TDXF_DictionaryItem::TDXF_DictionaryItem;
    void AsText(TFileStringList& aStrings) override;
};

// ---------------------------------------------------------------- document

// The template of a release in the common resources folder: AutoCAD 2000
// (AC1015, the Greek code page) below AutoCAD 2007, AutoCAD 2007 (AC1021,
// UTF-8) from then on.
std::string DxfTemplateFileName(TAcadVersion aAcadVersion);
std::filesystem::path DxfTemplatePath(TAcadVersion aAcadVersion);

class TDXF {
public:
    // Builds the whole document from the template of the common resources
    // folder (or the given one): Ready only when every part is there; a
    // template that is missing or unreadable leaves Ready false with
    // NotReadyReason telling why.
    explicit TDXF(TAcadVersion aAcadVersion);
    TDXF(TAcadVersion aAcadVersion, const std::filesystem::path& TemplateFile);
    TDXF(const TDXF&) = delete;
    TDXF& operator=(const TDXF&) = delete;
    ~TDXF();

    // Writes the file beside its target and renames it over the target only
    // when all of it is written. Raises EDxfError (a document that is not
    // Ready, or a write error).
    void SaveToFile(const std::filesystem::path& fName);

    uint32_t AssignHandleNo() { return NextHandle++; }
    std::string AssignHandle() { return DxfHandleText(AssignHandleNo()); }
    bool LineTypeLoaded(std::string_view aName) const;
    // The name of the LTYPE record for that definition (created when
    // missing); "ByLayer" when no definition has exactly that name.
    std::string AddLineType(std::string_view Name);
    void AddLayer(std::string_view Name, std::string_view aLineType, int32_t aColor);
    bool LayerExists(std::string_view aName) const;
    void SetLayer(std::string_view aName);
    void AddVPort(std::string_view Name, double CenterX, double CenterY, double WidthX, double WidthY);
    void AddTextStyle(std::string_view Name, std::string_view FontName);
    void AddAppID(std::string_view Name);
    TDXF_Block& AddBlock(std::string_view Name);
    TDXF_Dictionary& AddDictionary(TDXF_Dictionary* aOwnerDict, std::string_view aName);
    TDXF_DictionaryWDFLT& AddDictionaryWDFLT(TDXF_Dictionary* aOwnerDict, std::string_view aName);
    TDXF_Dictionary_Layout& AddDictionary_Layout(std::string_view aName, std::string_view PaperSpaceBlockRecord);
    TDXF_Dictionary_MLineStyle& AddDictionary_MLineStyle(std::string_view aName);
    TDXF_Dictionary_AcDbPlaceHolder& AddDictionary_AcDbPlaceHolder(std::string_view aName);
    void SetColor(int32_t aColor);
    void SetLineType(std::string_view aName);
    void SetLineWeight(int32_t aLW);
    void SetLineFactor(double aLF, double maskWidth);
    void SetFillColor(int32_t aColor);
    void SetFillStyle(int32_t aStyle) { CurrentFillStyle = aStyle; }
    void SetFillOffset(double aOffsetX, double aOffsetY)
    {
        CurrentFillOffsetX = aOffsetX;
        CurrentFillOffsetY = aOffsetY;
    }
    void SetFillAngle(double aAngle) { CurrentFillAngle = aAngle; }
    void SetFillScale(double aScale) { CurrentFillScale = aScale; }
    // The block of that name (case counts), null when absent.
    TDXF_Block* FindBlock(std::string_view Name) const;

    bool Ready = false;
    std::string NotReadyReason;
    TAcadVersion AcadVersion;
    std::string CurrentLayer = "0";
    int32_t CurrentLineW = -1;
    int32_t CurrentColor = -1;
    std::string CurrentLineType = "ByLayer";
    double CurrentLineFactor = 1;
    int32_t CurrentFillColor = -1, CurrentFillStyle = 0;
    double CurrentFillOffsetX = 0, CurrentFillOffsetY = 0, CurrentFillAngle = 0, CurrentFillScale = 1;
    TDXF_Entities* Entities = nullptr;  // of "*Model_Space"
    TDXF_File ProfileDXF;
    std::unique_ptr<TDXF_Dictionary> NameObjectDict;
    TDXF_Dictionary* LayoutDict = nullptr;
    TDXF_Dictionary* PlotStyleName = nullptr;
    TDXF_Dictionary* MLineStyleDict = nullptr;
    TDXF_HatchesDefinitions HatchesDef;
    TDXF_LineTypesDefinitions LineTypeDef;
    TDXF_Layer* CurrentLayerO = nullptr;
    std::unique_ptr<TDXF_Table> ViewPorts, LineTypes, Layers, TextStyles, Views, UCSs, AppIDs, DimensionStyles,
        BlockRecords;
    std::vector<std::unique_ptr<TDXF_Block>> Blocks;
    std::vector<TDXF_DictionaryItem*> Temporary;
    uint32_t NextHandle = 1;

private:
    void Build();
};

}  // namespace vialtro
