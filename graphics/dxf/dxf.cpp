#include "graphics/dxf/dxf.h"

#include "core/case_fold.h"
#include "core/folders.h"
#include "core/resource_files.h"

namespace vialtro {

std::string DxfTemplateFileName(TAcadVersion aAcadVersion)
{
    return aAcadVersion < TAcadVersion::AutoCadv2007 ? "DxfTemplate.dxf" : "DxfTemplate2007.dxf";
}

std::filesystem::path DxfTemplatePath(TAcadVersion aAcadVersion)
{
    return CommonResourceFile(DxfTemplateFileName(aAcadVersion));
}

TDXF::TDXF(TAcadVersion aAcadVersion) : TDXF(aAcadVersion, DxfTemplatePath(aAcadVersion)) {}

TDXF::TDXF(TAcadVersion aAcadVersion, const std::filesystem::path& TemplateFile) : AcadVersion(aAcadVersion)
{
    // The tables, blocks and dictionaries are made whatever the template
    // holds, so that a document that is not Ready is still safe to fill.
    Build();
    try {
        ProfileDXF.LoadFromFile(TemplateFile);
        if (ProfileDXF.Header.empty())
            throw EDxfError("The DXF template " + TemplateFile.string() + " has no HEADER section");
        if (ProfileDXF.Layouts.empty())
            throw EDxfError("The DXF template " + TemplateFile.string() + " has no LAYOUT object");
        AddDictionary_Layout("Model", "*Model_Space");
        AddDictionary_Layout("Layout1", "*Paper_Space");
        Ready = true;
    } catch (const EVialtroError& e) {
        NotReadyReason = e.what();
    }
}

TDXF::~TDXF() = default;

void TDXF::Build()
{
    ViewPorts = std::make_unique<TDXF_Table>(*this, "VPORT");
    LineTypes = std::make_unique<TDXF_Table>(*this, "LTYPE");
    Layers = std::make_unique<TDXF_Table>(*this, "LAYER");
    TextStyles = std::make_unique<TDXF_Table>(*this, "STYLE");
    Views = std::make_unique<TDXF_Table>(*this, "VIEW");
    UCSs = std::make_unique<TDXF_Table>(*this, "UCS");
    AppIDs = std::make_unique<TDXF_Table>(*this, "APPID");
    DimensionStyles = std::make_unique<TDXF_Table>(*this, "DIMSTYLE");
    BlockRecords = std::make_unique<TDXF_Table>(*this, "BLOCK_RECORD");

    // The dashes of the ISO line types the drivers use, in millimetres (ISO
    // 128 pen width 1.00 mm: dash 12, gap 3, long dash 24, dot 0).
    LineTypeDef.AddLineType("ACAD_ISO02W100", "ISO dashed __ __ __", {12, -3});
    LineTypeDef.AddLineType("ACAD_ISO03W100", "ISO dashed space __    __    __", {12, -18});
    LineTypeDef.AddLineType("ACAD_ISO10W100", "ISO dash dot __ . __ . __", {12, -3, 0, -3});
    LineTypeDef.AddLineType("ACAD_ISO14W100", "ISO dash double-dot __ . . __ . . __", {12, -3, 0, -3, 0, -3});
    LineTypeDef.AddLineType("ACAD_ISO07W100", "ISO dot . . . . . .", {0, -3});
    for (const char* n : {"ByBlock", "ByLayer", "Continuous"})
        AddLineType(n);

    // The root dictionary and the dictionaries the records point into.
    NameObjectDict = std::make_unique<TDXF_Dictionary>(nullptr, *this, "");
    AddDictionary(NameObjectDict.get(), "ACAD_GROUP");
    LayoutDict = &AddDictionary(NameObjectDict.get(), "ACAD_LAYOUT");
    MLineStyleDict = &AddDictionary(NameObjectDict.get(), "ACAD_MLINESTYLE");
    PlotStyleName = &AddDictionaryWDFLT(NameObjectDict.get(), "ACAD_PLOTSTYLENAME");
    AddDictionary_AcDbPlaceHolder("Normal");
    AddDictionary_MLineStyle("Standard");

    AddLayer("0", "Continuous", 7);
    SetLayer("0");
    AddTextStyle("Standard", "arial.ttf");
    AddAppID("ACAD");

    TDXF_Block& model = AddBlock("*Model_Space");
    Entities = &model.Entities;
    AddBlock("*Paper_Space");

    for (const char* n : {"ACAD_ISO02W100", "ACAD_ISO03W100", "ACAD_ISO10W100", "ACAD_ISO14W100", "ACAD_ISO07W100"})
        AddLineType(n);
    CurrentLayer = "0";
    CurrentColor = -1;
    CurrentLineType = "ByLayer";
    CurrentLineW = -1;
    CurrentLineFactor = 1;
}

bool TDXF::LineTypeLoaded(std::string_view aName) const
{
    return LineTypes && LineTypes->Find(aName, true) != nullptr;
}

std::string TDXF::AddLineType(std::string_view Name)
{
    if (LineTypeLoaded(Name))
        return std::string(Name);
    const TDXF_LineTypeDesc& d = LineTypeDef.GetLineType(Name);
    if (TDXF_Table_Item* r = LineTypes->Find(d.Name, true))
        return r->Name;
    return LineTypes->Add<TDXF_LineType>(d).Name;
}

void TDXF::AddLayer(std::string_view Name, std::string_view aLineType, int32_t aColor)
{
    if (LayerExists(Name))
        return;
    TDXF_Layer& l = Layers->Add<TDXF_Layer>(std::string(Name), aColor);
    l.LineType = AddLineType(aLineType);
}

bool TDXF::LayerExists(std::string_view aName) const { return Layers->Find(aName) != nullptr; }

void TDXF::SetLayer(std::string_view aName)
{
    TDXF_Table_Item* r = Layers->Find(aName);
    if (!r) {
        if (Layers->Items.empty())
            throw EDxfError("The DXF document has no layer");
        r = Layers->Items.front().get();
    }
    CurrentLayerO = static_cast<TDXF_Layer*>(r);
    CurrentLayer = std::string(aName);
}

void TDXF::AddVPort(std::string_view Name, double CenterX, double CenterY, double WidthX, double WidthY)
{
    if (!ViewPorts->Find(Name))
        ViewPorts->Add<TDXF_VPort>(std::string(Name), CenterX, CenterY, WidthX, WidthY);
}

void TDXF::AddTextStyle(std::string_view Name, std::string_view FontName)
{
    TextStyles->Add<TDXF_TextStyle>(std::string(Name), std::string(FontName));
}

void TDXF::AddAppID(std::string_view Name) { AppIDs->Add<TDXF_AppID>(std::string(Name)); }

TDXF_Block& TDXF::AddBlock(std::string_view Name)
{
    const std::string layout = Name == "*Model_Space"    ? "Model"
                               : Name == "*Paper_Space"  ? "Layout1"
                               : Name == "*Paper_Space0" ? "Layout2"
                                                         : "";
    TDXF_BlockRecord& record = BlockRecords->Add<TDXF_BlockRecord>(std::string(Name), layout);
    Blocks.push_back(std::make_unique<TDXF_Block>(*this, std::string(Name), CurrentLayer));
    Blocks.back()->BlockRecordHandle = record.Handle;
    return *Blocks.back();
}

TDXF_Block* TDXF::FindBlock(std::string_view Name) const
{
    for (const auto& b : Blocks)
        if (b->Name == Name)
            return b.get();
    return nullptr;
}

template <class T, class... A>
static T& AddEntry(TDXF& d, TDXF_Dictionary* owner, std::string_view name, A&&... args)
{
    auto item = std::make_unique<T>(owner, d, std::string(name), std::forward<A>(args)...);
    T& ref = *item;
    if (owner)
        owner->Items.push_back(std::move(item));
    else
        throw EDxfError("A DXF dictionary entry needs its dictionary");
    return ref;
}

TDXF_Dictionary& TDXF::AddDictionary(TDXF_Dictionary* aOwnerDict, std::string_view aName)
{
    return AddEntry<TDXF_Dictionary>(*this, aOwnerDict, aName);
}

TDXF_DictionaryWDFLT& TDXF::AddDictionaryWDFLT(TDXF_Dictionary* aOwnerDict, std::string_view aName)
{
    return AddEntry<TDXF_DictionaryWDFLT>(*this, aOwnerDict, aName);
}

TDXF_Dictionary_Layout& TDXF::AddDictionary_Layout(std::string_view aName, std::string_view PaperSpaceBlockRecord)
{
    return AddEntry<TDXF_Dictionary_Layout>(*this, LayoutDict, aName, std::string(PaperSpaceBlockRecord));
}

TDXF_Dictionary_MLineStyle& TDXF::AddDictionary_MLineStyle(std::string_view aName)
{
    return AddEntry<TDXF_Dictionary_MLineStyle>(*this, MLineStyleDict, aName);
}

TDXF_Dictionary_AcDbPlaceHolder& TDXF::AddDictionary_AcDbPlaceHolder(std::string_view aName)
{
    return AddEntry<TDXF_Dictionary_AcDbPlaceHolder>(*this, PlotStyleName, aName);
}

void TDXF::SetColor(int32_t aColor) { CurrentColor = CurrentLayerO && aColor == CurrentLayerO->Color ? -1 : aColor; }

void TDXF::SetLineType(std::string_view aName)
{
    CurrentLineType = CurrentLayerO && aName == CurrentLayerO->LineType ? "ByLayer" : std::string(aName);
}

void TDXF::SetLineWeight(int32_t aLW) { CurrentLineW = CurrentLayerO && aLW == CurrentLayerO->LineWeight ? -1 : aLW; }

void TDXF::SetLineFactor(double aLF, double maskWidth) { CurrentLineFactor = maskWidth / aLF; }

void TDXF::SetFillColor(int32_t aColor)
{
    CurrentFillColor = CurrentLayerO && aColor == CurrentLayerO->Color ? -1 : aColor;
}

void TDXF::SaveToFile(const std::filesystem::path& fName)
{
    if (!Ready)
        throw EDxfError("The DXF document is not complete: " + NotReadyReason);
    TFileStringList s(fName, AcadVersion);
    // Writing gives out no handle, so the next free one is known now; it
    // goes in place of the template's 15-character placeholder.
    std::string seed;
    if (ProfileDXF.HandleSeedPos > 0)
        seed = AssignHandle();
    ProfileDXF.WriteHeader(s, seed);
    ProfileDXF.WriteClasses(s);

    s.Add(" 0", "SECTION");
    s.Add(" 2", "TABLES");
    for (TDXF_Table* t : {ViewPorts.get(), LineTypes.get(), Layers.get(), TextStyles.get(), Views.get(), UCSs.get(),
                          AppIDs.get(), DimensionStyles.get(), BlockRecords.get()})
        t->AsText(s);
    s.Add(" 0", "ENDSEC");

    s.Add("  0", "SECTION");
    s.Add("  2", "BLOCKS");
    for (const auto& b : Blocks)
        b->AsText(s);
    s.Add("  0", "ENDSEC");

    s.Add("  0", "SECTION");
    s.Add("  2", "ENTITIES");
    Entities->AsText(s);
    s.Add("  0", "ENDSEC");

    s.Add("  0", "SECTION");
    s.Add("  2", "OBJECTS");
    Temporary.clear();
    if (NameObjectDict) {
        Temporary.push_back(NameObjectDict.get());
        for (size_t i = 0; i < Temporary.size(); ++i)
            Temporary[i]->AsText(s);
    }
    Temporary.clear();
    s.Add("  0", "ENDSEC");
    s.Add("  0", "EOF");
    s.Commit();
}

}  // namespace vialtro
