/*
 * Provides the common part of the specifications dialogs: tabs for four quarters, two islands and
 * general values, with the buttons below. BeginFill binds the dialog to an intersection and copies
 * its island options; edits then stay in the boxes and that copy until they are written back.
 * ApplyEdits is the path for writing: it checks every box, records the old state for undo, runs
 * the given writer, and then has the plan rebuild what depends on the intersection. When defaults
 * are edited, Apply loads the built-in values into a temporary intersection instead. FillingForm
 * keeps handlers quiet while code sets the controls.
 */
#include "junctions/ui/specs_form.h"

#include "core/message_box.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "junctions/ui/number_boxes.h"
#include "junctions/ui/ras_frame.h"
#include "junctions/ui/stagona_frame.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"
#include "road/intersection_rebuild.h"
#include "road/intersection_islands.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "ui/line_edit_numbers.h"

#include <QAction>
#include <QShowEvent>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

constexpr int DialogHeight = 525;
// Extra height for the dialog that edits defaults: 525 + 30 = 555 pixels before the content is
// measured.
constexpr int DefaultsExtraHeight = 30;

QWidget* NewPage(QTabWidget* Tabs, const char* Name, const QString& Caption)
{
    auto* page = new QWidget(Tabs);
    page->setObjectName(Name);
    // Every page gets a QVBoxLayout. The casts in the constructor and in PlaceQuarterFrame rely on
    // this, so another kind of layout here would break them.
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(3, 3, 3, 3);
    l->setSpacing(2);
    Tabs->addTab(page, Caption);
    return page;
}

// A frame's own background in the pale red, or the parent's.
void SetInactive(QWidget* Frame, bool Inactive)
{
    // Callers pass on whatever frame a quarter has, so null is accepted and ignored.
    if (!Frame)
        return;
    QPalette p;
    // With an empty mask the palette overrides nothing, and the frame takes its colours from its
    // parent. setColor then marks only the window colour as the frame's own, so calling this with
    // false removes an earlier red.
    p.setResolveMask(0);
    if (Inactive)
        p.setColor(QPalette::Window, InactiveQuarterColour());
    Frame->setPalette(p);
    // A child widget does not paint its window colour by itself, so the palette alone would not
    // show.
    Frame->setAutoFillBackground(Inactive);
}

// The five program-wide defaults as they were, put back when this goes.
struct TKeptDefaults {
    // The members copy the records at construction, so the object has to be created before any
    // default is changed.
    TIntersectionDefaults Intersection = IntersectionDefaults(), Entry = AccessEntryDefaults(),
                          Exit = AccessExitDefaults();
    TIslandOptions Major = MajorIslandDefaults(), Minor = MinorIslandDefaults();
    // Restoring in the destructor covers every way out of the scope, an exception included.
    ~TKeptDefaults()
    {
        IntersectionDefaults() = Intersection;
        AccessEntryDefaults() = Entry;
        AccessExitDefaults() = Exit;
        MajorIslandDefaults() = Major;
        MinorIslandDefaults() = Minor;
    }
};

}  // namespace

void RestoreBuiltInDefaults(TIntersection& Temporary, bool Access)
{
    // The built-in values reach the temporary intersection only: the
    // program-wide records keep theirs until the dialog is confirmed.
    TKeptDefaults kept;
    // An access has separate records for its entry and its exit, and the flag tells
    // SetAccessDefaults which of the two it fills. An intersection uses one record.
    if (Access) {
        AccessEntryDefaults().SetAccessDefaults(true);
        AccessExitDefaults().SetAccessDefaults(false);
    } else {
        IntersectionDefaults().SetDefaults();
    }
    MajorIslandDefaults().SetMajorDefaults();
    MinorIslandDefaults().SetMinorDefaults();
    // Must run after the program-wide records hold the built-in values and before kept goes out of
    // scope, as those values are in place only between these two points.
    Temporary.DefaultOptions();
    // Side 1 stays the large island and side 2 the small one.
    Temporary.StagonaOptions[0].Major = true;
    // Both flags are set before the calls below, so that each side is reset with its own kind
    // already decided.
    Temporary.StagonaOptions[1].Major = false;
    Temporary.DefaultStagonesOptions(1, false);
    Temporary.DefaultStagonesOptions(2, false);
}

QColor InactiveQuarterColour() { return QColor(240, 224, 224); }

// Width is the opening width, while NarrowWidth and WideWidth are the two that BitBtn1 switches
// between. The base copies keep the requested sizes, so FitToContent can start from them each time
// instead of from an earlier result.
TSpecsForm::TSpecsForm(QWidget* Parent, const char* Name, int Width, int NarrowWidth, int WideWidth)
    : QDialog(Parent), FBaseNarrowWidth(NarrowWidth), FBaseWideWidth(WideWidth), FBaseWidth(Width),
      FBaseHeight(DialogHeight), FNarrowWidth(NarrowWidth), FWideWidth(WideWidth)
{
    setObjectName(Name);
    setWindowTitle(Tr("Προδιαγραφές Ισόπεδου Κόμβου"));
    // A compact font: the quarter pages hold many rows and columns.
    QFont compact = font();
    // Set before the controls are created, so that they inherit the smaller font and their size
    // hints are measured with it.
    compact.setPointSizeF(compact.pointSizeF() - 1);
    setFont(compact);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    const char* names[] = {"Q1", "Q2", "Q3", "Q4"};
    // The order of creation fixes the tab indexes: quarters 1 to 4 get 0 to 3, the islands 4 and
    // 5, the general page 6. SetQuarterState computes an island's tab as the quarter plus 3, so no
    // page may be inserted between them.
    for (int i = 0; i < 4; ++i)
        Q[i] = NewPage(PageControl1, names[i], names[i]);
    S1 = NewPage(PageControl1, "S1", Tr("Σταγόνα 1"));
    S2 = NewPage(PageControl1, "S2", Tr("Σταγόνα 2"));
    Nhsida = NewPage(PageControl1, "Nhsida", Tr("Γενικά"));

    grpIsland = new QGroupBox(Tr("Νησίδα κεντρικού δρόμου"), Nhsida);
    grpIsland->setObjectName("grpIsland");
    auto* gi = new QGridLayout(grpIsland);
    gi->setVerticalSpacing(2);
    edIslandWidth = NewNumberBox(grpIsland, gi, 0, 0, "edIslandWidth", "Ελάχιστο πλάτος#minor#");
    edIslandMaxWidth = NewNumberBox(grpIsland, gi, 1, 0, "edIslandMaxWidth", "Μέγιστο πλάτος#major#");
    edIslandHeadArc = NewNumberBox(grpIsland, gi, 2, 0, "edIslandHeadArc", "Ακτίνα κεφαλής");
    edIslandLength2 = NewNumberBox(grpIsland, gi, 3, 0, "edIslandLength2", "Ελάχιστο μήκος");
    // The only box of this group that accepts a negative value.
    edIslandMargin = NewNumberBox(grpIsland, gi, 4, 0, "edIslandMargin", "Περιθώριο νησίδας", true);
    edIslandOpeningWidth = NewNumberBox(grpIsland, gi, 5, 0, "edIslandOpeningWidth", "Πλάτος ανοίγματος");
    edIslandStartArc = NewNumberBox(grpIsland, gi, 6, 0, "edIslandStartArc", "Ακτίνα αρχής");
    edIslandEndArc = NewNumberBox(grpIsland, gi, 7, 0, "edIslandEndArc", "Ακτίνα τέλους");
    edIslandEndWidth = NewNumberBox(grpIsland, gi, 8, 0, "edIslandEndWidth", "Τελικό πλάτος");
    // Hidden, but still filled and read with the rest of the page, so their values pass through
    // the dialog and their texts remain part of the check.
    for (QLineEdit* e : {edIslandStartArc, edIslandEndArc, edIslandEndWidth})
        SetNumberBoxVisible(e, false);
    gi->setColumnStretch(2, 1);
    Nhsida->layout()->addWidget(grpIsland);

    grpWidenings = new QGroupBox(Tr("Διαπλατύνσεις κεντρικού δρόμου"), Nhsida);
    grpWidenings->setObjectName("grpWidenings");
    auto* gw = new QGridLayout(grpWidenings);
    gw->setVerticalSpacing(2);
    gw->addWidget(new QLabel(Tr("Αριστερά"), grpWidenings), 0, 1);
    gw->addWidget(new QLabel(Tr("Δεξιά"), grpWidenings), 0, 2);
    gw->addWidget(new QLabel(Tr("Αύξηση πλάτους πριν τον κόμβο"), grpWidenings), 1, 0);
    gw->addWidget(new QLabel(Tr("Μείωση πλάτους μετά τον κόμβο"), grpWidenings), 2, 0);
    edMainIncLeft = NewNumberBox(grpWidenings, "edMainIncLeft");
    edMainIncRight = NewNumberBox(grpWidenings, "edMainIncRight");
    edMainDecLeft = NewNumberBox(grpWidenings, "edMainDecLeft");
    edMainDecRight = NewNumberBox(grpWidenings, "edMainDecRight");
    gw->addWidget(edMainIncLeft, 1, 1);
    gw->addWidget(edMainIncRight, 1, 2);
    gw->addWidget(edMainDecLeft, 2, 1);
    gw->addWidget(edMainDecRight, 2, 2);
    btnAutoWidths = new QPushButton(Tr("Προτεινόμενες τιμές"), grpWidenings);
    btnAutoWidths->setObjectName("btnAutoWidths");
    gw->addWidget(btnAutoWidths, 3, 0, 1, 3, Qt::AlignLeft);
    gw->setColumnStretch(3, 1);
    // These boxes have no labels of their own, so messages name them by caption and title. Row 0
    // holds the titles for every row: edMainIncRight in row 1, column 2 gets the caption of row 1
    // and the title "Δεξιά".
    NameGridBoxes(gw, [](int) { return 0; });
    Nhsida->layout()->addWidget(grpWidenings);
    static_cast<QVBoxLayout*>(Nhsida->layout())->addStretch(1);

    btnOk = new QPushButton(Tr("Εντάξει"), this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnCancel = new QPushButton(Tr("Άκυρο"), this);
    btnCancel->setObjectName("btnCancel");
    btnApply = new QPushButton(Tr("Εφαρμογή"), this);
    btnApply->setObjectName("btnApply");
    TB1 = new QToolButton(this);
    TB1->setObjectName("TB1");
    TB1->setArrowType(Qt::DownArrow);
    PopupMenu1 = new QMenu(TB1);
    PopupMenu1->setObjectName("PopupMenu1");
    mi_Defaults = PopupMenu1->addAction(Tr("Αντιγραφή από Εξ Ορισμού"));
    mi_Defaults->setObjectName("mi_Defaults");
    TB1->setMenu(PopupMenu1);
    TB1->setPopupMode(QToolButton::InstantPopup);
    TB1->setToolTip(Tr("Αντιγραφή από Εξ Ορισμού"));
    BitBtn1 = new QToolButton(this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setArrowType(Qt::RightArrow);
    BitBtn1->setToolTip(Tr("Περισσότερες επιλογές"));

    connect(btnOk, &QPushButton::clicked, this, &TSpecsForm::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
    connect(mi_Defaults, &QAction::triggered, this, [this] { mi_DefaultsClick(); });
    connect(BitBtn1, &QToolButton::clicked, this, &TSpecsForm::BitBtn1Click);
    // The signal also fires when code changes the page, so it is ignored during filling. It is
    // ignored for defaults as well.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int Page) {
        if (!FillingForm && !EditingDefaults)
            PageControl1Change(Page);
    });

    setFixedSize(Width, DialogHeight);
    // PlaceControls counts the button positions from this width, so it must be set first. The
    // direct call is needed because a hidden widget gets its resize event only when it is shown.
    OriginalWidth = Width;
    PlaceControls();
}

// The pages follow the current size, while the three buttons are laid out leftwards from
// OriginalWidth and so keep their place when the dialog widens. With a height of 525 the pages end
// at 4 + 483 = 487 and the buttons start at 492. With OriginalWidth 600 and buttons of 76, Apply
// starts at 516, Cancel at 436 and OK at 356.
void TSpecsForm::PlaceControls()
{
    const int h = height();
    PageControl1->setGeometry(4, 4, width() - 8, h - 42);
    const int y = h - 33;
    TB1->setGeometry(4, y, 26, 26);
    BitBtn1->setGeometry(34, y, 26, 26);
    int x = OriginalWidth - 4;
    for (QPushButton* b : {btnApply, btnCancel, btnOk}) {
        const int w = std::max(76, b->sizeHint().width());
        x -= w + 4;
        b->setGeometry(x, y, w, 26);
    }
}

void TSpecsForm::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    PlaceControls();
}

void TSpecsForm::GrowForDefaults()
{
    // The base height is raised as well as the current one, because FitToContent starts from the
    // base when the dialog is shown and would otherwise take the extra room back. A dialog that is
    // already taller keeps its height.
    FBaseHeight = DialogHeight + DefaultsExtraHeight;
    setFixedHeight(std::max(height(), FBaseHeight));
}

// Widens and heightens the dialog where translated texts or larger fonts need more than the
// requested sizes. It never goes below the base sizes, and since it starts from them, repeated
// calls do not add up.
void TSpecsForm::FitToContent()
{
    // The room the pages ask for: every page's rows and columns at their
    // texts' width, and the tab bar with every tab shown whole.
    const QSize pages = PageControl1->minimumSizeHint();
    QTabBar* tabs = PageControl1->tabBar();
    const int tabsWidth = tabs->sizeHint().width() + 4;
    // The 8 is the side margin that PlaceControls leaves around the pages, and the 42 added to the
    // height below is the room it leaves for the margins and the button row. These numbers must
    // change together.
    const int need = std::max(pages.width(), tabsWidth) + 8;
    // The buttons below the pages, right of the two tool buttons.
    int buttons = 64;
    // Uses the same minimum width and gap as PlaceControls. With three buttons at the minimum, the
    // row needs 64 + 3 * 80 = 304 pixels.
    for (QPushButton* b : {btnApply, btnCancel, btnOk})
        buttons += std::max(76, b->sizeHint().width()) + 4;
    // The largest of the three needs becomes the lower bound for all widths. With a base of 400,
    // pages needing 460 and buttons needing 304, narrow is 460; an opening width of 600 stays 600,
    // while one of 420 becomes 460.
    const int narrow = std::max({FBaseNarrowWidth, need, buttons});
    FNarrowWidth = narrow;
    OriginalWidth = std::max(FBaseWidth, narrow);
    FWideWidth = std::max(FBaseWideWidth, narrow);
    const int h = std::max(FBaseHeight, pages.height() + 42);
    setFixedSize(FWide ? FWideWidth : OriginalWidth, h);
    PlaceControls();
}

void TSpecsForm::showEvent(QShowEvent* Event)
{
    // Measured at each show rather than in the constructor, because tab captions and frames are
    // set after construction and change the room needed.
    FitToContent();
    QDialog::showEvent(Event);
}

void TSpecsForm::BitBtn1Click()
{
    // The width is fixed, so the user cannot drag it and this button is the way to change it. The
    // resize leads to PlaceControls through resizeEvent. FWide is kept so that a later
    // FitToContent restores the wide state.
    setFixedWidth(width() < FWideWidth ? FWideWidth : FNarrowWidth);
    FWide = !FWide;
    BitBtn1->setArrowType(FWide ? Qt::LeftArrow : Qt::RightArrow);
}

int TSpecsForm::ActiveQuarter() const { return PageQuarter(PageControl1->currentIndex()); }

// A is not copied and must outlive its use by the dialog. FillingForm is raised here and left
// raised, so that the caller can go on filling the other pages; page changes and chkForceSmall
// clicks are ignored until it is lowered.
void TSpecsForm::BeginFill(TIntersection& A)
{
    FillingForm = true;
    myIntersection = &A;
    // The dialog works on these copies, so resetting an island leaves the intersection as it is
    // until the values are written.
    Stagona[0] = A.StagonaOptions[0];
    Stagona[1] = A.StagonaOptions[1];
    // Suggested widths are offered for a real intersection only, not while defaults are edited.
    btnAutoWidths->setVisible(!EditingDefaults);
    FillGeneralPage(A);
}

void TSpecsForm::FillGeneralPage(const TIntersection& A)
{
    SetEditReal(edIslandWidth, A.IslandWidth);
    SetEditReal(edIslandMaxWidth, A.IslandMaxWidth);
    SetEditReal(edIslandHeadArc, A.IslandHeadArc);
    SetEditReal(edIslandLength2, A.IslandLength2);
    SetEditReal(edIslandMargin, A.IslandMargin);
    SetEditReal(edIslandOpeningWidth, A.IslandOpeningWidth);
    SetEditReal(edIslandStartArc, A.IslandStartArc);
    SetEditReal(edIslandEndArc, A.IslandEndArc);
    SetEditReal(edIslandEndWidth, A.IslandEndWidth);
    SetEditReal(edMainIncLeft, A.MainIncLeft);
    SetEditReal(edMainIncRight, A.MainIncRight);
    SetEditReal(edMainDecLeft, A.MainDecLeft);
    SetEditReal(edMainDecRight, A.MainDecRight);
}

// Reads every box of the page without checking it. ApplyEdits calls its writer only after
// CheckBoxes has accepted all texts, and other callers need the same check first.
void TSpecsForm::ReadGeneralPage(TIntersection& A) const
{
    A.IslandWidth = EditReal(edIslandWidth);
    A.IslandMaxWidth = EditReal(edIslandMaxWidth);
    A.IslandHeadArc = EditReal(edIslandHeadArc);
    A.IslandLength2 = EditReal(edIslandLength2);
    A.IslandMargin = EditReal(edIslandMargin);
    A.IslandOpeningWidth = EditReal(edIslandOpeningWidth);
    A.IslandStartArc = EditReal(edIslandStartArc);
    A.IslandEndArc = EditReal(edIslandEndArc);
    A.IslandEndWidth = EditReal(edIslandEndWidth);
    A.MainIncRight = EditReal(edMainIncRight);
    A.MainIncLeft = EditReal(edMainIncLeft);
    A.MainDecRight = EditReal(edMainDecRight);
    A.MainDecLeft = EditReal(edMainDecLeft);
}

// Must run before the island pages are filled or read, as those methods use S without a null test.
// A second call replaces the frames, so pointers to the old ones must not be kept.
void TSpecsForm::CreateStagonaFrames()
{
    QWidget* pages[] = {S1, S2};
    for (int side = 1; side <= 2; ++side) {
        delete S[side - 1];
        auto* f = new TStagonaFrame(pages[side - 1]);
        f->setObjectName(QString("StagonaFrame%1").arg(side));
        // Sides count from 1 while S and Stagona count from 0, hence the side - 1 throughout.
        // chkForceSmallClick uses this number to find the copy that belongs to the frame.
        f->myI = side;
        f->ForceSmallClicked = [this](TStagonaFrame& frame) { chkForceSmallClick(frame); };
        pages[side - 1]->layout()->addWidget(f);
        S[side - 1] = f;
    }
}

void TSpecsForm::FillFormStagones(const TIslandOptions& Source, int Side)
{
    if (Side == 1 || Side == 2)
        S[Side - 1]->ShowOptions(Source, EditingDefaults);
}

void TSpecsForm::FillIntersectionFromStagones(int Side)
{
    if (!myIntersection || (Side != 1 && Side != 2))
        return;
    // Starts from the dialog's copy and not from the intersection, so whatever ReadOptions leaves
    // alone keeps the result of a reset made in the dialog.
    TIslandOptions o = Stagona[Side - 1];
    S[Side - 1]->ReadOptions(o);
    myIntersection->StagonaOptions[Side - 1] = o;
}

void TSpecsForm::chkForceSmallClick(TStagonaFrame& Frame)
{
    if (FillingForm || !myIntersection)
        return;
    const int side = Frame.myI;
    TIslandOptions& copy = Stagona[side - 1];
    // The reset of the intersection's own routine, on the dialog's copy:
    // the intersection keeps its options until Apply or OK.
    TIslandOptions& own = myIntersection->StagonaOptions[side - 1];
    // DefaultStagonesOptions works on the intersection itself, so the copy is put in its place,
    // reset there and taken out again. The result must be saved to copy before kept is put back,
    // or the reset would be lost.
    const TIslandOptions kept = own;
    own = copy;
    myIntersection->DefaultStagonesOptions(side, Frame.chkForceSmall->isChecked());
    copy = own;
    own = kept;
    FillFormStagones(copy, side);
    Frame.GroupBox1->setTitle(TStagonaFrame::IslandTitle(copy));
}

// Sets the captions, colours and tabs of one quarter. Options is indexed by the quarter itself, 1
// to 4, but S and Stagona from 0. Tabs are only ever hidden here, never shown again, so a caller
// that refreshes the dialog has to show them beforehand.
void TSpecsForm::SetQuarterState(int Tab, int Quarter, bool InvalidLosesTab)
{
    if (!myIntersection || Quarter < 1 || Quarter > 4)
        return;
    const TIntersection& x = *myIntersection;
    static const char* const ordinals[] = {"1ο", "2ο", "3ο", "4ο"};
    const QString ordinal = Tr(ordinals[Quarter - 1]);
    PageControl1->setTabText(Tab, ordinal);
    TRasFrame* corner = CornerFrame(Quarter);
    QGroupBox* group = corner ? corner->GroupBox1 : nullptr;
    // Only quarters 1 and 2 bring an island page with them; for 3 and 4 the pointer stays null and
    // the island steps are skipped.
    TStagonaFrame* island = Quarter <= 2 ? S[Quarter - 1] : nullptr;
    if (x.Options[Quarter].Active) {
        if (group)
            group->setTitle(ordinal + " " + Tr("Τεταρτημόριο"));
        SetInactive(corner, false);
        SetInactive(LaneFrame(Quarter), false);
        if (island) {
            island->GroupBox1->setTitle(TStagonaFrame::IslandTitle(Stagona[Quarter - 1]));
            SetInactive(island, false);
        }
        return;
    }
    // An island belongs to a pair of coupled quarters, so its tab may go only when both are
    // inactive. The same test decides whether a quarter's own tab goes when a twin exists.
    const bool coupledActive = x.Options[CoupledQuarter(Quarter)].Active;
    if (x.TwinExists && !coupledActive)
        PageControl1->setTabVisible(Tab, false);
    // An inactive quarter that is still valid keeps its corner frame, in pale red. One that is not
    // valid loses the frame, and its tab too if the caller asks for that.
    if (!x.QuarterValid(Quarter)) {
        if (corner)
            corner->hide();
        if (InvalidLosesTab)
            PageControl1->setTabVisible(Tab, false);
    }
    if (group)
        group->setTitle(ordinal + " " + Tr("Τεταρτημόριο (Ανενεργό)"));
    SetInactive(corner, true);
    SetInactive(LaneFrame(Quarter), true);
    if (island) {
        // By the order of the pages, quarter 1 gives index 4, the first island, and quarter 2
        // gives index 5, the second.
        if (!coupledActive)
            PageControl1->setTabVisible(Quarter + 3, false);
        if (Quarter == 2 && x.TwinExists)
            PageControl1->setTabVisible(PageGeneral, false);
        island->GroupBox1->setTitle(QString::fromStdString(TranslateTextFmt("Σταγόνα %d (Ανενεργή)", {Quarter})));
        SetInactive(island, true);
    }
}

// Returns true when every box can be read. Otherwise all bad boxes are marked, but the message
// names only the first, and the dialog goes to its page. Boxes on inner pages of corner types that
// are not chosen count too, because they are read as well.
bool TSpecsForm::CheckBoxes()
{
    QLineEdit* bad = CheckNumberBoxes(this);
    if (!bad)
        return true;
    // The page that holds the box, when its tab is shown.
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->isAncestorOf(bad) && PageControl1->isTabVisible(i)) {
            // Only a tab that is shown is selected; for a box on a hidden tab the current page
            // stays and the message alone tells which box it is.
            PageControl1->setCurrentIndex(i);
            break;
        }
    const std::string name = NumberBoxName(bad);
    ShowMessageBox(TranslateTextFmt("Η τιμή «%s» του πεδίου «%s» δεν γίνεται δεκτή: %s",
                                    {bad->text().toStdString(), name, NumberBoxProblem(bad)}),
                   TMsgKind::Error);
    // The box may still be out of sight, for example on the inner page of another corner type; it
    // then gets no focus.
    if (bad->isVisible())
        bad->setFocus();
    return false;
}

// Returns false with nothing written when there is no intersection or a box is refused. Write is
// called once, after the undo records are made and before the rebuild, so it should only move
// values from the form into the intersection.
bool TSpecsForm::ApplyEdits(const std::function<void()>& Write)
{
    if (!myIntersection || !CheckBoxes())
        return false;
    TIntersection& x = *myIntersection;
    THoriz* plan = x.Plan();
    // An open plan form supplies its own undo list; otherwise the intersection's is used. Either
    // may be null, and the edit then goes ahead without undo.
    TUndo* undo = OrizForm ? OrizForm->GetUndo() : x.GetUndo();
    if (OrizForm)
        OrizForm->StartOrizSession();
    if (undo) {
        undo->NewBlock(TranslateText("Διόρθωση προδιαγραφών ισόπεδου κόμβου"));
        // The options as they were, before anything is written, and an
        // access's helper roads, which its rebuild calculates again.
        undo->AddAction(atModified, &x);
        if (plan)
            for (const int32_t id : {x.InRoadId, x.OutRoadId})
                if (TRoad* helper = id >= 0 ? plan->RoadByRoadSetID(id) : nullptr)
                    undo->AddAction(atModified, helper);
    }
    Write();
    if (plan) {
        // Marked after Write, because RoadsOfMarkedIntersections collects its roads from the marks
        // when the rebuild is called.
        plan->MarkForRecalcIntersection(x, 0);
        // Its roads designed again once, on the widths the rebuild gives.
        plan->RebuildJunctionsThenDesign(RoadsOfMarkedIntersections(*plan), [plan] { plan->FinalizeInterchanges(); });
    }
    if (OrizForm)
        OrizForm->EndOrizSession();
    // Closed only after the rebuild and the end of the session, so their changes fall within the
    // same undo step as the edit.
    if (undo)
        undo->BlockDone();
    if (TProject* project = x.Project())
        project->Change();
    return true;
}

// The object name is the prefix followed by the quarter: "X" and 3 give "X3". AtTop puts the frame
// above those already on the page, so the order of the calls matters for the others.
void TSpecsForm::PlaceQuarterFrame(QWidget* Frame, int Quarter, const char* Prefix, bool AtTop)
{
    Frame->setObjectName(QString("%1%2").arg(Prefix).arg(Quarter));
    auto* page = static_cast<QVBoxLayout*>(Q[Quarter - 1]->layout());
    if (AtTop)
        page->insertWidget(0, Frame);
    else
        page->addWidget(Frame);
}

void TSpecsForm::ShowCornerLabels(TRasFrame& Frame, int Quarter)
{
    if (!myIntersection)
        return;
    const TIntersection& x = *myIntersection;
    // The fourth radius and angle are captioned as number 0 in these two quarters. Only the labels
    // change; the boxes still belong to the same parameters. This comes before the test for an
    // inactive quarter, so inactive ones get the captions too.
    if (Quarter == 1 || Quarter == 4) {
        NumberBoxLabel(Frame.ed7R4)->setText("R0");
        NumberBoxLabel(Frame.ed7Angle4)->setText(Tr("Γωνία") + " 0");
    }
    if (!x.Options[Quarter].Active) {
        Frame.lblAngle->clear();
        return;
    }
    // Neighbouring quarters of two crossing lines have angles that add up to 180 degrees. With
    // InterAngle 75, quarters 1 and 4 show 75 and quarters 2 and 3 show 105, each converted to the
    // program's angle unit before it is written.
    const double angle = Quarter == 1 || Quarter == 4 ? x.InterAngle : 180 - x.InterAngle;
    Frame.lblAngle->setText(Tr("Γωνία") + ": " + QString::number(ToAngleUnit(angle), 'f', 2) + " " +
                            QString::fromStdString(AngleUnitText()));
}

void TSpecsForm::IslandsOfDefaults(TIntersection& Temporary) const
{
    for (int side = 1; side <= 2; ++side) {
        // Only the large or small kind is taken from the dialog's copy; the remaining options come
        // from the reset that follows, so the kind has to be set first.
        Temporary.StagonaOptions[side - 1].Major = Stagona[side - 1].Major;
        Temporary.DefaultStagonesOptions(side, false);
    }
}

// Does one of two things: for defaults it loads the built-in values and drops what was typed, for
// an intersection it writes the typed values. A refused box ends it early, which leaves the user's
// texts in place to be corrected.
void TSpecsForm::btnApplyClick()
{
    if (!myIntersection)
        return;
    if (EditingDefaults)
        RestoreBuiltInDefaults(*myIntersection, EditsAccess());
    else if (!ApplyEdits([this] { FillIntersectionFromForm(); }))
        return;
    // The form is filled again from the intersection, because the built-in values or the rebuild
    // may have changed what the boxes should show.
    FillFormFromIntersection(myIntersection);
    if (OrizForm && OrizForm->Grx() && !EditingDefaults)
        OrizForm->Grx()->ChangeWorld();
}

void TSpecsForm::btnOkClick()
{
    // Only checks and closes; nothing is written here. Whoever opened the dialog acts on the
    // accepted result, and a refused box keeps the dialog open.
    if (CheckBoxes())
        accept();
}

}  // namespace vialtro
