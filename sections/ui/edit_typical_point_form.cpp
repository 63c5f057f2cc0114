/*
 * Edits the definition of one typical-section point picked in the drawing, working on a copy of
 * it. Activation resolves the drawn point to the section's own point, clones that into FEditPnt
 * and stores a reference to it in FOriginal. The widgets write into the copy as the user works,
 * and ApplyEditedPoint carries it back on save, on calculation or after a confirmed prompt.
 * FOriginal is resolved again at each use instead of holding a pointer, so callers must expect
 * null. FPending marks a second mode in which the user chooses, in the drawing, the point that one
 * of the values is measured from.
 */
#include "sections/ui/edit_typical_point_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/undo.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/typical_control_form.h"
#include "sections/view/grx_dia.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The order of Items matters for the lists that describe a point: the chosen index is stored in
// the point as a number, so inserting or reordering entries changes the meaning of stored
// definitions. For example, "από διάγραμμα" in DxFrom is index 2, which is the DxF value that
// ToForm and PlaceRows treat as a diagram source.
QComboBox* List(QWidget* Parent, const char* Name, std::initializer_list<const char*> Items)
{
    auto* c = new QComboBox(Parent);
    c->setObjectName(Name);
    for (const char* i : Items)
        c->addItem(Tr(i));
    return c;
}

QLabel* Label(QWidget* Parent, const char* Name, const QString& Text)
{
    auto* l = new QLabel(Text, Parent);
    l->setObjectName(Name);
    return l;
}

// The first point of the first module of a carriageway's level.
TTypPoint* LevelFirstPoint(TTypikh& typ, const TRefRec& r)
{
    // A missing carriageway, level or module each leads to null instead of a failure, so an
    // undefined reference record can be passed in. The position returned in at is not used.
    TTypOdostrosia* odo = typ.OdostrosiaById(r.OdoId);
    int32_t at = 0;
    TTypLevel* lvl = odo ? odo->LevelById(r.LvlId, at) : nullptr;
    TTypModule* m = lvl ? lvl->Module(0) : nullptr;
    return m ? m->Point(0) : nullptr;
}
}  // namespace

TD_EditTypicalPointForm::TD_EditTypicalPointForm(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("D_EditTypicalPointForm");
    setWindowTitle(Tr("Διόρθωση σημείου"));
    Label1 = Label(this, "Label1", Tr("Επιλεγμένο σημείο"));
    TitleLbl1 = Label(this, "TitleLbl1", {});
    Lb_Odo = Label(this, "Lb_Odo", {});
    Lb_Level = Label(this, "Lb_Level", {});
    btn_syzyges = new QToolButton(this);
    btn_syzyges->setObjectName("btn_syzyges");
    btn_syzyges->setText(Tr("Εναλλαγή άξονα"));
    btn_syzyges->setToolTip(Tr("Επιλογή σημείου άξονα συζυγούς Module"));
    CalcWayLbl = Label(this, "CalcWayLbl", Tr("Τρόπος ορισμού :"));
    // The index of each entry is the point's Kind, and PlaceRows switches on the same numbers 0 to
    // 5.
    CalcWay = List(this, "CalcWay",
                   {"Δχ και Δy", "Δχ και Κλίση από προηγ.", "Δy και Κλίση από προηγ.", "Μήκος και Κλίση από προηγ.",
                    "Τομή και  Κλίση από προηγ.", "Κλίση και Κλίση από προηγ."});

    const char* four[] = {"από τον άξονα", "από το σημείο", "από διάγραμμα", "από αντ. διάγραμμα"};
    Dx = new QLineEdit(this);
    Dx->setObjectName("Dx");
    DxLbl = Label(this, "DxLbl", Tr("Δx :"));
    DxFrom = List(this, "DxFrom", {four[0], four[1], four[2], four[3]});
    DxFromDiag = List(this, "DxFromDiag", {});
    DxFromPoint = Label(this, "DxFromPoint", {});
    Dy = new QLineEdit(this);
    Dy->setObjectName("Dy");
    DyLbl = Label(this, "DyLbl", Tr("Δy :"));
    // The first four entries match DxFrom; the fifth gives index 4, the function source, which
    // only the height and slope groups have.
    DyFrom = List(this, "DyFrom", {four[0], four[1], four[2], four[3], "από συνάρτηση"});
    DyFromDiag = List(this, "DyFromDiag", {});
    DyFromFunc = List(this, "DyFromFunc", {"Φυσικό έδαφος", "Υπερύψωση"});
    DyFromPoint = Label(this, "DyFromPoint", {});
    Klish = new QLineEdit(this);
    Klish->setObjectName("Klish");
    KlishLbl = Label(this, "KlishLbl", Tr("Κλίση :"));
    KlishFrom = List(this, "KlishFrom",
                     {"απόλυτη", "από τμήμα", "από διάγραμμα", "από αντ. διάγραμμα", "από συνάρτηση για"});
    KlishFromDiag = List(this, "KlishFromDiag", {});
    KlishFromFunction = List(this, "KlishFromFunction",
                             {"Μεταβλητές επικλίσεις", "Επικλίσεις οδοστρώματος", "Επικλίσεις στραγγιστικής"});
    KlishFromPoint = Label(this, "KlishFromPoint", {});
    Mhkos = new QLineEdit(this);
    Mhkos->setObjectName("Mhkos");
    MhkosLbl = Label(this, "MhkosLbl", Tr("Μήκος :"));
    MhkosFrom = List(this, "MhkosFrom", {"απόλυτο", "από τμήμα", "από διάγραμμα", "από αντ. διάγραμμα"});
    MhkosFromDiag = List(this, "MhkosFromDiag", {});
    MhkosFromPoint = Label(this, "MhkosFromPoint", {});
    SegDx = new QLineEdit(this);
    SegDx->setObjectName("SegDx");
    SegDxLbl = Label(this, "SegDxLbl", Tr("Δx :"));
    SegDxFromLabel = Label(this, "SegDxFromLabel", Tr("από τομή του τμήματος  :"));
    SegFromPoint = Label(this, "SegFromPoint", {});
    Klish2 = new QLineEdit(this);
    Klish2->setObjectName("Klish2");
    Klish2Lbl = Label(this, "Klish2Lbl", Tr("Κλίση :"));
    Klish2FromLabel = Label(this, "Klish2FromLabel", Tr("από το σημείο  :"));
    Klish2FromPoint = Label(this, "Klish2FromPoint", {});
    btn_Save = new QPushButton(Tr("Αποθήκευση"), this);
    btn_Save->setObjectName("btn_Save");
    btn_Calc = new QPushButton(Tr("Υπολογισμός"), this);
    btn_Calc->setObjectName("btn_Calc");
    btn_cancel = new QPushButton(Tr("Ακύρωση"), this);
    btn_cancel->setObjectName("btn_cancel");

    // One grid row per value group, in an order where row 1 of every kind
    // comes before its row 2.
    auto* g = new QGridLayout;
    // All the extra widgets of a row share the one cell in column 3. This works because PlaceRows
    // shows at most one of them at a time, according to the source chosen in the row.
    const auto row = [g](int r, QLabel* l, QLineEdit* e, QWidget* from, std::initializer_list<QWidget*> extra) {
        g->addWidget(l, r, 0);
        g->addWidget(e, r, 1);
        g->addWidget(from, r, 2);
        for (QWidget* w : extra)
            g->addWidget(w, r, 3);
    };
    row(0, DxLbl, Dx, DxFrom, {DxFromDiag, DxFromPoint});
    row(1, DyLbl, Dy, DyFrom, {DyFromDiag, DyFromFunc, DyFromPoint});
    row(2, MhkosLbl, Mhkos, MhkosFrom, {MhkosFromDiag, MhkosFromPoint});
    row(3, SegDxLbl, SegDx, SegDxFromLabel, {SegFromPoint});
    row(4, Klish2Lbl, Klish2, Klish2FromLabel, {Klish2FromPoint});
    row(5, KlishLbl, Klish, KlishFrom, {KlishFromDiag, KlishFromFunction, KlishFromPoint});
    g->setColumnStretch(3, 1);
    // Column 3 is often empty, for instance when the source is the axis, so a minimum width keeps
    // the window from jumping as the source changes.
    g->setColumnMinimumWidth(3, 150);

    auto* head = new QGridLayout;
    head->addWidget(Label1, 0, 0);
    head->addWidget(TitleLbl1, 0, 1);
    head->addWidget(btn_syzyges, 0, 2);
    head->addWidget(Lb_Odo, 1, 0, 1, 3);
    head->addWidget(Lb_Level, 2, 0, 1, 3);
    head->addWidget(CalcWayLbl, 3, 0);
    head->addWidget(CalcWay, 3, 1, 1, 2);
    head->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_Save);
    buttons->addStretch();
    buttons->addWidget(btn_Calc);
    buttons->addStretch();
    buttons->addWidget(btn_cancel);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(head);
    main->addLayout(g);
    main->addStretch();
    main->addLayout(buttons);

    for (QLabel* l : {DxFromPoint, KlishFromPoint, MhkosFromPoint, SegFromPoint, Klish2FromPoint, DyFromPoint}) {
        l->installEventFilter(this);
        if (l != DyFromPoint)
            l->setCursor(Qt::PointingHandCursor);
    }

    // Binds an edit box to one numeric field of the working copy through a member pointer.
    // textEdited fires for the user's typing but not for setText, so filling the form does not
    // write back. The section's own point is untouched until ApplyEditedPoint runs.
    const auto value = [this](QLineEdit* e, double TTypPoint::*field) {
        connect(e, &QLineEdit::textEdited, this, [this, e, field] {
            // Starting from 0 means the field gets 0, not an undefined number, if the reading
            // leaves v alone.
            double v = 0;
            if (FEditPnt && !FLoading) {
                EditGetFloat(e, v, true, acc);
                (*FEditPnt).*field = v;
            }
        });
    };
    value(Dx, &TTypPoint::Dx);
    value(Dy, &TTypPoint::Dy);
    value(Klish, &TTypPoint::Klish);
    value(Mhkos, &TTypPoint::Mhkos);
    value(SegDx, &TTypPoint::SegDx);
    value(Klish2, &TTypPoint::Klish2);
    // Binds a source list to its flag in the working copy. The activated signal comes from the
    // user's choice only, so the setCurrentIndex calls in ToForm do not come back here.
    const auto source = [this](QComboBox* c, int32_t TTypPoint::*flag) {
        connect(c, &QComboBox::activated, this, [this, c, flag] {
            // A pick in progress is ended first, because the new source may hide the very label
            // whose second click would have accepted the point.
            StopPointChange();
            if (FEditPnt && c->currentIndex() >= 0)
                (*FEditPnt).*flag = c->currentIndex();
            PlaceRows();
        });
    };
    source(DxFrom, &TTypPoint::DxF);
    source(DyFrom, &TTypPoint::DyF);
    source(KlishFrom, &TTypPoint::KlishF);
    source(MhkosFrom, &TTypPoint::MhkosF);
    // Stores the diagram's Code and not its position in the list, so the definition still finds
    // its diagram when the list is filled again in another order.
    const auto diagram = [this](QComboBox* c, int32_t TTypPoint::*code) {
        connect(c, &QComboBox::activated, this, [this, c, code] {
            if (!FEditPnt)
                return;
            if (auto* d = static_cast<TDiagramma*>(c->currentData().value<void*>()))
                (*FEditPnt).*code = d->Code;
        });
    };
    diagram(DxFromDiag, &TTypPoint::DXCalcCode);
    diagram(DyFromDiag, &TTypPoint::DYCalcCode);
    diagram(KlishFromDiag, &TTypPoint::KlishCalcCode);
    diagram(MhkosFromDiag, &TTypPoint::MhkosCalcCode);
    // The function index shares KlishCalcCode with the diagram code; KlishF tells which of the two
    // it is, 4 for a function and 2 or 3 for a diagram.
    connect(KlishFromFunction, &QComboBox::activated, this, [this](int i) {
        if (FEditPnt)
            FEditPnt->KlishCalcCode = i;
    });
    connect(CalcWay, &QComboBox::activated, this, [this] { CalcWayChange(); });
    connect(btn_Save, &QPushButton::clicked, this, [this] { btn_SaveClick(); });
    connect(btn_Calc, &QPushButton::clicked, this, [this] { btn_CalcClick(); });
    connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancelClick(); });
    connect(btn_syzyges, &QToolButton::clicked, this, [this] { btn_syzygesClick(); });
    // The empty state is set last because it walks over all child widgets to hide them, so they
    // must already exist.
    PointToForm(nullptr);
}

TD_EditTypicalPointForm::~TD_EditTypicalPointForm() = default;

// Clears the flag directly, without SetInPendingState, so the drawing window is not told of it.
void TD_EditTypicalPointForm::InitializeForm() { FPending = false; }

TTypikh* TD_EditTypicalPointForm::Typikh() const
{
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    return d ? Sec->TypikhById(d->TypikhId) : nullptr;
}

TTypPoint* TD_EditTypicalPointForm::OriginalPnt() const
{
    TTypikh* typ = Typikh();
    return typ ? ResolveTypPointRef(FOriginal, typ) : nullptr;
}

// True only when the copy still refers to the same point as FOriginal and their definitions
// differ, compared with the accuracy acc. A lost original or an empty form counts as no change, so
// the save does nothing then.
bool TD_EditTypicalPointForm::ChangePending() const
{
    TTypPoint* o = OriginalPnt();
    return o && FEditPnt && SameTypPointRef(FEditPnt.get(), o) && !FEditPnt->SameDefinition(*o, acc);
}

// The items carry plain pointers to diagrams that the section model keeps, so the lists must be
// filled again before use whenever the diagrams may have been replaced. FormActivate does this
// each time. Without a model or diagrams the lists stay empty.
void TD_EditTypicalPointForm::FillDiagLists()
{
    for (QComboBox* c : {DxFromDiag, DyFromDiag, KlishFromDiag, MhkosFromDiag}) {
        c->clear();
        if (Sec && Sec->TypDiagrammata)
            for (int32_t i = 0; i < Sec->TypDiagrammata->Count(); ++i)
                if (TDiagramma* d = Sec->TypDiagrammata->GetDiagramma(i))
                    c->addItem(Q(d->NameShort()), QVariant::fromValue(static_cast<void*>(d)));
    }
}

void TD_EditTypicalPointForm::FormActivate()
{
    // The lists come first because ToForm looks for the point's diagram among their items, and acc
    // is set before anything compares or formats values.
    FillDiagLists();
    acc = DefaultEditDecimals;
    // Without a pick in progress, activation replaces the working copy with a new one from the
    // current selection. During a pick the copy must survive, because the user goes to the drawing
    // and comes back here before accepting.
    if (!FPending)
        PointToForm(GetSelectedPoint());
    if (Grx)
        Grx->ChangeWorld();
}

// Gives the two conjugate axis points of the curve last read by GetSelectedPoint, from the SK pair
// of references or the normal pair. The result is false only when there is no typical section;
// true does not promise points, so A and B must each be tested for null.
bool TD_EditTypicalPointForm::AxisPair(bool SK, TTypPoint*& A, TTypPoint*& B) const
{
    TTypikh* typ = Typikh();
    if (!typ)
        return false;
    const TRefRec& first = SK ? FCurveRef.NormSK : FCurveRef.Norm;
    const TRefRec& second = SK ? FCurveRef.AuxSK : FCurveRef.Aux;
    A = LevelFirstPoint(*typ, first);
    B = LevelFirstPoint(*typ, second);
    return true;
}

// Finds the typical-section point behind the selected point of the drawing, or null when nothing
// usable is selected. It also records the curve's references, side and kind in the form, which
// AxisPair, PointToForm and btn_syzygesClick rely on later, so it must run before them for a new
// selection.
TTypPoint* TD_EditTypicalPointForm::GetSelectedPoint()
{
    auto* line = Grx ? dynamic_cast<TCurve*>(Grx->CurrentItem()) : nullptr;
    TTypikh* typ = Typikh();
    // The selected index is checked against the line's present length, since it is kept apart from
    // the line and Point must not be asked beyond its end.
    if (!line || !typ || Grx->CurrentData.Count <= 0 || Grx->CurrentData.Item < 0 ||
        Grx->CurrentData.Item >= line->Count())
        return nullptr;
    const TSecPoint& pnt = line->Point(Grx->CurrentData.Item);
    FCurveRef = line->Ref;
    FCurveSide = line->Side();
    FCurveIsWhat = pnt.IsWhat;
    FCurveIsWhatSide = pnt.IsWhatSide;
    TTypPoint* P = ResolveTypPointRef(pnt.TypPointRec, typ);
    if (!P)
        return nullptr;
    // On side 3 a point of kind 2 is an axis point, which stands for two conjugate points, one for
    // each module. The SK pair is taken only when both of its carriageways are defined; an OdoId
    // of -1 means undefined.
    if (FCurveSide == 3 && FCurveIsWhat == 2) {
        const bool sk = FCurveIsWhatSide == 2 && FCurveRef.NormSK.OdoId != -1 && FCurveRef.AuxSK.OdoId != -1;
        TTypPoint *A = nullptr, *B = nullptr;
        AxisPair(sk, A, B);
        // If the unchanged second point is already in the form, it is kept; otherwise each
        // activation of the window would jump back to the first one and undo the choice made with
        // btn_syzyges. This reads the old FEditPnt, so it must happen before PointToForm replaces
        // it.
        if (B && FEditPnt && SameTypPointRef(FEditPnt.get(), B) && FEditPnt->SameDefinition(*B, acc))
            return B;
        return A;
    }
    return P;
}

// Loads a point of the section into the form, or empties the form on null. The old copy is deleted
// at the start, so aPnt must never be the working copy itself; pass the section's point.
void TD_EditTypicalPointForm::PointToForm(TTypPoint* aPnt)
{
    FLoading = true;
    FEditPnt.reset();
    QWidget* const always[] = {Label1, TitleLbl1, Lb_Odo, Lb_Level, CalcWayLbl, CalcWay, btn_syzyges,
                               btn_Save, btn_Calc, btn_cancel};
    if (!aPnt) {
        // Clearing the reference as well makes OriginalPnt depend on nothing from the previous
        // point, so save and calculate find no change to apply.
        FOriginal = TTypPointRec{};
        btn_syzyges->setEnabled(false);
        TitleLbl1->clear();
        Lb_Odo->clear();
        Lb_Level->clear();
        for (QWidget* w : findChildren<QWidget*>())
            if (std::find(std::begin(always), std::end(always), w) == std::end(always))
                w->hide();
        // The fixed controls remain visible but disabled, so the window keeps its shape with no
        // point selected. The switch button was disabled above and is not in the list that
        // follows.
        for (QWidget* w : always)
            w->show();
        for (QWidget* w : {static_cast<QWidget*>(btn_Save), static_cast<QWidget*>(btn_Calc),
                           static_cast<QWidget*>(btn_cancel), static_cast<QWidget*>(CalcWayLbl),
                           static_cast<QWidget*>(CalcWay)})
            w->setEnabled(false);
        CalcWay->setCurrentIndex(-1);
        FLoading = false;
        return;
    }
    // The clone gets the same Owner as its source, which lets it find its module, level and
    // reference points, though it is not itself added to the section's points.
    FEditPnt.reset(static_cast<TTypPoint*>(aPnt->CloneObject(aPnt->Owner).release()));
    SetTypPointRef(aPnt, FOriginal);
    for (QWidget* w : always) {
        w->show();
        w->setEnabled(true);
    }
    TTypModule* m = aPnt->Module();
    TTypikh* typ = Typikh();
    if (m) {
        const std::string work = typ && typ->Ergasies() ? typ->Ergasies()->Ergasia(m->eCode).Name : std::string();
        // Points are numbered from 1 for the user: index 0 in the module is shown as number 1.
        TitleLbl1->setText(
            Q(TranslateTextFmt("Νο %s της \"%s\"", {std::to_string(m->Points.IndexOf(aPnt) + 1), work})));
    } else {
        TitleLbl1->clear();
    }
    TTypOdostrosia* odo = aPnt->Odostr();
    TTypLevel* lvl = aPnt->Level();
    // A carriageway with a negative id is shown by its bare name and has no level line.
    if (odo && odo->id < 0) {
        Lb_Odo->setText(Q(odo->Name));
        Lb_Level->clear();
    } else {
        Lb_Odo->setText(Q(TranslateTextFmt("Οδοστρωσία : %s", {odo ? odo->NameSide() : std::string()})));
        if (odo && lvl) {
            char thick[64];
            std::snprintf(thick, sizeof thick, "%.2f", lvl->Paxos);
            TTypModule* first = lvl->Module(0);
            Lb_Level->setText(Q(FinishText(TranslateTextFmt(
                "Επίπεδο No %s : %s %s#CSEC#",
                {std::to_string(odo->Levels.IndexOf(lvl) + 1), first ? first->Name() : std::string(), thick}))));
        } else {
            Lb_Level->clear();
        }
    }
    // Switching makes sense only for an axis point, the same test as in GetSelectedPoint. It comes
    // after the loop that enabled every fixed control, which would otherwise turn the button on
    // for all points.
    btn_syzyges->setEnabled(FCurveSide == 3 && FCurveIsWhat == 2);
    ToForm();
    CalcWay->setCurrentIndex(FEditPnt->Kind);
    // Loading ends before CalcWayChange, which writes the same Kind back, lays out the rows and
    // redraws. ToForm must already have run, because the layout reads the current index of the
    // source lists.
    FLoading = false;
    CalcWayChange();
}

void TD_EditTypicalPointForm::ShowFromPointCaption(QLabel* L, const TTypPoint* P)
{
    // The tests go from the most specific place to the least: a point in a module is named by its
    // number and work, one with only a level belongs to that level's axis, and one with neither is
    // the axis of the typical section. The module must be tested first, since a point in a module
    // can have a level too.
    if (!P) {
        L->setText(Tr("Μη ορισμένο"));
    } else if (TTypModule* m = P->Module()) {
        TTypikh* typ = Typikh();
        const std::string work = typ && typ->Ergasies() ? typ->Ergasies()->Ergasia(m->eCode).Name : std::string();
        L->setText(Q(FinishText(
            TranslateTextFmt("Νο %s της#13\"%s\"", {std::to_string(m->Points.IndexOf(P) + 1), work}))));
    } else if (P->Level()) {
        L->setText(Q(FinishText(TranslateText("του Άξονα επιπέδου#CSEC#"))));
    } else {
        L->setText(Tr("του Άξονα τυπικής"));
    }
}

void TD_EditTypicalPointForm::ToForm()
{
    TTypPoint& p = *FEditPnt;
    // Selects the diagram whose Code the point holds. A flag other than 2 or 3 leaves code alone,
    // because the field may then hold a function index: with KlishF 4 and KlishCalcCode 1 the
    // slope keeps its 1 and the function list shows its second entry. When no diagram matches, the
    // code becomes -1, in the working copy only.
    const auto diag = [](QComboBox* c, int32_t flag, int32_t& code) {
        c->setCurrentIndex(-1);
        if (flag != 2 && flag != 3)
            return;
        for (int32_t i = 0; i < c->count(); ++i)
            if (static_cast<TDiagramma*>(c->itemData(i).value<void*>())->Code == code) {
                c->setCurrentIndex(i);
                return;
            }
        code = -1;
    };
    EditSetFloat(Dx, p.Dx, acc);
    DxFrom->setCurrentIndex(p.DxF);
    diag(DxFromDiag, p.DxF, p.DXCalcCode);
    ShowFromPointCaption(DxFromPoint, p.DxPoint());
    EditSetFloat(Dy, p.Dy, acc);
    DyFrom->setCurrentIndex(p.DyF);
    diag(DyFromDiag, p.DyF, p.DYCalcCode);
    DyFromFunc->setCurrentIndex(p.DyF == 4 ? p.DYCalcCode : -1);
    ShowFromPointCaption(DyFromPoint, p.DyPoint());
    EditSetFloat(Mhkos, p.Mhkos, acc);
    MhkosFrom->setCurrentIndex(p.MhkosF);
    diag(MhkosFromDiag, p.MhkosF, p.MhkosCalcCode);
    ShowFromPointCaption(MhkosFromPoint, p.MhkosPoint());
    EditSetFloat(Klish, p.Klish, acc);
    KlishFrom->setCurrentIndex(p.KlishF);
    diag(KlishFromDiag, p.KlishF, p.KlishCalcCode);
    KlishFromFunction->setCurrentIndex(p.KlishF == 4 ? p.KlishCalcCode : -1);
    ShowFromPointCaption(KlishFromPoint, p.KlishPoint());
    EditSetFloat(SegDx, p.SegDx, acc);
    ShowFromPointCaption(SegFromPoint, p.SegPoint());
    EditSetFloat(Klish2, p.Klish2, acc);
    ShowFromPointCaption(Klish2FromPoint, p.Klish2Point());
}

void TD_EditTypicalPointForm::CalcWayChange()
{
    if (FEditPnt && CalcWay->currentIndex() >= 0)
        FEditPnt->Kind = CalcWay->currentIndex();
    PlaceRows();
    if (Grx)
        Grx->ChangeWorld();
}

// Hides every value group and then shows the two that the point's Kind uses, each with the one
// detail widget its source needs. It follows the list indexes, not the flags in the point, so the
// lists must be set before it is called.
void TD_EditTypicalPointForm::PlaceRows()
{
    // From is a list for the groups with a choice of source and a plain label for the others; Diag
    // and Func are null where the group has no such source.
    struct Group {
        QLabel* Lbl;
        QLineEdit* Edit;
        QWidget* From;
        QComboBox* Diag;
        QComboBox* Func;
        QLabel* Ref;
    };
    const Group offset{DxLbl, Dx, DxFrom, DxFromDiag, nullptr, DxFromPoint};
    const Group height{DyLbl, Dy, DyFrom, DyFromDiag, DyFromFunc, DyFromPoint};
    const Group slope{KlishLbl, Klish, KlishFrom, KlishFromDiag, KlishFromFunction, KlishFromPoint};
    const Group length{MhkosLbl, Mhkos, MhkosFrom, MhkosFromDiag, nullptr, MhkosFromPoint};
    const Group segment{SegDxLbl, SegDx, SegDxFromLabel, nullptr, nullptr, SegFromPoint};
    const Group second{Klish2Lbl, Klish2, Klish2FromLabel, nullptr, nullptr, Klish2FromPoint};
    for (const Group& g : {offset, height, slope, length, segment, second})
        for (QWidget* w : {static_cast<QWidget*>(g.Lbl), static_cast<QWidget*>(g.Edit), g.From,
                           static_cast<QWidget*>(g.Diag), static_cast<QWidget*>(g.Func),
                           static_cast<QWidget*>(g.Ref)})
            if (w)
                w->hide();
    if (!FEditPnt)
        return;
    // Row is 1 or 2 and only sets the colour of the reference label, blue for the first value and
    // green for the second; the place in the grid is fixed in the constructor. WithFunc allows the
    // function list, which is given to the second value only.
    const auto place = [](const Group& g, int32_t Row, bool WithFunc) {
        g.Lbl->show();
        g.Edit->show();
        g.From->show();
        g.Ref->setStyleSheet(Row == 1 ? "color: blue" : "color: green");
        auto* list = qobject_cast<QComboBox*>(g.From);
        // A group whose From is a label always takes its value from a point, so its reference is
        // shown without looking at an index.
        if (!list) {
            g.Ref->show();
            return;
        }
        // Index 0, the axis or an absolute value, needs no further widget. As an example, Kind 0
        // with DxF 1 and DyF 2 shows the point label beside Δx and the diagram list beside Δy.
        switch (list->currentIndex()) {
        case 1:
            g.Ref->show();
            break;
        case 2:
        case 3:
            if (g.Diag)
                g.Diag->show();
            break;
        case 4:
            if (g.Func && WithFunc)
                g.Func->show();
            break;
        default:
            break;
        }
    };
    switch (FEditPnt->Kind) {
    case 0:
        place(offset, 1, false);
        place(height, 2, true);
        break;
    case 1:
        place(offset, 1, false);
        place(slope, 2, true);
        break;
    case 2:
        place(height, 1, false);
        place(slope, 2, true);
        break;
    case 3:
        place(length, 1, false);
        place(slope, 2, true);
        break;
    case 4:
        place(segment, 1, false);
        place(slope, 2, true);
        break;
    case 5:
        place(second, 1, false);
        place(slope, 2, true);
        break;
    default:
        break;
    }
}

// Types run from 1 to 6 and the order here must match RefRec entry by entry: type 4 is the length
// in both, at index 3. If they drift apart, a picked point is stored for one value and shown
// beside another.
QLabel* TD_EditTypicalPointForm::RefLabel(int32_t Type) const
{
    QLabel* const labels[] = {DxFromPoint, DyFromPoint, KlishFromPoint, MhkosFromPoint, SegFromPoint, Klish2FromPoint};
    return Type >= 1 && Type <= 6 ? labels[Type - 1] : nullptr;
}

TTypPointRec* TD_EditTypicalPointForm::RefRec(int32_t Type) const
{
    if (!FEditPnt)
        return nullptr;
    TTypPoint& p = *FEditPnt;
    TTypPointRec* const recs[] = {&p.DxPointRec,    &p.DyPointRec,  &p.KlishPointRec,
                                  &p.MhkosPointRec, &p.SegPointRec, &p.Klish2PointRec};
    return Type >= 1 && Type <= 6 ? recs[Type - 1] : nullptr;
}

void TD_EditTypicalPointForm::SetInPendingState(bool v)
{
    FPending = v;
    if (DiaForm)
        DiaForm->SetPendingMode(v);
}

// Works in two clicks on the same label. The first remembers the drawing's selection and starts
// the pick; the user then selects a point in the drawing, and the second click checks and takes
// it. A second click on another label, or a lost original, ends the pick with nothing stored.
void TD_EditTypicalPointForm::PickFromPoint(int32_t Type)
{
    QLabel* label = RefLabel(Type);
    if (!label || !FEditPnt)
        return;
    if (!FPending) {
        SetInPendingState(true);
        CurRefType = Type;
        // Kept so that StopPointChange can give the drawing back the selection it had before the
        // pick.
        CurItem = Grx ? Grx->CurrentItem() : nullptr;
        CurData = Grx ? Grx->CurrentData : TCurrentData{};
        label->setText(Tr("Αποδοχή σημείου"));
        return;
    }
    TTypPoint* original = OriginalPnt();
    if (Type != CurRefType || !original || !SameTypPointRef(FEditPnt.get(), original)) {
        StopPointChange();
        return;
    }
    auto* line = Grx ? dynamic_cast<TCurve*>(Grx->CurrentItem()) : nullptr;
    if (!line || Grx->CurrentData.Count <= 0 || Grx->CurrentData.Item < 0 || Grx->CurrentData.Item >= line->Count())
        return;
    TTypPoint* pnt = ResolveTypPointRef(line->Point(Grx->CurrentData.Item).TypPointRec, Typikh());
    // A point cannot be measured from itself. This return, like the ones for no selection and for
    // a refused point, leaves the pick running so that the user can choose another.
    if (!pnt || pnt == original)
        return;
    int32_t moved = 0;
    TTypOdostrosia* odo = original->Odostr();
    // An empty text means the reference is accepted; any other text is the reason shown to the
    // user. A point outside a carriageway skips this check.
    const std::string why = odo ? odo->PointsAreValid(original, pnt, false, moved) : std::string();
    if (!why.empty()) {
        ShowMessageBox(why, TMsgKind::Error);
        return;
    }
    // Only the working copy gets the new reference. RefRec cannot be null here, since the label
    // proved Type to be 1 to 6 and FEditPnt was tested at the top.
    SetTypPointRef(pnt, *RefRec(Type));
    ShowFromPointCaption(label, pnt);
    StopPointChange();
}

// Ends a pick and restores the earlier selection. It does nothing when no pick is running, so
// callers need not check first.
void TD_EditTypicalPointForm::StopPointChange()
{
    if (!FPending)
        return;
    SetInPendingState(false);
    if (!Grx)
        return;
    Grx->ClearSelected();
    // The saved item may have gone with a recomputation: only a line still
    // in the typical-editing section is taken back.
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    // CurItem is only compared by address until it is found among the present curves, because it
    // may point to a deleted line; it must not be dereferenced before this.
    bool present = false;
    if (d)
        for (int32_t i = 0; i < d->Curves.Count() && !present; ++i)
            present = d->Curves[i] == CurItem;
    if (present) {
        Grx->SetCurrentItem(CurItem);
        CurItem->SelectItem();
        Grx->CurrentData = CurData;
    }
    Grx->ChangeWorld();
}

void TD_EditTypicalPointForm::ApplyEditedPoint()
{
    TTypPoint* o = OriginalPnt();
    if (!o || !FEditPnt)
        return;
    FEditPnt->CloneObject(*o);
}

void TD_EditTypicalPointForm::btn_SaveClick()
{
    if (!ChangePending())
        return;
    TUndo* undo = DiaForm ? DiaForm->GetUndo() : nullptr;
    // A block is opened only when none is running, so that a surrounding operation keeps its own.
    // The change is applied in either case, even with no undo at hand.
    const bool block = undo && Sec && Sec->TypDiatomh && !undo->StartedBlock();
    if (block) {
        undo->NewBlock(TranslateText("Αλλαγή ορισμού σημείου"));
        // The point belongs to the typical section: it is kept with the
        // preview, so that the undo gives the old definition back.
        if (TTypikh* typ = Typikh())
            undo->AddAction(atModified, typ);
        undo->AddAction(atModified, Sec->TypDiatomh.get());
    }
    // The undo actions are recorded before this call, while the section still holds the old
    // definition.
    ApplyEditedPoint();
    if (block)
        undo->BlockDone();
}

void TD_EditTypicalPointForm::btn_CalcClick()
{
    // The undo step starts before the edit is applied and ends after the recalculation, so one
    // undo covers both. The recalculation runs even when the point has not changed.
    if (TypForm)
        TypForm->StartTypUndo(TranslateText("Υπολογισμός τυπικής"));
    if (ChangePending())
        ApplyEditedPoint();
    if (TypForm) {
        TypForm->UpdateTypikh(true);
        TypForm->StopUndo();
    }
}

// Drops the edits and reloads the point from the section; the window stays open. If the original
// no longer resolves, the form becomes empty.
void TD_EditTypicalPointForm::btn_cancelClick()
{
    StopPointChange();
    FEditPnt.reset();
    PointToForm(OriginalPnt());
}

void TD_EditTypicalPointForm::CheckForChanges()
{
    TTypPoint* o = OriginalPnt();
    // A copy that has lost its original has nowhere to be written, so it is dropped without
    // asking.
    if (!o || !FEditPnt || !SameTypPointRef(FEditPnt.get(), o)) {
        FEditPnt.reset();
        FOriginal = TTypPointRec{};
        return;
    }
    if (!ChangePending())
        return;
    if (ShowMessageBoxEx(TranslateText("Το σημείο έχει τροποποιηθεί. Να εφαρμοστούν οι αλλαγές;"),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes) {
        if (TypForm)
            TypForm->StartTypUndo(TranslateText("Αλλαγή ορισμού σημείου"));
        ApplyEditedPoint();
        if (TypForm)
            TypForm->StopUndo();
    } else {
        // With the copy gone, the widget handlers ignore input until a new point is loaded.
        FEditPnt.reset();
        FOriginal = TTypPointRec{};
    }
}

void TD_EditTypicalPointForm::btn_syzygesClick()
{
    TTypPoint *A = nullptr, *B = nullptr;
    if (!AxisPair(false, A, B))
        return;
    TTypPoint* o = OriginalPnt();
    // Switches between the conjugate points: when the form's original is A, B is loaded, and in
    // every other case A. If the chosen one is null, the form is emptied.
    if (A && o && SameTypPointRef(o, A) && o->SameDefinition(*A, acc))
        PointToForm(B);
    else
        PointToForm(A);
}

bool TD_EditTypicalPointForm::eventFilter(QObject* O, QEvent* E)
{
    // Labels have no clicked signal, so the release of the mouse over one of the six reference
    // labels serves as the click. Returning true ends the event here, before the label handles it.
    if (E->type() == QEvent::MouseButtonRelease)
        for (int32_t t = 1; t <= 6; ++t)
            if (O == RefLabel(t)) {
                PickFromPoint(t);
                return true;
            }
    if ((E->type() == QEvent::Enter || E->type() == QEvent::Leave) && O != DyFromPoint)
        if (auto* l = qobject_cast<QLabel*>(O)) {
            QFont f = l->font();
            f.setUnderline(E->type() == QEvent::Enter);
            l->setFont(f);
        }
    return QWidget::eventFilter(O, E);
}

void TD_EditTypicalPointForm::closeEvent(QCloseEvent* E)
{
    // Closing is refused during a pick, as the drawing window is still in pending mode and waits
    // for it to end.
    if (FPending) {
        E->ignore();
        return;
    }
    FEditPnt.reset();
    QWidget::closeEvent(E);
}

void TD_EditTypicalPointForm::hideEvent(QHideEvent* E)
{
    // Hiding cannot be refused as closing can, so the pick is abandoned: the drawing window leaves
    // pending mode, the selection is cleared without restoring the earlier one, and the copy is
    // dropped.
    if (FPending) {
        SetInPendingState(false);
        if (Grx)
            Grx->ClearSelected();
        FEditPnt.reset();
    }
    if (Grx)
        Grx->ChangeWorld();
    QWidget::hideEvent(E);
}

}  // namespace vialtro
