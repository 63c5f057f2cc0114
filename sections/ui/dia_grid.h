#pragma once
// TDiaGrid: the table in which the points of one section line are typed,
// one row per point. Row r (1..) shows point r - 1 of the line: its X and H
// and, by the way of definition, two values relative to the previous point.
// Whatever column is edited, the row's other columns are recomputed and the
// point moves at once inside an undo block, so the section view follows the
// typing. Rows inserted from the keyboard get their place by interpolation
// or extrapolation along their neighbours; such a row is drawn blue while
// its height follows the neighbours.
#include "ui/controls/grid_extra.h"

#include <cstdint>
#include <functional>
#include <string>

class QComboBox;

namespace vialtro {

class TCurve;
class TDiatomh;
class TGrxDia;
class TGrxItem;
class TSec;
class TSecPoint;

// The ways a row's point is defined.
enum sKind : int32_t { sXY = 0, sDxDy, sDxKlish, sDyKlish, sMhkosKlish };

// What the grid needs of the section panel and window that hold it: the
// undo blocks of the current section, the switch of a typical-computed
// section to its points, and the window's information pane.
class IDiaGridHost {
public:
    virtual ~IDiaGridHost() = default;
    virtual void StartDiaUndo(const std::string& Caption) = 0;
    virtual void StopUndo() = 0;
    // The section's computation way set to "με Σημεία" (its first entry).
    virtual void ComputeWithPoints() = 0;
    // The information pane of the window for point Item of the selected line.
    virtual void UpdatePnInfo(int32_t Item) = 0;
    // The points of a section's line were changed inside the open block:
    // the section no longer holds what its computation made of it.
    virtual void SectionLinesChanged() {}
};

class TDiaGrid : public TGridExtra {
    Q_OBJECT
public:
    // Scaled: the sizes follow the screen's pixels per inch (the section
    // line editor); the drawing line editor uses them unscaled.
    explicit TDiaGrid(QWidget* AOwner, bool Scaled = true);
    ~TDiaGrid() override;

    int32_t cX = 1, cY = 2, cDx = 3, cDy = 4, cMhkos = 5, cKlish = 6;
    TCurve* curL = nullptr;  // not owned
    int32_t curI = -1;
    sKind curKind = sXY;
    TGrxDia* aGrx = nullptr;
    IDiaGridHost* aCForm = nullptr;
    TSec* aSec = nullptr;
    bool WithUpdateLine = true;
    // The line is one of the current section's lines (false for the
    // drawing line editor's working line, which no section lists).
    bool LineInSection = true;
    // Whether the line is still there: a line that an undo or a change of
    // section took away is never touched.
    bool LineAlive() const;
    // Set in the drawing line editor: called after every committed change,
    // insertion and deletion and every allowed cell change, to hand the
    // line over to the drawings library.
    std::function<void()> OnLineChanged;

    int32_t InterpolationRow() const { return FInterpolationRow; }
    void SetInterpolationRow(int32_t Row);

    void FixSthles();
    // The point a row shows; nullptr when none or when the point no longer
    // belongs to the line.
    TSecPoint* GetPoint(int32_t Row) const;
    void SetPoint(int32_t Row, TSecPoint* Point);
    void RefreshRow(int32_t Col, int32_t Row);
    double YFromInterpolation(int32_t Row, double x, double y) const;
    void UpdateLine(int32_t Row);
    // A hand edit of a line the typical section computes makes the section
    // one by points (inside the edit's undo step).
    void LeaveTypical();
    void UpdateGrx(int32_t Row);
    void FlushPoint();
    // The rows from the line (write-back off meanwhile): one per point, the
    // current point's row current in the column it had; without a line one
    // empty row and no editing.
    void LineToGrid();
    // The way of definition of the editor's combo (an entry outside the five
    // gives the first); a new one rebuilds the rows and the column widths.
    void ApplyKindChoice(QComboBox* Kinds);
    // The grid lost the focus to a widget outside it.
    void mOnExit() { FlushPoint(); }

    bool mSelectCell(int32_t ACol, int32_t ARow) override;
    bool mInsertRow(int32_t aRow) override;
    void mDeleteRow(int32_t aRow) override;
    bool isCellValid(int32_t ACol, int32_t ARow) override;

    // The titles of the data columns as shown (for the editors and tests).
    std::string Title(int32_t Col) const { return Cells(Col, 0); }

protected:
    // Enter in the table's last cell appends a point only after the user
    // typed a change into that row: an Enter that confirms what the row
    // already shows moves to the row's first column and changes nothing.
    void keyPressEvent(QKeyEvent* E) override;

private:
    void SetRowColor(int32_t Row, uint32_t Color);
    void StartUndo(const char* Caption);
    void StopUndo();
    void LineChanged();
    bool FOpenedUndo = false;
    bool FFilling = false;
    int32_t FInterpolationRow = -1;
    // The row into which a change was typed since the cursor entered it.
    int32_t FTypedRow = -1;
};

// The families whose hand-edited lines take a section off its typical
// section (design line, side slopes, embankments, linings, barriers).
bool TypicalEditedFamily(int32_t fCode);

// The line of the section that is the view's item, found by address alone
// (an item the history took away is never touched); nullptr when none.
TCurve* SectionLineOf(const TDiatomh* Section, const TGrxItem* Item);

// The texts of the five ways of definition, in order, untranslated.
const char* const* DiaKindTexts();

}  // namespace vialtro
