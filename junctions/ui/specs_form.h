#pragma once
// What the intersection and the access specifications dialogs share: the
// seven pages (four quarters, the two teardrop islands, the general page
// of the main road's median island and widenings), the buttons, the copy
// from the defaults, the wider form, the teardrop frames over the dialog's
// own copy of the islands' options, the check of the number boxes and the
// Apply that writes the options and recalculates in one undo step.
#include "junctions/intersection_options.h"

#include <QDialog>

#include <functional>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace vialtro {

class TIntersection;
class TOrizForm;
class TRasFrame;
class TStagonaFrame;

class TSpecsForm : public QDialog {
    Q_OBJECT
public:
    // Width and Wide are the form's two widths in logical pixels.
    TSpecsForm(QWidget* Parent, const char* Name, int Width, int NarrowWidth, int WideWidth);

    // Page indexes.
    static constexpr int PageS1 = 4, PageS2 = 5, PageGeneral = 6;

    // The defaults are edited (a temporary intersection, no plan view).
    bool EditingDefaults = false;
    // True while the dialog writes values into its controls.
    bool FillingForm = false;
    // The form's width right after creation.
    int OriginalWidth = 0;
    // The edited intersection; not owned.
    TIntersection* myIntersection = nullptr;
    // The plan window whose undo history, calculation session and view the
    // dialog uses; none: no history and no messages.
    TOrizForm* OrizForm = nullptr;
    // The options of the two teardrop islands as the dialog holds them:
    // forcing an island small resets this copy only, which reaches the
    // intersection with the other values on Apply or OK.
    TIslandOptions Stagona[2];

    QTabWidget* PageControl1;
    QWidget* Q[4];
    QWidget *S1, *S2, *Nhsida;
    TStagonaFrame* S[2] = {nullptr, nullptr};
    QGroupBox *grpIsland, *grpWidenings;
    QLineEdit *edIslandWidth, *edIslandMaxWidth, *edIslandHeadArc, *edIslandLength2, *edIslandMargin,
        *edIslandOpeningWidth, *edIslandStartArc, *edIslandEndArc, *edIslandEndWidth;
    QLineEdit *edMainIncLeft, *edMainIncRight, *edMainDecLeft, *edMainDecRight;
    QPushButton* btnAutoWidths;
    QPushButton *btnOk, *btnCancel, *btnApply;
    QToolButton* TB1;
    QMenu* PopupMenu1;
    QAction* mi_Defaults;
    QToolButton* BitBtn1;

    // The quarter of a page (1..4), 0 for the other pages.
    static int PageQuarter(int Page) { return Page >= 0 && Page < 4 ? Page + 1 : 0; }
    // The quarter of the page shown.
    int ActiveQuarter() const;

    // The first steps of every fill: the dialog fills, edits the
    // intersection, holds a copy of its islands' options and shows its own
    // values on the general page.
    void BeginFill(TIntersection& A);
    // The general page's boxes from the intersection's own values, and
    // back (without limits).
    void FillGeneralPage(const TIntersection& A);
    void ReadGeneralPage(TIntersection& A) const;
    // Both teardrop frames made anew, S[1] on S1 and S[2] on S2.
    void CreateStagonaFrames();
    // One teardrop frame from a side's options.
    void FillFormStagones(const TIslandOptions& Source, int Side);
    // One side of the edited intersection from the dialog's copy and its
    // frame.
    void FillIntersectionFromStagones(int Side);
    // A click on "Υποχρεωτικά μικρή": the dialog's copy of the side reset
    // to the small island's defaults (forced) or to its own kind's, the
    // frame refilled and titled.
    void chkForceSmallClick(TStagonaFrame& Frame);

    // The titles and colours of a quarter page and of its teardrop page:
    // an active quarter normal, one that is not active titled "(Ανενεργό)"
    // on pale red (240, 224, 224), its tab hidden when its twin's coupled
    // quarter is not active either, its corner frame hidden when the
    // quarter does not exist (and, when InvalidLosesTab, its tab too).
    void SetQuarterState(int Tab, int Quarter, bool InvalidLosesTab);
    // The frames of a quarter page (none where the page has none).
    virtual TRasFrame* CornerFrame(int Quarter) const = 0;
    virtual QWidget* LaneFrame(int Quarter) const = 0;
    // The corner frame's labels that belong to the page's quarter: R0 and
    // "Γωνία 0" of the four-radius corner in quarters 1 and 4, and the
    // quarter's crossing angle (none while it is not active).
    void ShowCornerLabels(TRasFrame& Frame, int Quarter);
    // A temporary intersection takes the kinds of the dialog's islands and
    // their defaults.
    void IslandsOfDefaults(TIntersection& Temporary) const;

    // Every control from the intersection, and back.
    virtual void FillFormFromIntersection(TIntersection* AIntersection) = 0;
    virtual void FillIntersectionFromForm() = 0;

    // Every number box must read: the first one that does not is shown on
    // its page with the reason, the others marked too, and false.
    bool CheckBoxes();
    // The edit applied to the edited intersection: the boxes checked
    // (false, nothing written, when one refuses), the plan window's
    // calculation session opened, an undo block with the caption opened,
    // the intersection recorded before Write changes it, then it is marked,
    // the marked junctions recalculated, the session and the block closed.
    bool ApplyEdits(const std::function<void()>& Write);

    // OK: closes only when every box reads.
    void btnOkClick();
    // Apply: in the defaults mode ("Αρχικές τιμές") the built-in defaults
    // reach the temporary intersection only; otherwise the dialog's values
    // are applied to the intersection, which is recalculated in one undo
    // step. The frames then show the result.
    void btnApplyClick();
    virtual void mi_DefaultsClick() = 0;
    virtual void PageControl1Change(int Page) = 0;
    // The form widened to the wide width, or back; the glyph mirrored.
    void BitBtn1Click();
    // The form's height grown by the extra room of the defaults mode.
    void GrowForDefaults();
    // The narrow and the wide width and the height grown where the pages'
    // texts (in the interface's language) need more than the form's own
    // size, so that every column, label and tab shows whole; the width of
    // the mode shown is kept. Runs before the form shows.
    void FitToContent();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    // Whether the dialog edits an access.
    virtual bool EditsAccess() const = 0;
    // Frees the frames of one kind and makes new ones on the first Count
    // quarter pages, named Prefix and the quarter, a corner frame at the top
    // of its page and a lane frame below it.
    template <class TFrame, class... TArgs>
    void RecreateFrames(TFrame* (&Frames)[4], int Count, const char* Prefix, bool AtTop, TArgs... Args)
    {
        for (TFrame*& f : Frames) {
            delete f;
            f = nullptr;
        }
        for (int q = 1; q <= Count; ++q) {
            Frames[q - 1] = new TFrame(Q[q - 1], Args...);
            PlaceQuarterFrame(Frames[q - 1], q, Prefix, AtTop);
        }
    }
    void PlaceQuarterFrame(QWidget* Frame, int Quarter, const char* Prefix, bool AtTop);

private:
    void PlaceControls();
    // The widths and height given at creation (the defaults mode's extra
    // room included), which FitToContent only ever grows.
    int FBaseNarrowWidth, FBaseWideWidth, FBaseWidth, FBaseHeight;
    int FNarrowWidth, FWideWidth;
    bool FWide = false;
};

// "Αρχικές τιμές" of a defaults dialog: the built-in defaults of new
// intersections (or of access entries and exits) and of the two teardrop
// islands applied to the temporary intersection, side 1 as the large
// island and side 2 as the small one; the program-wide records keep their
// values until the dialog is confirmed.
void RestoreBuiltInDefaults(TIntersection& Temporary, bool Access);

// The pale red of a quarter that is not active.
QColor InactiveQuarterColour();

}  // namespace vialtro
