/*
 * Keeps a copy of each followed node's model and log and draws them all through one movable
 * camera. A receiver's news reaches UpdateEntry, which only marks the entry; RenderScene then
 * calls Refresh, so the copying happens on the drawing side, under the scene's lock and then the
 * receiver's. The mouse, wheel and key handlers change nothing but the camera or the compact flag
 * and answer whether to redraw. ScreenToWorld undoes the transforms RenderScene sets up, so the
 * two must change together.
 */
#include "grid/vis/vis_scene.h"

#include "engine/colors.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "grid/client_visualiser.h"
#include "grid/msg_receiver.h"
#include "grid/server_visualiser.h"
#include "grid/vis/client_model_renderer.h"
#include "grid/vis/server_model_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

// The angle of an integer vector, 0 to 2 pi.
double Angle(const vcTVector2i& v)
{
    // atan2 answers from -pi to pi, so the negative half is moved up by a full turn: (0, -1) gives
    // -pi/2 and becomes 3 pi/2. The centre itself, (0, 0), gives 0.
    const double a = std::atan2(double(v.Y), double(v.X));
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

vcTVector2i FromCentre(int32_t x, int32_t y, int32_t width, int32_t height)
{
    vcTVector2i v{};
    v.X = x - width / 2;
    v.Y = y - height / 2;
    return v;
}

}  // namespace

TGridNetVisEntry::TGridNetVisEntry(TGridNetMsgReceiver* owner) : Owner(owner)
{
    // Protocol 1 is a server, any other value a client. RenderScene casts Model by the same test,
    // so the receiver's protocol must not change while the entry exists.
    if (owner->Protocol == 1)
        Model = std::make_unique<TGridMsgServerModel>();
    else
        Model = std::make_unique<TGridMsgClientModel>();
}

void TGridNetVisEntry::Update()
{
    std::lock_guard lock(Owner->Critical);
    Model->CopyFrom(Owner->Model());
    Entries.assign(Owner->Log().begin(), Owner->Log().end());
    Changed = false;
}

// Both are defined here and not in the header, where TGridMsgModel is only declared: destroying an
// entry's Model needs the complete class.
TGridNetVisScene::TGridNetVisScene() = default;
TGridNetVisScene::~TGridNetVisScene() = default;

int32_t TGridNetVisScene::GetEntryIndex(const TGridNetMsgReceiver* receiver) const
{
    // The mutex is recursive because GetEntry and DeleteEntry call this with the lock already
    // held.
    std::lock_guard lock(Critical);
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i]->Owner == receiver)
            return int32_t(i);
    return int32_t(Entries.size());
}

// The pointer outlives the lock taken here but not a DeleteEntry of its receiver, so a caller
// holds Critical while using it if another thread may delete. Adding entries does not move it,
// since the list holds pointers.
TGridNetVisEntry* TGridNetVisScene::GetEntry(const TGridNetMsgReceiver* receiver) const
{
    std::lock_guard lock(Critical);
    const size_t i = size_t(GetEntryIndex(receiver));
    return i < Entries.size() ? Entries[i].get() : nullptr;
}

void TGridNetVisScene::NewEntry(TGridNetMsgReceiver* receiver)
{
    std::lock_guard lock(Critical);
    Entries.push_back(std::make_unique<TGridNetVisEntry>(receiver));
}

void TGridNetVisScene::DeleteEntry(const TGridNetMsgReceiver* receiver)
{
    std::lock_guard lock(Critical);
    const size_t i = size_t(GetEntryIndex(receiver));
    if (i < Entries.size())
        Entries.erase(Entries.begin() + std::ptrdiff_t(i));
}

void TGridNetVisScene::UpdateEntry(const TGridNetMsgReceiver* receiver)
{
    std::lock_guard lock(Critical);
    if (TGridNetVisEntry* e = GetEntry(receiver))
        e->Changed = true;
    // The sum is rebuilt over the present entries and not added to, so repeated calls count
    // nothing twice.
    int64_t bytes = 0;
    for (const auto& e : Entries)
        bytes += e->Owner->BytesReceived.load();
    BytesReceived = bytes;
}

int32_t TGridNetVisScene::Refresh()
{
    std::lock_guard lock(Critical);
    int32_t copies = 0;
    for (const auto& e : Entries)
        if (e->Changed) {
            e->Update();
            ++copies;
        }
    return copies;
}

// Neighbouring origins lie 8192 apart, more than the 4352 a diagram's box is wide, so the boxes of
// a row do not overlap. Two servers stand at x -8192 and 0, both at y -3072.
vcTVector2i TGridNetVisScene::NodeOrigin(int32_t count, int32_t k, bool server)
{
    vcTVector2i p{};
    p.X = -count * 4096 + 8192 * k;
    p.Y = server ? -3072 : 3072;
    return p;
}

vcTColor3 TGridNetVisScene::BackgroundColor()
{
    const vcTColor3 face = vcColor3FromTColor(vcGetSystemColor(15));
    // The power keeps 0 and 1 and darkens what lies between: 0.5 becomes about 0.19.
    return {std::pow(face.R, 2.4), std::pow(face.G, 2.4), std::pow(face.B, 2.4)};
}

void TGridNetVisScene::RenderScene(int32_t width, int32_t height, const vcTColor3& background)
{
    vcSetWindow(0, width, height, 0);
    vcSetClearColor4f(float(background.R), float(background.G), float(background.B), 1);
    vcClear();
    vcPushMatrix();
    // The transform set last acts on a scene point first: the point is taken relative to the
    // camera's position, rotated, scaled and then placed from the window's centre.
    vcTranslate(width / 2.0, height / 2.0);
    vcScale(Camera.Scale, Camera.Scale);
    vcRotate(Camera.Rotation);
    vcTranslate(-Camera.Position.X, -Camera.Position.Y);
    {
        // Held until the contacts are drawn, because the diagrams read the entries' own models and
        // logs; UpdateEntry and DeleteEntry wait meanwhile.
        std::lock_guard lock(Critical);
        Refresh();
        int32_t servers = 0, clients = 0;
        for (const auto& e : Entries)
            (e->Owner->Protocol == 1 ? servers : clients)++;
        // The server diagrams add their contacts anew in each frame, so those of the last frame
        // must go first or they would pile up.
        Contacts.clear();
        int32_t k = 0;
        for (const auto& e : Entries)
            if (e->Owner->Protocol == 1) {
                const vcTVector2i p = NodeOrigin(servers, k++, true);
                vcPushMatrix();
                vcTranslate(p.X, p.Y);
                RenderServerModel(p, static_cast<const TGridMsgServerModel&>(*e->Model), e->Entries, Contacts);
                vcPopMatrix();
            }
        k = 0;
        for (const auto& e : Entries)
            if (e->Owner->Protocol != 1) {
                const vcTVector2i p = NodeOrigin(clients, k++, false);
                vcPushMatrix();
                vcTranslate(p.X, p.Y);
                RenderClientModel(p, static_cast<const TGridMsgClientModel&>(*e->Model), e->Entries, Contacts,
                                  Compact);
                vcPopMatrix();
            }
        DrawContacts(Contacts);
    }
    vcPopMatrix();
}

vcTVector2 TGridNetVisScene::ScreenToWorld(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    // With the camera at (10, 20), no rotation and scale 0.5, the point (500, 300) of an 800 by
    // 600 window lies 100 pixels right of the centre, which is 200 scene units, so the answer is
    // (210, 20).
    const double sx = (x - width / 2.0) / Camera.Scale, sy = (y - height / 2.0) / Camera.Scale;
    const double c = std::cos(-Camera.Rotation), s = std::sin(-Camera.Rotation);
    return gridvis::V2(sx * c - sy * s + Camera.Position.X, sx * s + sy * c + Camera.Position.Y);
}

bool TGridNetVisScene::MouseDown(TVisMouseButton button, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A rotation is measured as an angle about the window's centre and so keeps a window point; a
    // pan keeps the scene point that has to stay under the mouse. Nothing visible moves yet, hence
    // the false answer.
    if (button == TVisMouseButton::mbRight) {
        Camera.Action.Tag = TCameraActionTag::caRotate;
        Camera.Action.AnchorS = FromCentre(x, y, width, height);
    } else if (button == TVisMouseButton::mbMiddle) {
        Camera.Action.Tag = TCameraActionTag::caPan;
        Camera.Action.AnchorW = ScreenToWorld(x, y, width, height);
    }
    return false;
}

bool TGridNetVisScene::MouseUp(TVisMouseButton button)
{
    if (button == TVisMouseButton::mbMiddle)
        Camera.Action = {};
    return false;
}

bool TGridNetVisScene::MouseMove(TVisMouseButtons held, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // With no button held the drag is over, even if its release was never reported, and this move
    // must not continue it.
    if (Camera.Action.Tag != TCameraActionTag::caNone && !held.Any())
        Camera.Action = {};
    switch (Camera.Action.Tag) {
    case TCameraActionTag::caNone:
        return false;
    case TCameraActionTag::caPan: {
        const vcTVector2 w = ScreenToWorld(x, y, width, height);
        // After this shift the mouse is over the anchor again, so the anchor stays valid for the
        // whole drag.
        Camera.Position.X -= w.X - Camera.Action.AnchorW.X;
        Camera.Position.Y -= w.Y - Camera.Action.AnchorW.Y;
        return true;
    }
    case TCameraActionTag::caRotate: {
        const vcTVector2i v = FromCentre(x, y, width, height);
        // Crossing the positive x axis makes the difference jump by a full turn, from 6.2 to 0.1
        // for example, which leaves the view the same. The anchor then moves on, so each move adds
        // only its own turn.
        Camera.Rotation += Angle(v) - Angle(Camera.Action.AnchorS);
        Camera.Action.AnchorS = v;
        return true;
    }
    }
    return false;
}

bool TGridNetVisScene::Wheel(int32_t delta, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const vcTVector2 w = ScreenToWorld(x, y, width, height);
    // A delta of 120 zooms by 1.12 and -120 by 1 / 1.12, so equal steps forth and back cancel out;
    // one event at most doubles or halves the scale.
    double f = std::min(1 + std::abs(delta) / 1000.0, 2.0);
    if (delta <= 0)
        f = 1 / f;
    // Cutting the factor and not the scale keeps the position below in step: at scale 1.9 a factor
    // of 1.12 becomes about 1.05.
    if (Camera.Scale * f > MaxScale)
        f = MaxScale / Camera.Scale;
    // The distance from the camera to the mouse's scene point shrinks by the factor the scale
    // grows by, so that point keeps its place in the window. This needs the old position and the
    // final factor.
    Camera.Position.X = w.X - (w.X - Camera.Position.X) / f;
    Camera.Position.Y = w.Y - (w.Y - Camera.Position.Y) / f;
    Camera.Scale *= f;
    return true;
}

bool TGridNetVisScene::KeyDown(int32_t key)
{
    if (key == KeyCompact) {
        Compact = !Compact;
        return true;
    }
    if (key == KeyHome) {
        ResetCamera();
        return true;
    }
    return false;
}

bool TGridNetVisScene::FitEntries(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    int32_t servers = 0, clients = 0;
    {
        std::lock_guard lock(Critical);
        for (const auto& e : Entries)
            (e->Owner->Protocol == 1 ? servers : clients)++;
    }
    if (servers + clients == 0)
        return false;
    // Start values beyond any box, replaced by the first one added; the test above ensures there
    // is one, so the extents divided by below are not zero.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    const auto add = [&](int32_t count, bool server) {
        for (int32_t k = 0; k < count; ++k) {
            const vcTVector2i p = NodeOrigin(count, k, server);
            x0 = std::min(x0, double(p.X + DiagramLeft));
            x1 = std::max(x1, double(p.X + DiagramRight));
            y0 = std::min(y0, double(p.Y + DiagramTop));
            y1 = std::max(y1, double(p.Y + DiagramBottom));
        }
    };
    add(servers, true);
    add(clients, false);
    // A drag under way ends here, as its anchor belongs to the old view.
    Camera.Action = {};
    Camera.Rotation = 0;
    Camera.Position = gridvis::V2((x0 + x1) / 2, (y0 + y1) / 2);
    // The tighter direction decides, with 5 percent left as margin. One server and one client span
    // 4352 by 9600, so a 960 by 960 window gets scale 0.095 from its height.
    Camera.Scale = std::min({MaxScale, 0.95 * width / (x1 - x0), 0.95 * height / (y1 - y0)});
    return true;
}

void TGridNetVisScene::ResetCamera()
{
    Camera.Action = {};
    Camera.Position = {};
    Camera.Rotation = 0;
    Camera.Scale = 1;
}

}  // namespace vialtro
