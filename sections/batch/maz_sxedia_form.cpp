/*
 * Assigns one drawing of the project's library to the sections of a batch run, and lets the user
 * browse, delete and import library drawings. The controls write into plain fields (modes,
 * offsets, signs, diagrams, ordinals) and the run reads those fields, so code that changes a
 * control with its signals blocked must set the field as well. ChooseDrawing keeps CurDrawing,
 * BasePntNo, the list row and the preview in step, and changes to the library go through FillList
 * to reach it. CalcBtnClick settles the questions and parameters once and then hands over to the
 * base form; DoCalcPerSec finds where the base point lands in one section and shifts the whole
 * drawing there.
 */
#include "sections/batch/maz_sxedia_form.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/kes_file.h"
#include "sections/batch/work_combo.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/sec_point.h"
#include "sections/works/walls.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/work_color_delegate.h"
#include "updates/ui/d_maz_sxedia_props_dlg.h"
#include "ui/context_help.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

std::string Upper(std::string s)
{
    // Only the 26 ASCII letters change. The bytes of Greek letters in a UTF-8 name fall outside a
    // to z and pass through untouched, so the string stays valid.
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The drawing with its base point: white, the line and its points in
// black, the base point red; the drawing's extent widened by 5 % on every
// side and kept in proportion.
class TDrawingPreview : public QWidget {
public:
    // Keeps a reference to the form and reads CurDrawing and BasePntNo at paint time; nothing is
    // cached, so whoever changes either of them has to call update() on this widget.
    explicit TDrawingPreview(TD_MazSxediaForm& Form, QWidget* Parent) : QWidget(Parent), F(Form)
    {
        setMinimumSize(200, 160);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const TLibCurve* c = F.CurDrawing;
        // The extent below starts from point 0, so a drawing without points has to stop here,
        // leaving the white background.
        if (!c || c->Count() == 0)
            return;
        double x0 = c->GetPoint(0)->X, x1 = x0, y0 = c->GetPoint(0)->Y, y1 = y0;
        for (int32_t i = 1; i < c->Count(); ++i) {
            x0 = std::min(x0, c->GetPoint(i)->X), x1 = std::max(x1, c->GetPoint(i)->X);
            y0 = std::min(y0, c->GetPoint(i)->Y), y1 = std::max(y1, c->GetPoint(i)->Y);
        }
        double w = x1 - x0, h = y1 - y0;
        if (w == 0 && h == 0)
            w = h = 1;
        else if (w == 0)
            w = h;
        else if (h == 0)
            h = w;
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        w *= 1.1, h *= 1.1;
        // The smaller of the two scales lets the whole drawing fit: an 11 by 11 extent in a 220 by
        // 165 widget gives min(20, 15) = 15 pixels per unit.
        const double s = std::min(width() / w, height() / h);
        // Maps the centre of the extent to the centre of the widget. The y term is subtracted
        // because widget y grows downwards while heights in the drawing grow upwards.
        const auto at = [&](double x, double y) {
            return QPointF(width() / 2.0 + (x - cx) * s, height() / 2.0 - (y - cy) * s);
        };
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        for (int32_t i = 0; i + 1 < c->Count(); ++i)
            p.drawLine(at(c->GetPoint(i)->X, c->GetPoint(i)->Y), at(c->GetPoint(i + 1)->X, c->GetPoint(i + 1)->Y));
        p.setBrush(Qt::black);
        for (int32_t i = 0; i < c->Count(); ++i)
            p.drawEllipse(at(c->GetPoint(i)->X, c->GetPoint(i)->Y), 1.5, 1.5);
        // BasePntNo counts from 1 and is -1 when no drawing is chosen, so the range is tested
        // before it is turned into an index.
        if (F.BasePntNo >= 1 && F.BasePntNo <= c->Count()) {
            const TLibPoint* b = c->GetPoint(F.BasePntNo - 1);
            p.setPen(Qt::red);
            p.setBrush(Qt::red);
            p.drawEllipse(at(b->X, b->Y), 3, 3);
        }
    }

private:
    TD_MazSxediaForm& F;
};

// The value of a diagram at the station; 0 without one or without a value.
double DiagValue(const TDiagramma* d, double km)
{
    if (!d)
        return 0;
    // A gap in the diagram counts as a zero shift: the section is still drawn, placed by the
    // remaining terms of the formula.
    const double v = d->ValueAt(km);
    return v == Undefined || !std::isfinite(v) ? 0 : v;
}

// The ordinal-th line of the work in creation order; nullptr when none.
TCurve* LineOf(TDiatomh& d, int32_t code, int32_t no)
{
    // Codes 1, 2 and 3 have one line each, reached through its own accessor, so the ordinal is
    // ignored for them.
    if (code == 1)
        return d.Fys();
    if (code == 3)
        return d.Fyt();
    if (code == 2)
        return d.Tex();
    std::vector<TCurve*> lines;
    const int32_t n = d.CurveByEKSCount(code, 0, 0);
    for (int32_t i = 0; i < n; ++i) {
        int32_t at = -1;
        if (TCurve* c = d.CurveByEKS(i, at, code, 0, 0))
            lines.push_back(c);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const TCurve* a, const TCurve* b) { return a->id < b->id; });
    const int32_t count = static_cast<int32_t>(lines.size());
    // Positive ordinals count from the first line, negative ones back from the last. With 3 lines,
    // 1 gives index 0, -1 gives 2 and -3 gives 0; 4 gives 3 and -4 gives -1, both outside the
    // range, so the result is nullptr. Ordinal 0 names no line.
    const int32_t k = no > 0 ? no - 1 : count + no;
    return no != 0 && k >= 0 && k < count ? lines[size_t(k)] : nullptr;
}

}  // namespace

// Copies the drawings of one library into another and returns how many were added. The source
// keeps its own curves, so it may be a temporary that is destroyed afterwards.
int32_t ImportLibDrawings(const TLibGfx& From, TLibGfx& To)
{
    int32_t added = 0;
    for (const auto& c : From.CList) {
        std::string name = c->Name;
        // The name is tried both in capitals and as written, and grows by a "1" until neither is
        // found. With "A" and "A1" already present, an incoming "A" becomes "A11". Copies are
        // appended inside the loop, so two equal names within the source are told apart as well.
        while (To.CurveByName(Upper(name)) || To.CurveByName(name))
            name += "1";
        auto copy = TLibGfx::NewCurve();
        c->CopyTo(*copy);
        copy->Name = name;
        To.Append(std::move(copy));
        ++added;
    }
    return added;
}

// Builds the two pages and wires them to the fields. The work and diagram combos and the drawing
// list are still empty afterwards; InitializeForm fills them and sets the starting values.
TD_MazSxediaForm::TD_MazSxediaForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazSxediaForm");
    SetHelpContext(*this, 2163);
    setWindowTitle(Tr("Μαζική Ανάθεση Σχεδίων"));
    CalcBtn->setText(Tr("Ανάθεση"));
    // The modal call sits behind a replaceable function, so the parameter dialog can be answered
    // without being shown. CalcBtnClick treats an empty function as a refusal.
    RunPropsDialog = [](TD_MazSxediaPropsDlg& dlg) { return dlg.exec() == QDialog::Accepted; };
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    Pages = new QTabWidget(OptionsHost);
    l->addWidget(Pages);

    // The library page.
    auto* lib = new QWidget(Pages);
    auto* ll = new QGridLayout(lib);
    DrawingList = new QListWidget(lib);
    DrawingList->setObjectName("DrawingList");
    ll->addWidget(DrawingList, 0, 0, 3, 1);
    auto* tools = new QHBoxLayout;
    const auto tool = [&](const char* text, const char* hint, auto handler) {
        auto* b = new QToolButton(lib);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(Tr(hint));
        connect(b, &QToolButton::clicked, this, handler);
        tools->addWidget(b);
        return b;
    };
    // Captures the form pointer by value because copies of this lambda live on in the button
    // handlers after the constructor returns. The target row is clamped, so stepping back from row
    // 0 stays at 0 and stepping on from the last row stays there.
    const auto step = [this](int to) {
        if (DrawingList->count() > 0)
            ChooseDrawing(std::clamp(to, 0, DrawingList->count() - 1));
    };
    tool("|<", "Πρώτο σχέδιο", [step] { step(0); });
    tool("<", "Προηγούμενο σχέδιο", [this, step] { step(DrawingList->currentRow() - 1); });
    tool(">", "Επόμενο σχέδιο", [this, step] { step(DrawingList->currentRow() + 1); });
    tool(">|", "Τελευταίο σχέδιο", [this, step] { step(DrawingList->count() - 1); });
    tool("X", "Διαγραφή σχεδίου", [this] { DeleteDrawing(); });
    auto* fromProject = new QPushButton(Tr("Ανάκτηση"), lib);
    auto* fromText = new QPushButton(Tr("Ανάκτηση"), lib);
    tools->addWidget(fromProject);
    tools->addWidget(fromText);
    ll->addLayout(tools, 3, 0, 1, 2);
    ll->addWidget(new QLabel(Tr("Σημείο εξάρτησης No"), lib), 0, 1);
    seBasePnt = new QSpinBox(lib);
    ll->addWidget(seBasePnt, 1, 1);
    Preview = new TDrawingPreview(*this, lib);
    ll->addWidget(Preview, 2, 1);
    ll->setRowStretch(2, 1);
    Pages->addTab(lib, Tr("Επιλεγμένο σχέδιο"));
    // Qt reports row -1 when no row is current; that is not a choice, so the drawing in use is
    // left alone.
    connect(DrawingList, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0)
            ChooseDrawing(r);
    });
    connect(seBasePnt, &QSpinBox::valueChanged, this, [this](int v) {
        BasePntNo = v;
        Preview->update();
    });
    connect(fromProject, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), "Projects");
        if (!f.isEmpty())
            ImportFromProject(f.toStdString());
    });
    connect(fromText, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                       "*.drw;;" + Tr("Αρχεία κειμένου ASCII") + " (*.txt);;*.*");
        if (!f.isEmpty())
            ImportFromText(f.toStdString());
    });

    // The placement page.
    auto* app = new QWidget(Pages);
    auto* al = new QGridLayout(app);
    al->addWidget(new QLabel(Tr("Εργασία σχεδίου"), app), 0, 0);
    cbDrawingWork = new QComboBox(app);
    UseWorkColors(cbDrawingWork);
    al->addWidget(cbDrawingWork, 0, 1, 1, 3);
    al->addWidget(new QLabel(Tr("Γραμμή αναφοράς"), app), 1, 0);
    cbRefLine = new QComboBox(app);
    UseWorkColors(cbRefLine);
    al->addWidget(cbRefLine, 1, 1, 1, 2);
    seRefLineNo = new QSpinBox(app);
    seRefLineNo->setRange(-1000, 1000);
    al->addWidget(seRefLineNo, 1, 3);
    cbShowOutlines = new QCheckBox(Tr("Εμφάνιση περιβαλλουσών"), app);
    al->addWidget(cbShowOutlines, 2, 1, 1, 3);
    al->addWidget(new QLabel(Tr("με σημείο αναφοράς το Νο"), app), 3, 0);
    seRefPoint = new QSpinBox(app);
    seRefPoint->setRange(-1000, 1000);
    al->addWidget(seRefPoint, 3, 1);
    auto* gx = new QGroupBox(Tr("Απόσταση από"), app);
    auto* gxl = new QGridLayout(gx);
    const char* const dxNames[] = {"σημείο αναφοράς + Δx", "άξονα βάσει διαγράμματος + Δx",
                                   "σημ. αναφ. + μετατόπιση από διάγρ. + Δx"};
    auto* dxGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        rbDx[i] = new QRadioButton(Tr(dxNames[i]), gx);
        dxGroup->addButton(rbDx[i], i);
        gxl->addWidget(rbDx[i], i, 0, 1, 2);
    }
    edDx = new QLineEdit(gx);
    cbDxDiag = new QComboBox(gx);
    cbDxSign = new QCheckBox(Tr("Αντιστροφή προσήμων διαγράμματος"), gx);
    gxl->addWidget(new QLabel(Tr("Δx"), gx), 3, 0);
    gxl->addWidget(edDx, 3, 1);
    gxl->addWidget(cbDxDiag, 4, 0, 1, 2);
    gxl->addWidget(cbDxSign, 5, 0, 1, 2);
    al->addWidget(gx, 4, 0, 1, 2);
    auto* gy = new QGroupBox(Tr("Υψόμετρο"), app);
    auto* gyl = new QGridLayout(gy);
    const char* const dyNames[] = {"από σημείο αναφοράς + Δh", "απόλυτο βάσει διαγράμματος + Δh",
                                   "σημ. αναφ. + μετατόπιση από διάγρ. + Δh", "από γραμμή αναφοράς + Δh"};
    auto* dyGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        rbDy[i] = new QRadioButton(Tr(dyNames[i]), gy);
        dyGroup->addButton(rbDy[i], i);
        gyl->addWidget(rbDy[i], i, 0, 1, 2);
    }
    edDy = new QLineEdit(gy);
    cbDyDiag = new QComboBox(gy);
    cbDySign = new QCheckBox(Tr("Αντιστροφή προσήμων διαγράμματος"), gy);
    gyl->addWidget(new QLabel(Tr("Δh"), gy), 4, 0);
    gyl->addWidget(edDy, 4, 1);
    gyl->addWidget(cbDyDiag, 5, 0, 1, 2);
    gyl->addWidget(cbDySign, 6, 0, 1, 2);
    al->addWidget(gy, 4, 2, 1, 2);
    Pages->addTab(app, Tr("Στοιχεία εφαρμογής"));

    // A change of mode fires this for the button going off as well as for the one going on. Only
    // the latter carries the new mode; the ids 0 to 2 are the values DoCalcPerSec switches on.
    connect(dxGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            DxMode = id;
        UpdateEnabled();
    });
    connect(dyGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            DyMode = id;
        UpdateEnabled();
    });
    // textEdited fires for typing but not for text set by code, which is why InitializeForm
    // assigns Dx and Dy itself besides filling the boxes.
    connect(edDx, &QLineEdit::textEdited, this, [this] { EditGetFloat(edDx, Dx, true); });
    connect(edDy, &QLineEdit::textEdited, this, [this] { EditGetFloat(edDy, Dy, true); });
    // The sign multiplies the diagram value alone, not the typed offset: with the box ticked, a
    // diagram value of 4 and Δx of 0.5 add -3.5.
    connect(cbDxSign, &QCheckBox::toggled, this, [this](bool on) { DxDiagSign = on ? -1 : 1; });
    connect(cbDySign, &QCheckBox::toggled, this, [this](bool on) { DyDiagSign = on ? -1 : 1; });
    // Entry 0 of the combo is "no diagram", so the diagram index is one less: entry 3 is diagram
    // 2. Entry 0 and an empty selection both come out negative and give nullptr. This relies on
    // FillDiagCombos adding the diagrams in index order.
    const auto diagOf = [this](QComboBox* c) -> const TDiagramma* {
        const TDiagrammata* ds = aSec ? aSec->Diagrammata() : nullptr;
        const int i = c->currentIndex() - 1;
        return ds && i >= 0 ? ds->GetDiagramma(i) : nullptr;
    };
    connect(cbDxDiag, &QComboBox::currentIndexChanged, this, [this, diagOf] { DxDiag = diagOf(cbDxDiag); });
    connect(cbDyDiag, &QComboBox::currentIndexChanged, this, [this, diagOf] { DyDiag = diagOf(cbDyDiag); });
    // The name is kept along with the code because CalcBtnClick quotes it when asking whether to
    // replace an existing line.
    connect(cbDrawingWork, &QComboBox::currentIndexChanged, this, [this] {
        if (const TErgasiaItem* w = BatchComboWork(cbDrawingWork)) {
            DrawingeCode = w->eCode();
            DrawingName = w->Name;
        }
    });
    connect(cbRefLine, &QComboBox::currentIndexChanged, this, [this] {
        if (const TErgasiaItem* w = BatchComboWork(cbRefLine))
            RefLineeCode = w->eCode();
    });
    // Ordinal boxes step over 0.
    for (const auto& ordinal : {std::pair{seRefLineNo, &RefLineNo}, {seRefPoint, &RefPointNo}})
        connect(ordinal.first, &QSpinBox::valueChanged, this, [box = ordinal.first, value = ordinal.second](int v) {
            if (v == 0) {
                // The sign of the last stored value tells the direction of travel: stepping down
                // from 1 reaches 0 and moves on to -1, stepping up from -1 reaches 0 and moves on
                // to 1.
                const int next = *value > 0 ? -1 : 1;
                *value = next;
                // This enters the handler again with the non-zero value, which takes the plain
                // path below and ends the recursion.
                box->setValue(next);
                return;
            }
            *value = v;
        });
    connect(cbShowOutlines, &QCheckBox::toggled, this, [this](bool on) {
        // Clearing and refilling would otherwise report passing selections and store their codes
        // in RefLineeCode.
        cbRefLine->blockSignals(true);
        cbRefLine->clear();
        if (aSec && aSec->Ergasies) {
            // With the outlines, the works of negative families too.
            int selected = -1;
            // The second argument of 2 and the search for code 2 below match the default that
            // InitializeForm asks for when it fills the same combo.
            for (const TErgasiaChoice& c : aSec->Ergasies->ErgasiesChoices(2, on, {}).Entries)
                if (c.Work) {
                    AddWorkItem(cbRefLine, QString::fromStdString(c.Text), static_cast<uint32_t>(c.Work->Color),
                                QVariant::fromValue(static_cast<void*>(c.Work)));
                    if (c.Work->eCode() == 2 && selected < 0)
                        selected = cbRefLine->count() - 1;
                }
            // Prefers the first work with code 2, else the last entry. An empty combo gives -1,
            // meaning no selection.
            cbRefLine->setCurrentIndex(selected >= 0 ? selected : cbRefLine->count() - 1);
        }
        cbRefLine->blockSignals(false);
        // The index change was silenced, so the code of the new selection has to be fetched by
        // hand.
        if (const TErgasiaItem* w = BatchComboWork(cbRefLine))
            RefLineeCode = w->eCode();
        // The old ordinals belonged to the previously chosen line, so both go back to the first
        // line and first point; the spin box handlers carry this into the fields.
        seRefLineNo->setValue(1);
        seRefPoint->setValue(1);
    });
}

// Refills both diagram combos and drops the chosen diagrams. The entry order must stay "none"
// first and then the diagrams by index, since the constructor's handlers turn an entry number back
// into a diagram.
void TD_MazSxediaForm::FillDiagCombos()
{
    const TDiagrammata* ds = aSec ? aSec->Diagrammata() : nullptr;
    for (QComboBox* c : {cbDxDiag, cbDyDiag}) {
        c->blockSignals(true);
        c->clear();
        c->addItem(Tr("Χωρίς διάγραμμα"));
        for (int32_t i = 0; ds && i < ds->Count(); ++i)
            c->addItem(QString::fromStdString(ds->GetDiagramma(i)->NameShort()));
        c->setCurrentIndex(0);
        c->blockSignals(false);
    }
    // With signals blocked the handlers did not run, so the pointers are reset here; otherwise
    // they could still refer to diagrams chosen from the earlier list.
    DxDiag = DyDiag = nullptr;
}

// Puts fields and controls into the same starting state. Qt signals a change only when a value
// differs, so setting a control to what it already shows would not refresh its field; the fields
// are therefore assigned directly as well.
void TD_MazSxediaForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    FillBatchWorkCombo(cbDrawingWork, aSec, 16);
    FillBatchWorkCombo(cbRefLine, aSec, 2);
    // Reads the preselected works back from the combos, so the codes match what is displayed even
    // if filling them raised no index change.
    if (const TErgasiaItem* w = BatchComboWork(cbDrawingWork)) {
        DrawingeCode = w->eCode();
        DrawingName = w->Name;
    }
    if (const TErgasiaItem* w = BatchComboWork(cbRefLine))
        RefLineeCode = w->eCode();
    RefLineNo = RefPointNo = 1;
    seRefLineNo->setValue(1);
    seRefPoint->setValue(1);
    DxMode = DyMode = 0;
    rbDx[0]->setChecked(true);
    rbDy[0]->setChecked(true);
    Dx = Dy = 0;
    EditSetFloat(edDx, 0);
    EditSetFloat(edDy, 0);
    cbDxSign->setChecked(false);
    cbDySign->setChecked(false);
    DxDiagSign = DyDiagSign = 1;
    FillDiagCombos();
    UpdateEnabled();
    FillList();
}

void TD_MazSxediaForm::UpdateEnabled()
{
    // Modes 1 and 2 are the ones whose formulas in DoCalcPerSec read a diagram. Mode 0, and height
    // mode 3 (from the reference line), do not, so their diagram controls are greyed out.
    const bool x = DxMode == 1 || DxMode == 2, y = DyMode == 1 || DyMode == 2;
    cbDxDiag->setEnabled(x);
    cbDxSign->setEnabled(x);
    cbDyDiag->setEnabled(y);
    cbDySign->setEnabled(y);
}

// Has to follow every change to the library's CList: rows are passed on as library indices, and
// CurDrawing is a bare pointer into the library. It ends by choosing the first drawing, which also
// resets the base point.
void TD_MazSxediaForm::FillList()
{
    DrawingList->blockSignals(true);
    DrawingList->clear();
    if (aSec)
        for (const auto& c : aSec->LibGfx.CList)
            DrawingList->addItem(QString::fromStdString(c->Name));
    DrawingList->blockSignals(false);
    ChooseDrawing(0);
}

// Makes the drawing at the index current, or none if the library has no such entry. The base point
// returns to 1 on each call, because a point number from another drawing would mean nothing here.
void TD_MazSxediaForm::ChooseDrawing(int32_t index)
{
    CurDrawing = aSec ? aSec->LibGfx.iCurve(index) : nullptr;
    if (!CurDrawing) {
        BasePntNo = -1;
        seBasePnt->blockSignals(true);
        seBasePnt->setRange(0, 0);
        seBasePnt->clear();
        seBasePnt->blockSignals(false);
        seBasePnt->setEnabled(false);
    } else {
        // Moving the row would fire currentRowChanged and call this method again.
        DrawingList->blockSignals(true);
        DrawingList->setCurrentRow(index);
        DrawingList->blockSignals(false);
        BasePntNo = 1;
        seBasePnt->blockSignals(true);
        // A drawing without points still gets the range 1 to 1, so BasePntNo may exceed its point
        // count; the preview and DoCalcPerSec both check for that.
        seBasePnt->setRange(1, std::max(1, CurDrawing->Count()));
        seBasePnt->setValue(1);
        seBasePnt->blockSignals(false);
        seBasePnt->setEnabled(true);
    }
    Preview->update();
}

void TD_MazSxediaForm::DeleteDrawing()
{
    if (!aSec || !CurDrawing)
        return;
    if (ShowMessageBoxEx(TranslateTextFmt("Θέλετε σίγουρα να διαγραφεί το σχέδιο#13\"%s\" από τη βιβλιοθήκη;",
                                          {CurDrawing->Name}),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    // Taken before FillList, which moves the current row to 0.
    const int row = DrawingList->currentRow();
    auto& list = aSec->LibGfx.CList;
    // The library owns the curve, so erasing it leaves CurDrawing pointing at a destroyed object
    // until FillList chooses again. Nothing may read CurDrawing in between.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == CurDrawing; }),
               list.end());
    FillList();
    // Stays at the same place in the list: deleting row 1 selects the drawing that followed it,
    // while deleting row 4 of five leaves four rows and selects row 3.
    ChooseDrawing(std::min(row, DrawingList->count() - 1));
}

// Reads the other project's drawings into a temporary library and copies them over. A file that
// cannot be opened and one that holds no drawings give the same message and false, with the
// current library unchanged.
bool TD_MazSxediaForm::ImportFromProject(const std::filesystem::path& FileName)
{
    if (!aSec)
        return false;
    std::unique_ptr<TKesFile> file;
    try {
        file = TKesFile::CreateRead(FileName);
    } catch (const std::exception&) {
        file.reset();
    }
    TLibGfx other(aSec);
    if (file)
        other.Load(*file, aSec->SecDescriptor());
    if (!file || other.Count() == 0) {
        ShowMessageBox(TranslateTextFmt("Δεν βρέθηκαν σχέδια στο αρχείο %s", {FileName.string()}), TMsgKind::Error);
        return false;
    }
    ImportLibDrawings(other, aSec->LibGfx);
    FillList();
    return true;
}

bool TD_MazSxediaForm::ImportFromText(const std::filesystem::path& FileName)
{
    if (!aSec)
        return false;
    try {
        aSec->LibGfx.ImportTxt(FileName.string());
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    FillList();
    return true;
}

// The checks and questions come before the base run so that they appear once and not per section;
// an answer of No or a cancelled dialog ends the click before any section is touched.
void TD_MazSxediaForm::CalcBtnClick()
{
    if (!aSec)
        return;
    if (!CurDrawing) {
        ShowMessageBoxEx(TranslateText("Δεν έχετε επιλέξει :") + "\r - " + TranslateText("σχέδιο για εφαρμογή"),
                         TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return;
    }
    if ((DrawingeCode == 1 || DrawingeCode == 2 || DrawingeCode == 3) &&
        ShowMessageBoxEx(TranslateTextFmt("Η υπάρχουσα γραμμή \"%s\" να αντικατασταθεί;", {DrawingName}),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    // The family stays 0 without a catalogue, so the branch below can rely on Ergasies being
    // there.
    const int32_t f = aSec->Ergasies ? aSec->Ergasies->Ergasia(DrawingeCode).fCode() : 0;
    if (f == 6 || f == 8 || f == 12) {
        TD_MazSxediaPropsDlg dlg(this);
        dlg.aErg = aSec->Ergasies.get();
        dlg.SetTab(DrawingeCode);
        // sPars must be filled before the run starts, since DoCalcPerSec passes it to
        // FixCurveParams for each line it makes.
        if (!RunPropsDialog || !RunPropsDialog(dlg) || !dlg.GetParams(sPars))
            return;
    }
    TD_DiaSelectForm::CalcBtnClick();
    if (aSec->Errors)
        aSec->Errors->AddMsg(secInfo, nullptr,
                             TranslateTextFmt("Ολοκληρώθηκε η ανάθεση σχεδίων σε %s διατομές.",
                                              {std::to_string(SelectedCount())}),
                             nullptr, -1);
}

// Places the drawing in one section. The position is worked out completely before a target line is
// touched, so a section that lacks what the chosen modes need is left as it was.
void TD_MazSxediaForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia || !CurDrawing || CurDrawing->Count() == 0 || BasePntNo < 1 || BasePntNo > CurDrawing->Count())
        return;
    TDiatomh& d = *aDia;
    // The reference can be missing only when both coordinates come from diagrams, that is DxMode 1
    // with DyMode 1. Height mode 3 needs the line itself and not just a point on it.
    const bool needsRef = DxMode == 0 || DxMode == 2 || DyMode == 0 || DyMode == 2 || DyMode == 3;
    TCurve* ref = LineOf(d, RefLineeCode, RefLineNo);
    double xr = 0, yr = 0;
    if (needsRef) {
        if (!ref || ref->Count() == 0)
            return;
        const int32_t n = ref->Count();
        // Numbered like the line ordinals, but out-of-range values are clamped instead of refused.
        // On a line of 5 points, -1 gives index 4, 9 gives 8 and is held at 4, and -9 gives -4 and
        // is held at 0.
        const int32_t k = std::clamp(RefPointNo > 0 ? RefPointNo - 1 : n + RefPointNo, 0, n - 1);
        xr = ref->GetX(k);
        yr = ref->GetY(k);
    }
    const double km = d.KmAA();
    double X = 0;
    switch (DxMode) {
    // With the axis at 0, a diagram value of 4.5, an inverted sign and Δx of 0.5, X becomes -4.
    case 1: X = d.Axes[2].X + DxDiagSign * DiagValue(DxDiag, km) + Dx; break;
    case 2: X = xr + DxDiagSign * DiagValue(DxDiag, km) + Dx; break;
    default: X = xr + Dx; break;
    }
    double H = 0;
    switch (DyMode) {
    case 1: H = DyDiagSign * DiagValue(DyDiag, km) + Dy; break;
    case 2: H = yr + DyDiagSign * DiagValue(DyDiag, km) + Dy; break;
    // Looks up the reference line's height at the X just computed, so the X switch has to come
    // first. ref is not null here because needsRef covers this mode. If the line gives no height
    // at X, the section is skipped.
    case 3: {
        ref->ReCalcLimits();
        double y = 0;
        int32_t at = 0;
        if (!ref->YatX(X, y, at, 1) || y == Undefined)
            return;
        H = y + Dy;
        break;
    }
    default: H = yr + Dy; break;
    }
    TCurve* target = nullptr;
    // Codes 1 to 3 reuse the section's existing line and other works get a new curve. Clearing has
    // to wait until here: the reference may be this very line, and its coordinates are already
    // held in xr, yr and H.
    if (DrawingeCode == 1 || DrawingeCode == 2 || DrawingeCode == 3) {
        target = LineOf(d, DrawingeCode, 1);
        target->ClearPoints();
        if (DrawingeCode == 2)
            d.MeTypikh = 0;
    } else {
        target = d.NewCurveByEKS(DrawingeCode, 3, 0);
        target->AutoRemove = false;
        target->isCompCurve = aSec && aSec->Composite();
    }
    const TLibPoint* base = CurDrawing->GetPoint(BasePntNo - 1);
    for (int32_t i = 0; i < CurDrawing->Count(); ++i) {
        const TLibPoint* p = CurDrawing->GetPoint(i);
        // Shifts the drawing without scaling or turning it, so that the base point lands on (X,
        // H). With the base at (2, 1) and a target of (10, 100), the point (3, 1.5) goes to (11,
        // 100.5).
        target->NewPoint(-1, spPoint, p->X + X - base->X, p->Y + H - base->Y, 0);
    }
    // Orientation depends on the whole outline, so this waits for the last point; the parameters
    // are then applied to the finished line.
    target->MakeClockWise();
    FixCurveParams(d, sPars, *target);
}

}  // namespace vialtro
