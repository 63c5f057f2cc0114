#include "terrain/ui/platform_ground_dlg.h"

#include "core/error.h"
#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/text_file_lines.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/qt/save_file_dialog.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "terrain/validation/terrain_progress_panel.h"
#include "ui/controls/grid_extra.h"
#include "ui/controls/numeric_edit.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace vialtro {

namespace {

QString U(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Edits show and files keep two decimals.
constexpr int32_t Decimals = 2;

}  // namespace

TPlatformGroundDlg::TPlatformGroundDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("PlatformGroundDlg");
    setWindowTitle(U("Πλατεία Ανεμογεννήτριας"));
    auto* box = new QVBoxLayout(this);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbAsciiIn = new QToolButton(this);
    tbAsciiIn->setObjectName("tbAsciiIn");
    tbAsciiIn->setText(U("Αρχείο"));
    tbAsciiIn->setPopupMode(QToolButton::InstantPopup);
    AsciiMenu = new QMenu(tbAsciiIn);
    miAsciiIn = AsciiMenu->addAction(U("Ανάκτηση στοιχείων"));
    miAsciiIn->setObjectName("miAsciiIn");
    miAsciiOut = AsciiMenu->addAction(U("Αποθήκευση στοιχείων"));
    miAsciiOut->setObjectName("miAsciiOut");
    AsciiMenu->addSeparator();
    miShmeiaOut = AsciiMenu->addAction(U("Εξαγωγή σημείων"));
    miShmeiaOut->setObjectName("miShmeiaOut");
    tbAsciiIn->setMenu(AsciiMenu);
    tbGround = new QToolButton(this);
    tbGround->setObjectName("tbGround");
    tbGround->setText(U("Δημιουργία εδάφους"));
    tbCalc = new QToolButton(this);
    tbCalc->setObjectName("tbCalc");
    tbCalc->setText(U("Υπολογισμός  σημείων"));
    bar->addWidget(tbAsciiIn);
    bar->addWidget(tbGround);
    bar->addWidget(tbCalc);
    box->addWidget(bar);

    const auto edit = [this](const char* Name, const char* Hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(Name);
        if (Hint)
            e->setToolTip(U(Hint));
        connect(e, &QLineEdit::textEdited, this, [this, e] { eChange(e); });
        return e;
    };
    const auto row = [](QGridLayout* Grid, int Row, int Col, const char* Label, QLineEdit* E) {
        Grid->addWidget(new QLabel(U(Label), E->parentWidget()), Row, Col);
        Grid->addWidget(E, Row, Col + 1);
    };

    box->addWidget(new QLabel(U("Σημείο περιστροφής πλατείας"), this));
    auto* top = new QHBoxLayout;
    auto* coords = new QGroupBox(U("Συντεταγμένες σημείου περιστροφής πλατείας"), this);
    auto* cg = new QGridLayout(coords);
    ex = edit("ex", nullptr);
    ey = edit("ey", nullptr);
    ez = edit("ez", nullptr);
    row(cg, 0, 0, "X", ex);
    row(cg, 1, 0, "Y", ey);
    row(cg, 2, 0, "Z", ez);
    top->addWidget(coords);
    auto* offset = new QGroupBox(U("Μετατόπιση από την Πάνω Αριστερή γωνία (Σημείο 1)"), this);
    auto* og = new QGridLayout(offset);
    exo = edit("exo", nullptr);
    eyo = edit("eyo", nullptr);
    eAngle = edit("eAngle", nullptr);
    row(og, 0, 0, "Δεξιά (m)", exo);
    row(og, 1, 0, "Κάτω (m)", eyo);
    row(og, 2, 0, "Γωνία (ο)", eAngle);
    // The corners do not turn with the angle: it is kept, not edited.
    eAngle->setEnabled(false);
    top->addWidget(offset);
    box->addLayout(top);

    box->addWidget(new QLabel(U("Χαρακτηριστικά Πλατείας"), this));
    auto* dims = new QGridLayout;
    ewl = edit("ewl", "Πλάτος της αριστερής ημιπλατείας.");
    eh = edit("eh", "Ο άξονας της πλατείας (Υ απόσταση 2ου - 5ου σημείου).");
    ewr = edit("ewr", "Πλάτος της δεξιάς ημιπλατείας.");
    ekl = edit("ekl", "Θετική όταν το εξωτερικό άκρο είναι χαμηλότερα.");
    ek = edit("ek", "Θετική όταν το κάτω (5ο) σημείο είναι χαμηλότερα από το πάνω (2ο).");
    ekr = edit("ekr", "Θετική όταν το εξωτερικό άκρο είναι χαμηλότερα");
    row(dims, 0, 0, "Πλάτος Αρ. (m)", ewl);
    row(dims, 0, 2, "Μήκος Άξονα (m)", eh);
    row(dims, 0, 4, "Πλάτος Δεξ. (m)", ewr);
    row(dims, 1, 0, "Επίκλιση Αρ. (%)", ekl);
    row(dims, 1, 2, "Kλίση Άξονα (%)", ek);
    row(dims, 1, 4, "Επίκλιση Δεξ. (%)", ekr);
    box->addLayout(dims);

    box->addWidget(new QLabel(U("Σημεία Πλατείας"), this));
    g = new TGridExtra(this);
    g->setObjectName("g");
    g->SetColCount(4);
    g->SetRowCount(7);
    g->SetEnableInsDel(false);
    g->EditCells = false;
    g->Decimals = Decimals;
    g->ColKind = {geCellKind::geInteger, geCellKind::geReal, geCellKind::geReal, geCellKind::geReal};
    g->ColRW.assign(4, false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setToolTip(U("Η φορά διαγραφής των σημείων είναι ωρολογιακή, με 1ο το πάνω aριστερά και 6ο το κάτω αριστερά."));
    g->SetCells(0, 0, "No");
    g->SetCells(1, 0, "X");
    g->SetCells(2, 0, "Y");
    g->SetCells(3, 0, "Z");
    g->verticalHeader()->setMinimumWidth(27);
    for (int32_t c = 1; c < 4; ++c)
        g->setColumnWidth(c - 1, 100);
    g->InitializeCols();
    // Every row shown: the table has no scroll bars.
    g->setMinimumHeight(g->horizontalHeader()->sizeHint().height() + 6 * g->verticalHeader()->defaultSectionSize() +
                        2 * g->frameWidth() + 2);
    box->addWidget(g, 1);

    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(U("Εντάξει"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    box->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(tbCalc, &QToolButton::clicked, this, [this] { tbCalcClick(); });
    connect(tbGround, &QToolButton::clicked, this, [this] { tbGroundClick(); });
    connect(miAsciiIn, &QAction::triggered, this, [this] { miAsciiInClick(); });
    connect(miAsciiOut, &QAction::triggered, this, [this] { miAsciiOutClick(); });
    connect(miShmeiaOut, &QAction::triggered, this, [this] { miShmeiaOutClick(); });

    // The defaults into the edits, and their corners.
    TPlatformGround defaults;
    const std::array<QLineEdit*, 12> edits = Edits();
    const std::array<double*, 12> values = PlatformParameters(defaults);
    for (size_t i = 0; i < edits.size(); ++i)
        EditSetFloat(edits[i], *values[i], Decimals);
    tbCalcClick();
    g->clearSelection();
    g->setCurrentItem(nullptr);
}

TPlatformGroundDlg::~TPlatformGroundDlg() = default;

std::array<QLineEdit*, 12> TPlatformGroundDlg::Edits() const
{
    return {ex, ey, ez, exo, eyo, eAngle, ewl, eh, ewr, ekr, ek, ekl};
}

void TPlatformGroundDlg::eChange(QLineEdit* Edit)
{
    double value = 0;
    EditGetFloat(Edit, value, true);
}

void TPlatformGroundDlg::ReadEdits()
{
    const std::array<QLineEdit*, 12> edits = Edits();
    const std::array<double*, 12> values = PlatformParameters(Platform);
    for (size_t i = 0; i < edits.size(); ++i) {
        double v = 0;
        EditGetFloat(edits[i], v, true);
        *values[i] = v;
    }
}

void TPlatformGroundDlg::ShowPoints()
{
    for (int32_t r = 1; r <= 6; ++r) {
        g->SetCell(0, r, r);
        g->SetCell(1, r, Platform.p[static_cast<size_t>(r)].X);
        g->SetCell(2, r, Platform.p[static_cast<size_t>(r)].Y);
        g->SetCell(3, r, Platform.p[static_cast<size_t>(r)].Z);
    }
}

void TPlatformGroundDlg::tbCalcClick()
{
    ReadEdits();
    Platform.Calculate();
    ShowPoints();
}

TTerrain* TPlatformGroundDlg::tbGroundClick()
{
    auto* set = Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
    if (!set)
        return nullptr;
    TTerrain& t = CreatePlatformTerrain(*set, Platform);
    if (Grx) {
        TGrxTerrainWorkView view(*Grx);
        TriangulateTerrain(t, &view, true);
        Grx->ClearZSearchSeed();
        Grx->ChangeWorld();
    } else {
        TriangulateTerrain(t, nullptr, true);
    }
    return &t;
}

std::string TPlatformGroundDlg::Choose(bool Save, const std::string& Filter, const std::string& DefaultExt)
{
    if (ChooseFile)
        return ChooseFile(Save, Filter, DefaultExt);
    QFileDialog dialog(this, QString::fromStdString(TranslateText("Επιλογή αρχείου")), QString(),
                       QString::fromStdString(QtFilterText(Filter)));
    if (Save)
        return AskFileToWrite(dialog).toStdString();
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().front().toStdString();
    return {};
}

bool TPlatformGroundDlg::LoadParameters(const std::string& FileName)
{
    try {
        const std::vector<std::string> lines =
            SplitTextLines(TextOfFileBytes(ReadFileBytes(FileName, 1 << 20), false));
        std::array<double, 12> values{};
        ReadPlatformParameterLines(lines, FileName, values);
        const std::array<QLineEdit*, 12> edits = Edits();
        for (size_t i = 0; i < edits.size(); ++i)
            EditSetFloat(edits[i], values[i], Decimals);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    tbCalcClick();
    return true;
}

void TPlatformGroundDlg::SaveParameters(const std::string& FileName) const
{
    std::vector<std::string> lines;
    for (QLineEdit* e : Edits())
        lines.push_back(e->text().toStdString());
    WriteFileBytes(FileName, TextFileLinesBytes(lines, false));
}

void TPlatformGroundDlg::SavePoints(const std::string& FileName) const { g->SaveToCsv(FileName); }

void TPlatformGroundDlg::miAsciiInClick()
{
    const std::string name = Choose(false, FilterText, ".txt");
    if (!name.empty())
        LoadParameters(name);
}

void TPlatformGroundDlg::miAsciiOutClick()
{
    const std::string name = Choose(true, FilterText, ".txt");
    if (name.empty())
        return;
    try {
        SaveParameters(name);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void TPlatformGroundDlg::miShmeiaOutClick()
{
    const std::string name = Choose(true, FilterCsvTextAll, ".csv");
    if (name.empty())
        return;
    try {
        SavePoints(name);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

}  // namespace vialtro
