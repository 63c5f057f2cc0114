/*
 * Holds the shared behaviour of gadgets lying on the plane y = 0: owned meshes, hit areas, an icon
 * panel beside the frame and a press, drag and release cycle, plus the manager that passes pointer
 * rays to them. Picking fills HitRecord, SetFocus chooses the gadget and marks what is hot, and
 * MouseDown acts on that record without picking itself, so both must come before it.
 * GetControlAreas lays out the icon areas that picking tests. Gadget coordinates have two axes,
 * the second running along the scene's z, and the manager shifts rays by its Origin before a
 * gadget sees them.
 */
#include "view3d/gadgets/gui3_object.h"

#include "core/translate.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/ray_queries.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"
#include "visuals/gui2_control.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

vcTVector2 V2(double X, double Y)
{
    vcTVector2 v;
    v.X = X;
    v.Y = Y;
    return v;
}

vcTRectangle Rect(double X1, double Y1, double X2, double Y2)
{
    vcTRectangle r;
    r.X1 = X1;
    r.Y1 = Y1;
    r.X2 = X2;
    r.Y2 = Y2;
    return r;
}

vcTRectangle Grown(const vcTRectangle& R, double D) { return Rect(R.X1 - D, R.Y1 - D, R.X2 + D, R.Y2 + D); }

}  // namespace

// Exchanges y and z, so a mesh drawn in x and y lies on the ground plane: (3, 4, 5) becomes (3, 5,
// 4). Applied twice it gives the point back, and being a mirror it reverses the winding of
// triangles. The static is built on the first call and shared.
const vcTMatrix4& Gui3PlaneMatrix()
{
    static const vcTMatrix4 m = [] {
        vcTMatrix4 s = vcMatrix4Identity();
        s[1][1] = 0;
        s[1][2] = 1;
        s[2][1] = 1;
        s[2][2] = 0;
        return s;
    }();
    return m;
}

// ---------------------------------------------------------------- gadget

TGui3Object::TGui3Object(TGui3ObjectManager& AOwner) : Owner(AOwner)
{
    BoundingBox.P1 = vcVector3(DBL_MAX, DBL_MAX, DBL_MAX);
    BoundingBox.P2 = vcVector3(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    ControlPanelMatrix = vcMatrix4Identity();
    // The order fixes the meaning: OnIconPressed switches on these positions 0 to 3, and
    // GetControlIconSysAreas picks its icons by them.
    AddIconSys(icArrowLeft, iaSysPrevious, TranslateText("Προηγούμενο"));
    AddIconSys(icArrowRight, iaSysNext, TranslateText("Επόμενο"));
    AddIconSys(icArrowDown, iaSysViewAll, TranslateText("Απεικόνιση όλων"));
    AddIconSys(icArrowUp, iaSysViewSingleRow, TranslateText("Απεικόνιση σε μία γραμμή"));
    // Close and restore need no callback because OnIconPressed handles their actions itself.
    AddIcon(icClose, iaClose, TranslateText("Κλείσιμο"), nullptr);
    AddIcon(icResize, iaResize, TranslateText("Μέγεθος"), nullptr);
    AddIcon(icRestore, iaRestore, TranslateText("Επαναφορά"), nullptr);
    AddIcon(icMove, iaMove, TranslateText("Μετακίνηση"), nullptr);
    // Virtual calls inside this constructor reach the TGui3Object versions, not those of a derived
    // gadget.
    ResetState();
    Owner.RegisterGui3Object(this);
}

// Frees the meshes and takes the gadget out of the manager's list, so a loop over Gui3Objects must
// not delete a gadget while it runs. If the gadget had the focus, a running grace period is
// dropped with it.
TGui3Object::~TGui3Object()
{
    ClearMeshes();
    // The manager keeps no pointer to a freed gadget.
    auto& list = Owner.Gui3Objects;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (Owner.Gui3Object == this) {
        Owner.Gui3Object = nullptr;
        Owner.FocusLost = false;
    }
}

// The gadget takes ownership: ClearMeshes deletes Mesh, and one pointer may be passed several
// times with different matrices. The returned index holds until ClearMeshes, while references into
// Meshes can be lost when the vector grows.
int32_t TGui3Object::AddMesh(vcTLineMesh* Mesh, const vcTMatrix4& Matrix, const vcTColor4& Color)
{
    TGui3Mesh e;
    e.Tag = mtLine;
    e.AsLineMesh = Mesh;
    e.Matrix = Matrix;
    e.Color = Color;
    if (Meshes.size() == Meshes.capacity())
        Meshes.reserve(Meshes.size() + 8);
    Meshes.push_back(e);
    return MeshCount() - 1;
}
int32_t TGui3Object::AddMesh(vcTLineMesh* Mesh, const vcTMatrix4& Matrix)
{
    return AddMesh(Mesh, Matrix, vcTColor4{1, 1, 1, 1});
}
int32_t TGui3Object::AddMesh(vcTLineMesh* Mesh) { return AddMesh(Mesh, vcMatrix4Identity()); }

int32_t TGui3Object::AddMesh(vcTTriangleMesh* Mesh, const vcTMatrix4& Matrix, const vcTColor4& Color)
{
    // The cast selects the line overload, as a bare nullptr would fit both. The entry is then
    // relabelled as a face mesh, with AsLineMesh left null.
    const int32_t i = AddMesh(static_cast<vcTLineMesh*>(nullptr), Matrix, Color);
    Meshes[size_t(i)].Tag = mtFace;
    Meshes[size_t(i)].AsFaceMesh = Mesh;
    return i;
}
int32_t TGui3Object::AddMesh(vcTTriangleMesh* Mesh, const vcTMatrix4& Matrix)
{
    return AddMesh(Mesh, Matrix, vcTColor4{1, 1, 1, 1});
}
int32_t TGui3Object::AddMesh(vcTTriangleMesh* Mesh) { return AddMesh(Mesh, vcMatrix4Identity()); }

void TGui3Object::SetMeshTransform(int32_t Index, const vcTMatrix4& Matrix)
{
    // A bad index throws std::out_of_range, and so does -1, which becomes a huge size_t.
    Meshes.at(size_t(Index)).Matrix = Matrix;
}

// Deletes a shared mesh once: before it goes, later entries with the same pointer are set to null,
// and deleting null does nothing. If entries 1 to 4 share an arm, entry 1 deletes it and 2 to 4
// are emptied. Stored mesh indices mean nothing afterwards.
void TGui3Object::ClearMeshes()
{
    for (size_t i = 0; i < Meshes.size(); ++i) {
        vcTLineMesh* line = Meshes[i].AsLineMesh;
        vcTTriangleMesh* face = Meshes[i].AsFaceMesh;
        for (size_t j = i + 1; j < Meshes.size(); ++j) {
            if (line && Meshes[j].AsLineMesh == line)
                Meshes[j].AsLineMesh = nullptr;
            if (face && Meshes[j].AsFaceMesh == face)
                Meshes[j].AsFaceMesh = nullptr;
        }
        delete line;
        delete face;
        Meshes[i].AsLineMesh = nullptr;
        Meshes[i].AsFaceMesh = nullptr;
    }
    Meshes.clear();
}

void TGui3Object::CalculateBoundingBox()
{
    // Starts with the extremes the wrong way round so that the first real box replaces them in min
    // and max. A gadget without meshes keeps this inverted box.
    BoundingBox.P1 = vcVector3(DBL_MAX, DBL_MAX, DBL_MAX);
    BoundingBox.P2 = vcVector3(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const TGui3Mesh& e : Meshes) {
        // Reads the box stored in the mesh, so a mesh needs its own CalculateBoundingBox call
        // before this one; entries without a mesh are skipped.
        const vcTAxisAlignedBox3* box = e.AsLineMesh   ? &e.AsLineMesh->BoundingBox
                                        : e.AsFaceMesh ? &e.AsFaceMesh->BoundingBox
                                                       : nullptr;
        if (!box)
            continue;
        const vcTVector3 a = vcMatrix4TransformPoint(e.Matrix, box->P1);
        const vcTVector3 b = vcMatrix4TransformPoint(e.Matrix, box->P2);
        BoundingBox.P1 = vcVector3(std::min(BoundingBox.P1.X, a.X), std::min(BoundingBox.P1.Y, a.Y),
                                   std::min(BoundingBox.P1.Z, a.Z));
        BoundingBox.P2 = vcVector3(std::max(BoundingBox.P2.X, b.X), std::max(BoundingBox.P2.Y, b.Y),
                                   std::max(BoundingBox.P2.Z, b.Z));
    }
}

void TGui3Object::SetControlArea(const vcTVector2& P1, const vcTVector2& P2)
{
    ControlArea = Rect(P1.X, P1.Y, P2.X, P2.Y);
}

void TGui3Object::SetControlAreaFromBoundingBox()
{
    SetControlArea(V2(BoundingBox.P1.X, BoundingBox.P1.Y), V2(BoundingBox.P2.X, BoundingBox.P2.Y));
}

// Centre and radius are in gadget units at scale 1. DoPicking multiplies them by Scale, so a
// resized gadget needs no new areas: at Scale 2 a radius of 32 reaches 64.
void TGui3Object::AddHitCircle(const vcTVector2& Center, double Radius)
{
    THitArea a;
    a.Tag = 0;
    a.AsCircle = {Center, Radius};
    HitAreas.push_back(a);
}

// P1 must be the corner with the smaller x and y, or the range test in DoPicking cannot succeed.
void TGui3Object::AddHitRectangle(const vcTVector2& P1, const vcTVector2& P2)
{
    THitArea a;
    a.Tag = 1;
    a.AsRectangle = {P1, P2};
    HitAreas.push_back(a);
}

void TGui3Object::AddIcon(TIconImage Image, TControlIconAction Action, const std::string& AHint,
                          TGui3OnButtonPressed OnPressed)
{
    if (ControlIcons.size() == ControlIcons.capacity())
        ControlIcons.reserve(ControlIcons.size() + 8);
    ControlIcons.push_back(TControlIcon{Image, Action, AHint, false, std::move(OnPressed)});
}

void TGui3Object::AddIconSys(TIconImage Image, TControlIconAction Action, const std::string& AHint)
{
    if (ControlIconsSys.size() == ControlIconsSys.capacity())
        ControlIconsSys.reserve(ControlIconsSys.size() + 8);
    ControlIconsSys.push_back(TControlIcon{Image, Action, AHint, false, nullptr});
}

// Changes only the settings; the icon areas follow at the next GetControlAreas.
void TGui3Object::OnIconPressed(TControlIconType Type, int32_t Index)
{
    if (Type == itSystem) {
        switch (Index) {
        // Scrolling stops at both ends: with 6 icons the index stays within 0 and 5, and with none
        // it ends at 0.
        case 0: ControlIconIndex = std::max(ControlIconIndex - 1, 0); break;
        case 1: ControlIconIndex = std::min(ControlIconIndex + 1, std::max(int32_t(ControlIcons.size()) - 1, 0)); break;
        case 2: ControlState = csFull; break;
        case 3: ControlState = csSingleRow; break;
        default: break;
        }
        return;
    }
    if (Index < 0 || Index >= int32_t(ControlIcons.size()))
        return;
    TControlIcon& icon = ControlIcons[size_t(Index)];
    switch (icon.Action) {
    // Closing hides the gadget without deleting it, and the manager's picking then skips it.
    case iaClose: Visible = false; break;
    case iaRestore: Scale = 1; break;
    default:
        if (icon.OnPressed)
            icon.OnPressed(*this);
        break;
    }
}

// ---------------------------------------------------------------- the control layout

vcTVector3 TGui3Object::IconSize(TIconImage Image) const { return Gui3Icons[size_t(Image)].Size; }

// Scales the frame and widens a side shorter than MinFrame equally at both ends, so the centre
// stays. If MinFrame were 100, a side from 0 to 40 would become -30 to 70.
void TGui3Object::GetControlAreaSized()
{
    vcTRectangle r = Rect(ControlArea.X1 * Scale, ControlArea.Y1 * Scale, ControlArea.X2 * Scale,
                          ControlArea.Y2 * Scale);
    if (const double w = r.X2 - r.X1; w < MinFrame) {
        r.X1 -= (MinFrame - w) / 2;
        r.X2 += (MinFrame - w) / 2;
    }
    if (const double h = r.Y2 - r.Y1; h < MinFrame) {
        r.Y1 -= (MinFrame - h) / 2;
        r.Y2 += (MinFrame - h) / 2;
    }
    ControlAreaSized = r;
}

// Gives the panel at least MinPanel of length by stretching the frame along the side the panel
// runs on: x for sides 0 and 2, y for 1 and 3. Half goes to either end, which keeps the panel
// centred.
void TGui3Object::AdjustControlAreaSized()
{
    if (ControlPanelWidth >= MinPanel)
        return;
    const double d = (MinPanel - ControlPanelWidth) / 2;
    if (ControlSide == 0 || ControlSide == 2) {
        ControlAreaSized.X1 -= d;
        ControlAreaSized.X2 += d;
    } else {
        ControlAreaSized.Y1 -= d;
        ControlAreaSized.Y2 += d;
    }
    ControlPanelWidth = MinPanel;
}

void TGui3Object::GetControlPanelTransform()
{
    const vcTRectangle& r = ControlAreaSized;
    const double cx = (r.X1 + r.X2) / 2, cy = (r.Y1 + r.Y2) / 2;
    // Side 0 is the low y edge, 1 the high x, 2 the high y and 3 the low x, with the panel's
    // origin 56 outside the frame. For a frame from (0, 0) to (200, 100), side 1 gives (256, 50).
    vcTVector2 c = V2(cx, r.Y1 - 56);
    if (ControlSide == 1)
        c = V2(r.X2 + 56, cy);
    else if (ControlSide == 2)
        c = V2(cx, r.Y2 + 56);
    else if (ControlSide == 3)
        c = V2(r.X1 - 56, cy);
    ControlPanelMatrix = vcMatrix4Multiply(vcMatrix4Translation(c.X, 0, c.Y),
                                           vcMatrix4RotationY(-ControlSide * std::numbers::pi / 2));
}

// Places icons from left to right, either in one row that starts at ControlIconIndex or in rows 56
// apart. It appends to ControlIconAreas and adds to ControlPanelHeightExt, so the caller must
// reset both first.
void TGui3Object::GetControlIconAreas()
{
    const int32_t start = ControlState == csSingleRow ? ControlIconIndex : 0;
    ControlPanelPrevIcon = start > 0;
    // A panel 300 wide leaves -130 to 130. Icons 48 wide start at -130, -74, -18 and 38; a fifth
    // would end at 142, so it waits behind the next arrow or wraps to a new row.
    const double left = -ControlPanelWidth / 2 + 20, right = ControlPanelWidth / 2 - 20;
    double u = left, v = 0;
    int32_t i = start;
    for (; i < int32_t(ControlIcons.size()); ++i) {
        const vcTVector3 size = IconSize(ControlIcons[size_t(i)].Image);
        const double s = Owner.PanelStyle == 1 ? 48 : ControlSideways ? size.Y : size.X;
        if (u + s > right) {
            if (ControlState == csSingleRow)
                break;
            ControlPanelHeightExt += 56;
            u = left;
            v -= 56;
        }
        TControlIconArea a;
        a.Tag = itUser;
        a.Index = i;
        a.Position = V2(u + s / 2, v);
        // The margins of 4 and 28 make neighbouring areas touch across the gap of 8 and the row
        // pitch of 56, leaving no dead strip between icons.
        a.P1 = V2(u - 4, v - 28);
        a.P2 = V2(u + s + 4, v + 28);
        ControlIconAreas.push_back(a);
        u += s + 8;
    }
    // Icons are left over only in a single row, where the loop can break early; the wrapped layout
    // runs to the end.
    ControlPanelNextIcon = i < int32_t(ControlIcons.size());
}

// Adds the panel's own buttons behind the icon areas. Their Index counts in ControlIconsSys, so
// Tag is needed to tell the two lists apart.
void TGui3Object::GetControlIconSysAreas()
{
    const auto add = [this](int32_t Index, double U, double V) {
        const vcTVector3 size = IconSize(ControlIconsSys[size_t(Index)].Image);
        TControlIconArea a;
        a.Tag = itSystem;
        a.Index = Index;
        a.Position = V2(U, V);
        a.P1 = V2(U - size.X / 2, V - size.Y / 2);
        a.P2 = V2(U + size.X / 2, V + size.Y / 2);
        ControlIconAreas.push_back(a);
    };
    if (ControlPanelPrevIcon)
        add(0, -ControlPanelWidth / 2 - 8 - IconSize(ControlIconsSys[0].Image).X / 2, 0);
    if (ControlPanelNextIcon)
        add(1, ControlPanelWidth / 2 + 8 + IconSize(ControlIconsSys[1].Image).X / 2, 0);
    ControlPanelViewIcon = false;
    // The wrapped layout offers the way back to one row; a single row offers the full view only
    // while icons are hidden at either end.
    if (ControlState == csFull) {
        add(3, 0, -(ControlPanelHeightExt + 36 + IconSize(ControlIconsSys[3].Image).Y / 2));
        ControlPanelViewIcon = true;
    } else if (ControlPanelPrevIcon || ControlPanelNextIcon) {
        add(2, 0, -(IconSize(ControlIconsSys[2].Image).Y / 2 + 36));
        ControlPanelViewIcon = true;
    }
}

// Fills four rectangles: the frame grown by 64, the panel, the box around both, and that box grown
// by 32. The two 40s leave room for the arrows at the panel's ends and for the view button.
void TGui3Object::GetControlAreaBounds()
{
    const vcTRectangle& f = ControlAreaSized;
    ControlAreaBounds[0] = Grown(f, 64);
    const double half = ControlPanelWidth / 2 + (ControlPanelPrevIcon || ControlPanelNextIcon ? 40 : 0);
    const double d = ControlPanelHeightExt + (ControlPanelViewIcon ? 40 : 0);
    const double cx = (f.X1 + f.X2) / 2, cy = (f.Y1 + f.Y2) / 2;
    vcTRectangle p{};
    // Extra rows grow away from the frame: on side 0 with f.Y1 = -160 and d = 40, the panel spans
    // -284 to -188.
    switch (ControlSide) {
    case 1: p = Rect(f.X2 + 56 - 28, cy - half, f.X2 + 56 + 28 + d, cy + half); break;
    case 2: p = Rect(cx - half, f.Y2 + 56 - 28, cx + half, f.Y2 + 56 + 28 + d); break;
    case 3: p = Rect(f.X1 - 56 - 28 - d, cy - half, f.X1 - 56 + 28, cy + half); break;
    default: p = Rect(cx - half, f.Y1 - 56 - 28 - d, cx + half, f.Y1 - 56 + 28); break;
    }
    ControlAreaBounds[1] = p;
    const vcTRectangle& a = ControlAreaBounds[0];
    ControlAreaBounds[2] = Rect(std::min(a.X1, p.X1), std::min(a.Y1, p.Y1), std::max(a.X2, p.X2), std::max(a.Y2, p.Y2));
    ControlAreaBounds[3] = Grown(ControlAreaBounds[2], 32);
}

// Lays the icons out twice, because the arrows take 80 of the length but whether they are needed
// shows only after a first try. A frame 608 long gives 448, and 368 if the first pass leaves icons
// hidden, before MinPanel is enforced. Areas and extra height are cleared ahead of either pass,
// since they accumulate.
void TGui3Object::GetControlAreas()
{
    GetControlAreaSized();
    const bool along = ControlSide == 0 || ControlSide == 2;
    ControlPanelWidth =
        (along ? ControlAreaSized.X2 - ControlAreaSized.X1 : ControlAreaSized.Y2 - ControlAreaSized.Y1) - 160;
    ControlIconAreas.clear();
    ControlPanelHeightExt = 0;
    GetControlIconAreas();
    if (ControlPanelPrevIcon || ControlPanelNextIcon)
        ControlPanelWidth -= 80;
    AdjustControlAreaSized();
    GetControlPanelTransform();
    ControlIconAreas.clear();
    ControlPanelHeightExt = 0;
    GetControlIconAreas();
    GetControlIconSysAreas();
    GetControlAreaBounds();
}

// ---------------------------------------------------------------- picking and state

bool TGui3Object::PlanePoint(const vcTVector3& Ro, const vcTVector3& Rd, double& T, vcTVector3& P)
{
    return vcIntersectRayPlane(Ro, Rd, vcVector3(0, 1, 0), 0, T, P);
}

bool TGui3Object::DoPicking(const vcTVector3& Ro, const vcTVector3& Rd, double& T)
{
    // The old hit must go before the early return, or a ray that misses the plane would keep it.
    ResetHitRecord();
    vcTVector3 p{};
    if (!PlanePoint(Ro, Rd, T, p))
        return false;
    p = vcVector3(p.X - Position.X, 0, p.Z - Position.Y);
    // The first matching area wins, so areas added earlier take precedence.
    for (size_t i = 0; i < HitAreas.size(); ++i) {
        const THitArea& a = HitAreas[i];
        bool hit;
        if (a.Tag == 0)
            hit = std::hypot(p.X - Scale * a.AsCircle.Center.X, p.Z - Scale * a.AsCircle.Center.Y) <=
                  Scale * a.AsCircle.Radius;
        else
            hit = p.X >= Scale * a.AsRectangle.P1.X && p.X <= Scale * a.AsRectangle.P2.X &&
                  p.Z >= Scale * a.AsRectangle.P1.Y && p.Z <= Scale * a.AsRectangle.P2.Y;
        if (hit) {
            HitRecord.Tag = hcGui3Area;
            HitRecord.AreaIndex = int32_t(i);
            break;
        }
    }
    // Icons are tested in the panel's own frame and after the areas, so an icon overrides an area
    // beneath it. AreaIndex keeps its value in that case.
    GetControlPanelTransform();
    const vcTVector3 q = vcMatrix4TransformPoint(vcInvert4(ControlPanelMatrix), p);
    for (size_t i = 0; i < ControlIconAreas.size(); ++i) {
        const TControlIconArea& a = ControlIconAreas[i];
        if (q.X >= a.P1.X && q.X <= a.P2.X && q.Z >= a.P1.Y && q.Z <= a.P2.Y) {
            HitRecord.Tag = hcGui3Icon;
            HitRecord.IconAreaType = a.Tag;
            HitRecord.IconAreaIndex = int32_t(i);
            break;
        }
    }
    return HitRecord.Tag != hcGui3None;
}

THintPosition TGui3Object::GetHintPosition()
{
    THintPosition h;
    h.Transformed = false;
    h.World = vcVector3Add(Owner.Origin(), vcVector3(Position.X, 0, Position.Y));
    return h;
}

std::string TGui3Object::GetHintText()
{
    // The index is checked against the current list, because the areas may have been laid out
    // again since the picking.
    if (HitRecord.Tag == hcGui3Icon && HitRecord.IconAreaIndex >= 0 &&
        HitRecord.IconAreaIndex < int32_t(ControlIconAreas.size()))
        return IconOfArea(HitRecord.IconAreaType, HitRecord.IconAreaIndex).Hint;
    return Hint;
}

void TGui3Object::ResetAction() { Action = TGui3ObjectAction{}; }

void TGui3Object::ResetHitRecord() { HitRecord = TGui3HitRecord{}; }

void TGui3Object::ResetHotFlags()
{
    for (THitArea& a : HitAreas)
        a.Hot = false;
    for (TControlIconArea& a : ControlIconAreas)
        a.Hot = false;
}

// Ends interaction and returns the panel to side 0 and a single row, but leaves Position, Scale,
// Visible and ControlIconIndex as they are.
void TGui3Object::ResetState()
{
    ResetAction();
    ResetHitRecord();
    ResetHotFlags();
    ControlHasFocus = false;
    ControlSideways = false;
    ControlSide = 0;
    ControlState = csSingleRow;
    HotAreaIndex = -1;
    HotIconAreaIndex = -1;
}

// Marks what the last picking hit and asks for a redraw if that differs from the previous call,
// which is why the two indices are compared before they are stored.
void TGui3Object::SetHotFlags(bool& UpdateGraphics)
{
    ResetHotFlags();
    if (HitRecord.Tag == hcGui3Area && HitRecord.AreaIndex >= 0 && HitRecord.AreaIndex < int32_t(HitAreas.size()))
        HitAreas[size_t(HitRecord.AreaIndex)].Hot = true;
    if (HitRecord.Tag == hcGui3Icon && HitRecord.IconAreaIndex >= 0 &&
        HitRecord.IconAreaIndex < int32_t(ControlIconAreas.size()))
        ControlIconAreas[size_t(HitRecord.IconAreaIndex)].Hot = true;
    if (HitRecord.AreaIndex != HotAreaIndex || HitRecord.IconAreaIndex != HotIconAreaIndex)
        UpdateGraphics = true;
    HotAreaIndex = HitRecord.AreaIndex;
    HotIconAreaIndex = HitRecord.IconAreaIndex;
}

// Goes from a place in the layout to the icon itself: in a single row scrolled to icon 5, the
// first area stands for icon 5.
TControlIcon& TGui3Object::IconOfArea(TControlIconType Type, int32_t AreaIndex)
{
    const int32_t index = ControlIconAreas.at(size_t(AreaIndex)).Index;
    return Type == itSystem ? ControlIconsSys.at(size_t(index)) : ControlIcons.at(size_t(index));
}

bool TGui3Object::MouseDown(int32_t Button, uint32_t /*Shift*/, const vcTVector3& Ro, const vcTVector3& Rd,
                            bool& UpdateGraphics)
{
    if (Button != 0)
        return true;
    if (HitRecord.Tag == hcGui3Area) {
        double t = 0;
        vcTVector3 p{};
        if (PlanePoint(Ro, Rd, t, p)) {
            ResetAction();
            Action.Tag = acGui3Move;
            // Stores gadget minus pointer, so that the grabbed point stays under the pointer:
            // position (100, 50) grabbed at (110, 60) gives (-10, -10), and a pointer at (130, 60)
            // moves the gadget to (120, 50).
            Action.Anchor = V2(Position.X - p.X, Position.Y - p.Z);
        }
    } else if (HitRecord.Tag == hcGui3Icon && HitRecord.IconAreaIndex >= 0 &&
               HitRecord.IconAreaIndex < int32_t(ControlIconAreas.size())) {
        ResetAction();
        Action.Tag = acGui3IconDown;
        Action.IconAreaType = HitRecord.IconAreaType;
        Action.IconAreaIndex = HitRecord.IconAreaIndex;
        IconOfArea(Action.IconAreaType, Action.IconAreaIndex).Pressed = true;
        UpdateGraphics = true;
    }
    return true;
}

bool TGui3Object::MouseMove(uint32_t /*Shift*/, const vcTVector3& Ro, const vcTVector3& Rd, bool& UpdateGraphics)
{
    double t = 0;
    vcTVector3 p{};
    switch (Action.Tag) {
    case acGui3Move:
        if (PlanePoint(Ro, Rd, t, p)) {
            Position = V2(p.X + Action.Anchor.X, p.Z + Action.Anchor.Y);
            UpdateGraphics = true;
        }
        return true;
    case acGui3Resize:
        // The scale follows the pointer's distance from the gadget's centre: with AnchorScale1 100
        // and AnchorScale2 1.5, a distance of 200 gives 3, which is then clamped. Requiring a
        // positive AnchorScale1 avoids dividing by zero, and isfinite keeps out a NaN, which the
        // clamp would let through.
        if (PlanePoint(Ro, Rd, t, p) && Action.AnchorScale1 > 0) {
            const double d = std::hypot(p.X - Position.X, p.Z - Position.Y);
            const double s = Action.AnchorScale2 * d / Action.AnchorScale1;
            if (std::isfinite(s)) {
                Scale = std::clamp(s, MinScale, MaxScale);
                UpdateGraphics = true;
            }
        }
        return true;
    case acGui3IconDown: {
        const TControlIconType type = Action.IconAreaType;
        const int32_t index = Action.IconAreaIndex;
        // Picks again to see whether the pointer is still on the pressed icon. Leaving it cancels
        // the press, so MouseUp then triggers nothing, and coming back does not press it again.
        if (DoPicking(Ro, Rd, t) && HitRecord.Tag == hcGui3Icon && HitRecord.IconAreaType == type &&
            HitRecord.IconAreaIndex == index)
            return true;
        IconOfArea(type, index).Pressed = false;
        ControlIconAreas.at(size_t(index)).Hot = false;
        ResetAction();
        UpdateGraphics = true;
        return false;
    }
    default: return false;
    }
}

bool TGui3Object::MouseUp(int32_t Button, uint32_t /*Shift*/, const vcTVector3& /*Ro*/, const vcTVector3& /*Rd*/,
                          bool& UpdateGraphics)
{
    if (Button == 0) {
        if (Action.Tag == acGui3Move) {
            ResetAction();
        } else if (Action.Tag == acGui3IconDown) {
            const TControlIconType type = Action.IconAreaType;
            // Icon and index are fetched before ResetAction wipes Action, and the action is over
            // before OnIconPressed runs, so a callback finds no press pending.
            TControlIcon& icon = IconOfArea(type, Action.IconAreaIndex);
            const int32_t index = ControlIconAreas.at(size_t(Action.IconAreaIndex)).Index;
            icon.Pressed = false;
            ResetAction();
            OnIconPressed(type, index);
            UpdateGraphics = true;
        }
    } else if (Button == 1 && Action.Tag == acGui3Resize) {
        ResetAction();
    }
    return false;
}

// ---------------------------------------------------------------- manager

TGui3ObjectManager::TGui3ObjectManager()
{
    Initialize();
    ResetState();
}

TGui3ObjectManager::~TGui3ObjectManager()
{
    Gui3Object = nullptr;
    Finalize();
}

// Pointer rays have this subtracted on the way in, and hint positions have it added on the way
// out.
vcTVector3 TGui3ObjectManager::Origin() const { return vcVector3Subtract(Position, Offset); }

bool TGui3ObjectManager::DoPicking(const vcTVector3& Ro, const vcTVector3& Rd, double& T, TGui3Object*& Hit)
{
    const vcTVector3 ro = vcVector3Subtract(Ro, Origin());
    T = DBL_MAX;
    Hit = nullptr;
    // Visits the visible gadgets even after a hit, which refreshes their records. Flat gadgets
    // share a plane and so tie on T; the strict comparison then favours the one earlier in the
    // list, while a dome standing above the plane can come nearer.
    for (TGui3Object* g : Gui3Objects) {
        if (!g->Visible)
            continue;
        double t = 0;
        if (g->DoPicking(ro, Rd, t) && t < T) {
            T = t;
            Hit = g;
        }
    }
    return Hit != nullptr;
}

void TGui3ObjectManager::SetFocus(TGui3Object* Object, bool& UpdateGraphics)
{
    if (Object) {
        FocusLost = false;
        if (Object != Gui3Object) {
            if (Gui3Object)
                Gui3Object->ControlHasFocus = false;
            Gui3Object = Object;
            Object->ControlHasFocus = true;
            UpdateGraphics = true;
        }
    } else if (Gui3Object && !FocusLost) {
        // A null Object does not drop the focus at once but starts the grace period that
        // UpdateFocus ends. Further null calls leave FocusLostTime alone, and returning to a
        // gadget cancels the wait.
        FocusLost = true;
        FocusLostTime = Gui2TickCount();
    }
    // Runs for a null Object as well, so the focused gadget can lose its highlight while the grace
    // period lasts.
    if (Gui3Object)
        Gui3Object->SetHotFlags(UpdateGraphics);
}

void TGui3ObjectManager::UpdateFocus(bool& UpdateGraphics)
{
    // The unsigned difference survives a wrap of the tick counter: from 4294967290 to 10 it is 16.
    if (!FocusLost || uint32_t(Gui2TickCount() - FocusLostTime) < FocusGrace)
        return;
    FocusLost = false;
    if (Gui3Object)
        Gui3Object->ControlHasFocus = false;
    Gui3Object = nullptr;
    UpdateGraphics = true;
}

bool TGui3ObjectManager::MouseMove(uint32_t Shift, const vcTVector3& Ro, const vcTVector3& Rd, bool& UpdateGraphics)
{
    // Only the focused gadget gets mouse input; without one the result is false.
    return Gui3Object && Gui3Object->MouseMove(Shift, vcVector3Subtract(Ro, Origin()), Rd, UpdateGraphics);
}

bool TGui3ObjectManager::MouseDown(int32_t Button, uint32_t Shift, const vcTVector3& Ro, const vcTVector3& Rd,
                                   bool& UpdateGraphics)
{
    return Gui3Object && Gui3Object->MouseDown(Button, Shift, vcVector3Subtract(Ro, Origin()), Rd, UpdateGraphics);
}

bool TGui3ObjectManager::MouseUp(int32_t Button, uint32_t Shift, const vcTVector3& Ro, const vcTVector3& Rd,
                                 bool& UpdateGraphics)
{
    return Gui3Object && Gui3Object->MouseUp(Button, Shift, vcVector3Subtract(Ro, Origin()), Rd, UpdateGraphics);
}

void TGui3ObjectManager::ResetState()
{
    PanelStyle = 0;
    DebugHit = false;
    DebugControl = false;
    for (TGui3Object* g : Gui3Objects)
        g->ResetState();
    // Follows the loop, in which the gadgets have already given up ControlHasFocus.
    Gui3Object = nullptr;
    FocusLost = false;
}

}  // namespace vialtro
