#pragma once
// TQuickSearchForm "Εύρεση": the program's one quick-search window. It
// finds a text of the drawing, a terrain point by name, a road vertex, a
// cross-section station or a chainage, and centres the plan view on it;
// repeated searches with the same text step through the matches and wrap.
// The box typed into or focused last is the one searched. Esc and Ctrl+F4
// hide it; while it has the focus they reach no other window.
#include "plan/ui/oriz_plan_link.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace vialtro {

class TGrx;
class TProject;
class TTerrain;
class TTerrainSet;

// A terrain point found: the terrain and the point's index in it.
struct TFoundGroundPoint {
    TTerrain* Terrain = nullptr;
    int32_t Index = -1;
};

// The next point named Name (letter case ignored) after Last, in the
// terrains' order and the points' order, wrapping to the first match when
// nothing follows Last; from the start without a last point.
std::optional<TFoundGroundPoint> SearchForGroundPoint(const TTerrainSet& Set, const std::string& Name,
                                                      const std::optional<TFoundGroundPoint>& Last);

class TQuickSearchForm : public QWidget {
    Q_OBJECT
public:
    explicit TQuickSearchForm(QWidget* Parent = nullptr);

    // The boxes in order: text, point, vertex, station, chainage.
    enum TBox { bxString, bxGroundPoint, bxRoadKor, bxRoadDia, bxRoadXth };
    QLineEdit* Box(TBox B) const { return FBoxes[B]; }
    QLabel* Label(TBox B) const { return FLabels[B]; }
    // The box searched (-1 before any box was used).
    int32_t Focused = -1;
    // The element found last, of any kind: a terrain point, or the plan's
    // answer for the other kinds.
    std::optional<TFoundGroundPoint> LastPointFound;
    const void* LastItemFound = nullptr;
    TProject* Ergo = nullptr;
    TGrx* Grx = nullptr;
    IOrizPlanLink* Link = nullptr;

    // Shows the window in front, with a search box focused. The first time
    // it is centred on Window, a window or a part of one, kept inside a
    // screen; afterwards it opens where it was last.
    void ShowOn(const QWidget* Window);
    // Makes a box the searched one (its label blue, the others plain).
    void SetFocused(int32_t Index);
    // "Εύρεση": true when something was found and the view centred on it.
    bool Search();
    void ClearLastFound();

protected:
    bool event(QEvent* E) override;
    void keyPressEvent(QKeyEvent* E) override;
    bool eventFilter(QObject* O, QEvent* E) override;

private:
    std::array<QLineEdit*, 5> FBoxes{};
    std::array<QLabel*, 5> FLabels{};
    bool FPlaced = false;
};

}  // namespace vialtro
