/*
 * Lets the user pick a drawing from the project's library and places it as a new line in the
 * current cross section or in the typical section. A LoadStandards overload fills the dialog, the
 * list handlers keep CurDrawing and BasePntNo in step with the chosen entry, and OK runs
 * ApplyDrawing, which branches on ToWhat. Panels has to be set before LoadStandards, because the
 * panels are arranged during that call. The two placing functions work without the dialog's
 * controls and return null when nothing could be placed. The registered commands at the end open
 * the dialog and then let the user drag the new line.
 */
#include "sections/ui/pick_epil_sxedia_dlg.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/libraries/lib_curve.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_editing.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/sxedio_preview.h"
#include "sections/ui/typical_control_form.h"
#include "sections/view/grx_dia.h"
#include "sections/works_catalogue.h"
#include "ui/controls/work_color_delegate.h"
#include "ui/workwindow/section_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

void ReportError(const std::exception& E) { ShowMessageBox(E.what(), TMsgKind::Error); }

}  // namespace

namespace {

// Moves Line so that it meets the anchor (ax, ay): centred (or with AutoPos
// off) its leftmost point at ax less half its width and point Base at ay;
// left, the point Count - Base (0-based) on the anchor; right, point Base.
void MoveToAnchor(TCurve& Line, double ax, double ay, bool AutoPos, TSxedioPos Pos, int32_t Base)
{
    // Line must hold at least one point: GetX(0) is read below, and the clamp needs n to be 1 or
    // more. Both placing functions reject an empty drawing first.
    const int32_t n = Line.Count();
    const int32_t base = std::clamp(Base, 1, n);
    int32_t imin = 0;
    double xmin = Line.GetX(0), xmax = xmin;
    for (int32_t i = 1; i < n; ++i) {
        const double x = Line.GetX(i);
        if (x < xmin) {
            xmin = x;
            imin = i;
        }
        xmax = std::max(xmax, x);
    }
    // With n = 5 and base = 2, Left puts index 3 on the anchor and Right puts index 1. So Left
    // counts the base point from the end of the line and Right from its start.
    double dx = 0, dy = 0;
    if (AutoPos && Pos == TSxedioPos::Left) {
        const int32_t j = std::clamp(n - base, 0, n - 1);
        dx = ax - Line.GetX(j);
        dy = ay - Line.GetY(j);
    } else if (AutoPos && Pos == TSxedioPos::Right) {
        const int32_t j = base - 1;
        dx = ax - Line.GetX(j);
        dy = ay - Line.GetY(j);
    } else {
        // Example: for a line from x = 2 to x = 6 and an anchor at 10, ax becomes 8 and dx is 6,
        // so the line ends up spanning 8 to 12, centred on the anchor. Only the height depends on
        // the base point here.
        ax -= std::fabs(xmax - xmin) / 2;
        dx = ax - Line.GetX(imin);
        dy = ay - Line.GetY(base - 1);
    }
    // The limits are computed again because every point has just moved.
    Line.Translate(dx, dy, 0);
    Line.ReCalcLimits();
}

// Appends the points in the drawing's own order, which is the order the dialog numbers them in.
// Turning the line afterwards may reverse it.
void CopyPoints(TCurve& Line, const TLibCurve& Drawing)
{
    for (int32_t i = 0; i < Drawing.Count(); ++i)
        Line.NewPoint(-1, spPoint, Drawing.GetPoint(i)->X, Drawing.GetPoint(i)->Y, 0);
}

}  // namespace

// Adds the drawing to a cross section as a line of work eCode on branch Klados, turned clockwise
// and moved to that branch's axis. Returns null for an empty drawing, a branch outside 1 to 3, or
// when the section gives no new line.
TCurve* PlaceDrawingInSection(TDiatomh& D, const TLibCurve& Drawing, int32_t eCode, int32_t Klados, bool AutoPos,
                              TSxedioPos Pos, int32_t BasePntNo)
{
    if (Drawing.Count() == 0 || Klados < 1 || Klados > 3)
        return nullptr;
    TCurve* line = D.NewCurveByEKS(eCode, Klados, 0);
    if (!line)
        return nullptr;
    line->AutoRemove = false;
    CopyPoints(*line, Drawing);
    line->MakeClockWise();
    line->ReCalcLimits();
    // Branches count from 1 and Axes from 0, so branch 3, used for a single carriageway, reads
    // Axes[2]. The range check above keeps this index valid.
    const auto& axis = D.Axes[static_cast<size_t>(Klados - 1)];
    MoveToAnchor(*line, axis.X, axis.Y, AutoPos, Pos, BasePntNo);
    return line;
}

// Adds the drawing to the typical section T through its view. DrawingsKlados 1 to 3 selects that
// branch's entry in EpilSxedia and makes it the edited one; 0 keeps whatever T is already editing.
// BasePntNo is in and out: the caller gets back the number clamped to the line and, on side 1,
// counted from the other end.
TCurve* PlaceDrawingInTypical(TTypikh& T, TDiatomh& View, const TLibCurve& Drawing, int32_t eCode,
                              int32_t DrawingsKlados, bool AutoPos, TSxedioPos Pos, int32_t& BasePntNo)
{
    if (Drawing.Count() == 0)
        return nullptr;
    int32_t k = 0;
    TCurve* line = nullptr;
    if (DrawingsKlados != 0) {
        if (DrawingsKlados < 1 || DrawingsKlados > 3)
            return nullptr;
        k = DrawingsKlados;
        TTypOdostrosia* o = T.EpilSxedia[static_cast<size_t>(k - 1)].get();
        if (!o)
            return nullptr;
        // The left branch's drawings lie on its right side, the right
        // branch's on its left; the single branch's on the right.
        o->Side = k == 2 ? 1 : 2;
        // The edit target of T stays changed after the call. The side test further down reads it,
        // so both ways through this branching must leave EditOdostrosia set.
        T.EditOdostrosia = o;
        T.EditLevel = o->Level(0);
        line = View.NewCurveByEKS(eCode, 0, 0);
    } else {
        // With DrawingsKlados 0 the branch comes from the item being edited, so there must be one
        // and its branch must be 1 to 3 to index the axes.
        if (!T.EditOdostrosia)
            return nullptr;
        k = T.EditOdostrosia->Klados;
        if (k < 1 || k > 3)
            return nullptr;
        line = View.NewCurveByEKS(eCode, k, 0);
    }
    if (!line)
        return nullptr;
    line->AutoRemove = true;
    CopyPoints(*line, Drawing);
    line->ReCalcLimits();
    const int32_t n = line->Count();
    // Clamped before it is mirrored, so that the mirrored number also falls within 1 to n.
    BasePntNo = std::clamp(BasePntNo, 1, n);
    if (T.EditOdostrosia->Side == 1) {
        line->SetSide(1);
        line->MakeAntiClockWise();
        // Side 1 runs the other way round, so the base point is counted from the other end: with n
        // = 5, point 2 becomes 4. Callers that grip the line at its base point must use this
        // returned number.
        BasePntNo = n - BasePntNo + 1;
    } else {
        line->SetSide(2);
        line->MakeClockWise();
    }
    const auto& axis = View.Axes[static_cast<size_t>(k - 1)];
    MoveToAnchor(*line, axis.X, axis.Y, AutoPos, Pos, BasePntNo);
    // Done after the move, so the conversion works on the line at its final position.
    ConvertCurveToModule(T, *line, nullptr);
    return line;
}

TD_PickEpilSxediaDlg::TD_PickEpilSxediaDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_PickEpilSxediaDlg");
    setWindowTitle(Tr("Επιλογή Σχεδίου"));

    ErgPanel = new QWidget(this);
    ErgPanel->setObjectName("ErgPanel");
    auto* erg = new QHBoxLayout(ErgPanel);
    erg->setContentsMargins(0, 0, 0, 0);
    CurveCombo = new QComboBox(ErgPanel);
    CurveCombo->setObjectName("CurveCombo");
    UseWorkColors(CurveCombo);
    erg->addWidget(new QLabel(Tr("Γραμμή στην οποία θα εισαχθεί το σχέδιο"), ErgPanel));
    erg->addWidget(CurveCombo, 1);

    // The branch buttons and the position buttons have different parents. Qt makes sibling radio
    // buttons exclusive within one parent, so this keeps the two choices independent of each
    // other.
    KladosPanel = new QWidget(this);
    KladosPanel->setObjectName("KladosPanel");
    auto* kl = new QHBoxLayout(KladosPanel);
    kl->setContentsMargins(0, 0, 0, 0);
    KladosM = new QLabel(Tr("Μοναδικός"), KladosPanel);
    KladosM->setObjectName("KladosM");
    KladosL = new QRadioButton(Tr("Αριστερός"), KladosPanel);
    KladosL->setObjectName("KladosL");
    KladosR = new QRadioButton(Tr("Δεξιός"), KladosPanel);
    KladosR->setObjectName("KladosR");
    kl->addWidget(new QLabel(Tr("Κλάδος εφαρμογής σχεδίου :"), KladosPanel));
    kl->addWidget(KladosM);
    kl->addWidget(KladosL);
    kl->addWidget(KladosR);
    kl->addStretch(1);

    PosPanel = new QWidget(this);
    PosPanel->setObjectName("PosPanel");
    auto* pos = new QHBoxLayout(PosPanel);
    pos->setContentsMargins(0, 0, 0, 0);
    PosM = new QRadioButton(Tr("κέντρο"), PosPanel);
    PosM->setObjectName("PosM");
    PosL = new QRadioButton(Tr("αριστερά"), PosPanel);
    PosL->setObjectName("PosL");
    PosR = new QRadioButton(Tr("δεξιά"), PosPanel);
    PosR->setObjectName("PosR");
    AutoPos = new QCheckBox(Tr("Αυτόματη τοποθέτηση στον άξονα"), PosPanel);
    AutoPos->setObjectName("AutoPos");
    pos->addWidget(AutoPos);
    pos->addWidget(PosM);
    pos->addWidget(PosL);
    pos->addWidget(PosR);
    pos->addStretch(1);

    auto* MainPanel = new QWidget(this);
    MainPanel->setObjectName("MainPanel");
    auto* mp = new QGridLayout(MainPanel);
    mp->setContentsMargins(0, 0, 0, 0);
    mp->addWidget(new QLabel(Tr("Επιλεγμένο σχέδιο :"), MainPanel), 0, 0, 1, 2);
    PaintBox = new TSxedioPreview(MainPanel);
    PaintBox->setObjectName("PaintBox");
    mp->addWidget(PaintBox, 1, 0, 1, 2);
    LinesList = new QComboBox(MainPanel);
    LinesList->setObjectName("LinesList");
    mp->addWidget(LinesList, 2, 0, 1, 2);
    auto* nav = new QHBoxLayout;
    // Builds one navigation button. The tag is what BtnNextPrevClick receives: 0 for the first
    // drawing, -2 for the last, and otherwise a step to add to the current index.
    const auto tool = [&](const char* name, const char* text, const char* hint, int32_t tag) {
        auto* b = new QToolButton(MainPanel);
        b->setObjectName(name);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(Tr(hint));
        nav->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, tag] { BtnNextPrevClick(tag); });
        return b;
    };
    BtnFirst = tool("BtnFirst", "|◀", "Πρώτο σχέδιο", 0);
    BtnPrev = tool("BtnPrev", "◀", "Προηγούμενο σχέδιο", -1);
    BtnNext = tool("BtnNext", "▶", "Επόμενο σχέδιο", 1);
    BtnLast = tool("BtnLast", "▶|", "Τελευταίο σχέδιο", -2);
    nav->addSpacing(12);
    nav->addWidget(new QLabel(Tr("Σημείο εξάρτησης No"), MainPanel));
    BasePntUpDown = new QSpinBox(MainPanel);
    BasePntUpDown->setObjectName("BasePntUpDown");
    nav->addWidget(BasePntUpDown);
    nav->addStretch(1);
    mp->addLayout(nav, 3, 0, 1, 2);
    auto* lib = new QHBoxLayout;
    BtnDel = new QPushButton(Tr("Διαγραφή"), MainPanel);
    BtnDel->setObjectName("BtnDel");
    BtnDel->setToolTip(Tr("Διαγραφή σχεδίου"));
    BtnLoadQzw = new QPushButton(Tr("Ανάκτηση") + " QZW", MainPanel);
    BtnLoadQzw->setObjectName("BtnLoadQzw");
    BtnImport = new QPushButton(Tr("Ανάκτηση") + " ASCII", MainPanel);
    BtnImport->setObjectName("BtnImport");
    BtnImport->setToolTip(Tr("Εισαγωγή σχεδίων από αρχεία ASCII"));
    lib->addWidget(BtnDel);
    lib->addWidget(BtnLoadQzw);
    lib->addWidget(BtnImport);
    lib->addStretch(1);
    mp->addLayout(lib, 4, 0, 1, 2);
    mp->setRowStretch(1, 1);

    OkBtn = new QPushButton(Tr("Εντάξει"), this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(Tr("Άκυρο"), this);
    CancelBtn->setObjectName("CancelBtn");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);

    auto* main = new QVBoxLayout(this);
    main->addWidget(ErgPanel);
    main->addWidget(KladosPanel);
    main->addWidget(PosPanel);
    main->addWidget(MainPanel, 1);
    main->addLayout(buttons);
    resize(440, 460);

    // A replaceable callable rather than a direct call, so the file question can be answered
    // without showing a dialog. Kind 0 asks for a project, any other value for a text file; an
    // empty string means the user cancelled.
    ChooseFile = [this](int Kind) {
        QFileDialog ask(this);
        ask.setFileMode(QFileDialog::ExistingFile);
        if (Kind == 0) {
            ask.setDirectory("Projects");
            ask.setNameFilters({"Vialtro (*.qzw *.QZW)", "* (*)"});
        } else {
            ask.setWindowTitle(Tr("Εισαγωγή Σχεδίων από ASCII"));
            ask.setDefaultSuffix("KDR");
            ask.setNameFilters({"ASCII (*.kdr *.KDR *.txt *.TXT)", "* (*)"});
        }
        if (ask.exec() != QDialog::Accepted || ask.selectedFiles().isEmpty())
            return std::string();
        return ask.selectedFiles().front().toStdString();
    };

    // QComboBox::activated is sent for a user's choice and not for setCurrentIndex, so code that
    // changes the index itself has to call LinesListChange afterwards.
    connect(LinesList, &QComboBox::activated, this, [this] { LinesListChange(); });
    connect(BasePntUpDown, &QSpinBox::valueChanged, this, [this] { BasePntUpDownClick(); });
    // Choosing a branch also preselects the opposite position: left branch with right, right
    // branch with left. The user can still change the position afterwards.
    connect(KladosL, &QRadioButton::clicked, this, [this] { PosR->setChecked(true); });
    connect(KladosR, &QRadioButton::clicked, this, [this] { PosL->setChecked(true); });
    connect(AutoPos, &QCheckBox::toggled, this, [this](bool on) {
        for (QRadioButton* b : {PosM, PosL, PosR})
            b->setEnabled(on);
    });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtnLoadQzw, &QPushButton::clicked, this, [this] { BtnLoadQzwClick(); });
    connect(BtnImport, &QPushButton::clicked, this, [this] { BtnImportClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// For callers that let the user choose the work: the combo is filled from the works catalogue,
// limited by fCodes, and ApplyDrawing reads the code from the chosen entry.
void TD_PickEpilSxediaDlg::LoadStandards(TSecProjectModel* aSec, TGrxDia* aGrx, TDiaForm* aDForm,
                                         TSectionControlForm* aCForm, TTypicalControlForm* aTForm,
                                         const std::vector<int32_t>& fCodes)
{
    Sec = aSec;
    Grx = aGrx;
    DForm = aDForm;
    CForm = aCForm;
    TForm = aTForm;
    CurveCombo->clear();
    if (Sec && Sec->Ergasies) {
        const TErgasiaChoices choices = Sec->Ergasies->ErgasiesChoices(0, false, fCodes);
        for (const TErgasiaChoice& c : choices.Entries)
            if (c.Work)
                AddWorkItem(CurveCombo, QString::fromStdString(c.Text), static_cast<uint32_t>(c.Work->Color),
                            QVariant::fromValue(static_cast<void*>(c.Work)));
        // Without a preselected work the last entry is taken. For an empty combo that gives -1,
        // which Qt treats as no selection.
        CurveCombo->setCurrentIndex(choices.Selected >= 0 ? choices.Selected : CurveCombo->count() - 1);
    }
    CommonInit();
}

// For callers that already know the work. The combo stays empty, so ApplyDrawing finds no chosen
// work and keeps the eCode and Name given here.
void TD_PickEpilSxediaDlg::LoadStandards(TSecProjectModel* aSec, TGrxDia* aGrx, TDiaForm* aDForm,
                                         TSectionControlForm* aCForm, TTypicalControlForm* aTForm, int32_t aeCode,
                                         const std::string& aName)
{
    Sec = aSec;
    Grx = aGrx;
    DForm = aDForm;
    CForm = aCForm;
    TForm = aTForm;
    CurveCombo->clear();
    eCode = aeCode;
    Name = aName;
    CommonInit();
}

void TD_PickEpilSxediaDlg::CommonInit()
{
    AutoPos->setChecked(true);
    // Enabled explicitly, because toggled is not sent when AutoPos was already checked.
    for (QRadioButton* b : {PosM, PosL, PosR})
        b->setEnabled(true);
    // The branches the user sees are those of the typical section.
    const bool two = Sec && Sec->TypDiatomh && Sec->TypDiatomh->DyoKladoi;
    KladosL->setEnabled(two);
    KladosR->setEnabled(two);
    KladosL->setVisible(two);
    KladosR->setVisible(two);
    KladosM->setVisible(!two);
    if (two) {
        // Setting the button from code does not send clicked, so the matching position has to be
        // set here as well.
        KladosL->setChecked(true);
        PosR->setChecked(true);
    } else {
        PosM->setChecked(true);
    }
    // Must come after AutoPos was checked above, since it clears that box again when the position
    // panel is hidden.
    ArrangePanels();
    FillList();
}

// Shows the panels whose flag is set in Panels and shortens the dialog by the height of those it
// hides.
void TD_PickEpilSxediaDlg::ArrangePanels()
{
    int reduce = 0;
    const auto arrange = [&](QWidget* panel, int flag) {
        const bool shown = (Panels & flag) != 0;
        // isVisibleTo tells whether the panel would show once the dialog does; isVisible would be
        // false for every panel before the dialog opens. A panel that is already hidden is not
        // subtracted a second time.
        if (!shown && panel->isVisibleTo(this))
            reduce += panel->sizeHint().height();
        panel->setVisible(shown);
    };
    arrange(ErgPanel, pErgasia);
    arrange(KladosPanel, pKlados);
    arrange(PosPanel, pPosition);
    // Hiding the panel also turns automatic placing off. The line is then centred on the axis, and
    // for a typical section ApplyDrawing hands it back through aCurve to be moved.
    if (!(Panels & pPosition))
        AutoPos->setChecked(false);
    // Example: hiding panels 30 and 40 high takes a height of 460 to 390. The height does not go
    // below 240 here.
    if (reduce > 0)
        resize(width(), std::max(240, height() - reduce));
}

// Rebuilds the list in library order, so a row number is also the index of the drawing in LibGfx.
// The other handlers rely on that match.
void TD_PickEpilSxediaDlg::FillList()
{
    LinesList->clear();
    if (Sec)
        for (int32_t i = 0; i < Sec->LibGfx.Count(); ++i)
            LinesList->addItem(QString::fromStdString(Sec->LibGfx.iCurve(i)->Name));
    if (LinesList->count() > 0)
        LinesList->setCurrentIndex(0);
    // Called for an empty list too, so that CurDrawing is cleared and does not keep pointing at an
    // earlier drawing.
    LinesListChange();
}

void TD_PickEpilSxediaDlg::LinesListChange()
{
    const int i = LinesList->currentIndex();
    CurDrawing = Sec && i >= 0 ? Sec->LibGfx.iCurve(i) : nullptr;
    // setRange and setValue would otherwise send valueChanged and run BasePntUpDownClick halfway
    // through this change. The preview is drawn once at the end instead.
    BasePntUpDown->blockSignals(true);
    if (!CurDrawing) {
        // BasePntNo counts from 1; -1 stands for no drawing.
        BasePntNo = -1;
        BasePntUpDown->setRange(0, 0);
        BasePntUpDown->clear();
        BasePntUpDown->setEnabled(false);
    } else {
        BasePntUpDown->setEnabled(true);
        // The upper bound is at least 1, so a drawing without points still gives a valid range.
        BasePntUpDown->setRange(1, std::max(1, CurDrawing->Count()));
        BasePntUpDown->setValue(1);
        BasePntNo = 1;
    }
    BasePntUpDown->blockSignals(false);
    PaintBox->SetDrawing(CurDrawing, BasePntNo);
}

void TD_PickEpilSxediaDlg::BtnNextPrevClick(int32_t Tag)
{
    const int n = LinesList->count();
    if (n == 0)
        return;
    int i = LinesList->currentIndex();
    if (Tag == 0)
        i = 0;
    else if (Tag == -2)
        i = n - 1;
    else
        i += Tag;
    // Steps stop at the ends instead of wrapping: the previous button on row 0 gives -1, which is
    // clamped back to 0.
    LinesList->setCurrentIndex(std::clamp(i, 0, n - 1));
    LinesListChange();
}

void TD_PickEpilSxediaDlg::BasePntUpDownClick()
{
    if (!CurDrawing)
        return;
    BasePntNo = BasePntUpDown->value();
    PaintBox->SetDrawing(CurDrawing, BasePntNo);
}

void TD_PickEpilSxediaDlg::BtnDelClick()
{
    if (!CurDrawing || !Sec)
        return;
    const std::string text = FinishText(TranslateTextFmt(
        "Θέλετε σίγουρα να διαγραφεί το σχέδιο#13\"%s\" από τη βιβλιοθήκη;", {CurDrawing->Name}));
    if (ShowMessageBoxEx(text, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    const int i = LinesList->currentIndex();
    auto& list = Sec->LibGfx.CList;
    // Library and list lose the same row, which keeps their indexes equal. CurDrawing must not be
    // used from here until LinesListChange reads it again.
    list.erase(list.begin() + i);
    LinesList->removeItem(i);
    // The row that moves up into the gap becomes current, or the new last row if the last was
    // deleted: removing row 2 of 3 selects row 1. An emptied list gets -1.
    LinesList->setCurrentIndex(LinesList->count() == 0 ? -1 : std::clamp(i, 0, LinesList->count() - 1));
    LinesListChange();
}

void TD_PickEpilSxediaDlg::BtnLoadQzwClick()
{
    if (!Sec)
        return;
    const std::string file = ChooseFile(0);
    if (file.empty())
        return;
    try {
        Sec->LibGfx.FetchFromProject(file, Sec->SecDescriptor());
    } catch (const EVialtroError& e) {
        ReportError(e);
    }
    // Filled again after an error too, so the list shows what the library now holds and CurDrawing
    // is read afresh.
    FillList();
}

void TD_PickEpilSxediaDlg::BtnImportClick()
{
    if (!Sec)
        return;
    const std::string file = ChooseFile(1);
    if (file.empty())
        return;
    try {
        Sec->LibGfx.ImportTxt(file);
    } catch (const EVialtroError& e) {
        ReportError(e);
    }
    FillList();
}

// Accepts even when nothing was placed, so a caller must check NewLine or aCurve and not just the
// dialog's result.
void TD_PickEpilSxediaDlg::OkBtnClick()
{
    ApplyDrawing();
    accept();
}

// Carries out the choice according to ToWhat. Both result pointers are cleared first, so a null
// result after OK means there is no line for the caller to move.
void TD_PickEpilSxediaDlg::ApplyDrawing()
{
    NewLine = nullptr;
    aCurve = nullptr;
    if (!CurDrawing)
        return;
    // Null when the combo is empty; the code given to LoadStandards then stands.
    const auto* work = static_cast<const TErgasiaItem*>(CurveCombo->currentData().value<void*>());
    switch (ToWhat) {
    case tgMSOL:
    case tgMSOR:
        // For these two targets just the work's code is taken over; no line is created.
        if (work)
            eCode = work->eCode();
        return;
    case tgCurve: {
        TDiatomh* d = Sec ? Sec->Diatomh : nullptr;
        if (!d)
            return;
        // Branch numbers as the placing functions expect them: 3 for a single carriageway, 1 for
        // left and 2 for right.
        const int32_t k = !d->DyoKladoi ? 3 : KladosL->isChecked() ? 1 : 2;
        const TSxedioPos pos = PosL->isChecked() ? TSxedioPos::Left
                               : PosR->isChecked() ? TSxedioPos::Right
                                                   : TSxedioPos::Centre;
        NewLine = PlaceDrawingInSection(*d, *CurDrawing, eCode, k, AutoPos->isChecked(), pos, BasePntNo);
        // The new line is left selected in the view.
        if (NewLine && Grx) {
            Grx->ClearSelected();
            NewLine->SelectItem();
            Grx->SetCurrentItem(NewLine);
            Grx->ChangeWorld();
        }
        return;
    }
    case tgEpilSxedia:
    case tgTypModule: {
        TDiatomh* view = Sec ? Sec->TypDiatomh.get() : nullptr;
        // The panel's typical section comes first; without a panel it is looked up by the id
        // stored in the view.
        TTypikh* typ = TForm ? TForm->Typikh() : view ? Sec->TypikhById(view->TypikhId) : nullptr;
        if (!view || !typ)
            return;
        // Stays 0 for tgTypModule, which makes PlaceDrawingInTypical use the item already being
        // edited.
        int32_t klados = 0;
        if (ToWhat == tgEpilSxedia) {
            if (work) {
                eCode = work->eCode();
                Name = work->Name;
            }
            klados = !typ->DyoKladoi ? 3 : KladosL->isChecked() ? 1 : 2;
        }
        const TSxedioPos pos = PosL->isChecked() ? TSxedioPos::Left
                               : PosR->isChecked() ? TSxedioPos::Right
                                                   : TSxedioPos::Centre;
        // Passes the member itself, so BasePntNo afterwards holds the number adjusted to the
        // placed line, as the command needs for its grip.
        TCurve* line = PlaceDrawingInTypical(*typ, *view, *CurDrawing, eCode, klados, AutoPos->isChecked(), pos,
                                             BasePntNo);
        if (!line)
            return;
        // An automatically placed line is final: the panel is updated and aCurve stays null, so
        // the caller starts no move.
        if (AutoPos->isChecked() && TForm) {
            TForm->UpdateTypikh(true);
            TForm->TUpdateSxedGrid();
            return;
        }
        aCurve = line;
        if (Grx) {
            Grx->ClearSelected();
            line->SelectItem();
            Grx->SetCurrentItem(line);
            Grx->ChangeWorld();
        }
        return;
    }
    default:
        return;
    }
}

// Registers the two insert commands under the names by which they are looked up. Each does nothing
// unless the window is in the matching state, sections for the first and typicals for the second.
void RegisterPickDrawingCommand()
{
    SectionCommands()["Εισαγωγή γραμμής από βιβλιοθήκη"] = [](TCommonForm& Form, TSec*) {
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        TSecProjectModel* sec = window ? window->Sec : nullptr;
        if (!sec || !sec->Diatomh || sec->State() != ssSections)
            return;
        TD_PickEpilSxediaDlg dlg(window);
        // Set before LoadStandards, which reads Panels. The work panel is left out because the
        // code and name come from the window.
        dlg.Panels = TD_PickEpilSxediaDlg::pPosition | TD_PickEpilSxediaDlg::pKlados;
        dlg.ToWhat = TD_PickEpilSxediaDlg::tgCurve;
        dlg.LoadStandards(sec, window->DiaGrx(), window, window->SectionControlForm, nullptr,
                          window->LibraryLineCode, window->LibraryLineName);
        if (window->ShowModal(dlg) != QDialog::Accepted || !dlg.NewLine)
            return;
        TCurve* line = dlg.NewLine;
        if (dlg.BasePntNo >= 1 && dlg.BasePntNo <= line->Count()) {
            // The user moves the new line, gripped at its base point.
            window->SetMouseFunc(106);
            // Point numbers start at 1 and line indexes at 0, hence the - 1: base point 3 grips
            // index 2. ApplyDrawing has already selected the line that the preview shows.
            window->Pnt[0] = TRealPoint{line->GetX(dlg.BasePntNo - 1), line->GetY(dlg.BasePntNo - 1)};
            window->InsertPhase = 0;
            window->DrawSelectedMovePreview();
        }
        window->SelectionChanged();
        window->UpdateControls();
    };
    SectionCommands()["Εισαγωγή γραμμής τυπικής από βιβλιοθήκη"] = [](TCommonForm& Form, TSec*) {
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        TSecProjectModel* sec = window ? window->Sec : nullptr;
        if (!sec || !sec->TypDiatomh || sec->State() != ssTypicals)
            return;
        TD_PickEpilSxediaDlg dlg(window);
        // No optional panels at all, which also switches automatic placing off. That is why
        // ApplyDrawing returns the line in aCurve here instead of finishing it in the panel.
        dlg.Panels = 0;
        dlg.ToWhat = TD_PickEpilSxediaDlg::tgTypModule;
        dlg.LoadStandards(sec, window->DiaGrx(), window, nullptr, window->TypicalPanel, window->LibraryLineCode,
                          window->LibraryLineName);
        if (window->ShowModal(dlg) != QDialog::Accepted || !dlg.aCurve)
            return;
        TCurve* line = dlg.aCurve;
        if (dlg.BasePntNo >= 1 && dlg.BasePntNo <= line->Count()) {
            // The user moves the new line, gripped at its base point.
            window->SetMouseFunc(106);
            // BasePntNo was already mirrored for a line on side 1, so it can index the turned line
            // directly.
            window->Pnt[0] = TRealPoint{line->GetX(dlg.BasePntNo - 1), line->GetY(dlg.BasePntNo - 1)};
            window->InsertPhase = 0;
            window->DrawSelectedMovePreview();
        }
        window->SelectionChanged();
        window->UpdateControls();
    };
}

}  // namespace vialtro
