// The DXF import dialog: the pre-processing pass when it first shows, the
// layer lists per kind of data, the options and the import pass on OK.
#include "plan/ui/dxf_in_form.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "terrain/dxf_in/dxf_in.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace vialtro {

namespace {

// Runs a DXF import in two passes of the same reader, with the user's choices in between. The
// first pass starts once the dialog is on screen and gathers the layers with a weight per kind of
// data; these weights decide which check boxes are enabled and how the layer lists are sorted. On
// OK the choices are copied to the reader and to the program settings, and the second pass
// imports. UpdateControls is the one place that derives the enabled state of the choices, and it
// keeps OK and Cancel off while a pass runs. DXFin must have its file name before the dialog is
// shown.
QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

// Writes up to 15 significant digits with a '.', whatever the system's locale, so that ReadNumber
// can take the text back: 0.1 is shown as 0.1.
QString NumberText(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
}

// The text as a number with '.'; false when it is not one.
bool ReadNumber(const QString& text, double& v)
{
    const std::string s = text.trimmed().toStdString();
    std::string_view t = s;
    // from_chars does not accept a leading plus sign, so it is dropped first; the text may then be
    // empty, which the next test refuses.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    if (t.empty())
        return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // The whole text must be used up: "1,5" stops at the comma and is refused, although v has then
    // already become 1, so v counts only when the result is true. The last test turns away "inf"
    // and "nan", which from_chars accepts.
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v);
}

QCheckBox* Check(QWidget* owner, const char* name, const char* caption)
{
    auto* c = new QCheckBox(Tr(caption), owner);
    c->setObjectName(name);
    return c;
}

QComboBox* Combo(QWidget* owner, const char* name)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(name);
    // The list's width follows these 16 characters and not its longest entry, so long layer names
    // don't widen the dialog.
    c->setMinimumContentsLength(16);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

}  // namespace

// Builds the controls, connects them and ends with FormShow, so the dialog starts in its locked
// state. No file is read here; that waits for the first show.
TDxfInForm::TDxfInForm(QWidget* AOwner, TProject* aErgo, TProjectView* aGrx)
    : QDialog(AOwner), Ergo(aErgo), Grx(aGrx), DXFin(std::make_unique<TDXFin>(aErgo, aGrx))
{
    setObjectName("DxfInForm");
    setWindowTitle(Tr("Εισαγωγή από DXF"));
    auto* top = new QVBoxLayout(this);

    pcPageControl = new QTabWidget(this);
    pcPageControl->setObjectName("pcPageControl");
    tsTerrain = new QWidget(pcPageControl);
    tsTerrain->setObjectName("tsTerrain");
    tsLand = new QWidget(pcPageControl);
    tsLand->setObjectName("tsLand");
    pcPageControl->addTab(tsTerrain, Tr("Έδαφος"));
    pcPageControl->addTab(tsLand, Tr("Κτήματα"));
    top->addWidget(pcPageControl);

    auto* terrain = new QVBoxLayout(tsTerrain);
    GroupBox2 = new QGroupBox(Tr("Δημιουργία από POINT"), tsTerrain);
    GroupBox2->setObjectName("GroupBox2");
    auto* points = new QGridLayout(GroupBox2);
    cbPoints = Check(GroupBox2, "cbPoints", "Δημιουργία σημείων");
    coLayerPoints = Combo(GroupBox2, "coLayerPoints");
    cbPointHeights = Check(GroupBox2, "cbPointHeights", "Υψόμετρα");
    coLayerPointHeights = Combo(GroupBox2, "coLayerPointHeights");
    cbPointNames = Check(GroupBox2, "cbPointNames", "Ονόματα");
    coLayerPointNames = Combo(GroupBox2, "coLayerPointNames");
    cbMaxTextDistance = Check(GroupBox2, "cbMaxTextDistance", "Μέγιστη απόσταση κειμένου");
    edMaxTextDistance = new QLineEdit(GroupBox2);
    edMaxTextDistance->setObjectName("edMaxTextDistance");
    lbPointTextMatching = new QLabel(Tr("Μέθοδος αντιστοίχησης"), GroupBox2);
    lbPointTextMatching->setObjectName("lbPointTextMatching");
    coPointTextMatching = Combo(GroupBox2, "coPointTextMatching");
    // The position of an entry is the value bnOkClick stores in PointTextMatching: 0 for the order
    // of appearance, 1 for the nearest text. Reordering the entries changes the import.
    coPointTextMatching->addItems({Tr("Σειρά αναφοράς"), Tr("Πλησιέστερο TEXT")});
    lbPointTextMatching->setBuddy(coPointTextMatching);
    points->addWidget(cbPoints, 0, 0);
    points->addWidget(coLayerPoints, 0, 1);
    points->addWidget(cbPointHeights, 1, 0);
    points->addWidget(coLayerPointHeights, 1, 1);
    points->addWidget(cbPointNames, 2, 0);
    points->addWidget(coLayerPointNames, 2, 1);
    points->addWidget(cbMaxTextDistance, 3, 0);
    points->addWidget(edMaxTextDistance, 3, 1);
    points->addWidget(lbPointTextMatching, 4, 0);
    points->addWidget(coPointTextMatching, 4, 1);
    points->setColumnStretch(1, 1);
    terrain->addWidget(GroupBox2);

    GroupBox3 = new QGroupBox(Tr("Δημιουργία από POLYLINE"), tsTerrain);
    GroupBox3->setObjectName("GroupBox3");
    auto* lines = new QGridLayout(GroupBox3);
    cbBreaklines = Check(GroupBox3, "cbBreaklines", "Δημιουργία σημείων");
    coLayerBreaklines = Combo(GroupBox3, "coLayerBreaklines");
    cbMinPointAngle = Check(GroupBox3, "cbMinPointAngle", "Ελάχιστη απόκλιση σημείων");
    edMinPointAngle = new QLineEdit(GroupBox3);
    edMinPointAngle->setObjectName("edMinPointAngle");
    cbLoadPOB = Check(GroupBox3, "cbLoadPOB", "Δημιουργία ΓΑΚ");
    lines->addWidget(cbBreaklines, 0, 0);
    lines->addWidget(coLayerBreaklines, 0, 1);
    lines->addWidget(cbMinPointAngle, 1, 0);
    lines->addWidget(edMinPointAngle, 1, 1);
    lines->addWidget(cbLoadPOB, 2, 0, 1, 2);
    lines->setColumnStretch(1, 1);
    terrain->addWidget(GroupBox3);

    auto* faces = new QHBoxLayout;
    cbTriangles = Check(tsTerrain, "cbTriangles", "Δημιουργία τριγώνων");
    coLayerTriangles = Combo(tsTerrain, "coLayerTriangles");
    faces->addWidget(cbTriangles);
    faces->addWidget(coLayerTriangles, 1);
    terrain->addLayout(faces);
    terrain->addStretch(1);

    auto* land = new QVBoxLayout(tsLand);
    GroupBox1 = new QGroupBox(Tr("Ενότητες"), tsLand);
    GroupBox1->setObjectName("GroupBox1");
    auto* landRow = new QHBoxLayout(GroupBox1);
    cbLand = Check(GroupBox1, "cbLand", "Κτήματα");
    coLayerLand = Combo(GroupBox1, "coLayerLand");
    landRow->addWidget(cbLand);
    landRow->addWidget(coLayerLand, 1);
    land->addWidget(GroupBox1);
    land->addStretch(1);

    auto* options = new QHBoxLayout;
    cbImportDrawing = Check(this, "cbImportDrawing", "Εισαγωγή σχεδίου");
    cbSortLayers = Check(this, "cbSortLayers", "Ταξινόμηση ενοτήτων");
    options->addWidget(cbImportDrawing);
    options->addWidget(cbSortLayers);
    options->addStretch(1);
    top->addLayout(options);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bnOk = new QPushButton(Tr("ΟΚ"), this);
    bnOk->setObjectName("bnOk");
    bnOk->setDefault(true);
    bnCancel = new QPushButton(Tr("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    top->addLayout(buttons);

    pbProgressBar = new QProgressBar(this);
    pbProgressBar->setObjectName("pbProgressBar");
    pbProgressBar->setRange(0, 1100);
    pbProgressBar->setTextVisible(false);
    top->addWidget(pbProgressBar);

    // The position is cut to the bar's range of 0 to 1100. A pass holds the event loop until it
    // returns, so the bar is painted at once; an ordinary update would not show until the pass is
    // over.
    DXFin->OnProgress = [this](int32_t position) {
        pbProgressBar->setValue(std::clamp(position, 0, 1100));
        pbProgressBar->repaint();
    };

    // Connected only after the controls exist. Each of these boxes governs others, and the handler
    // works out the whole enabled state again instead of tracking what changed.
    for (QCheckBox* c : {cbPoints, cbPointHeights, cbPointNames, cbMaxTextDistance, cbTriangles, cbBreaklines,
                         cbMinPointAngle, cbLoadPOB, cbLand})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateControls(true); });
    // The entries' text depends on the sort box, so the lists are built again; this also puts each
    // of them back on its first entry.
    for (QCheckBox* c : {cbSortLayers, cbImportDrawing})
        connect(c, &QCheckBox::toggled, this, [this] { FillLayerCombos(); });
    connect(bnOk, &QPushButton::clicked, this, [this] { bnOkClick(); });
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormShow();
}

// Defined here, where TDXFin is a complete type, which destroying the reader held by DXFin
// requires.
TDxfInForm::~TDxfInForm() = default;

void TDxfInForm::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    if (!FShown) {
        FShown = true;
        // A timer of zero length lets the show event finish and the window appear before the long
        // first pass begins. FShown keeps a later show from starting it again.
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
}

// Puts the dialog into its state before the first pass: nothing ticked, the lists empty, the
// options from the program settings, and the controls off until FormActivate has read the file.
void TDxfInForm::FormShow()
{
    DXFin->PreProcessed = false;
    pcPageControl->setCurrentWidget(tsTerrain);
    for (QCheckBox* c : {cbPoints, cbPointHeights, cbPointNames, cbTriangles, cbBreaklines, cbLand}) {
        // Without the blocker, clearing a ticked box would run UpdateControls(true) and enable OK
        // before the file has been read.
        const QSignalBlocker block(c);
        c->setChecked(false);
    }
    for (QComboBox* c : {coLayerPoints, coLayerPointHeights, coLayerPointNames, coLayerTriangles, coLayerBreaklines,
                         coLayerLand})
        c->clear();
    {
        const QSignalBlocker a(cbMaxTextDistance), b(cbMinPointAngle), c(cbSortLayers);
        cbMaxTextDistance->setChecked(DxfMaxTextDistanceUsed);
        cbMinPointAngle->setChecked(DxfMinPointAngleUsed);
        cbSortLayers->setChecked(DxfSortLayers);
    }
    edMaxTextDistance->setText(NumberText(DxfMaxTextDistance));
    edMinPointAngle->setText(NumberText(DxfMinPointAngle));
    UpdateControls(false);
}

// The first pass: reads the file for its layers without importing, then fills and enables the
// dialog. It does nothing once a pass has succeeded.
void TDxfInForm::FormActivate()
{
    if (DXFin->PreProcessed)
        return;
    // This flag makes ImportDXFInner gather instead of import. It is cleared on both ways out, so
    // that a failure does not leave the reader in this mode.
    DXFin->PreProcessing = true;
    try {
        DXFin->ImportDXFInner(DXFin->FileName);
    } catch (const std::exception& e) {
        DXFin->PreProcessing = false;
        pbProgressBar->setValue(0);
        ShowMessageBox(e.what(), TMsgKind::Error);
        // After a failed read the choices and OK stay off as FormShow left them; Cancel alone is
        // switched on here so that the dialog can be closed.
        bnCancel->setEnabled(true);
        return;
    }
    DXFin->PreProcessing = false;
    FindExistingClasses();
    UpdateControls(true);
    coPointTextMatching->setCurrentIndex(0);
    pbProgressBar->setValue(0);
    // Set last, so that a failed pass does not count as done.
    DXFin->PreProcessed = true;
}

void TDxfInForm::FindExistingClasses()
{
    // A kind of data exists when at least one layer has a weight above 0 for it.
    for (size_t j = 0; j < 5; ++j)
        DXFin->ExistsClass[j] = std::any_of(DXFin->DxfLayer.begin(), DXFin->DxfLayer.end(),
                                            [j](const TDxfLayer& l) { return l.Value[j] > 0; });
    // Heights and names are texts attached to points, so without points they count as missing.
    // Their weights are cleared too, or the sorted lists would still rank layers by them.
    for (size_t j : {size_t(1), size_t(2)}) {
        DXFin->ExistsClass[j] = DXFin->ExistsClass[j] && DXFin->ExistsClass[0];
        if (!DXFin->ExistsClass[j])
            for (TDxfLayer& l : DXFin->DxfLayer)
                l.Value[j] = 0;
    }
    FillLayerCombos();
}

void TDxfInForm::FillLayerCombos()
{
    FillLayerCombo(dxcPoints, *coLayerPoints);
    FillLayerCombo(dxcHeights, *coLayerPointHeights);
    FillLayerCombo(dxcNames, *coLayerPointNames);
    FillLayerCombo(dxcTriangles, *coLayerTriangles);
    FillLayerCombo(dxcBreaklines, *coLayerBreaklines);
    // Land is drawn with the same polylines as the breaklines and has no weight of its own, so its
    // list is ranked by theirs.
    FillLayerCombo(dxcBreaklines, *coLayerLand);
    // During the first pass PreProcessed is not yet set when the lists are filled, so a non-empty
    // layer table also counts as ready.
    UpdateControls(DXFin->PreProcessed || !DXFin->DxfLayer.empty());
}

// Unsorted, the list shows plain names in the reader's order. Sorted, the heaviest layer for the
// given kind comes first, with its share in front of the name.
void TDxfInForm::FillLayerCombo(int Hint, QComboBox& Combo)
{
    Combo.clear();
    const auto& layers = DXFin->DxfLayer;
    if (!cbSortLayers->isChecked()) {
        for (const TDxfLayer& l : layers)
            Combo.addItem(QString::fromStdString(l.Name));
    } else {
        const auto h = static_cast<size_t>(Hint);
        const double sum = std::accumulate(layers.begin(), layers.end(), 0.0,
                                           [h](double s, const TDxfLayer& l) { return s + l.Value[h]; });
        std::vector<size_t> order(layers.size());
        // Positions are sorted instead of the layers themselves, because the six lists share one
        // layer table, each with its own order. Layers of equal weight keep the reader's order.
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return layers[a].Value[h] > layers[b].Value[h]; });
        for (size_t i : order) {
            // The share is scaled to 0 to 9 and so is one digit wide: weights 30 and 10 add up to
            // 40 and give 6.75 and 2.25, shown as 7 and 2. A sum of 0 gives 0 and avoids the
            // division.
            const int weight = sum > 0 ? static_cast<int>(std::nearbyint(9.0 * layers[i].Value[h] / sum)) : 0;
            // One digit and " : " make a prefix of exactly four characters, which bnOkClick cuts
            // off to get the layer's name back.
            Combo.addItem(QString("%1 : %2").arg(weight).arg(QString::fromStdString(layers[i].Name)));
        }
    }
    if (Combo.count() > 0)
        Combo.setCurrentIndex(0);
}

// State false turns the choices off for a pass; true enables what the file's contents and the
// ticked boxes allow. Ticks are never changed here, so a disabled box may still be ticked and
// readers of the form have to allow for that.
void TDxfInForm::UpdateControls(bool State)
{
    const auto& exists = DXFin->ExistsClass;
    cbPoints->setEnabled(State && exists[dxcPoints]);
    // Read after cbPoints was enabled or disabled just above, since heights and names depend on
    // that new state. Moving this up would use the state of the previous call.
    const bool points = cbPoints->isEnabled() && cbPoints->isChecked();
    cbPointHeights->setEnabled(points && exists[dxcHeights]);
    cbPointNames->setEnabled(points && exists[dxcNames]);
    cbTriangles->setEnabled(State && exists[dxcTriangles]);
    cbBreaklines->setEnabled(State && exists[dxcBreaklines]);
    cbLand->setEnabled(State && exists[dxcBreaklines]);
    const auto list = [State](QComboBox* combo, QCheckBox* box) {
        combo->setEnabled(State && box->isEnabled() && box->isChecked());
    };
    list(coLayerPoints, cbPoints);
    list(coLayerPointHeights, cbPointHeights);
    list(coLayerPointNames, cbPointNames);
    list(coLayerTriangles, cbTriangles);
    list(coLayerBreaklines, cbBreaklines);
    list(coLayerLand, cbLand);
    // The text distance and the matching method matter only when points are made and at least one
    // kind of text is attached to them.
    const bool texts = State && cbPoints->isChecked() && (cbPointHeights->isChecked() || cbPointNames->isChecked());
    cbMaxTextDistance->setEnabled(texts);
    lbPointTextMatching->setEnabled(texts);
    coPointTextMatching->setEnabled(texts);
    edMaxTextDistance->setEnabled(texts && cbMaxTextDistance->isChecked());
    cbMinPointAngle->setEnabled(State && cbBreaklines->isChecked());
    cbLoadPOB->setEnabled(State && cbBreaklines->isChecked());
    edMinPointAngle->setEnabled(State && cbBreaklines->isChecked() && cbMinPointAngle->isChecked());
    cbSortLayers->setEnabled(State);
    bnOk->setEnabled(State);
    // Cancel is off as well during a pass, so after a failure the caller has to enable it again.
    bnCancel->setEnabled(State);
}

// Checks the numbers, hands the choices to the reader and the settings, then imports. The dialog
// closes only if the import throws nothing.
void TDxfInForm::bnOkClick()
{
    // Both numbers first: a bad one changes nothing.
    double maxText = 0, minAngle = 0;
    for (QLineEdit* edit : {edMaxTextDistance, edMinPointAngle}) {
        double& target = edit == edMaxTextDistance ? maxText : minAngle;
        // Both edits are tested even if their check boxes are off, so a bad text in a disabled
        // edit also stops the import. The first bad one gets the focus with its text selected.
        if (!ReadNumber(edit->text(), target)) {
            ShowMessageBox(TranslateText("Πρέπει να εισάγετε αριθμό"), TMsgKind::Error);
            edit->setFocus();
            edit->selectAll();
            return;
        }
    }
    TDXFin& r = *DXFin;
    r.ImportDrawing = cbImportDrawing->isChecked();
    r.LoadPOB = cbLoadPOB->isChecked();
    // Heights and names also ask for the points box, because their ticks survive when points are
    // switched off. The last entry, land, stays false here; ImportDXF passes its tick separately.
    r.ImportClass = {cbPoints->isChecked(), cbPoints->isChecked() && cbPointHeights->isChecked(),
                     cbPoints->isChecked() && cbPointNames->isChecked(), cbTriangles->isChecked(),
                     cbBreaklines->isChecked(), false};
    r.PointTextMatching = coPointTextMatching->currentIndex();
    // The order must match ImportClass, since the same index pairs a kind with its layer.
    const QComboBox* lists[6] = {coLayerPoints, coLayerPointHeights, coLayerPointNames, coLayerTriangles,
                                 coLayerBreaklines, coLayerLand};
    for (size_t i = 0; i < 6; ++i) {
        QString text = lists[i]->currentText();
        // Drops the weight in front of the name: "7 : ROAD" becomes "ROAD". An empty list gives an
        // empty text either way.
        if (cbSortLayers->isChecked())
            text = text.mid(4);
        r.ImportClassLayer[i] = text.toStdString();
    }
    // The settings take the choices before the import runs, so they are kept for the next dialog
    // even if the import fails.
    DxfMaxTextDistanceUsed = cbMaxTextDistance->isChecked();
    DxfMaxTextDistance = maxText;
    DxfMinPointAngleUsed = cbMinPointAngle->isChecked();
    DxfMinPointAngle = minAngle;
    DxfSortLayers = cbSortLayers->isChecked();
    r.MaxTextDistanceUsed = DxfMaxTextDistanceUsed;
    r.MaxTextDistance = DxfMaxTextDistance;
    r.MinPointAngleUsed = DxfMinPointAngleUsed;
    r.MinPointAngle = DxfMinPointAngle;
    UpdateControls(false);
    try {
        ImportDXF();
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        // After a failed import the dialog stays open with its choices in place, so the user can
        // change them and press OK again.
        UpdateControls(true);
        return;
    }
    accept();
}

// The second pass over the same file. Exceptions are left to bnOkClick, which reports them.
void TDxfInForm::ImportDXF()
{
    DXFin->cbLand_Checked = cbLand->isChecked();
    DXFin->coLayerLand_Text = coLayerLand->currentText().toStdString();
    // With the flag off, the call that gathered layers in FormActivate now imports the chosen
    // data.
    DXFin->PreProcessing = false;
    DXFin->ImportDXFInner(DXFin->FileName);
    // Data left out is a warning, not a failure: the import stands and the dialog still closes
    // with OK.
    if (const std::string left = DXFin->LeftOutText(); !left.empty())
        ShowMessageBox(left, TMsgKind::Warning);
}

}  // namespace vialtro
