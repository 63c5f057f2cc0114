// The symbol tables, their records, the blocks and the line-type definitions.
#include "graphics/dxf/dxf.h"

#include "core/case_fold.h"

#include <cmath>

namespace vialtro {

namespace {

bool After14(const TDXF& d) { return d.AcadVersion > TAcadVersion::AutoCadv14; }

std::string NameFor(const TDXF& d, std::string_view name)
{
    return After14(d) ? DxfSingleLineText(name) : DxfUpper(DxfSingleLineText(name));
}

}  // namespace

// ---- line types

void TDXF_LineTypeDesc::AsText(TFileStringList& aStrings) const
{
    double length = 0;
    for (double d : Dashes)
        length += std::fabs(d);
    aStrings.AddInt(" 73", static_cast<int64_t>(Dashes.size()));
    aStrings.AddReal(" 40", length);
    for (double d : Dashes) {
        aStrings.AddReal("49", d);
        aStrings.Add(" 74", "0");
    }
}

TDXF_LineTypesDefinitions::TDXF_LineTypesDefinitions()
{
    AddLineType("ByLayer", "", {});
    AddLineType("ByBlock", "", {});
    AddLineType("Continuous", "Continuous Line", {});
}

TDXF_LineTypeDesc& TDXF_LineTypesDefinitions::AddLineType(std::string aName, std::string aDescription,
                                                          std::vector<double> aDashes)
{
    auto d = std::make_unique<TDXF_LineTypeDesc>();
    d->Name = std::move(aName);
    d->Description = std::move(aDescription);
    d->Dashes = std::move(aDashes);
    LineTypes.push_back(std::move(d));
    return *LineTypes.back();
}

const TDXF_LineTypeDesc& TDXF_LineTypesDefinitions::GetLineType(std::string_view aName) const
{
    for (const auto& d : LineTypes)
        if (d->Name == aName)
            return *d;
    return *LineTypes.front();
}

std::string TDXF_LineTypesDefinitions::GetToken(std::string& aStr)
{
    const size_t comma = aStr.find(',');
    std::string token;
    if (comma == std::string::npos) {
        token.swap(aStr);
    } else {
        token = aStr.substr(0, comma);
        aStr.erase(0, comma + 1);
    }
    return token;
}

// ---- tables

TDXF_Table::TDXF_Table(TDXF& Owner, std::string aName)
    : OwnerDXF(&Owner), Handle(Owner.AssignHandleNo()), Name(std::move(aName))
{
}

TDXF_Table_Item* TDXF_Table::Find(std::string_view aName, bool IgnoreCase) const
{
    for (const auto& r : Items)
        if (IgnoreCase ? SameTextIgnoringCase(r->Name, aName) : r->Name == aName)
            return r.get();
    return nullptr;
}

void TDXF_Table::AsText(TFileStringList& aStrings) const
{
    aStrings.Add(" 0", "TABLE");
    aStrings.Add(" 2", Name);
    aStrings.Add(" 5", DxfHandleText(Handle));
    aStrings.Add(" 330", "0");
    aStrings.Add(" 100", "AcDbSymbolTable");
    aStrings.AddInt(" 70", static_cast<int64_t>(Items.size()));
    for (const auto& r : Items)
        r->AsText(aStrings);
    aStrings.Add(" 0", "ENDTAB");
}

TDXF_Table_Item::TDXF_Table_Item(TDXF_Table& Owner, std::string aName)
    : Handle(Owner.OwnerDXF->AssignHandleNo()), OwnerTable(&Owner), Name(std::move(aName))
{
}

TDXF& TDXF_Table_Item::MyDXF() const { return *OwnerTable->OwnerDXF; }

void TDXF_Table_Item::Begin(TFileStringList& aStrings, std::string_view Type, std::string_view Subclass) const
{
    aStrings.Add(" 0", Type);
    aStrings.Add(" 5", DxfHandleText(Handle));
    aStrings.Add(" 330", DxfHandleText(OwnerTable->Handle));
    aStrings.Add(" 100", "AcDbSymbolTableRecord");
    aStrings.Add(" 100", Subclass);
}

TDXF_Layer::TDXF_Layer(TDXF_Table& Owner, std::string aName, int32_t aColor)
    : TDXF_Table_Item(Owner, std::move(aName)), Color(aColor)
{
}

void TDXF_Layer::AsText(TFileStringList& aStrings) const
{
    const TDXF& d = MyDXF();
    Begin(aStrings, "LAYER", "AcDbLayerTableRecord");
    aStrings.Add(" 2", DxfSingleLineText(Name));
    aStrings.Add(" 70", "0");
    aStrings.Add(" 62", DxfColorText(Color));
    aStrings.Add(" 6", DxfSingleLineText(LineType));
    if (After14(d)) {
        aStrings.AddInt(" 370", LineWeight < 0 ? -3 : LineWeight);
        const bool placeholder = d.PlotStyleName && !d.PlotStyleName->Items.empty();
        aStrings.Add(" 390", placeholder ? DxfHandleText(d.PlotStyleName->Items.front()->Handle) : "0");
    }
}

TDXF_VPort::TDXF_VPort(TDXF_Table& Owner, std::string aName, double aCenterX, double aCenterY, double aWidthX,
                       double aWidthY)
    : TDXF_Table_Item(Owner, std::move(aName)), CenterX(aCenterX), CenterY(aCenterY), WidthX(aWidthX),
      WidthY(aWidthY)
{
}

void TDXF_VPort::AsText(TFileStringList& aStrings) const
{
    Begin(aStrings, "VPORT", "AcDbViewportTableRecord");
    aStrings.Add("  2", DxfSingleLineText(Name));
    aStrings.Add(" 70", "     0");
    aStrings.Add(" 10", "0.0");
    aStrings.Add(" 20", "0.0");
    aStrings.Add(" 11", "1.0");
    aStrings.Add(" 21", "1.0");
    aStrings.AddReal(" 12", CenterX);
    aStrings.AddReal(" 22", CenterY);
    aStrings.AddReal(" 40", WidthY);
    aStrings.AddReal(" 41", WidthY != 0 ? WidthX / WidthY : 1.0);
    aStrings.Add(" 42", "50.0");
}

TDXF_LineType::TDXF_LineType(TDXF_Table& Owner, const TDXF_LineTypeDesc& aProfile)
    : TDXF_Table_Item(Owner, aProfile.Name), Profile(&aProfile)
{
}

void TDXF_LineType::AsText(TFileStringList& aStrings) const
{
    Begin(aStrings, "LTYPE", "AcDbLinetypeTableRecord");
    aStrings.Add(" 2", NameFor(MyDXF(), Profile->Name));
    aStrings.Add(" 70", "0");
    aStrings.Add(" 3", DxfSingleLineText(Profile->Description));
    aStrings.Add(" 72", "65");
    Profile->AsText(aStrings);
}

TDXF_TextStyle::TDXF_TextStyle(TDXF_Table& Owner, std::string aName, std::string aFontName)
    : TDXF_Table_Item(Owner, std::move(aName)), FontName(std::move(aFontName))
{
}

void TDXF_TextStyle::AsText(TFileStringList& aStrings) const
{
    Begin(aStrings, "STYLE", "AcDbTextStyleTableRecord");
    aStrings.Add(" 2", NameFor(MyDXF(), Name));
    aStrings.Add(" 70", "0");
    aStrings.Add(" 40", "0.0");
    aStrings.Add(" 41", "1.0");
    aStrings.Add(" 50", "0.0");
    aStrings.Add(" 71", "0");
    aStrings.Add(" 42", "2.5");
    aStrings.Add(" 3", DxfSingleLineText(FontName));
    aStrings.Add(" 4", "");
}

void TDXF_AppID::AsText(TFileStringList& aStrings) const
{
    Begin(aStrings, "APPID", "AcDbRegAppTableRecord");
    aStrings.Add(" 2", DxfSingleLineText(Name));
    aStrings.Add(" 70", "0");
}

TDXF_BlockRecord::TDXF_BlockRecord(TDXF_Table& Owner, std::string aName, std::string aLayoutName)
    : TDXF_Table_Item(Owner, std::move(aName)), LayoutName(std::move(aLayoutName))
{
}

void TDXF_BlockRecord::AsText(TFileStringList& aStrings) const
{
    const TDXF& d = MyDXF();
    std::string layout = "0";
    if (After14(d) && d.LayoutDict) {
        for (const auto& item : d.LayoutDict->Items)
            if (dynamic_cast<const TDXF_Dictionary_Layout*>(item.get()) && item->Name == LayoutName) {
                layout = DxfHandleText(item->Handle);
                break;
            }
    }
    Begin(aStrings, "BLOCK_RECORD", "AcDbBlockTableRecord");
    aStrings.Add(" 2", NameFor(d, Name));
    aStrings.Add(" 340", layout);
}

// ---- blocks

TDXF_Block::TDXF_Block(TDXF& Owner, std::string aName, std::string aLayerName)
    : Entities(*this), OwnerDXF(&Owner), Name(std::move(aName)), LayerName(std::move(aLayerName))
{
    Handle = Owner.AssignHandleNo();
    EndHandle = Owner.AssignHandleNo();
}

void TDXF_Block::AsText(TFileStringList& aStrings)
{
    const std::string name = NameFor(*OwnerDXF, Name);
    const std::string layer = DxfSingleLineText(LayerName);
    aStrings.Add(" 0", "BLOCK");
    aStrings.Add(" 5", DxfHandleText(Handle));
    aStrings.Add(" 330", DxfHandleText(BlockRecordHandle));
    aStrings.Add(" 100", "AcDbEntity");
    aStrings.Add(" 8", layer);
    aStrings.Add(" 100", "AcDbBlockBegin");
    aStrings.Add(" 2", name);
    aStrings.Add(" 70", "0");
    aStrings.Add(" 10", "0.0");
    aStrings.Add(" 20", "0.0");
    aStrings.Add(" 30", "0.0");
    aStrings.Add(" 3", name);
    aStrings.Add(" 1", "");
    if (Name != "*Model_Space" && Name != "*Paper_Space" && Name != "*Paper_Space0")
        Entities.AsText(aStrings);
    aStrings.Add(" 0", "ENDBLK");
    aStrings.Add(" 5", DxfHandleText(EndHandle));
    aStrings.Add(" 330", DxfHandleText(BlockRecordHandle));
    aStrings.Add(" 100", "AcDbEntity");
    aStrings.Add(" 8", layer);
    aStrings.Add(" 100", "AcDbBlockEnd");
}

}  // namespace vialtro
