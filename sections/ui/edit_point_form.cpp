/*
 * Edits one point of a section line by coordinates or relative to a neighbouring point.
 * PointToForm loads the state: Base is the point at index, Cur the point being edited, which is
 * Base itself or its neighbour, or null when the neighbour would be a new point. A finished field
 * goes through FieldExit, which reads it, lets RecalcPoint derive the other values, and has
 * ApplyPoint write the result to the line in one undo step. OrgStr holds the texts last shown, and
 * a field counts as edited only when its text differs from them.
 */
#include "sections/ui/edit_point_form.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/section_line_geometry.h"
#include "sections/ui/dia_form.h"
#include "sections/view/grx_dia.h"
#include "ui/controls/numeric_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace vialtro {

namespace {

QString Q(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

std::unique_ptr<TD_EditPointForm>& SharedForm()
{
    static std::unique_ptr<TD_EditPointForm> form;
    return form;
}

// Remembers the number field that last had the focus.
class TFocusTracker : public QObject {
public:
    // Keeps a reference to the form's own pointer, so the form can read the last focused field
    // directly from its member.
    TFocusTracker(QObject* Parent, QLineEdit*& Focused) : QObject(Parent), FFocused(Focused) {}
    bool eventFilter(QObject* Object, QEvent* E) override
    {
        if (E->type() == QEvent::FocusIn)
            FFocused = static_cast<QLineEdit*>(Object);
        // Returning false lets the field handle the event as usual. The pointer is not cleared
        // when the focus leaves, so the last field remains known.
        return false;
    }

private:
    QLineEdit*& FFocused;
};

}  // namespace

TD_EditPointForm::TD_EditPointForm(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName("D_EditPointForm");
    setWindowTitle(Q("Διόρθωση Σημείου"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lbCurve = new QLabel(this);
    layout->addWidget(lbCurve);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(Q("Διόρθωση του"), this));
    cbisPrev = new QComboBox(this);
    cbisPrev->addItems({Q("προηγούμενου σημείου"), Q("τρέχοντος σημείου"), Q("επόμενου σημείου")});
    modeRow->addWidget(cbisPrev, 1);
    layout->addLayout(modeRow);

    auto* tracker = new TFocusTracker(this, FFocused);
    // Tags 1 to 6 tie a field to its label, its stored text and its case in ReadField, so the
    // numbers must agree everywhere. The read-only base fields have tag 0, which FieldExit
    // ignores. The signal textEdited comes only from typing, so values written by the program are
    // not read back.
    auto numberEdit = [&](QWidget* Owner, int32_t Tag, bool ReadOnly) {
        auto* e = new QLineEdit(Owner);
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(ReadOnly);
        e->setProperty("tag", Tag);
        if (!ReadOnly) {
            e->installEventFilter(tracker);
            connect(e, &QLineEdit::textEdited, this, [this, e] { ReadField(e); });
            connect(e, &QLineEdit::editingFinished, this, [this, e] { FieldExit(e); });
        }
        return e;
    };

    gbBasePnt = new QGroupBox(this);
    auto* base = new QGridLayout(gbBasePnt);
    edBaseX = numberEdit(gbBasePnt, 0, true);
    edBaseY = numberEdit(gbBasePnt, 0, true);
    base->addWidget(new QLabel("X", gbBasePnt), 0, 0);
    base->addWidget(edBaseX, 0, 1);
    base->addWidget(new QLabel("H", gbBasePnt), 0, 2);
    base->addWidget(edBaseY, 0, 3);
    layout->addWidget(gbBasePnt);

    auto* bar = new QToolBar(this);
    auto button = [&](const char* Text, const char* Hint) {
        auto* b = new QToolButton(bar);
        b->setText(QString::fromUtf8(Text));
        b->setToolTip(Q(Hint));
        bar->addWidget(b);
        return b;
    };
    btn_first = button("|<", "Πρώτο σημείο");
    btn_prev = button("<", "Προηγούμενο σημείο");
    btn_next = button(">", "Επόμενο σημείο");
    btn_last = button(">|", "Τελευταίο σημείο");
    layout->addWidget(bar);

    gbCurPnt = new QGroupBox(this);
    auto* cur = new QGridLayout(gbCurPnt);
    edCurX = numberEdit(gbCurPnt, 1, false);
    edCurY = numberEdit(gbCurPnt, 2, false);
    edDx = numberEdit(gbCurPnt, 3, false);
    edDy = numberEdit(gbCurPnt, 4, false);
    edMhkos = numberEdit(gbCurPnt, 5, false);
    edKlish = numberEdit(gbCurPnt, 6, false);
    // The empty first caption makes the tag itself the index.
    const char* captions[] = {"", "X", "H", "Δx", "Δh", "Μήκος", "Κλίση %"};
    for (int32_t t = 1; t <= 6; ++t)
        FLabels[static_cast<size_t>(t)] = new QLabel(t <= 2 ? QString(captions[t]) : Q(captions[t]), gbCurPnt);
    cur->addWidget(FLabels[1], 0, 0);
    cur->addWidget(edCurX, 0, 1);
    cur->addWidget(FLabels[2], 0, 2);
    cur->addWidget(edCurY, 0, 3);
    Label2 = new QLabel(Q("Ορισμός με :"), gbCurPnt);
    cbKind = new QComboBox(gbCurPnt);
    cbKind->addItems({Q("Δx και Δh"), Q("Δx και Κλίση"), Q("Δh και Κλίση"), Q("Μήκος και Κλίση")});
    cur->addWidget(Label2, 1, 0, 1, 2);
    cur->addWidget(cbKind, 1, 2, 1, 2);
    FRelLayout = cur;
    chbMoveRest = new QCheckBox(Q("μετατόπιση επομένων"), gbCurPnt);
    cur->addWidget(chbMoveRest, 3, 0, 1, 4);
    layout->addWidget(gbCurPnt);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button1 = new QPushButton(Q("Εντάξει"), this);
    Button2 = new QPushButton(Q("Εφαρμογή"), this);
    // Pressing the button leaves the cursor in the field being edited.
    Button2->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    // The member and the drop-down must agree before PointToForm, which ends in cbisPrevChange and
    // would load everything again if they differed.
    isPrev = 1;
    cbisPrev->setCurrentIndex(1);
    Kind = 0;
    cbKind->setCurrentIndex(0);
    Decimals = DefaultEditDecimals;

    connect(cbisPrev, &QComboBox::activated, this, [this] { cbisPrevChange(); });
    connect(cbKind, &QComboBox::activated, this, [this] { cbKindChange(); });
    connect(btn_first, &QToolButton::clicked, this, [this] { btn_firstClick(); });
    connect(btn_prev, &QToolButton::clicked, this, [this] { btn_prevClick(); });
    connect(btn_next, &QToolButton::clicked, this, [this] { btn_nextClick(); });
    connect(btn_last, &QToolButton::clicked, this, [this] { btn_lastClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { close(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // With no section yet, this puts the form into its empty, disabled state.
    PointToForm();
}

TD_EditPointForm::~TD_EditPointForm() = default;

int32_t TD_EditPointForm::Tag(const QLineEdit* Edit) const { return Edit ? Edit->property("tag").toInt() : 0; }

QLineEdit* TD_EditPointForm::EditOfTag(int32_t T) const
{
    switch (T) {
    case 1: return edCurX;
    case 2: return edCurY;
    case 3: return edDx;
    case 4: return edDy;
    case 5: return edMhkos;
    case 6: return edKlish;
    default: return nullptr;
    }
}

// Only searches for the address in the section's list and does not look into the line, so it can
// be asked about a line that has since been deleted.
bool TD_EditPointForm::LineAlive() const
{
    const TDiatomh* d = aSec ? aSec->Diatomh : nullptr;
    return aCurve && d && d->Curves.IndexOf(aCurve) >= 0;
}

void TD_EditPointForm::Initialize(TSecProjectModel* Sec, TGrxDia* Grx, TDiaForm* DForm, TCurve* Curve, int32_t Index)
{
    aSec = Sec;
    aGrx = Grx;
    CForm.Sec = Sec;
    CForm.DForm = DForm;
    Decimals = DefaultEditDecimals;
    // The editor belongs to the section window it edits for.
    if (DForm)
        DForm->KeepFloatingWindow(*this, [self = QPointer<TD_EditPointForm>(this)] {
            if (self)
                self->LetGo();
        });
    // The line is stored before the test because LineAlive examines the member, and cleared again
    // if the section does not hold it.
    aCurve = Curve;
    if (!LineAlive()) {
        aCurve = nullptr;
        index = -1;
    } else {
        // Brings the number into range: with 5 points 7 becomes 4 and -1 becomes 0, while a line
        // without points gives -1, which PointToForm shows as no point.
        index = aCurve->Count() == 0 ? -1 : std::clamp(Index, 0, aCurve->Count() - 1);
    }
    PointToForm();
}

void TD_EditPointForm::LetGo()
{
    aSec = nullptr;
    aGrx = nullptr;
    CForm.Sec = nullptr;
    CForm.DForm = nullptr;
    aCurve = nullptr;
    index = -1;
    // Comes before hide(): it drops the pointers to points and disables the fields, so an
    // editingFinished caused by the lost focus is turned away in FieldExit.
    PointToForm();
    HasChanged = false;
    hide();
}

void TD_EditPointForm::Show(QLineEdit* Edit, double Value) { EditSetFloat(Edit, Value, Decimals); }

// Measures a point from Base, or from 0, 0 when there is none. Dx is positive on the side being
// edited: with the base at X = 10, a previous point at 7 and a next point at 13 both give 3. The
// slope has its sign turned, which RecalcPoint turns back before it calculates a position.
void TD_EditPointForm::Relative(double X, double H, double& Dx, double& Dy, double& Klish, double& Mhkos) const
{
    const double Xb = Base ? Base->X() : 0, Hb = Base ? Base->Y() : 0;
    Dx = isPrev == 0 ? Xb - X : X - Xb;
    Dy = H - Hb;
    Mhkos = DistanceXY(Xb, Hb, X, H);
    // Two points in the same place have no slope, so 0 is shown.
    Klish = SamePoint(Xb, Hb, X, H) ? 0 : -SignedSlopePercent(Xb, Hb, X, H);
}

void TD_EditPointForm::SetButtons()
{
    // Without a base the count is 0, which disables all four buttons. The same happens with a
    // single point, where index is 0 and n - 1 is 0 as well.
    const int32_t n = aCurve && Base ? aCurve->Count() : 0;
    btn_first->setEnabled(Base && index > 0);
    btn_prev->setEnabled(Base && index > 0);
    btn_next->setEnabled(Base && index < n - 1);
    btn_last->setEnabled(Base && index < n - 1);
}

// Has to follow each time the program fills the fields; otherwise FieldExit would take the
// program's own text for an edit. Comparing texts also keeps rounding to the shown decimals from
// counting as a change.
void TD_EditPointForm::StoreOrg()
{
    for (int32_t t = 1; t <= 6; ++t) {
        OrgStr[static_cast<size_t>(t)] = EditOfTag(t)->text().toStdString();
        Altered[static_cast<size_t>(t)] = false;
    }
}

// Loads everything again from the line, so numbers typed but not applied are lost. It ends in
// cbisPrevChange, which calls back here only when the drop-down and isPrev differ; isPrev is set
// before that call, so the second round is the last.
void TD_EditPointForm::PointToForm()
{
    lbCurve->setText(LineAlive() ? QString::fromStdString(aCurve->GetNameId()) : QString());
    const bool have = LineAlive() && index >= 0 && index < aCurve->Count();
    const QString count = have ? QString::number(aCurve->Count()) : QString("0");
    if (!have) {
        gbBasePnt->setTitle(QString::fromStdString(TranslateText("Σημείο αναφοράς : 0/0")));
        Base = Cur = nullptr;
        CurX = CurY = aDx = aDy = aKlish = aMhkos = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{btn_first, btn_prev, btn_next, btn_last, edCurX, edCurY,
                                                          edDx, edDy, edKlish, edMhkos, cbKind, cbisPrev, chbMoveRest})
            w->setEnabled(false);
        for (QLineEdit* e : {edBaseX, edBaseY, edCurX, edCurY, edDx, edDy, edKlish, edMhkos})
            Show(e, 0);
        StoreOrg();
        gbCurPnt->setTitle(Q("Σημείο για διόρθωση : Κανένα"));
    } else {
        gbBasePnt->setTitle(QString::fromStdString(
            TranslateTextFmt("Σημείο αναφοράς : %s/%s", {std::to_string(index + 1), std::to_string(aCurve->Count())})));
        // Base and Cur are addresses of points inside the line. They hold only until the points
        // are replaced, which is why ApplyPoint searches for them again.
        Base = &aCurve->Point(index);
        Show(edBaseX, Base->X());
        Show(edBaseY, Base->Y());
        // All fields are enabled here; cbisPrevChange, at the end, disables the relative ones
        // again when the current point itself is edited.
        for (QWidget* w : std::initializer_list<QWidget*>{edCurX, edCurY, edDx, edDy, edKlish, edMhkos, cbKind,
                                                          cbisPrev, chbMoveRest})
            w->setEnabled(true);
        SetButtons();
        // Staying at -1 means that the neighbour does not exist yet. With 5 points and index 4,
        // the next point would be number 5, so the form offers a new one; the same holds for the
        // previous point at index 0.
        int32_t at = -1;
        if (isPrev == 0)
            at = index - 1;
        else if (isPrev == 2)
            at = index + 1 < aCurve->Count() ? index + 1 : -1;
        else
            at = index;
        Cur = at >= 0 ? &aCurve->Point(at) : nullptr;
        if (Cur) {
            gbCurPnt->setTitle(QString::fromStdString(TranslateTextFmt(
                "Σημείο για διόρθωση : %s/%s", {std::to_string(at + 1), std::to_string(aCurve->Count())})));
            CurX = Cur->X();
            CurY = Cur->Y();
            Relative(CurX, CurY, aDx, aDy, aKlish, aMhkos);
        } else {
            gbCurPnt->setTitle(Q("Σημείο για διόρθωση : Νέο"));
            aDx = aDy = aKlish = aMhkos = 0;
            // A new point starts on the base. ApplyPoint does not insert a point lying there, so
            // nothing is added to the line until a value moves it.
            CurX = Base->X();
            CurY = Base->Y();
        }
        Show(edKlish, aKlish);
        Show(edDx, aDx);
        Show(edDy, aDy);
        Show(edMhkos, aMhkos);
        Show(edCurX, CurX);
        Show(edCurY, CurY);
        StoreOrg();
        ArrangeEdits();
    }
    HasChanged = false;
    cbisPrevChange();
}

void TD_EditPointForm::cbisPrevChange()
{
    const int idx = std::clamp(cbisPrev->currentIndex(), 0, 2);
    // A changed choice means another point, so everything is loaded again. PointToForm comes back
    // here with equal values and then sets the captions.
    if (idx != isPrev) {
        isPrev = idx;
        PointToForm();
        return;
    }
    if (isPrev == 0) {
        setWindowTitle(Q("Διόρθωση Προηγούμενου"));
        chbMoveRest->setText(Q("μετατόπιση προηγουμένων"));
        // Side gives the geometry functions their direction, -1 towards the previous point and 1
        // towards the next. For the current point it keeps its old value, which does no harm to
        // the result since the relative fields are disabled then.
        Side = -1;
    } else if (isPrev == 2) {
        setWindowTitle(Q("Διόρθωση Επόμενου"));
        chbMoveRest->setText(Q("μετατόπιση επομένων"));
        Side = 1;
    } else {
        setWindowTitle(Q("Διόρθωση Τρέχοντος"));
    }
    const bool relative = isPrev != 1 && Base;
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, cbKind, edDx, edDy, edKlish, edMhkos, chbMoveRest})
        w->setEnabled(relative);
}

// Shows the two relative fields of the chosen kind side by side and hides the other two. Adding a
// widget that already lies in the layout moves it: edDy stands on the right for kind 0 and on the
// left for kind 2.
void TD_EditPointForm::ArrangeEdits()
{
    QLineEdit* a = nullptr;
    QLineEdit* b = nullptr;
    switch (Kind) {
    case 0: a = edDx, b = edDy; break;
    case 1: a = edDx, b = edKlish; break;
    case 2: a = edDy, b = edKlish; break;
    default: a = edMhkos, b = edKlish; break;
    }
    for (int32_t t = 3; t <= 6; ++t) {
        QLineEdit* e = EditOfTag(t);
        QLabel* l = FLabels[static_cast<size_t>(t)];
        const bool shown = e == a || e == b;
        e->setVisible(shown);
        l->setVisible(shown);
        if (shown) {
            const int col = e == a ? 0 : 2;
            FRelLayout->addWidget(l, 2, col);
            FRelLayout->addWidget(e, 2, col + 1);
        }
    }
}

void TD_EditPointForm::cbKindChange()
{
    Kind = std::clamp(cbKind->currentIndex(), 0, 3);
    // Derives the relative values from the coordinates, so choosing another pair of fields does
    // not move the point.
    RecalcPoint(true);
    ArrangeEdits();
    StoreOrg();
    // RecalcPoint has just set the mark, although nothing was edited.
    HasChanged = false;
}

// Runs at each keystroke and changes only the form's own number. The other fields and the line
// wait for FieldExit.
void TD_EditPointForm::ReadField(QLineEdit* Edit)
{
    double v = 0;
    EditGetFloat(Edit, v, true, Decimals);
    switch (Tag(Edit)) {
    case 1: CurX = v; break;
    case 2: CurY = v; break;
    case 3: aDx = v; break;
    case 4: aDy = v; break;
    case 5: aMhkos = v; break;
    case 6: aKlish = v; break;
    default: break;
    }
}

// With FromXY the coordinates are given and all relative values follow. Otherwise the pair chosen
// by Kind gives the coordinates, and these give the remaining two values. With the base at (10,
// 100), Δx 2 and Δh -0.5, the next point becomes (12, 99.5) and the previous one (8, 99.5).
void TD_EditPointForm::RecalcPoint(bool FromXY)
{
    if (!Base)
        return;
    const double Xb = Base->X(), Hb = Base->Y();
    double dx = 0, dy = 0, klish = 0, mhkos = 0;
    if (FromXY) {
        Relative(CurX, CurY, aDx, aDy, aKlish, aMhkos);
    } else {
        // Starts from the present position, so a calculation that leaves X and H alone does not
        // move the point.
        double X = CurX, H = CurY;
        switch (Kind) {
        case 0:
            X = isPrev == 0 ? Xb - aDx : Xb + aDx;
            H = Hb + aDy;
            break;
        case 1: PointBySlopeAndWidth(Xb, Hb, -aKlish, aDx, Side, X, H); break;
        case 2: PointBySlopeAndHeight(Xb, Hb, -aKlish, aDy, Side, X, H); break;
        default: PointBySlopeAndLengthSide(Xb, Hb, -aKlish, aMhkos, Side, X, H); break;
        }
        // A pair that leads to no finite position keeps the former coordinates, so no infinite
        // number can reach the line from here.
        if (std::isfinite(X) && std::isfinite(H)) {
            CurX = X;
            CurY = H;
        }
        Relative(CurX, CurY, dx, dy, klish, mhkos);
        // Only the two values the user did not give are replaced. The given pair stays as typed
        // and does not drift through being calculated back.
        if (Kind == 0)
            aKlish = klish, aMhkos = mhkos;
        else if (Kind == 1)
            aDy = dy, aMhkos = mhkos;
        else if (Kind == 2)
            aDx = dx, aMhkos = mhkos;
        else
            aDx = dx, aDy = dy;
    }
    Show(edCurX, CurX);
    Show(edCurY, CurY);
    Show(edDx, aDx);
    Show(edDy, aDy);
    Show(edMhkos, aMhkos);
    Show(edKlish, aKlish);
    HasChanged = true;
}

void TD_EditPointForm::FieldExit(QLineEdit* Edit)
{
    const int32_t t = Tag(Edit);
    if (t < 1 || t > 6 || !Edit->isEnabled())
        return;
    // Enter and the later loss of focus both signal the end of editing. After the first one
    // StoreOrg has stored the new text, so the second finds no difference and applies nothing.
    Altered[static_cast<size_t>(t)] = Edit->text().toStdString() != OrgStr[static_cast<size_t>(t)];
    if (!Altered[static_cast<size_t>(t)])
        return;
    ReadField(Edit);
    // Tags 1 and 2 are the coordinates, and the other four lead from the relative values to the
    // coordinates.
    RecalcPoint(t <= 2);
    ApplyPoint();
    SelectInView();
    // Every field now shows the point as applied.
    StoreOrg();
}

void TD_EditPointForm::ApplyPoint()
{
    if (!LineAlive() || !Base)
        return;
    // The points may have been replaced since they were loaded. The addresses are only compared
    // here, and a point no longer in the line ends the call before it is used.
    auto holds = [this](const TSecPoint* p) {
        for (int32_t i = 0; i < aCurve->Count(); ++i)
            if (&aCurve->Point(i) == p)
                return true;
        return false;
    };
    if (!holds(Base) || (Cur && !holds(Cur)))
        return;
    const std::string name = aCurve->GetNameId();
    if (!Cur) {
        if (isPrev != 1 && !SamePoint(CurX, CurY, Base->X(), Base->Y())) {
            CForm.StartDiaUndo(TranslateTextFmt("Νέο σημείο \"%s\"", {name}));
            // A next point goes in behind the base. A previous one takes the base's place and the
            // base moves up by one: before point 0 of 5, the new point is 0, index becomes 1, and
            // the titles read 1/6 and 2/6.
            int32_t at = index + 1;
            if (isPrev == 0) {
                at = index;
                ++index;
            }
            // With Cur set, the next edit changes this point and does not insert another.
            Cur = aCurve->NewPoint(at, spPoint, CurX, CurY, 0);
            const std::string n = std::to_string(aCurve->Count());
            gbCurPnt->setTitle(QString::fromStdString(
                TranslateTextFmt("Σημείο για διόρθωση : %s/%s", {std::to_string(at + 1), n})));
            gbBasePnt->setTitle(QString::fromStdString(
                TranslateTextFmt("Σημείο αναφοράς : %s/%s", {std::to_string(index + 1), n})));
            SetButtons();
            CForm.SectionLinesChanged();
            CForm.StopUndo();
        }
    } else if (HasChanged) {
        CForm.StartDiaUndo(TranslateTextFmt("Αλλαγή σημείου \"%s\"", {name}));
        TDiatomh* d = aSec->Diatomh;
        // Leaving the typical section happens inside the undo block already opened, so it is taken
        // back together with the move of the point.
        if (d->MeTypikh != 0 && TypicalEditedFamily(aCurve->fCode)) {
            d->MeTypikh = 0;
            CForm.ComputeWithPoints();
        }
        // The shift must be taken before the point gets its new coordinates, or it would be zero
        // for the points that follow.
        const double dX = CurX - Cur->X(), dH = CurY - Cur->Y();
        Cur->SetX(CurX);
        Cur->SetY(CurY);
        if (chbMoveRest->isChecked() && isPrev != 1) {
            // The base and the edited point are left out, as the latter has already moved. With 6
            // points and index 3, editing the next point (4) also moves 5, and editing the
            // previous one (2) also moves 0 and 1. With no points beyond, the loop does not run.
            const int32_t from = isPrev == 0 ? 0 : index + 2;
            const int32_t to = isPrev == 0 ? index - 2 : aCurve->Count() - 1;
            for (int32_t i = from; i <= to; ++i) {
                aCurve->SetX(i, aCurve->GetX(i) + dX);
                aCurve->SetY(i, aCurve->GetY(i) + dH);
            }
        }
        CForm.SectionLinesChanged();
        CForm.StopUndo();
    }
    HasChanged = false;
}

// Marks the base point in the view, not the neighbour being edited. If the line has gone, the
// selection is only cleared.
void TD_EditPointForm::SelectInView()
{
    if (!aGrx)
        return;
    aGrx->ClearSelected();
    if (LineAlive() && index >= 0 && index < aCurve->Count()) {
        aCurve->SelectItem();
        aGrx->SetCurrentItem(aCurve);
        aGrx->CurrentData.Count = aCurve->Count();
        aGrx->CurrentData.Item = index;
        aGrx->ChangeWorld();
        CForm.UpdatePnInfo(index);
    }
}

void TD_EditPointForm::MoveTo(int32_t NewIndex)
{
    if (!LineAlive() || NewIndex < 0 || NewIndex >= aCurve->Count() || NewIndex == index)
        return;
    // A click on a tool button does not take the focus, so the field being typed in has not
    // signalled its end yet. Its value is applied here, before PointToForm overwrites it.
    if (QWidget* f = QApplication::focusWidget())
        if (auto* e = qobject_cast<QLineEdit*>(f); e && Tag(e) >= 1 && isAncestorOf(e))
            FieldExit(e);
    index = NewIndex;
    SelectInView();
    Initialize(aSec, aGrx, CForm.DForm, aCurve, index);
}

void TD_EditPointForm::btn_lastClick()
{
    // The line is checked before its points are counted. For an empty line the result is -1, which
    // MoveTo refuses.
    if (LineAlive())
        MoveTo(aCurve->Count() - 1);
}

void TD_EditPointForm::Button2Click()
{
    // There is no focused field until the user has entered one. A field whose text has not changed
    // applies nothing.
    if (FFocused && Tag(FFocused) >= 1)
        FieldExit(FFocused);
}

TD_EditPointForm& EditPointForm()
{
    auto& form = SharedForm();
    if (!form) {
        // Made at the first request and freed on aboutToQuit, because a widget must not outlive
        // the application object. A reference obtained earlier ends with it.
        form = std::make_unique<TD_EditPointForm>();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { FreeEditPointForm(); });
    }
    return *form;
}

void FreeEditPointForm() { SharedForm().reset(); }

// Asks without creating the form, which calling EditPointForm() would do.
bool SharedPointFormVisible() { return SharedForm() && SharedForm()->isVisible(); }

void ShowEditPointForm(TSecProjectModel* Sec, TGrxDia* Grx, TDiaForm* DForm, TCurve* Curve, int32_t Index, int Left,
                       int Top)
{
    TD_EditPointForm& form = EditPointForm();
    if (form.isVisible()) {
        // An open form stays where the user put it and only loads the other point.
        form.Initialize(Sec, Grx, DForm, Curve, Index);
        return;
    }
    if (Left >= 0 && Top >= 0)
        form.move(Left - 20, Top);
    // Loaded before it is shown, so the form does not appear with the values of its last use.
    form.Initialize(Sec, Grx, DForm, Curve, Index);
    form.show();
}

}  // namespace vialtro
