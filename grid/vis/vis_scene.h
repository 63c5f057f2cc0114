#pragma once
// The visualiser's scene: one entry per followed node, each a copy of the
// node's model and event log taken from its visualiser receiver, drawn on one
// zoomable, pannable and rotatable plane: servers in one row, clients in
// another, and the contact lines between a client's server card and the
// server's client card. The window that shows it (grid/ui) owns the
// rendering context and hands its input here; the receivers are created and
// freed by the window that embeds the scene.
//
// A receiver's news only marks its entry; the model is copied once per frame
// and only when it changed since the last one, so a burst of messages costs
// one copy and the drawing never reads a decoder while it decodes.
#include "grid/vis/vis_renderer.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace vialtro {

class TGridMsgModel;
class TGridNetMsgReceiver;

enum class TCameraActionTag { caNone, caPan, caRotate };

struct TCameraAction {
    TCameraActionTag Tag = TCameraActionTag::caNone;
    polyra::vcTVector2i AnchorS{};  // a window point from the window's centre
    polyra::vcTVector2 AnchorW{};   // a scene point
};

struct TCamera {
    polyra::vcTVector2 Position{};  // the scene point at the window's centre
    double Rotation = 0;            // radians
    double Scale = 1;               // window pixels per scene unit
    TCameraAction Action;
};

class TGridNetVisEntry {
public:
    explicit TGridNetVisEntry(TGridNetMsgReceiver* owner);
    // Copies the receiver's model and log under the receiver's lock.
    void Update();

    TGridNetMsgReceiver* Owner;
    std::unique_ptr<TGridMsgModel> Model;
    TGridNetVisLog Entries;
    // The receiver decoded something since the last copy.
    bool Changed = true;
};

enum class TVisMouseButton { mbLeft, mbRight, mbMiddle };
// The buttons held during a move.
struct TVisMouseButtons {
    bool Left = false, Right = false, Middle = false;
    bool Any() const { return Left || Right || Middle; }
};

class TGridNetVisScene {
public:
    static constexpr int32_t KeyCompact = 67;  // "C"
    static constexpr int32_t KeyHome = 115;    // F4
    static constexpr double MaxScale = 2;

    TGridNetVisScene();
    ~TGridNetVisScene();

    int32_t GetEntryIndex(const TGridNetMsgReceiver* receiver) const;
    TGridNetVisEntry* GetEntry(const TGridNetMsgReceiver* receiver) const;
    void NewEntry(TGridNetMsgReceiver* receiver);
    void DeleteEntry(const TGridNetMsgReceiver* receiver);
    // Notes the receiver's news and recounts BytesReceived.
    void UpdateEntry(const TGridNetMsgReceiver* receiver);
    // Copies the models of the entries that changed; the count of copies.
    int32_t Refresh();

    // The k-th of count servers (or clients) in the scene.
    static polyra::vcTVector2i NodeOrigin(int32_t count, int32_t k, bool server);

    // Draws into the current viewport, a window of width by height pixels:
    // the cleared background in Background, then every entry's diagram (the
    // servers first, so that their contacts exist before a client looks for
    // them), then the closed contacts.
    void RenderScene(int32_t width, int32_t height, const polyra::vcTColor3& background);
    // The button-face colour of the engine's system colours, each channel
    // raised to the power 2.4.
    static polyra::vcTColor3 BackgroundColor();

    polyra::vcTVector2 ScreenToWorld(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // Each returns whether the scene must be drawn again.
    bool MouseDown(TVisMouseButton button, int32_t x, int32_t y, int32_t width, int32_t height);
    bool MouseUp(TVisMouseButton button);
    bool MouseMove(TVisMouseButtons held, int32_t x, int32_t y, int32_t width, int32_t height);
    // The point under the mouse stays in place; the scale stops at 2 and has
    // no lower limit.
    bool Wheel(int32_t delta, int32_t x, int32_t y, int32_t width, int32_t height);
    bool KeyDown(int32_t key);
    void ResetCamera();
    // The camera on every entry's diagram, whole, in a window of width by
    // height pixels: the reset camera's view (the scene's origin at scale 1)
    // lies between the rows and shows none of them. False, changing nothing,
    // without entries or without a size.
    bool FitEntries(int32_t width, int32_t height);
    // The box a node's diagram takes around its origin.
    static constexpr int32_t DiagramLeft = -2048, DiagramRight = 2304, DiagramTop = -1664, DiagramBottom = 1792;

    TCamera Camera;
    // Guards the entries and their contents.
    mutable std::recursive_mutex Critical;
    std::vector<std::unique_ptr<TGridNetVisEntry>> Entries;
    TGridNetVisContacts Contacts;
    std::atomic<int64_t> BytesReceived{0};
    bool Compact = false;
};

}  // namespace vialtro
