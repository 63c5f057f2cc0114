#include "view3d/camera/camera.h"

#include "core/log.h"
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "engine/geometry.h"
#include "engine/matrices.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Deg5 = 0.08726646259971647;
constexpr double Deg85 = 1.4835298641951802;
constexpr double Deg2_5 = 0.04363323129985824;
constexpr double SurveyPolarMin = 1.064650843716541;
constexpr double SurveyPolarMax = 3.12413936106985;
constexpr double SurveyDefaultPolar = 2.356194490192345;
constexpr double RoamingPhiMin = 0.08726646259971647;
constexpr double RoamingPhiMax = 3.0543261909900767;

const vcTVector3 Up = {{{0, 1, 0}}};

double Radians(double Degrees) { return Degrees * Pi / 180; }

vcTVector3 Normalise(const vcTVector3& V)
{
    const double l = vcVector3Length(V);
    return l > 0 ? vcVector3Scale(V, 1 / l) : V;
}

vcTVector3 Rotated(const vcTVector3& V, const vcTVector3& Axis, double Angle)
{
    return vcMatrix3Transform(vcMatrix3AxisRotation(vcAxisAngle(Axis, Angle)), V);
}

// Camera space: x along S, y along U, z along the view direction F.
vcTMatrix4 LookAlong(const vcTVector3& Eye, const vcTVector3& S, const vcTVector3& U, const vcTVector3& F)
{
    vcTMatrix4 m = vcMatrix4Identity();
    const vcTVector3 axes[3] = {S, U, F};
    for (int r = 0; r < 3; ++r) {
        m[r][0] = axes[r].X;
        m[r][1] = axes[r].Y;
        m[r][2] = axes[r].Z;
        m[r][3] = -vcVector3Dot(axes[r], Eye);
    }
    return m;
}

vcTMatrix4 LookAlongDirection(const vcTVector3& Eye, const vcTVector3& F)
{
    const vcTVector3 s = Normalise(vcVector3Cross(Up, F));
    const vcTVector3 u = Normalise(vcVector3Cross(F, s));
    return LookAlong(Eye, s, u, F);
}

int32_t Shiftk(TShiftState Shift) { return Shift.Contains(ssShift) ? 2 : 1; }

bool Finite3(const vcTVector3& V) { return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z); }

// The box that the free and roaming cameras frame: the view's items in plan,
// the scene object's box for the height (or all of it without items).
void FramingBox(TCamera& C, vcTVector3& Lo, vcTVector3& Hi)
{
    TCameraView* grx = C.GetGrx();
    if (grx)
        grx->ReCalcLimits();
    const TCameraScene* scene = C.GetT3dObject();
    const vcTAxisAlignedBox3 box = scene ? scene->SceneBox() : vcTAxisAlignedBox3{};
    Lo = box.P1;
    Hi = box.P2;
    double minX, minY, maxX, maxY;
    if (grx && grx->ItemsBox(minX, minY, maxX, maxY)) {
        Lo.X = minX;
        Lo.Y = minY;
        Hi.X = maxX;
        Hi.Y = maxY;
    }
}

int32_t Abs(int32_t V) { return V < 0 ? -V : V; }

}  // namespace

double WheelZoomFactor(int32_t WheelDelta)
{
    double n = std::fabs(double(WheelDelta));
    const double s = WheelDelta < 0 ? -1 : (WheelDelta > 0 ? 1 : 0);
    double acc = 0, b = 1;
    while (n > 120) {
        acc += s * CameraZoomFactor * b;
        b = 1 - acc;
        n -= 120;
    }
    return acc + (n / 120) * s * CameraZoomFactor * b;
}

// ---------------------------------------------------------------- camera

TCamera::TCamera(TCameraOwner* AOwner, double AFOV, double ANearZ, double AFarZ)
    : Owner(AOwner), FOV(AFOV), NearZ(ANearZ), FarZ(AFarZ)
{
    AsFree.Camera = this;
    AsRoadSurvey.Camera = this;
    AsRoadSurface.Camera = this;
    AsRoaming.Camera = this;
    SetDefaultSettings();
}

TCamera::~TCamera()
{
    if (InputManager && InputObject)
        Unregister();
}

void TCamera::SetDefaultSettings()
{
    AsFree.Initialized = false;
    AsFree.Position = vcVector3(0, 500, 0);
    AsFree.Normal = Normalise(vcVector3(0, -1, 1));
    AsFree.MinHeight = 0;
    AsFree.MaxHeight = 10000;
    AsFree.MaxZoomStep = 100;
    AsRoadSurvey.Position = 0;
    AsRoadSurvey.Angles = vcVector3(0, SurveyDefaultPolar, 50);
    AsRoadSurvey.FrameFactor = 1;
    AsRoadSurface.Position = vcVector3(0, 1.5, 0);
    AsRoadSurface.Angle = 0;
    AsRoaming.Initialized = false;
}

TCameraView* TCamera::GetGrx() const { return Owner ? Owner->CameraView() : nullptr; }

TCameraScene* TCamera::GetT3dObject() const { return Owner ? Owner->CameraScene() : nullptr; }

void TCamera::SetViewport(int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    Viewport.X = X;
    Viewport.Y = Y;
    Viewport.Width = Width;
    Viewport.Height = Height;
}

bool TCamera::PointInViewport(int32_t X, int32_t Y) const
{
    return X >= Viewport.X && X < Viewport.X + Viewport.Width && Y >= Viewport.Y && Y < Viewport.Y + Viewport.Height;
}

bool TCamera::Pick(int32_t X, int32_t Y, const vcTVector3& Ro, const vcTVector3& Rd, THitRecord& Hit)
{
    TCameraView* grx = GetGrx();
    return grx && grx->DoPicking(X, Y, Ro, Rd, Hit);
}

bool TCamera::PickCentre(THitRecord& Hit)
{
    const vcTVector3 eye = GetWorldPosition();
    return Pick(Viewport.Width / 2, Viewport.Height / 2, eye, AsFree.Normal, Hit);
}

void TCamera::RoadSurfaceBasis(vcTVector3& Eye, vcTVector3& S, vcTVector3& U, vcTVector3& F) const
{
    const TCameraScene* scene = GetT3dObject();
    const TT3dRoadFrame frame = scene ? scene->GetFrame(AsRoadSurface.Position.Z) : TT3dRoadFrame{};
    const double x = AsRoadSurface.Position.X;
    frame.GetBasis(x, S, U, F);
    Eye = vcVector3Add(frame.Position, vcVector3Scale(S, x));
    const TCameraView* grx = GetGrx();
    Eye.Y += (grx ? grx->ElevationSum() : 0) + AsRoadSurface.Position.Y;
}

vcTVector3 TCamera::GetWorldPosition()
{
    const TCameraView* grx = GetGrx();
    const double elevation = grx ? grx->ElevationSum() : 0;
    switch (Mode) {
    case cmFree:
        if (!AsFree.Initialized) {
            AsFree.ZoomExtents();
            AsFree.Initialized = true;
        }
        return vcVector3Subtract(AsFree.Position, AsFree.Offset);
    case cmRoadSurvey: {
        const TCameraScene* scene = GetT3dObject();
        const TT3dRoadFrame frame = scene ? scene->GetFrame(AsRoadSurvey.Position) : TT3dRoadFrame{};
        vcTVector3 target = frame.Position;
        target.Y += elevation;
        const double theta = AsRoadSurvey.Angles.Y;
        const double phi = AsRoadSurvey.FrameFactor * frame.Angle + AsRoadSurvey.Angles.X;
        const vcTVector3 s = vcVector3Scale(vcVector3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                                      std::sin(theta) * std::sin(phi)),
                                            AsRoadSurvey.Angles.Z);
        return vcVector3Subtract(target, s);
    }
    case cmRoadSurface: {
        vcTVector3 eye, s, u, f;
        RoadSurfaceBasis(eye, s, u, f);
        return eye;
    }
    case cmRoaming:
        if (!AsRoaming.Initialized) {
            AsRoaming.ZoomExtents();
            AsRoaming.Initialized = true;
        }
        return vcVector3(AsRoaming.Position.X - AsRoaming.Offset.X,
                         elevation + AsRoaming.GetSupportHeight() + AsRoaming.Position.Y,
                         AsRoaming.Position.Z - AsRoaming.Offset.Z);
    }
    return vcVector3(0, 0, 0);
}

vcTMatrix4 TCamera::GetViewTransform()
{
    switch (Mode) {
    case cmFree: {
        const vcTVector3 eye = GetWorldPosition();
        return LookAlongDirection(eye, AsFree.Normal);
    }
    case cmRoadSurvey: {
        const vcTVector3 eye = GetWorldPosition();
        const TCameraScene* scene = GetT3dObject();
        vcTVector3 target = scene ? scene->GetFrame(AsRoadSurvey.Position).Position : vcVector3(0, 0, 0);
        const TCameraView* grx = GetGrx();
        target.Y += grx ? grx->ElevationSum() : 0;
        return vcMatrix4LookAt(eye, target, Up);
    }
    case cmRoadSurface: {
        vcTVector3 eye, s, u, f;
        RoadSurfaceBasis(eye, s, u, f);
        s = Rotated(s, u, AsRoadSurface.Angle);
        f = Rotated(f, u, AsRoadSurface.Angle);
        return LookAlong(eye, s, u, f);
    }
    case cmRoaming: {
        const vcTVector3 eye = GetWorldPosition();
        return LookAlongDirection(eye, AsRoaming.GetNormal());
    }
    }
    return vcMatrix4Identity();
}

vcTMatrix4 TCamera::GetProjectionTransform() const
{
    const double t = std::tan(FOV / 2);
    const double h = NearZ * t;
    const double aspect = Viewport.Width > 0 ? double(Viewport.Height) / Viewport.Width : 1;
    const double v = h * aspect;
    const TCameraView* grx = GetGrx();
    const bool openGL = grx && !grx->UseSoftware();
    return vcMatrix4Frustum(-h, h, -v, v, NearZ, FarZ, openGL);
}

void TCamera::ApplyTransform()
{
    const TCameraView* grx = GetGrx();
    const bool openGL = grx && !grx->UseSoftware();
    vcLoadProjectionMatrix3(GetProjectionTransform(), openGL);
    vcLoadMatrix3(GetViewTransform());
}

bool TCamera::GetPointOnProjectionPlane(int32_t X, int32_t Y, vcTVector3& P) const
{
    if (Viewport.Width <= 0 || Viewport.Height <= 0)
        return false;
    if (X < Viewport.X || X > Viewport.X + Viewport.Width - 1 || Y < Viewport.Y ||
        Y > Viewport.Y + Viewport.Height - 1)
        return false;
    const double t = std::tan(FOV / 2);
    const double w = Viewport.Width, h = Viewport.Height;
    P = vcVector3(NearZ * t * ((2.0 * X - 2.0 * Viewport.X) / w - 1),
                  NearZ * t * (h / w) * (1 - (2.0 * Y - 2.0 * Viewport.Y) / h), NearZ);
    return true;
}

bool TCamera::GetRay(int32_t X, int32_t Y, vcTVector3& Ro, vcTVector3& Rd)
{
    vcTVector3 p;
    if (!GetPointOnProjectionPlane(X, Y, p))
        return false;
    GetRayAlt(X, Y, Ro, Rd);
    return true;
}

void TCamera::GetRayAlt(int32_t X, int32_t Y, vcTVector3& Ro, vcTVector3& Rd)
{
    const double t = std::tan(FOV / 2);
    const double w = Viewport.Width > 0 ? Viewport.Width : 1;
    const double h = Viewport.Height > 0 ? Viewport.Height : 1;
    const vcTVector3 p = vcVector3(NearZ * t * ((2.0 * X - 2.0 * Viewport.X) / w - 1),
                                   NearZ * t * (h / w) * (1 - (2.0 * Y - 2.0 * Viewport.Y) / h), NearZ);
    const vcTMatrix4 inverse = vcInvert4(GetViewTransform());
    Ro = vcMatrix4TransformPoint(inverse, p);
    Rd = Normalise(vcVector3Subtract(Ro, vcMatrix4TransformPoint(inverse, vcVector3(0, 0, 0))));
}

bool TCamera::WorldToViewport(const vcTVector3& W, vcTVector2& S)
{
    const vcTMatrix4 m = vcMatrix4Multiply(GetProjectionTransform(), GetViewTransform());
    const vcTVector4 c = vcMatrix4Transform(m, vcVector3To4(W, 1));
    if (c.Z < 0 || c.W == 0)
        return false;
    const double nx = c.X / c.W, ny = c.Y / c.W;
    S = vcVector2((nx + 1) / 2 * Viewport.Width, (1 - ny) / 2 * Viewport.Height);
    return true;
}

bool TCamera::WorldToScreen(const vcTVector3& W, vcTVector2& S)
{
    vcTVector2 s;
    if (!WorldToViewport(W, s))
        return false;
    S = vcVector2(s.X + Viewport.X, s.Y + Viewport.Y);
    return true;
}

bool TCamera::WorldToOverlay(const vcTVector3& W, vcTVector2& S)
{
    vcTVector2 s;
    if (!WorldToScreen(W, s))
        return false;
    const TCameraView* grx = GetGrx();
    const vcTVector2 border = grx ? grx->OverlayBorder() : vcVector2(0, 0);
    S = vcVector2(s.X - border.X, s.Y - border.Y);
    return true;
}

vcTFrustumVertices TCamera::GetFrustumVertices()
{
    const double aspect = Viewport.Height > 0 ? double(Viewport.Width) / Viewport.Height : 1;
    vcTFrustumVertices v = vcFrustumVertices(FOV, aspect, NearZ, FarZ);
    const vcTMatrix4 inverse = vcInvert4(GetViewTransform());
    for (vcTVector3& p : v)
        p = vcMatrix4TransformPoint(inverse, p);
    return v;
}

vcTFrustumPlanes TCamera::GetFrustumPlanes() { return vcFrustumPlanes(GetFrustumVertices()); }

vcTVector3 TCamera::GetGui3Position() const
{
    switch (Mode) {
    case cmFree: return AsFree.GetGui3Position();
    case cmRoadSurvey: return AsRoadSurvey.GetGui3Position();
    case cmRoadSurface: return AsRoadSurface.GetGui3Position();
    case cmRoaming: return AsRoaming.GetGui3Position();
    }
    return vcVector3(0, 0, 0);
}

void TCamera::SetAction(TCameraActionTag Tag)
{
    const bool wasActive = Action.Tag != caNone;
    if (InputObject) {
        if (Tag == caNone && wasActive)
            InputObject->MoveToWaiting();
        else if (Tag != caNone && !wasActive)
            InputObject->MoveToActive();
    }
    if (Tag != Action.Tag)
        Invalidate();
    Action.Tag = Tag;
    Action.PanRdY = 0;
    Action.AnchorS = vcVector2i(0, 0);
    Action.AnchorW = vcVector3(0, 0, 0);
    Action.AnchorC = vcVector3(0, 0, 0);
    if (Tag == caPan)
        ClearActionPersistentFields();
    if (Tag != caNone)
        SetFocus();
    if (ActionChangedProc)
        ActionChangedProc(*this);
}

void TCamera::ClearActionPersistentFields()
{
    Action.RotationAxis = 0;
    Action.RotationLocked = false;
    Action.RotationPivot = vcVector3(0, 0, 0);
}

void TCamera::FocusClick()
{
    SetFocus();
    Invalidate();
}

void TCamera::StartDrag(TCameraActionTag Tag, TCameraMode AMode, const vcTVector3& AnchorC, int32_t X, int32_t Y)
{
    SetAction(Tag);
    Action.Mode = AMode;
    Action.AnchorC = AnchorC;
    Action.AnchorS = vcVector2i(X, Y);
}

void TCamera::SetFocus()
{
    if (TCameraView* grx = GetGrx())
        grx->SetFocusCamera(this);
    if (FocusChangedProc)
        FocusChangedProc(*this);
}

void TCamera::UpdateLinkedCamera()
{
    if (!Owner || !Owner->ViewIsLocked())
        return;
    TCamera* other = Owner->ViewCamera(0) == this ? Owner->ViewCamera(1) : Owner->ViewCamera(0);
    if (!other || other == this)
        return;
    switch (Mode) {
    case cmFree:
        if (other->Mode == cmFree)
            other->AsFree.Position = AsFree.Position;
        else if (other->Mode == cmRoaming) {
            THitRecord hit;
            if (PickCentre(hit)) {
                other->AsRoaming.Position.X = hit.P.X + AsFree.Offset.X;
                other->AsRoaming.Position.Z = hit.P.Z + AsFree.Offset.Z;
            }
        }
        break;
    case cmRoadSurvey:
        if (other->Mode == cmRoadSurvey)
            other->AsRoadSurvey.Position = AsRoadSurvey.Position;
        else if (other->Mode == cmRoadSurface)
            other->AsRoadSurface.Position.Z = AsRoadSurvey.Position;
        break;
    case cmRoadSurface:
        if (other->Mode == cmRoadSurvey)
            other->AsRoadSurvey.Position = AsRoadSurface.Position.Z;
        else if (other->Mode == cmRoadSurface)
            other->AsRoadSurface.Position = AsRoadSurface.Position;
        break;
    case cmRoaming:
        if (other->Mode == cmFree) {
            const vcTVector3 eye = GetWorldPosition();
            const vcTVector3 otherEye = other->GetWorldPosition();
            const vcTVector3 d = vcVector3Subtract(eye, otherEye);
            if (vcVector3Length(d) > 0)
                other->AsFree.Normal = Normalise(d);
        } else if (other->Mode == cmRoaming)
            other->AsRoaming.Position = AsRoaming.Position;
        break;
    }
}

void TCamera::ZoomExtents()
{
    switch (Mode) {
    case cmFree: AsFree.ZoomExtents(); break;
    case cmRoadSurvey: AsRoadSurvey.ZoomExtents(); break;
    case cmRoadSurface: AsRoadSurface.ZoomExtents(); break;
    case cmRoaming: AsRoaming.ZoomExtents(); break;
    }
    UpdateLinkedCamera();
}

void TCamera::CopyFrom(const TCamera& Camera)
{
    Mode = Camera.Mode;
    FOV = Camera.FOV;
    NearZ = Camera.NearZ;
    FarZ = Camera.FarZ;
    AsFree.Initialized = Camera.AsFree.Initialized;
    AsFree.Position = Camera.AsFree.Position;
    AsFree.Normal = Camera.AsFree.Normal;
    AsFree.Offset = Camera.AsFree.Offset;
    AsFree.MinHeight = Camera.AsFree.MinHeight;
    AsFree.MaxHeight = Camera.AsFree.MaxHeight;
    AsFree.MaxZoomStep = Camera.AsFree.MaxZoomStep;
    AsRoadSurvey.Position = Camera.AsRoadSurvey.Position;
    AsRoadSurvey.Angles = Camera.AsRoadSurvey.Angles;
    AsRoadSurface.Position = Camera.AsRoadSurface.Position;
    AsRoadSurface.Angle = Camera.AsRoadSurface.Angle;
    AsRoaming.Initialized = Camera.AsRoaming.Initialized;
    AsRoaming.Position = Camera.AsRoaming.Position;
    AsRoaming.Phi = Camera.AsRoaming.Phi;
    AsRoaming.Theta = Camera.AsRoaming.Theta;
    AsRoaming.Offset = Camera.AsRoaming.Offset;
}

void TCamera::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    const auto vector = [&](const vcTVector3& V) {
        w.Double(V.X);
        w.Double(V.Y);
        w.Double(V.Z);
    };
    StreamBeginRecord(St);
    w.Byte(Mode);
    StreamEndRecord(St);
    StreamBeginRecord(St);
    w.Bool(AsFree.Initialized);
    vector(AsFree.Position);
    vector(vcVector3(0, 0, 0));
    vector(AsFree.Normal);
    StreamEndRecord(St);
    StreamBeginRecord(St);
    w.Double(AsRoadSurvey.Position);
    vector(AsRoadSurvey.Angles);
    StreamEndRecord(St);
    StreamBeginRecord(St);
    vector(AsRoadSurface.Position);
    w.Double(AsRoadSurface.Angle);
    StreamEndRecord(St);
    StreamBeginRecord(St);
    w.Bool(AsRoaming.Initialized);
    vector(AsRoaming.Position);
    w.Double(AsRoaming.Phi);
    w.Double(AsRoaming.Theta);
    StreamEndRecord(St);
}

namespace {

// The fields of one camera record; a field that does not come whole, or a
// double that is not finite, keeps the value it had.
class TCameraRecord {
public:
    TCameraRecord(TStream& St, int32_t Length) : Reader(St, Length) {}
    bool Byte(uint8_t& V)
    {
        const uint8_t b = Reader.Byte();
        if (!Reader.Complete())
            return false;
        V = b;
        return true;
    }
    void Bool(bool& V)
    {
        uint8_t b;
        if (Byte(b))
            V = b != 0;
    }
    bool Double(double& V)
    {
        const double d = Reader.Double();
        if (!Reader.Complete())
            return false;
        if (!std::isfinite(d)) {
            Bad = true;
            return false;
        }
        V = d;
        return true;
    }
    bool Vector(vcTVector3& V)
    {
        vcTVector3 v = V;
        // Each of the three is read, whole or not.
        const bool x = Double(v.X), y = Double(v.Y), z = Double(v.Z);
        const bool whole = x && y && z;
        if (whole)
            V = v;
        return whole;
    }
    bool Bad = false;

private:
    TFieldReader Reader;
};

template <class F>
void ReadCameraRecord(TStream& St, F&& Read)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return;
    {
        TCameraRecord r(St, length);
        Read(r);
        if (r.Bad)
            LogLine("A camera state holds a number that is not finite; it keeps its value");
    }
    StreamEndRecord(St);
}

}  // namespace

void TCamera::LoadFromStream(TStream& St)
{
    ReadCameraRecord(St, [&](TCameraRecord& r) {
        uint8_t mode;
        if (r.Byte(mode)) {
            if (mode <= cmRoaming)
                Mode = TCameraMode(mode);
            else
                LogLine("A camera state holds the unknown mode " + std::to_string(mode) + "; the camera keeps its mode");
        }
    });
    ReadCameraRecord(St, [&](TCameraRecord& r) {
        r.Bool(AsFree.Initialized);
        r.Vector(AsFree.Position);
        vcTVector3 reserved = vcVector3(0, 0, 0);
        r.Vector(reserved);
        if (reserved.X != 0 || reserved.Y != 0 || reserved.Z != 0)
            AsFree.Initialized = false;
        vcTVector3 normal = AsFree.Normal;
        if (r.Vector(normal)) {
            // A direction without length has no view to build; one without
            // a downward part never meets the ground the camera is framed
            // over (the gadgets' height divides by it): frame anew.
            const double l = vcVector3Length(normal);
            if (l > 0 && normal.Y != 0 && std::hypot(normal.X, normal.Z) > 0)
                AsFree.Normal = vcVector3Scale(normal, 1 / l);
            else {
                LogLine("A camera state holds a view direction that cannot be used; the camera frames the scene");
                AsFree.Normal = Normalise(vcVector3(0, -1, 1));
                AsFree.Initialized = false;
            }
        }
    });
    ReadCameraRecord(St, [&](TCameraRecord& r) {
        r.Double(AsRoadSurvey.Position);
        r.Vector(AsRoadSurvey.Angles);
    });
    ReadCameraRecord(St, [&](TCameraRecord& r) {
        r.Vector(AsRoadSurface.Position);
        r.Double(AsRoadSurface.Angle);
    });
    ReadCameraRecord(St, [&](TCameraRecord& r) {
        r.Bool(AsRoaming.Initialized);
        r.Vector(AsRoaming.Position);
        r.Double(AsRoaming.Phi);
        r.Double(AsRoaming.Theta);
    });
}

// ---------------------------------------------------------------- input

std::string TCameraInputObject::GetActionString() const
{
    const auto* camera = static_cast<const TCamera*>(Actor);
    if (!camera)
        return {};
    switch (camera->Action.Tag) {
    case caNone: return "None";
    case caPan: return "Pan";
    case caPreRotate: return "PreRotate";
    case caRotate: return "Rotate";
    }
    return {};
}

void TCamera::RegisterWithInputManager(TInputManager* AInputManager)
{
    InputManager = AInputManager;
    auto object = std::make_unique<TCameraInputObject>(AInputManager);
    InputObject = object.get();
    object->Actor = this;
    object->Name = "Camera";
    object->SetPriority(4000);
    object->OnMouseDown = [this](TMouseButton B, TShiftState S, int32_t X, int32_t Y, bool& H) {
        MouseDown(B, S, X, Y, H);
    };
    object->OnMouseMove = [this](TShiftState S, int32_t X, int32_t Y, bool& H) { MouseMove(S, X, Y, H); };
    object->OnMouseUp = [this](TMouseButton B, TShiftState S, int32_t X, int32_t Y, bool& H) {
        MouseUp(B, S, X, Y, H);
    };
    object->OnMouseWheel = [this](TShiftState S, int32_t D, int32_t X, int32_t Y, bool& H) {
        MouseWheel(S, D, X, Y, H);
    };
    object->OnKeyDown = [this](uint16_t K, TShiftState S, bool& H) { KeyDown(K, S, H); };
    AInputManager->InsertToWaiting(std::move(object));
}

void TCamera::Unregister()
{
    if (!InputManager || !InputObject)
        return;
    SetAction(caNone);
    InputManager->RemoveFromWaiting(InputObject);
    InputManager = nullptr;
    InputObject = nullptr;
}

void TCamera::KeyDown(uint16_t Key, TShiftState Shift, bool& Handled)
{
    const TCameraView* grx = GetGrx();
    if (!grx || grx->FocusCamera() != this)
        return;
    switch (Mode) {
    case cmFree: AsFree.KeyDown(Key, Shift, Handled); break;
    case cmRoadSurvey: AsRoadSurvey.KeyDown(Key, Shift, Handled); break;
    case cmRoadSurface: AsRoadSurface.KeyDown(Key, Shift, Handled); break;
    case cmRoaming: AsRoaming.KeyDown(Key, Shift, Handled); break;
    }
}

void TCamera::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    if (!PointInViewport(X, Y))
        return;
    switch (Mode) {
    case cmFree: AsFree.MouseDown(Button, Shift, X, Y, Handled); break;
    case cmRoadSurvey: AsRoadSurvey.MouseDown(Button, Shift, X, Y, Handled); break;
    case cmRoadSurface: AsRoadSurface.MouseDown(Button, Shift, X, Y, Handled); break;
    case cmRoaming: AsRoaming.MouseDown(Button, Shift, X, Y, Handled); break;
    }
}

void TCamera::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    if (Action.Tag != caNone && !Shift.Contains(ssLeft) && !Shift.Contains(ssRight) && !Shift.Contains(ssMiddle))
        SetAction(caNone);
    switch (Mode) {
    case cmFree: AsFree.MouseMove(Shift, X, Y, Handled); break;
    case cmRoadSurvey: AsRoadSurvey.MouseMove(Shift, X, Y, Handled); break;
    case cmRoadSurface: AsRoadSurface.MouseMove(Shift, X, Y, Handled); break;
    case cmRoaming: AsRoaming.MouseMove(Shift, X, Y, Handled); break;
    }
}

void TCamera::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    switch (Mode) {
    case cmFree: AsFree.MouseUp(Button, Shift, X, Y, Handled); break;
    case cmRoadSurvey: AsRoadSurvey.MouseUp(Button, Shift, X, Y, Handled); break;
    case cmRoadSurface: AsRoadSurface.MouseUp(Button, Shift, X, Y, Handled); break;
    case cmRoaming: AsRoaming.MouseUp(Button, Shift, X, Y, Handled); break;
    }
}

void TCamera::MouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled)
{
    if (!PointInViewport(X, Y))
        return;
    switch (Mode) {
    case cmFree: AsFree.MouseWheel(Shift, WheelDelta, X, Y, Handled); break;
    case cmRoadSurvey: AsRoadSurvey.MouseWheel(Shift, WheelDelta, X, Y, Handled); break;
    case cmRoadSurface: AsRoadSurface.MouseWheel(Shift, WheelDelta, X, Y, Handled); break;
    case cmRoaming: AsRoaming.MouseWheel(Shift, WheelDelta, X, Y, Handled); break;
    }
}

// ---------------------------------------------------------------- free

void TCameraAsFree::Pan(const vcTVector3& Anchor, double DX, double DY)
{
    Position.X = Anchor.X - DX * Normal.Z;
    Position.Z = Anchor.Z + DX * Normal.X;
    if (DY != 0) {
        if (Anchor.Y + DY < MinHeight)
            DY = MinHeight - Anchor.Y;
        else if (Anchor.Y + DY > MaxHeight)
            DY = MaxHeight - Anchor.Y;
    }
    Position.Y = Anchor.Y + DY;
    Camera->UpdateLinkedCamera();
    Camera->Invalidate();
}

void TCameraAsFree::Rotate(double DPhi, double DTheta, const vcTVector3& Pivot)
{
    const vcTVector3 flat = vcVector3(Normal.X, 0, Normal.Z);
    const double flatLength = vcVector3Length(flat);
    const double pitch =
        flatLength > 0 ? std::acos(std::clamp(vcVector3Dot(Normal, vcVector3Scale(flat, 1 / flatLength)), -1.0, 1.0))
                       : Pi / 2;
    if (pitch + DPhi < Deg5)
        DPhi = Deg5 - pitch;
    else if (pitch + DPhi > Deg85)
        DPhi = Deg85 - pitch;
    const vcTVector3 axis = Normalise(vcVector3(-Normal.Z, 0, Normal.X));
    const vcTMatrix3 r = vcMatrix3Multiply(vcMatrix3AxisRotation(vcAxisAngle(axis, -DPhi)),
                                           vcMatrix3AxisRotation(vcAxisAngle(Up, DTheta)));
    const vcTVector3 q = vcVector3Add(Pivot, Offset);
    Position = vcVector3Add(q, vcMatrix3Transform(r, vcVector3Subtract(Position, q)));
    Normal = vcMatrix3Transform(r, Normal);
    Camera->UpdateLinkedCamera();
    Camera->Invalidate();
}

void TCameraAsFree::Zoom(double ZoomFactor, const vcTVector3& ZoomPos, bool ZoomPosGrid)
{
    const vcTVector3 eye = vcVector3Subtract(Position, Offset);
    const vcTVector3 d = vcVector3Subtract(ZoomPos, eye);
    double f = ZoomFactor;
    if (d.Y != 0) {
        if (Position.Y + f * d.Y < MinHeight)
            f = (MinHeight - Position.Y) / d.Y;
        else if (Position.Y + f * d.Y > MaxHeight)
            f = (MaxHeight - Position.Y) / d.Y;
    }
    vcTVector3 step = vcVector3Scale(d, f);
    const double length = vcVector3Length(step);
    if (ZoomPosGrid && length > MaxZoomStep)
        step = vcVector3Scale(step, MaxZoomStep / length);
    Position = vcVector3Add(Position, step);
    Camera->UpdateLinkedCamera();
    Camera->Invalidate();
}

void TCameraAsFree::KeyRotate(double DPhi, double DTheta)
{
    vcTVector3 pivot;
    if (Camera->Action.RotationLocked)
        pivot = Camera->Action.RotationPivot;
    else {
        THitRecord hit;
        // Nothing under the centre (an eye below the grid or looking up):
        // there is no point to turn about, and the camera stays.
        if (!Camera->PickCentre(hit))
            return;
        pivot = hit.P;
    }
    Rotate(DPhi, DTheta, pivot);
}

void TCameraAsFree::KeyZoom(double ZoomFactor)
{
    TCameraView* grx = Camera->GetGrx();
    int32_t x, y;
    if (!grx || !grx->CursorPosition(x, y))
        return;
    vcTVector3 ro, rd;
    if (!Camera->GetRay(x, y, ro, rd))
        return;
    THitRecord hit;
    if (Camera->Pick(x, y, ro, rd, hit))
        Zoom(ZoomFactor, hit.P, false);
}

void TCameraAsFree::ZoomExtents()
{
    vcTVector3 lo, hi;
    FramingBox(*Camera, lo, hi);
    const double least[3] = {1024, 1024, 256};
    for (int i = 0; i < 3; ++i) {
        const double size = hi.Coords[i] - lo.Coords[i];
        if (!(size >= least[i])) {
            const double middle = std::isfinite(size) ? (lo.Coords[i] + hi.Coords[i]) / 2 : 0;
            lo.Coords[i] = middle - least[i] / 2;
            hi.Coords[i] = middle + least[i] / 2;
        }
    }
    const vcTVector3 size = vcVector3Subtract(hi, lo);
    const vcTRectanglei& vp = Camera->Viewport;
    const double a = vp.Width > 0 ? double(vp.Height) / vp.Width : 1;
    const double t = std::tan(Camera->FOV / 2);
    const double r = std::max((size.X / 2) / t, (size.Y / 2) / (t * a));
    Normal = Normalise(vcVector3(0, -1, 1));
    Position = vcVector3(lo.X + size.X / 2, r, lo.Y + size.Y / 2 - r);
    TCameraView* grx = Camera->GetGrx();
    if (grx && grx->UseSoftware())
        if (vcTVector3* gadgets = grx->GadgetPosition())
            *gadgets = GetGui3Position();
}

vcTVector3 TCameraAsFree::GetGui3Position() const
{
    if (Normal.Y == 0)
        return vcVector3(Position.X, 20, Position.Z);
    const double k = (20 - Position.Y) / Normal.Y;
    return vcVector3(Position.X + k * Normal.X, 20, Position.Z + k * Normal.Z);
}

void TCameraAsFree::KeyDown(uint16_t Key, TShiftState Shift, bool& Handled)
{
    const bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case vkCameraLeft:
        ctrl ? Pan(Position, 2, 0) : KeyRotate(0, Deg5);
        break;
    case vkCameraRight:
        ctrl ? Pan(Position, -2, 0) : KeyRotate(0, -Deg5);
        break;
    case vkCameraUp:
        ctrl ? Pan(Position, 0, 2) : KeyRotate(Deg5, 0);
        break;
    case vkCameraDown:
        ctrl ? Pan(Position, 0, -2) : KeyRotate(-Deg5, 0);
        break;
    case vkCameraAdd: KeyZoom(0.1); break;
    case vkCameraSubtract: KeyZoom(-0.1); break;
    case vkCameraF4: ZoomExtents(); break;
    case vkCameraEscape:
        if (!Camera->Action.RotationLocked)
            return;
        Camera->ClearActionPersistentFields();
        break;
    default: return;
    }
    Handled = true;
}

void TCameraAsFree::MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    vcTVector3 ro, rd;
    if (!Camera->GetRay(X, Y, ro, rd))
        return;
    TCameraAction& a = Camera->Action;
    switch (Button) {
    case TMouseButton::mbLeft: Camera->FocusClick(); break;
    case TMouseButton::mbRight:
        Camera->SetAction(caPreRotate);
        a.Mode = cmFree;
        a.AnchorS = vcVector2i(X, Y);
        break;
    case TMouseButton::mbMiddle: {
        THitRecord hit;
        if (Camera->Pick(X, Y, ro, rd, hit)) {
            const double threshold = hit.Tag == hcGrid ? -0.1 : -0.01;
            if (rd.Y < threshold) {
                Camera->SetAction(caPan);
                a.Mode = cmFree;
                a.PanRdY = threshold;
                a.AnchorW = hit.P;
                a.AnchorC = Position;
            }
        }
        break;
    }
    }
    Handled = true;
}

void TCameraAsFree::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    vcTVector3 ro, rd;
    if (!Camera->GetRay(X, Y, ro, rd))
        return;
    TCameraAction& a = Camera->Action;
    switch (a.Tag) {
    case caNone: {
        THitRecord hit;
        Camera->Pick(X, Y, ro, rd, hit);
        break;
    }
    case caPan: {
        const double d = std::min(rd.Y, a.PanRdY);
        const double t = (a.AnchorW.Y - ro.Y) / d;
        const vcTVector3 q = vcVector3Add(ro, vcVector3Scale(rd, t));
        const vcTVector3 delta = vcVector3(q.X - a.AnchorW.X, 0, q.Z - a.AnchorW.Z);
        Position = vcVector3Subtract(Position, delta);
        TCameraView* grx = Camera->GetGrx();
        if (grx && grx->UseSoftware())
            if (vcTVector3* gadgets = grx->GadgetPosition())
                *gadgets = vcVector3Subtract(*gadgets, delta);
        Camera->UpdateLinkedCamera();
        Camera->Invalidate();
        break;
    }
    case caPreRotate: {
        const int32_t mx = Abs(X - a.AnchorS.X), my = Abs(Y - a.AnchorS.Y);
        const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
        if (a.RotationLocked && !shift) {
            if (mx >= 4 || my >= 4) {
                const vcTVector3 pivot = a.RotationPivot;
                Camera->SetAction(caRotate);
                a.AnchorW = pivot;
                a.AnchorS = vcVector2i(X, Y);
            }
        } else {
            THitRecord hit;
            const bool hitSomething = shift ? Camera->Pick(X, Y, ro, rd, hit) : Camera->PickCentre(hit);
            const int32_t threshold = ctrl ? 8 : 4;
            if (hitSomething && (mx >= threshold || my >= threshold)) {
                a.RotationAxis = ctrl ? (my > mx ? 1 : 2) : 0;
                a.RotationLocked = shift;
                a.RotationPivot = hit.P;
                Camera->SetAction(caRotate);
                a.Mode = cmFree;
                a.AnchorW = hit.P;
                a.AnchorS = vcVector2i(X, Y);
            }
        }
        break;
    }
    case caRotate: {
        const double dx = X - a.AnchorS.X, dy = Y - a.AnchorS.Y;
        a.AnchorS = vcVector2i(X, Y);
        const double aY = Radians(CameraRotateFactor * 0.05 * dy);
        const double aX = Radians(CameraRotateFactor * 0.05 * dx);
        const vcTVector3 pivot = a.AnchorW;
        switch (a.RotationAxis) {
        case 1: Rotate(aY, 0, pivot); break;
        case 2: Rotate(0, aX, pivot); break;
        default: Rotate(aY, aX, pivot); break;
        }
        break;
    }
    }
    Handled = true;
}

void TCameraAsFree::MouseUp(TMouseButton Button, TShiftState, int32_t, int32_t, bool& Handled)
{
    const TCameraActionTag tag = Camera->Action.Tag;
    if (Button == TMouseButton::mbRight && tag == caPreRotate) {
        Camera->SetAction(caNone);
        Camera->ClearActionPersistentFields();
    } else if (Button == TMouseButton::mbRight && tag == caRotate) {
        Camera->SetAction(caNone);
        Handled = true;
    } else if (Button == TMouseButton::mbMiddle && tag == caPan) {
        Camera->SetAction(caNone);
        Handled = true;
    }
}

void TCameraAsFree::MouseWheel(TShiftState, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled)
{
    vcTVector3 ro, rd;
    if (!Camera->GetRay(X, Y, ro, rd))
        return;
    THitRecord hit;
    if (Camera->Pick(X, Y, ro, rd, hit))
        Zoom(WheelZoomFactor(WheelDelta), hit.P, hit.Tag == hcGrid);
    Handled = true;
}

// ---------------------------------------------------------------- road survey

void TCameraAsRoadSurvey::SetPosition(double APosition)
{
    const TCameraScene* scene = Camera->GetT3dObject();
    const int32_t frames = scene ? scene->FrameCount() : 0;
    // A model without frames has no road to stand on: the start it is.
    Position = frames > 0 ? std::clamp(APosition, 0.0, double(frames - 1)) : 0;
    Camera->UpdateLinkedCamera();
}

void TCameraAsRoadSurvey::SetAngles(const vcTVector3& AAngles)
{
    Angles = AAngles;
    Angles.X = WrapAnglePi(Angles.X);
    const TCameraView* grx = Camera->GetGrx();
    if (!grx || !grx->Demonstration())
        Angles.Z = std::clamp(Angles.Z, 20.0, 200.0);
    Angles.Y = std::clamp(Angles.Y, SurveyPolarMin, SurveyPolarMax);
}

void TCameraAsRoadSurvey::ZoomExtents()
{
    SetPosition(0);
    SetAngles(vcVector3(0, SurveyDefaultPolar, 50));
    Camera->Invalidate();
}

vcTVector3 TCameraAsRoadSurvey::GetGui3Position() const
{
    const TCameraScene* scene = Camera->GetT3dObject();
    const TT3dRoadFrame f = scene ? scene->GetFrame(Position) : TT3dRoadFrame{};
    return vcVector3(f.PositionHal.X, 20, f.PositionHal.Y);
}

void TCameraAsRoadSurvey::KeyDown(uint16_t Key, TShiftState Shift, bool& Handled)
{
    const TCameraScene* scene = Camera->GetT3dObject();
    const TT3dRoadFrame f = scene ? scene->GetFrame(Position) : TT3dRoadFrame{};
    const double dir = std::fabs(NormalizeAnglePi(Angles.X - (1 - FrameFactor) * f.Angle)) <= Pi / 2 ? 1 : -1;
    const int32_t k = Shiftk(Shift);
    switch (Key) {
    case vkCameraLeft: SetAngles(vcVector3(Angles.X + Deg5, Angles.Y, Angles.Z)); break;
    case vkCameraRight: SetAngles(vcVector3(Angles.X - Deg5, Angles.Y, Angles.Z)); break;
    case vkCameraUp: SetPosition(Position + 2 * k * dir); break;
    case vkCameraDown: SetPosition(Position - 2 * k * dir); break;
    case vkCameraF4: ZoomExtents(); break;
    default: return;
    }
    Handled = true;
}

void TCameraAsRoadSurvey::MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    if (Button == TMouseButton::mbLeft) {
        Camera->FocusClick();
        Handled = true;
    } else if (Button == TMouseButton::mbRight) {
        Camera->StartDrag(caPreRotate, cmRoadSurvey, Angles, X, Y);
        Handled = true;
    }
}

namespace {

// The pre-rotation of the road survey and roaming modes: a rotation once the
// drag passes 4 pixels (8 with Ctrl, then about one axis only).
void StartRotationPastThreshold(TCamera& Camera, TCameraMode Mode, TShiftState Shift, int32_t X, int32_t Y)
{
    TCameraAction& a = Camera.Action;
    const int32_t mx = Abs(X - a.AnchorS.X), my = Abs(Y - a.AnchorS.Y);
    const bool ctrl = Shift.Contains(ssCtrl);
    const int32_t threshold = ctrl ? 8 : 4;
    if (mx < threshold && my < threshold)
        return;
    a.RotationAxis = ctrl ? (my > mx ? 1 : 2) : 0;
    Camera.SetAction(caRotate);
    a.Mode = Mode;
    a.AnchorS = vcVector2i(X, Y);
}

// Picks what lies under the pointer for the status bar, the hints and the
// gadget focus; false without a ray.
bool PickUnderPointer(TCamera& Camera, int32_t X, int32_t Y)
{
    vcTVector3 ro, rd;
    if (!Camera.GetRay(X, Y, ro, rd))
        return false;
    THitRecord hit;
    Camera.Pick(X, Y, ro, rd, hit);
    return true;
}

}  // namespace

void TCameraAsRoadSurvey::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    TCameraAction& a = Camera->Action;
    switch (a.Tag) {
    case caNone:
        if (PickUnderPointer(*Camera, X, Y))
            Handled = true;
        break;
    case caPreRotate:
        StartRotationPastThreshold(*Camera, cmRoadSurvey, Shift, X, Y);
        Handled = true;
        break;
    case caRotate: {
        const double dx = X - a.AnchorS.X, dy = Y - a.AnchorS.Y;
        a.AnchorS = vcVector2i(X, Y);
        const double aY = Radians(CameraRotateFactor * 0.05 * dy);
        const double aX = Radians(CameraRotateFactor * 0.05 * dx);
        switch (a.RotationAxis) {
        case 1: SetAngles(vcVector3(Angles.X, Angles.Y + aY, Angles.Z)); break;
        case 2: SetAngles(vcVector3(Angles.X - aX, Angles.Y, Angles.Z)); break;
        default: SetAngles(vcVector3(Angles.X - aX, Angles.Y + aY, Angles.Z)); break;
        }
        Camera->Invalidate();
        Handled = true;
        break;
    }
    case caPan: break;
    }
}

void TCameraAsRoadSurvey::MouseUp(TMouseButton Button, TShiftState, int32_t, int32_t, bool& Handled)
{
    if (Button != TMouseButton::mbRight)
        return;
    if (Camera->Action.Tag == caPreRotate)
        Camera->SetAction(caNone);
    else if (Camera->Action.Tag == caRotate) {
        Camera->SetAction(caNone);
        Handled = true;
    }
}

void TCameraAsRoadSurvey::MouseWheel(TShiftState, int32_t WheelDelta, int32_t, int32_t, bool& Handled)
{
    SetAngles(vcVector3(Angles.X, Angles.Y, (1 - WheelZoomFactor(WheelDelta)) * Angles.Z));
    Handled = true;
}

// ---------------------------------------------------------------- road surface

void TCameraAsRoadSurface::SetPosition(const vcTVector3& APosition)
{
    Position = APosition;
    const TCameraScene* scene = Camera->GetT3dObject();
    const int32_t frames = scene ? scene->FrameCount() : 0;
    Position.Z = frames > 0 ? std::clamp(Position.Z, 0.0, double(frames - 1)) : 0;
    if (scene) {
        const TT3dRoadFrame f = scene->GetFrame(Position.Z);
        if (f.LimitL <= f.LimitR)
            Position.X = std::clamp(Position.X, f.LimitL, f.LimitR);
    }
    Position.Y = std::clamp(Position.Y, 1.0, 5.0);
    Camera->UpdateLinkedCamera();
}

void TCameraAsRoadSurface::SetAngle(double AAngle)
{
    Angle = WrapAnglePi(AAngle);
    if (std::fabs(Angle) < Deg2_5)
        Angle = 0;
    else if (std::fabs(Angle - Pi) < Deg2_5)
        Angle = -Pi;
}

void TCameraAsRoadSurface::ZoomExtents()
{
    SetPosition(vcVector3(0, 1.5, 0));
    SetAngle(0);
    Camera->Invalidate();
}

vcTVector3 TCameraAsRoadSurface::GetGui3Position() const
{
    const TCameraScene* scene = Camera->GetT3dObject();
    const TT3dRoadFrame f = scene ? scene->GetFrame(Position.Z) : TT3dRoadFrame{};
    return vcVector3(f.PositionHal.X, 20, f.PositionHal.Y);
}

void TCameraAsRoadSurface::KeyDown(uint16_t Key, TShiftState Shift, bool& Handled)
{
    const double dir = std::fabs(Angle) <= Pi / 2 ? 1 : -1;
    const double k = Shiftk(Shift);
    const bool ctrl = Shift.Contains(ssCtrl);
    const vcTVector3 p = Position;
    switch (Key) {
    case vkCameraLeft:
        ctrl ? SetPosition(vcVector3(p.X - 0.25 * k * dir, p.Y, p.Z)) : SetAngle(Angle - Deg5);
        break;
    case vkCameraRight:
        ctrl ? SetPosition(vcVector3(p.X + 0.25 * k * dir, p.Y, p.Z)) : SetAngle(Angle + Deg5);
        break;
    case vkCameraUp:
        SetPosition(ctrl ? vcVector3(p.X, p.Y + 0.25 * k, p.Z) : vcVector3(p.X, p.Y, p.Z + 2 * k * dir));
        break;
    case vkCameraDown:
        SetPosition(ctrl ? vcVector3(p.X, p.Y - 0.25 * k, p.Z) : vcVector3(p.X, p.Y, p.Z - 2 * k * dir));
        break;
    case vkCameraF4:
        if (ctrl)
            return;
        ZoomExtents();
        break;
    default: return;
    }
    Handled = true;
}

void TCameraAsRoadSurface::MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    TCameraAction& a = Camera->Action;
    switch (Button) {
    case TMouseButton::mbLeft: Camera->FocusClick(); break;
    case TMouseButton::mbRight:
        a.RotationAxis = 2;
        Camera->SetAction(caRotate);
        a.Mode = cmRoadSurface;
        a.AnchorC.X = Angle;
        a.AnchorS.X = X;
        break;
    case TMouseButton::mbMiddle: Camera->StartDrag(caPan, cmRoadSurface, Position, X, Y); break;
    }
    Handled = true;
}

void TCameraAsRoadSurface::MouseMove(TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    const TCameraAction& a = Camera->Action;
    switch (a.Tag) {
    case caNone:
        if (PickUnderPointer(*Camera, X, Y))
            Handled = true;
        break;
    case caPan: {
        const double dir = std::fabs(Angle) <= Pi / 2 ? 1 : -1;
        SetPosition(vcVector3(a.AnchorC.X - dir * 0.01 * CameraMoveFactor * (X - a.AnchorS.X),
                              a.AnchorC.Y + 0.01 * CameraMoveFactor * (Y - a.AnchorS.Y), Position.Z));
        Camera->Invalidate();
        Handled = true;
        break;
    }
    case caRotate:
        SetAngle(a.AnchorC.X - Radians(CameraRotateFactor * 0.02 * (X - a.AnchorS.X)));
        Camera->Invalidate();
        Handled = true;
        break;
    case caPreRotate: break;
    }
}

void TCameraAsRoadSurface::MouseUp(TMouseButton Button, TShiftState, int32_t, int32_t, bool& Handled)
{
    const TCameraActionTag tag = Camera->Action.Tag;
    if (Button == TMouseButton::mbRight && tag == caRotate) {
        Camera->SetAction(caNone);
        Camera->ClearActionPersistentFields();
        Handled = true;
    } else if (Button == TMouseButton::mbMiddle && tag == caPan)
        Camera->SetAction(caNone);
}

void TCameraAsRoadSurface::MouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t, int32_t, bool& Handled)
{
    const double dir = std::fabs(Angle) <= Pi / 2 ? 1 : -1;
    SetPosition(vcVector3(Position.X, Position.Y,
                          Position.Z + dir * Shiftk(Shift) * CameraMoveFactor * WheelDelta / 120.0));
    Handled = true;
}

// ---------------------------------------------------------------- roaming

vcTVector3 TCameraAsRoaming::GetNormal() const
{
    return vcVector3(std::sin(Phi) * std::cos(Theta), std::cos(Phi), std::sin(Phi) * std::sin(Theta));
}

double TCameraAsRoaming::GetSupportHeight() const
{
    const TCameraScene* scene = Camera->GetT3dObject();
    if (!scene)
        return 0;
    return scene->SupportHeight(Position.X - Offset.X, Position.Z - Offset.Z);
}

void TCameraAsRoaming::Move(double Speed)
{
    const vcTVector3 n = GetNormal();
    Position.X += Speed * n.X;
    Position.Z += Speed * n.Z;
    Camera->UpdateLinkedCamera();
    Camera->Invalidate();
}

void TCameraAsRoaming::Pan(const vcTVector3& Anchor, double DX, double DY)
{
    const vcTVector3 n = GetNormal();
    Position.X = Anchor.X - DX * n.Z;
    Position.Z = Anchor.Z + DX * n.X;
    Position.Y = std::clamp(Anchor.Y + DY, 1.0, 20.0);
    Camera->UpdateLinkedCamera();
    Camera->Invalidate();
}

void TCameraAsRoaming::Rotate(double DPhi, double DTheta)
{
    Theta += DTheta;
    Phi = std::clamp(Phi + DPhi, RoamingPhiMin, RoamingPhiMax);
    Camera->Invalidate();
}

void TCameraAsRoaming::ZoomExtents()
{
    const TCameraScene* scene = Camera->GetT3dObject();
    if (scene && scene->HasRoads() && scene->FrameCount() > 0) {
        const TT3dRoadFrame f = scene->GetFrame(0.001);
        Position = vcVector3(f.Position.X + Offset.X, 2, f.Position.Z + Offset.Z);
        Phi = Pi / 2;
        Theta = f.Angle;
    } else {
        vcTVector3 lo, hi;
        FramingBox(*Camera, lo, hi);
        vcTVector3 size = vcVector3Subtract(hi, lo);
        for (double& c : size.Coords)
            if (c == 0 || !std::isfinite(c))
                c = 1024;
        if (!Finite3(lo))
            lo = vcVector3(0, 0, 0);
        Position = vcVector3(lo.X + size.X / 2, 2, lo.Y + size.Y / 2);
        Phi = Pi / 2;
        Theta = 0;
    }
    Camera->Invalidate();
}

vcTVector3 TCameraAsRoaming::GetGui3Position() const { return vcVector3(Position.X, 20, Position.Z); }

namespace {

// The pointer's offset from the viewport centre as fractions of the
// viewport; (0, 0) where it gives no ray.
void PointerFractions(TCamera& Camera, int32_t X, int32_t Y, double& U, double& V)
{
    U = V = 0;
    vcTVector3 ro, rd;
    if (!Camera.GetRay(X, Y, ro, rd))
        return;
    U = double(X - Camera.Viewport.X) / Camera.Viewport.Width - 0.5;
    V = double(Y - Camera.Viewport.Y) / Camera.Viewport.Height - 0.5;
}

}  // namespace

void TCameraAsRoaming::KeyDown(uint16_t Key, TShiftState Shift, bool& Handled)
{
    const double k = Shiftk(Shift);
    const bool ctrl = Shift.Contains(ssCtrl);
    const auto walk = [&](double Step) {
        double u = 0, v = 0;
        int32_t x, y;
        const TCameraView* grx = Camera->GetGrx();
        if (grx && grx->CursorPosition(x, y))
            PointerFractions(*Camera, x, y, u, v);
        Move(Step);
        Rotate(k * v * Deg5, -k * u * Deg5);
    };
    switch (Key) {
    case vkCameraLeft: ctrl ? Pan(Position, 2 * k, 0) : Rotate(0, 5 * k * Pi / 180); break;
    case vkCameraRight: ctrl ? Pan(Position, -2 * k, 0) : Rotate(0, -5 * k * Pi / 180); break;
    case vkCameraUp: ctrl ? Pan(Position, 0, 2 * k) : walk(2 * k); break;
    case vkCameraDown: ctrl ? Pan(Position, 0, -2 * k) : walk(-2 * k); break;
    case vkCameraF4:
        if (ctrl)
            return;
        ZoomExtents();
        break;
    default: return;
    }
    Handled = true;
}

void TCameraAsRoaming::MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    TCameraAction& a = Camera->Action;
    switch (Button) {
    case TMouseButton::mbLeft: Camera->FocusClick(); break;
    case TMouseButton::mbRight:
        Camera->SetAction(caPreRotate);
        a.Mode = cmRoaming;
        a.AnchorS = vcVector2i(X, Y);
        break;
    case TMouseButton::mbMiddle: Camera->StartDrag(caPan, cmRoaming, Position, X, Y); break;
    }
    Handled = true;
}

void TCameraAsRoaming::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled)
{
    TCameraAction& a = Camera->Action;
    switch (a.Tag) {
    case caNone:
        if (PickUnderPointer(*Camera, X, Y))
            Handled = true;
        break;
    case caPan:
        Pan(a.AnchorC, CameraMoveFactor * 0.01 * (X - a.AnchorS.X), CameraMoveFactor * 0.01 * (Y - a.AnchorS.Y));
        Handled = true;
        break;
    case caPreRotate:
        StartRotationPastThreshold(*Camera, cmRoaming, Shift, X, Y);
        Handled = true;
        break;
    case caRotate: {
        const double dx = X - a.AnchorS.X, dy = Y - a.AnchorS.Y;
        a.AnchorS = vcVector2i(X, Y);
        const double dPhi = -Radians(CameraRotateFactor * 0.02 * dy);
        const double dTheta = Radians(CameraRotateFactor * 0.02 * dx);
        switch (a.RotationAxis) {
        case 1: Rotate(dPhi, 0); break;
        case 2: Rotate(0, dTheta); break;
        default: Rotate(dPhi, dTheta); break;
        }
        Camera->Invalidate();
        Handled = true;
        break;
    }
    }
}

void TCameraAsRoaming::MouseUp(TMouseButton Button, TShiftState, int32_t, int32_t, bool& Handled)
{
    const TCameraActionTag tag = Camera->Action.Tag;
    if (Button == TMouseButton::mbRight && (tag == caPreRotate || tag == caRotate)) {
        Camera->SetAction(caNone);
        Handled = tag == caRotate;
    } else if (Button == TMouseButton::mbMiddle && tag == caPan)
        Camera->SetAction(caNone);
}

void TCameraAsRoaming::MouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled)
{
    const double k = Shiftk(Shift);
    Move(k * CameraMoveFactor * WheelDelta / 120.0);
    const double u = double(X - Camera->Viewport.X) / Camera->Viewport.Width - 0.5;
    const double v = double(Y - Camera->Viewport.Y) / Camera->Viewport.Height - 0.5;
    Rotate(Radians(k * CameraRotateFactor * 0.2 * v), -Radians(k * CameraRotateFactor * 0.5 * u));
    Handled = true;
}

}  // namespace vialtro
