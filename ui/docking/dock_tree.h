#pragma once
// The dock manager of a dock panel: the windows docked in one panel kept in
// a tree of zones, each docked window below (or beside) its title strip,
// splitter bars between neighbouring zones, and the size operations
// (maximise, minimise, restore, ratio-keeping resizes, splitter sliding).
//
// The tree knows its site and its windows only through the two small
// interfaces below, so its layout and sizing run without widgets.
#include "core/error.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

struct TDockRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool Contains(int32_t X, int32_t Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
    friend bool operator==(const TDockRect&, const TDockRect&) = default;
};

struct TDockPoint {
    int32_t X = 0, Y = 0;
    friend bool operator==(const TDockPoint&, const TDockPoint&) = default;
};

enum TDockOrientation : int32_t { doNoOrient = 0, doHorizontal = 1, doVertical = 2 };
enum TAlign : int32_t { alNone = 0, alTop = 1, alBottom = 2, alLeft = 3, alRight = 4, alClient = 5, alCustom = 6 };

class TDockZoneEx;
class TDockTreeEx;

class EDockError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// A window docked in the tree.
class IDockClient {
public:
    virtual ~IDockClient() = default;
    virtual bool DockVisible() const = 0;
    virtual TDockRect DockBounds() const = 0;
    virtual void SetDockBounds(const TDockRect& R) = 0;
    // The orientation of the zone list the client sits in (doNoOrient while
    // it is alone or not docked), as the tree last set it.
    virtual void SetDockOrientation(TDockOrientation) {}
    virtual TDockOrientation DockOrientation() const { return doNoOrient; }
    // The zone was laid out: place the title buttons (its title rectangle is set).
    virtual void UpdateDockBounds(TDockZoneEx&) {}
    // The tag of the visible title button at a site point, -1 when none.
    virtual int32_t DockButtonAt(int32_t X, int32_t Y) const { return -1; }
};

// The dock site as the tree sees it.
class IDockSite {
public:
    virtual ~IDockSite() = default;
    // The client rectangle shrunk by the site's inner margins.
    virtual TDockRect DockClientRect() const = 0;
    virtual void InvalidateSite() {}
    // A site client point on the screen and back (a site without a screen:
    // the same point).
    virtual TDockPoint SiteClientToScreen(const TDockPoint& P) const { return P; }
    virtual TDockPoint SiteScreenToClient(const TDockPoint& P) const { return P; }
};

class TDockZoneEx {
public:
    explicit TDockZoneEx(TDockTreeEx& Tree) : FTree(&Tree) {}

    IDockClient* ChildControl() const { return FChildControl; }
    int32_t ChildCount() const;
    int32_t VisibleChildCount() const;
    int32_t Left() const { return GetTopLeft(doVertical); }
    int32_t Top() const { return GetTopLeft(doHorizontal); }
    int32_t Width() const { return GetHeightWidth(doVertical); }
    int32_t Height() const { return GetHeightWidth(doHorizontal); }
    int32_t LimitBegin() const;
    int32_t LimitSize() const;
    int32_t ClientSize() const { return LimitSize() - GetMinSize(); }
    int32_t ZoneLimit() const;
    void SetZoneLimit(int32_t Value) { FZoneLimit = Value; }
    bool Visible() const;
    int32_t TitleSize() const;
    TDockOrientation Orientation() const { return FOrientation; }
    TDockZoneEx* ParentZone() const { return FParentZone; }
    TDockZoneEx* FirstChild() const { return FChildZones; }
    TDockZoneEx* NextSibling() const { return FNextSibling; }
    bool TitleOnTop() const { return FTitleOnTop; }
    const TDockRect& TitleRect() const { return FTitleRect; }
    const TDockRect& SplitterRect() const { return FSplitterRect; }

    void ExpandZoneLimit(int32_t NewLimit);
    TDockZoneEx* GetFirstVisibleChild() const;
    TDockZoneEx* GetLastVisibleChild() const;
    TDockZoneEx* GetFirstVisibleSibling() const;
    TDockZoneEx* GetLastVisibleSibling() const;
    TDockZoneEx* GetNextVisibleSibling() const;
    TDockZoneEx* GetPrevVisibleSibling() const;
    void ResetChildren();
    void ResetZoneLimits();
    bool HasSplitter() const;
    void Update();
    // A point relative to the zone's top-left on the screen, and a screen
    // point relative to the zone's top-left.
    TDockPoint ClientToScreen(const TDockPoint& P) const;
    TDockPoint ScreenToClient(const TDockPoint& P) const;

    bool IsMaximized() const;
    bool IsMinimized() const;
    bool CanBeMaximized() const;
    bool CanBeMinimized() const;
    bool CanBeRestored() const { return FStoredSize > 0; }
    int32_t GetMinSize() const;
    void StoreChildrenSizes();
    void ClearState();
    void SetSize(int32_t ASize);

private:
    friend class TDockTreeEx;
    int32_t GetTopLeft(TDockOrientation Orient) const;
    // An inner zone's extent and start along its own orientation (its children's axis).
    int32_t LimitSizeOfAxis() const { return FOrientation == doHorizontal ? Height() : Width(); }
    int32_t LimitBeginOfAxis() const { return FOrientation == doHorizontal ? Top() : Left(); }
    int32_t GetHeightWidth(TDockOrientation Orient) const;
    bool IsOrientationSet() const;
    TDockOrientation OwnAxis() const;

    IDockClient* FChildControl = nullptr;
    TDockZoneEx* FChildZones = nullptr;
    TDockZoneEx* FNextSibling = nullptr;
    TDockOrientation FOrientation = doNoOrient;
    TDockZoneEx* FParentZone = nullptr;
    TDockZoneEx* FPrevSibling = nullptr;
    TDockTreeEx* FTree;
    int32_t FZoneLimit = 0;
    int32_t FOldSize = 0, FNewSize = 0;
    double FStoredSizeFactor = 0;
    int32_t FStoredSize = 0;
    bool FTitleOnTop = true;
    TDockRect FTitleRect, FSplitterRect;
    bool FMinimized = false, FMaximized = false;
};

// Hit codes of DoHitTest.
constexpr int32_t HTNothing = 0, HTDockClient = 1, HTDockCaption = 2, HTDockSplitter = 18, HTDockButton = 22;

class TDockTreeEx {
public:
    TDockTreeEx(IDockSite& Site, int32_t TitleSize, int32_t SplitterSize);
    ~TDockTreeEx();
    TDockTreeEx(const TDockTreeEx&) = delete;
    TDockTreeEx& operator=(const TDockTreeEx&) = delete;

    int32_t GetTitleSize() const { return FTitleSize; }
    int32_t GetSplitterSize() const { return FSplitterSize; }
    TDockZoneEx* TopZone() const { return FTopZone; }
    int32_t TopXYLimit() const { return FTopXYLimit; }

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void InsertControl(IDockClient& Control, TAlign InsertAt, IDockClient* DropCtl);
    void RemoveControl(IDockClient& Control);
    void ResetBounds(bool Force);
    TDockRect GetControlBounds(IDockClient& Control) const;
    // Where Client would dock when dropped on DropCtl (null: on the site) at
    // its DropAlign side, in screen coordinates: the half of DropCtl's
    // bounds on that side when DropCtl sits in a zone list (has a dock
    // orientation) and the site shows more than one client; else the site's
    // client area, halved on that side when the site shows a client.
    TDockRect PositionDockRect(IDockClient& Client, IDockClient* DropCtl, TAlign DropAlign) const;
    int32_t VisibleDockClientCount() const;
    void SetReplacingControl(IDockClient* Control);
    TDockZoneEx* GetZoneFromControl(IDockClient* Control) const { return FindControlZone(Control); }
    void ControlVisibilityChanged(IDockClient& Control, bool Visible);

    // The zone under a site point with its hit code and button tag (-1).
    TDockZoneEx* DoHitTest(int32_t X, int32_t Y, int32_t& HTFlag, int32_t& HTCode) const;

    void MaximizeZone(IDockClient& Control);
    void MinimizeZone(IDockClient& Control);
    void RestoreZone(IDockClient& Control);
    void ResizeZones(bool UseRatios);
    void SetControlSize(IDockClient& Control, int32_t Size);
    void CalculateZoneRatios(TDockZoneEx* Zone);
    void ApplyZoneRatios(TDockZoneEx* Zone);
    void ResetZones(TDockZoneEx* Zone);

    // The live splitter drag: press, moves, release at site points.
    void SplitterMouseDown(TDockZoneEx& Zone, int32_t X, int32_t Y);
    void SplitterMouseMove(int32_t X, int32_t Y);
    void SplitterMouseUp();
    TDockZoneEx* SizingZone() const { return FSizingZone; }

    // Every zone, depth first (zone, its next siblings, then children).
    template <class F>
    void ForEachAt(TDockZoneEx* Zone, F&& f) const
    {
        ForEachImpl(Zone ? Zone : FTopZone, f);
    }
    void UpdateAll();
    TDockRect ClientRect() const { return FSite.DockClientRect(); }
    const IDockSite& Site() const { return FSite; }

private:
    friend class TDockZoneEx;
    template <class F>
    static void ForEachImpl(TDockZoneEx* Zone, F& f)
    {
        if (!Zone)
            return;
        f(*Zone);
        ForEachImpl(Zone->FNextSibling, f);
        ForEachImpl(Zone->FChildZones, f);
    }
    TDockZoneEx* NewZone();
    void FreeZone(TDockZoneEx* Zone);
    void PruneZone(TDockZoneEx* Zone);
    TDockZoneEx* FindControlZone(IDockClient* Control) const;
    void InsertSibling(TDockZoneEx* NewZone, TDockZoneEx* SiblingZone, bool InsertAfter);
    void InsertNewParent(TDockZoneEx* NewZone, TDockZoneEx* SiblingZone, TDockOrientation ParentOrientation,
                         bool InsertAfter);
    void RemoveZone(TDockZoneEx* Zone);
    void SetNewBounds(TDockZoneEx* Zone);
    void UpdateZone(TDockZoneEx& Zone);
    void ClearZoneState(TDockZoneEx& Zone);
    void LayOutSubtree(TDockZoneEx* Zone);
    bool HasVisibleClients() const;
    void ScaleZone(TDockZoneEx& Zone, double ScaleBy, TDockOrientation Orient);
    void ShiftZone(TDockZoneEx& Zone, int32_t ShiftBy, TDockOrientation Orient);

    int32_t SumPrevClientSizes(const TDockZoneEx& Zone) const;
    int32_t SumNextClientSizes(const TDockZoneEx& Zone) const;
    int32_t SumChildClientSizes(const TDockZoneEx* Zone) const;
    int32_t ShrinkZone(TDockZoneEx& Zone, int32_t ASize, bool AllowPrev);
    int32_t GrowZone(TDockZoneEx& Zone, int32_t ASize, bool AllowPrev);
    int32_t SetZoneSize(TDockZoneEx& Zone, int32_t ASize, bool AllowPrev);
    void SlideZoneLimit(TDockZoneEx& Zone, int32_t NewLimit);
    TDockZoneEx& ZoneOf(IDockClient& Control) const;

    IDockSite& FSite;
    int32_t FSplitterSize;
    int32_t FTitleSize;
    TDockRect FOldRect;
    TDockZoneEx* FReplacementZone = nullptr;
    int32_t FSizePosX = 0, FSizePosY = 0;
    TDockZoneEx* FSizingZone = nullptr;
    TDockZoneEx* FTopZone = nullptr;
    int32_t FTopXYLimit = 0;
    int32_t FUpdateCount = 0;
    std::vector<std::unique_ptr<TDockZoneEx>> FZones;  // owns every zone
};

}  // namespace vialtro
