// The entities of a block's list and the lines each kind writes.
#include "graphics/dxf/dxf.h"

#include "core/case_fold.h"
#include "core/log.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"

#include <cmath>
#include <numbers>

namespace vialtro {

namespace {


bool AllFinite(std::initializer_list<double> v)
{
    for (double x : v)
        if (!std::isfinite(x))
            return false;
    return true;
}

}  // namespace

// ---- the list

TDXF& TDXF_Entities::MyDXF() const { return *OwnerBlock->OwnerDXF; }
uint32_t TDXF_Entities::AssignHandle() { return MyDXF().AssignHandleNo(); }

void TDXF_Entities::AsText(TFileStringList& aStrings)
{
    LeftOut = 0;
    const TDXF_Entity_Insert* insert = nullptr;  // whose attributes are being written
    for (const auto& e : Items) {
        TDXF_Entity_Attrib* attrib = e->AsAttrib();
        if (insert && !attrib) {
            insert->EndSequence(aStrings);
            insert = nullptr;
        }
        if (!e->Finite() || (attrib && !insert)) {
            ++LeftOut;
            continue;
        }
        if (e->OnlyAHatchsPath())
            continue;
        if (attrib)
            attrib->OwnerInsert = insert;
        e->AsText(aStrings);
        if (const TDXF_Entity_Insert* i = e->AsInsert(); i && i->Attributes != 0)
            insert = i;
    }
    if (insert)
        insert->EndSequence(aStrings);
    if (LeftOut > 0)
        LogLine("DXF: " + std::to_string(LeftOut) + " entities of block " + OwnerBlock->Name +
                " left out (coordinates that are not numbers, or attributes of no block reference)");
}

TDXF_Entity_Line& TDXF_Entities::AddLine(double aX1, double aY1, double aX2, double aY2)
{
    return AddLine3D(aX1, aY1, 0, aX2, aY2, 0);
}

TDXF_Entity_Line& TDXF_Entities::AddLine3D(double aX1, double aY1, double Z1, double aX2, double aY2, double Z2)
{
    auto& e = Add<TDXF_Entity_Line>();
    e.X1 = aX1, e.Y1 = aY1, e.Z1 = Z1, e.X2 = aX2, e.Y2 = aY2, e.Z2 = Z2;
    return e;
}

TDXF_Entity_PolyLine& TDXF_Entities::AddPolyLine() { return Add<TDXF_Entity_PolyLine>(); }

TDXF_Entity_PolyLine& TDXF_Entities::AddRect(double aX1, double aY1, double aX2, double aY2)
{
    auto& e = AddPolyLine();
    e.Closed = true;
    e.AddPoint(aX1, aY1, 0);
    e.AddPoint(aX2, aY1, 0);
    e.AddPoint(aX2, aY2, 0);
    e.AddPoint(aX1, aY2, 0);
    return e;
}

TDXF_Entity_PolyLine3D& TDXF_Entities::AddPolyLine3D() { return Add<TDXF_Entity_PolyLine3D>(); }

template <class T>
static T& PlaceText(T& e, std::string_view aText, double aHeight, double aX, double aY)
{
    e.Text = std::string(aText);
    e.Height = aHeight;
    e.X = aX;
    e.Y = aY;
    return e;
}

TDXF_Entity_Text& TDXF_Entities::AddText(std::string_view aText, double aHeight, double aX, double aY)
{
    return PlaceText(Add<TDXF_Entity_Text>(), aText, aHeight, aX, aY);
}

TDXF_Entity_Attrib& TDXF_Entities::AddAttrib(std::string_view aText, double aHeight, double aX, double aY)
{
    return PlaceText(Add<TDXF_Entity_Attrib>(), aText, aHeight, aX, aY);
}

TDXF_Entity_MText& TDXF_Entities::AddMText(std::string_view aText, double aHeight, double aX, double aY)
{
    return PlaceText(Add<TDXF_Entity_MText>(), aText, aHeight, aX, aY);
}

TDXF_Entity_3Dface& TDXF_Entities::Add3Dface(double aX1, double aY1, double aZ1, double aX2, double aY2,
                                             double aZ2, double aX3, double aY3, double aZ3, double aX4,
                                             double aY4, double aZ4)
{
    auto& e = Add<TDXF_Entity_3Dface>();
    e.X1 = aX1, e.Y1 = aY1, e.Z1 = aZ1, e.X2 = aX2, e.Y2 = aY2, e.Z2 = aZ2;
    e.X3 = aX3, e.Y3 = aY3, e.Z3 = aZ3, e.X4 = aX4, e.Y4 = aY4, e.Z4 = aZ4;
    return e;
}

TDXF_Entity_Circle& TDXF_Entities::AddCircle(double aX, double aY, double aRadius)
{
    auto& e = Add<TDXF_Entity_Circle>();
    e.X = aX, e.Y = aY, e.Radius = aRadius;
    return e;
}

TDXF_Entity_Arc& TDXF_Entities::AddArc(double aX, double aY, double aRadius, double aStartAngle, double aEndAngle)
{
    auto& e = Add<TDXF_Entity_Arc>();
    e.X = aX, e.Y = aY, e.Radius = aRadius, e.StartAngle = aStartAngle, e.EndAngle = aEndAngle;
    return e;
}

TDXF_Entity_Ellipse& TDXF_Entities::AddEllipse(double aX, double aY, double aRadiusHor, double aRadiusVer)
{
    auto& e = Add<TDXF_Entity_Ellipse>();
    e.X = aX, e.Y = aY, e.RadiusHor = aRadiusHor, e.RadiusVer = aRadiusVer;
    return e;
}

TDXF_Entity_Point& TDXF_Entities::AddPoint(double aX, double aY, double aZ)
{
    auto& e = Add<TDXF_Entity_Point>();
    e.X = aX, e.Y = aY, e.Z = aZ;
    return e;
}

TDXF_Entity_Insert* TDXF_Entities::AddInsert(std::string_view aBlockName, double aX1, double aY1, double aZ1)
{
    if (aBlockName == "*Model_Space" || aBlockName == "*Paper_Space" || aBlockName == "*Paper_Space0")
        return nullptr;
    auto& e = Add<TDXF_Entity_Insert>();
    e.BlockName = std::string(aBlockName);
    e.BaseX = aX1, e.BaseY = aY1, e.BaseZ = aZ1;
    return &e;
}

TDXF_Entity_Hatch& TDXF_Entities::AddHatch(std::string_view aPatern, const TDXF_Boundary_Entity& aBoundaries)
{
    if (MyDXF().HatchesDef.Paterns.empty())
        throw EDxfError("The DXF document has no hatch pattern");
    auto e = std::make_unique<TDXF_Entity_Hatch>(*this, aPatern, &aBoundaries);
    TDXF_Entity_Hatch& ref = *e;
    Items.push_back(std::move(e));
    return ref;
}

// ---- the common group

TDXF_Entity_Item::TDXF_Entity_Item(TDXF_Entities& Owner)
    : Handle(Owner.AssignHandle()), Color(Owner.MyDXF().CurrentColor), LayerName(Owner.MyDXF().CurrentLayer),
      LineType(Owner.MyDXF().CurrentLineType), LineWeight(Owner.MyDXF().CurrentLineW),
      LineFactor(Owner.MyDXF().CurrentLineFactor), OwnerEntity(&Owner)
{
}

void TDXF_Entity_Item::Common(TFileStringList& aStrings) const
{
    Common(aStrings, OwnerEntity->OwnerBlock->BlockRecordHandle);
}

void TDXF_Entity_Item::Common(TFileStringList& aStrings, uint32_t Owner) const
{
    aStrings.AddHandle(" 5", Handle);
    aStrings.AddHandle(" 330", Owner);
    aStrings.Add(" 100", "AcDbEntity");
    aStrings.AddName(" 8", LayerName);
    if (LineType != "ByLayer")
        aStrings.AddName(" 6", LineType);
    if (Color != -1)
        aStrings.Add(" 62", DxfColorText(Color));
    if (aStrings.Version > TAcadVersion::AutoCadv14) {
        if (LineWeight != -1)
            aStrings.Add(" 370", DxfLineWeightText(LineWeight));
        aStrings.AddReal(" 48", std::isfinite(LineFactor) ? LineFactor : 1.0);
    }
}

TDXF_Entity_Hatch& TDXF_Boundary_Entity::HatchFill(std::string_view aPatern, double aScale, double aAngle)
{
    TDXF_Entity_Hatch& h = OwnerEntity->AddHatch(aPatern, *this);
    h.Scale = aScale;
    h.Angle = aAngle;
    return h;
}

// ---- LINE

void TDXF_Entity_Line::AsText(TFileStringList& s)
{
    s.Add(" 0", "LINE");
    Common(s);
    s.Add(" 100", "AcDbLine");
    s.AddXYZ(" 10", X1, Y1, Z1);
    s.AddXYZ(" 11", X2, Y2, Z2);
}

bool TDXF_Entity_Line::Finite() const { return AllFinite({X1, Y1, Z1, X2, Y2, Z2}); }

// ---- LWPOLYLINE

void TDXF_Entity_PolyLine::AsText(TFileStringList& s)
{
    if (Points.size() < 2)
        return;
    s.Add(" 0", "LWPOLYLINE");
    Common(s);
    s.Add(" 100", "AcDbPolyline");
    s.AddInt(" 90", static_cast<int64_t>(Points.size()));
    s.Add(" 70", Closed ? "1" : "0");
    s.AddReal(" 38", Elevation);
    for (const TDXF_Polyline_Point& p : Points) {
        s.AddReal(" 10", p.X);
        s.AddReal(" 20", p.Y);
        if (p.Bulge != 0)
            s.AddReal(" 42", p.Bulge);
    }
}

bool TDXF_Entity_PolyLine::Finite() const
{
    for (const TDXF_Polyline_Point& p : Points)
        if (!AllFinite({p.X, p.Y, p.Bulge}))
            return false;
    return std::isfinite(Elevation);
}

void TDXF_Entity_PolyLine::WriteBoundary(TFileStringList& s) const
{
    bool bulges = false;
    for (const TDXF_Polyline_Point& p : Points)
        bulges = bulges || p.Bulge != 0;
    s.Add(" 92", "3");
    s.Add(" 72", bulges ? "1" : "0");
    s.Add(" 73", Closed ? "1" : "0");
    s.AddInt(" 93", static_cast<int64_t>(Points.size()));
    for (const TDXF_Polyline_Point& p : Points) {
        s.AddReal(" 10", p.X);
        s.AddReal(" 20", p.Y);
        if (bulges)
            s.AddReal(" 42", p.Bulge);
    }
}

// ---- POLYLINE (3D)

TDXF_Entity_PolyLine3D::TDXF_Entity_PolyLine3D(TDXF_Entities& Owner)
    : TDXF_Boundary_Entity(Owner), EndSeqHandle(Owner.AssignHandle())
{
}

void TDXF_Entity_PolyLine3D::AddPoint(double aX, double aY, double aZ, double aBulge)
{
    if (!Points.empty() && DxfSameCoordinate(Points.back().X, aX) && DxfSameCoordinate(Points.back().Y, aY) &&
        DxfSameCoordinate(Points.back().Z, aZ)) {
        Points.back().Bulge = aBulge;
        return;
    }
    Points.push_back({OwnerEntity->AssignHandle(), aX, aY, aZ, aBulge});
}

void TDXF_Entity_PolyLine3D::AsText(TFileStringList& s)
{
    s.Add(" 0", "POLYLINE");
    Common(s);
    s.Add(" 100", "AcDb3dPolyline");
    s.Add(" 66", "1");
    s.Add("10", " 0");
    s.Add("20", " 0");
    s.Add("30", " 0");
    s.Add(" 70", Closed ? "9" : "8");
    const std::string owner = DxfHandleText(Handle);
    const std::string layer = DxfSingleLineText(LayerName);
    for (const TDXF_Polyline_Point3D& p : Points) {
        s.Add(" 0", "VERTEX");
        s.Add(" 5", DxfHandleText(p.Handle));
        s.Add(" 330", owner);
        s.Add(" 100", "AcDbEntity");
        s.Add(" 8", layer);
        if (LineType != "ByLayer")
            s.Add(" 6", DxfSingleLineText(LineType));
        if (Color != -1)
            s.Add(" 62", DxfColorText(Color));
        if (s.Version > TAcadVersion::AutoCadv14 && LineWeight != -1)
            s.Add(" 370", DxfLineWeightText(LineWeight));
        s.Add(" 100", "AcDbVertex");
        s.Add(" 100", "AcDb3dPolylineVertex");
        s.AddXYZ(" 10", p.X, p.Y, p.Z);
        if (p.Bulge != 0)
            s.AddReal(" 42", p.Bulge);
        s.Add(" 70", "32");
    }
    s.Add(" 0", "SEQEND");
    s.Add(" 5", DxfHandleText(EndSeqHandle));
    s.Add(" 330", owner);
    s.Add(" 100", "AcDbEntity");
    s.Add(" 8", layer);
}

bool TDXF_Entity_PolyLine3D::Finite() const
{
    for (const TDXF_Polyline_Point3D& p : Points)
        if (!AllFinite({p.X, p.Y, p.Z, p.Bulge}))
            return false;
    return true;
}

void TDXF_Entity_PolyLine3D::WriteBoundary(TFileStringList& s) const
{
    s.Add(" 92", "1");
    s.AddInt(" 93", static_cast<int64_t>(Points.size()));
    for (size_t i = 0; i < Points.size(); ++i) {
        const TDXF_Polyline_Point3D& prev = Points[i == 0 ? Points.size() - 1 : i - 1];
        s.Add(" 72", "1");
        s.AddReal(" 10", prev.X);
        s.AddReal(" 20", prev.Y);
        s.AddReal(" 11", Points[i].X);
        s.AddReal(" 21", Points[i].Y);
    }
}

// ---- TEXT, ATTRIB, MTEXT

void TDXF_Entity_Text::AsText(TFileStringList& s)
{
    s.Add(" 0", "TEXT");
    Common(s);
    s.Add(" 100", "AcDbText");
    s.AddXYZ("10", X, Y, Z);
    s.AddReal("40", Height);
    s.AddXYZ("11", X, Y, Z);
    s.AddName(" 1", Text);
    if (Angle != 0)
        s.AddReal(" 50", Angle);
    if (StyleName != "Standard")
        s.Add(" 7", DxfSingleLineText(StyleName));
    if (HorAlignment != 0)
        s.AddInt(" 72", HorAlignment);
    s.Add(" 100", "AcDbText");
    if (VerAlignment != 0)
        s.AddInt(" 73", VerAlignment);
}

bool TDXF_Entity_Text::Finite() const { return AllFinite({X, Y, Z, Height, Angle}); }

void TDXF_Entity_Attrib::AsText(TFileStringList& s)
{
    s.Add(" 0", "ATTRIB");
    Common(s, OwnerInsert ? OwnerInsert->Handle : OwnerEntity->OwnerBlock->BlockRecordHandle);
    s.Add(" 100", "AcDbText");
    s.AddXYZ("10", X, Y, Z);
    s.AddReal("40", Height);
    s.AddName(" 1", Text);
    s.Add(" 100", "AcDbAttribute");
    s.Add(" 70", "2");
    if (Angle != 0)
        s.AddReal(" 50", Angle);
    if (StyleName != "Standard")
        s.Add(" 7", DxfSingleLineText(StyleName));
    if (HorAlignment != 0)
        s.AddInt(" 72", HorAlignment);
    s.AddXYZ("11", X, Y, Z);
    s.Add(" 2", "attrib");
    s.Add(" 100", "AcDbMText");
}

void TDXF_Entity_MText::AsText(TFileStringList& s)
{
    std::string value = "{\\f";
    value += DxfSingleLineText(FontName);
    value += Bold ? "|b1" : "|b0";
    value += Italic ? "|i1" : "|i0";
    value += "|c161|p34;";
    if (UnderLine)
        value += "\\L";
    value += DxfMTextText(Text);
    value += "}";
    s.Add(" 0", "MTEXT");
    Common(s);
    s.Add(" 100", "AcDbMText");
    s.AddXYZ("10", X, Y, Z);
    s.AddReal("40", Height);
    if (Width > 0)
        s.AddReal("41", Width);
    s.AddInt(" 71", TextAlign);
    s.Add(" 72", "1");
    s.Add(" 1", value);
    if (Angle != 0)
        s.AddReal(" 50", Angle);
    if (StyleName != "Standard")
        s.Add(" 7", DxfSingleLineText(StyleName));
}

bool TDXF_Entity_MText::Finite() const { return AllFinite({X, Y, Z, Height, Angle, Width}); }

// ---- CIRCLE, ARC, ELLIPSE

void TDXF_Entity_Circle::AsText(TFileStringList& s) { WriteCircle(s, "CIRCLE"); }

void TDXF_Entity_Circle::WriteCircle(TFileStringList& s, std::string_view Type) const
{
    s.Add(" 0", Type);
    Common(s);
    s.Add(" 100", "AcDbCircle");
    s.AddXYZ(" 10", X, Y, Z);
    s.AddReal(" 40", Radius);
}

bool TDXF_Entity_Circle::Finite() const { return AllFinite({X, Y, Z, Radius}); }

void TDXF_Entity_Circle::WriteBoundary(TFileStringList& s) const { WriteArcEdge(s, 0, 360); }

void TDXF_Entity_Circle::WriteArcEdge(TFileStringList& s, double From, double To) const
{
    s.Add(" 92", "1");
    s.Add(" 93", "1");
    s.Add(" 72", "2");
    s.AddReal(" 10", X);
    s.AddReal(" 20", Y);
    s.AddReal(" 40", Radius);
    s.AddReal(" 50", From);
    s.AddReal(" 51", To);
    s.Add(" 73", "1");
}

void TDXF_Entity_Arc::AsText(TFileStringList& s)
{
    WriteCircle(s, "ARC");
    s.Add(" 100", "AcDbArc");
    s.AddReal(" 50", StartAngle);
    s.AddReal(" 51", EndAngle);
}

bool TDXF_Entity_Arc::Finite() const { return TDXF_Entity_Circle::Finite() && AllFinite({StartAngle, EndAngle}); }

void TDXF_Entity_Arc::WriteBoundary(TFileStringList& s) const { WriteArcEdge(s, StartAngle, EndAngle); }

void TDXF_Entity_Ellipse::Normalize()
{
    if (RadiusVer > RadiusHor) {
        Rotate += 90;
        std::swap(RadiusHor, RadiusVer);
    }
    vX = RadiusHor * std::cos(Rotate * RadPerDeg);
    vY = RadiusHor * std::sin(Rotate * RadPerDeg);
    vZ = Z;
}

void TDXF_Entity_Ellipse::AsText(TFileStringList& s)
{
    Normalize();
    s.Add(" 0", "ELLIPSE");
    Common(s);
    s.Add(" 100", "AcDbEllipse");
    s.AddXYZ(" 10", X, Y, Z);
    s.AddXYZ(" 11", vX, vY, vZ);
    s.AddReal(" 40", RadiusHor != 0 ? RadiusVer / RadiusHor : 1.0);
    s.AddReal(" 41", StartAngle * RadPerDeg);
    s.AddReal(" 42", EndAngle * RadPerDeg);
}

bool TDXF_Entity_Ellipse::Finite() const
{
    return AllFinite({X, Y, Z, RadiusHor, RadiusVer, Rotate, StartAngle, EndAngle});
}

void TDXF_Entity_Ellipse::WriteBoundary(TFileStringList& s) const
{
    s.Add(" 92", "1");
    s.Add(" 93", "1");
    s.Add(" 72", "3");
    s.AddReal(" 10", X);
    s.AddReal(" 20", Y);
    s.AddReal(" 11", vX);
    s.AddReal(" 21", vY);
    s.AddReal(" 40", RadiusHor != 0 ? RadiusVer / RadiusHor : 1.0);
    s.AddReal(" 50", StartAngle);
    s.AddReal(" 51", EndAngle);
    s.Add(" 73", "1");
}

// ---- POINT, INSERT, 3DFACE

void TDXF_Entity_Point::AsText(TFileStringList& s)
{
    s.Add(" 0", "POINT");
    Common(s);
    s.Add(" 100", "AcDbPoint");
    s.AddXYZ(" 10", X, Y, Z);
}

bool TDXF_Entity_Point::Finite() const { return AllFinite({X, Y, Z}); }

void TDXF_Entity_Insert::AsText(TFileStringList& s)
{
    s.Add(" 0", "INSERT");
    Common(s);
    s.Add(" 100", "AcDbBlockReference");
    s.Add(" 2", DxfSingleLineText(s.Version > TAcadVersion::AutoCadv14 ? BlockName : DxfUpper(BlockName)));
    s.AddXYZ("10", BaseX, BaseY, BaseZ);
    if (Angle != 0)
        s.AddReal("50", Angle);
    if (Attributes != 0)
        s.AddInt("66", Attributes);
}

TDXF_Entity_Insert::TDXF_Entity_Insert(TDXF_Entities& Owner)
    : TDXF_Entity_Item(Owner), EndSeqHandle(Owner.AssignHandle())
{
}

void TDXF_Entity_Insert::EndSequence(TFileStringList& s) const
{
    s.Add(" 0", "SEQEND");
    s.Add(" 5", DxfHandleText(EndSeqHandle));
    s.Add(" 330", DxfHandleText(Handle));
    s.Add(" 100", "AcDbEntity");
    s.Add(" 8", DxfSingleLineText(LayerName));
}

bool TDXF_Entity_Insert::Finite() const { return AllFinite({BaseX, BaseY, BaseZ, Angle}); }

void TDXF_Entity_3Dface::AsText(TFileStringList& s)
{
    s.Add(" 0", "3DFACE");
    Common(s);
    s.Add(" 100", "AcDbFace");
    s.AddXYZ("10", X1, Y1, Z1);
    s.AddXYZ("11", X2, Y2, Z2);
    s.AddXYZ("12", X3, Y3, Z3);
    s.AddXYZ("13", X4, Y4, Z4);
}

bool TDXF_Entity_3Dface::Finite() const { return AllFinite({X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3, X4, Y4, Z4}); }

// ---- HATCH

TDXF_Entity_Hatch::TDXF_Entity_Hatch(TDXF_Entities& Owner, std::string_view aPatern,
                                     const TDXF_Boundary_Entity* aBoundaries)
    : TDXF_Entity_Item(Owner), Description(Owner.MyDXF().HatchesDef.GetHatch(DxfUpper(aPatern))),
      BoundariesObject(aBoundaries)
{
    PaternName = Description->Name;
}

bool TDXF_Entity_Hatch::Finite() const
{
    return AllFinite({Angle, Scale}) && (!BoundariesObject || BoundariesObject->Finite()) && Description->Finite();
}

void TDXF_Entity_Hatch::AsText(TFileStringList& s)
{
    const auto* poly = dynamic_cast<const TDXF_Entity_PolyLine*>(BoundariesObject);
    if (poly && poly->Points.empty())
        return;
    const bool solid = SameTextIgnoringCase(PaternName, "SOLID") ||
                       SameTextIgnoringCase(PaternName, TranslateText("Συμπαγής"));
    s.Add(" 0", "HATCH");
    Common(s);
    s.Add(" 100", "AcDbHatch");
    s.Add(" 10", "0");
    s.Add(" 20", "0");
    s.Add(" 30", "0");
    s.Add(" 210", "0");
    s.Add(" 220", "0");
    s.Add(" 230", "1");
    s.Add(" 2", DxfSingleLineText(PaternName));
    s.Add(" 70", solid ? "1" : "0");
    const bool associative = BoundariesObject && !BoundariesObject->BoundaryOnly;
    s.Add(" 71", associative ? "1" : "0");
    s.Add(" 91", "1");
    if (BoundariesObject) {
        // An ellipse's axis is that of its own record, written before.
        if (auto* e = dynamic_cast<const TDXF_Entity_Ellipse*>(BoundariesObject))
            const_cast<TDXF_Entity_Ellipse*>(e)->Normalize();
        BoundariesObject->WriteBoundary(s);
        if (associative) {
            s.Add(" 97", "1");
            s.Add(" 330", DxfHandleText(BoundariesObject->Handle));
        } else
            s.Add(" 97", "0");
    }
    s.Add(" 75", "0");
    s.Add(" 76", "2");
    if (PaternName != "SOLID") {
        s.AddReal(" 52", Angle);
        s.AddReal(" 41", Scale);
        s.Add(" 77", "0");
        Description->AsText(s, Scale, Angle);
    }
    s.Add(" 98", "1");
    s.Add(" 10", "0");
    s.Add(" 20", "0");
}

}  // namespace vialtro
