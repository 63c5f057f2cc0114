// The road print preferences dialog: rows of line and text options, the
// road list, the road's switches and its vertex-table symbols, moved
// between the controls and the roads as the user goes from road to road.
#include "road/road.h"

#include "plan/ui/print_road_prefs_form.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "document/undo.h"
#include "ui/line_edit_numbers.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"
#include "road/road_print_options.h"
#include "road/road_stream.h"
#include "ui/controls/vialtro_selectors.h"
#include "ui/screen_fit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {

// Translates at the moment of the call, so RowDescriptions can hold plain literals and
// FillVertexTableList turns them into the current language each time it fills the table.
QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }
// fromStdString and toStdString both work in UTF-8, so the Greek names, layers and symbols go from
// the options to the controls and back unchanged.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The row descriptions of the three vertex-table groups, in row order.
const std::array<std::vector<const char*>, 3> RowDescriptions{{
    {"Ταχύτητα Μελέτης", "Συντεταγμένη Χ", "Συντεταγμένη Υ", "Γωνία β", "Γωνία γ", "Ακτίνα", "Χιλιομετρική θέση Δ",
     "Απόσταση ΚΔ", "Απόσταση ΑΩΔΩ'Α'", "Απόσταση ΩΩ'", "Μήκος κλωθοειδούς", "Παράμετρος κλωθ.", "Εκτροπή",
     "Απόσταση ΚΑ", "Απόσταση ΑΩΔ", "Απόσταση ΩΔ"},
    {"Ταχύτητα Μελέτης", "Συντεταγμένη Χ", "Συντεταγμένη Υ", "Γωνία β", "Γωνία γ", "Ακτίνα", "Χιλιομετρική θέση",
     "Απόσταση ΚΔ", "Απόσταση ΑΩΔΩ'Α'", "Απόσταση ΩΩ'", "Μήκος κλωθοειδούς", "Παράμετρος κλωθ.", "Εκτροπή",
     "Απόσταση ΚΑ"},
    {"Ταχύτητα Μελέτης", "Συντεταγμένη Χ", "Συντεταγμένη Υ", "Γωνία β", "Γωνία γ", "Ακτίνα", "Γωνία",
     "Χιλιομετρική θέση Δ", "Απόσταση ΚΔ", "Απόσταση ΑΩΔΩ'Α'", "Απόσταση ΩΩ'", "Ακτίνα", "Γωνία", "Παρέκκλιση",
     "Μήκος τόξου", "Απόσταση ΚΑ"},
}};

QLineEdit* Edit(QWidget* Owner, int Width)
{
    auto* e = new QLineEdit(Owner);
    e->setFixedWidth(Width);
    return e;
}

// The first real row (after the symmetric-only ones) that has entry and exit
// symbols.
int FirstInOutRow(const TSymbolGroup& G)
{
    // lblSymm has an entry for every table row, while lblIn covers only the last ones, so the
    // difference in sizes is the offset between them. With 16 rows and 10 entry symbols this gives
    // 6: row 6 uses lblIn[0] and row 15 uses lblIn[9].
    return static_cast<int>(G.lblSymm.size()) - static_cast<int>(G.lblIn.size());
}

}  // namespace

// ---- TPriorityEditor ---------------------------------------------------------------

TPriorityEditor::TPriorityEditor(QWidget* Parent) : QFrame(Parent)
{
    setObjectName("PriorityEditor");
    Numberedit = new QLineEdit(this);
    Numberedit->setObjectName("Numberedit");
    // The frame sees the line edit's keys and loss of focus before the line edit does; eventFilter
    // relies on this to decide when an edit ends.
    Numberedit->installEventFilter(this);
    hide();
}

// The caller places the frame and calls SetValue first; the line edit then fills the frame, takes
// the focus and has its text selected, so typing replaces the old symbol. FLeaving is cleared
// before the frame shows, otherwise Leave would ignore the end of this edit.
void TPriorityEditor::Execute()
{
    Numberedit->setGeometry(0, 0, width(), height());
    FLeaving = false;
    show();
    raise();
    Numberedit->setFocus();
    Numberedit->selectAll();
}

void TPriorityEditor::SetValue(const QString& Value)
{
    // Kept apart from the line edit's text so that Escape can put the starting value back.
    FValue = Value;
    Numberedit->setText(Value);
}

QString TPriorityEditor::GetValue() const { return Numberedit->text(); }

// Ends an edit once, however it was ended. Hiding the frame takes the focus from the line edit,
// and that FocusOut leads straight back here; FLeaving and the isHidden test stop the second pass,
// so OnExit runs one time for each Execute.
void TPriorityEditor::Leave()
{
    if (FLeaving || isHidden())
        return;
    FLeaving = true;
    hide();
    if (OnExit)
        OnExit();
}

// Tab, Backtab, Return, Enter and Escape end the edit, as does losing the focus. The keys are
// swallowed by returning true: passed on, Enter could press the dialog's default OK button, Escape
// would cancel the whole dialog and Tab would move the focus elsewhere.
bool TPriorityEditor::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Numberedit) {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter ||
                key == Qt::Key_Escape) {
                // Escape also goes through Leave and OnExit, where EndCellEdit copies the editor's
                // text into the cell. Restoring the starting text first makes that copy change
                // nothing.
                if (key == Qt::Key_Escape)
                    Numberedit->setText(FValue);
                Leave();
                return true;
            }
        } else if (Event->type() == QEvent::FocusOut) {
            Leave();
        }
    }
    return QFrame::eventFilter(Watched, Event);
}

// ---- TPrintRoadPrefsForm -----------------------------------------------------------

TPrintRoadPrefsForm::TPrintRoadPrefsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("PrintRoadPrefsForm");
    setWindowTitle(Tr("Προδιαγραφές εκτύπωσης στοιχείων δρόμου"));
    // The font choice is a replaceable function: it returns true with the chosen font in Font, or
    // false with Font untouched when the user cancels. FontClicked also accepts an empty function
    // and then does nothing.
    PickFont = [this](QFont& Font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, Font, this, QString(), QFontDialog::ScalableFonts);
        if (ok)
            Font = chosen;
        return ok;
    };
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    RoadList = new QListWidget(this);
    RoadList->setObjectName("RoadList");
    RoadList->setFixedWidth(180);
    left->addWidget(RoadList, 1);
    chkAll = new QCheckBox(Tr("Επιλογή όλων"), this);
    chkAll->setObjectName("chkAll");
    // The third state is for display, when some roads are checked and others not. A click moves
    // the box through its own states, so CheckAllClicked ignores what the box shows and counts the
    // roads instead.
    chkAll->setTristate(true);
    left->addWidget(chkAll);
    top->addLayout(left);

    auto* right = new QVBoxLayout;
    Pages = new QTabWidget(this);
    Pages->setObjectName("Pages");
    right->addWidget(Pages, 1);
    auto* buttons = new QHBoxLayout;
    btnDefaults = new QPushButton(Tr("Επαναφορά εξ ορισμού"), this);
    btnDefaults->setObjectName("btnDefaults");
    btnCopyToDefaults = new QPushButton(Tr("Αντιγραφή στα εξ ορισμού"), this);
    btnCopyToDefaults->setObjectName("btnCopyToDefaults");
    btnOK = new QPushButton(Tr("Εντάξει"), this);
    btnOK->setObjectName("OKButton");
    btnOK->setDefault(true);
    buttons->addWidget(btnDefaults);
    buttons->addWidget(btnCopyToDefaults);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    right->addLayout(buttons);
    top->addLayout(right, 1);

    // "Πίνακες κορυφών".
    auto* tables = new QWidget(Pages);
    auto* t = new QVBoxLayout(tables);
    GroupTabs = new QTabBar(tables);
    GroupTabs->setObjectName("GroupTabs");
    for (const char* g : {"Κλασσική", "Διπλή", "Κανιστροειδής"})
        GroupTabs->addTab(Tr(g));
    t->addWidget(GroupTabs);
    VertexTable = new QTreeWidget(tables);
    VertexTable->setObjectName("VertexTable");
    VertexTable->setRootIsDecorated(false);
    VertexTable->setColumnCount(4);
    VertexTable->setHeaderLabels({Tr("Περιγραφή"), Tr("Στήλη 1"), Tr("Στήλη 2"), Tr("Στήλη 3")});
    VertexTable->setColumnWidth(0, 200);
    t->addWidget(VertexTable);
    // The editor is a child of the viewport, not of the tree, so the cell rectangles that
    // BeginCellEdit gets in viewport coordinates can be used as its geometry without conversion.
    Editor = new TPriorityEditor(VertexTable->viewport());
    Editor->OnExit = [this] { EndCellEdit(); };

    // "Ρυθμίσεις".
    auto* settings = new QWidget(Pages);
    auto* s = new QVBoxLayout(settings);
    const auto check = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(Tr(caption), settings);
        c->setObjectName(name);
        s->addWidget(c);
        return c;
    };
    chkFilledRoad = check("chkFilledRoad", "Εκτύπωση συμπαγούς δρόμου");
    chkDiaOffRoad = check("chkDiaOffRoad", "Εκτύπωση των διατομών εκτός των οριογραμμών");
    chkIsoInRoad = check("chkIsoInRoad", "Εκτύπωση ισοϋψών εντός των οριογραμμών");
    chkPointsInRoad = check("chkPointsInRoad", "Εκτύπωση σημείων εντός των οριογραμμών");
    chkDiatomesRight = check("chkDiatomesRight", "Εκτύπωση όλων στοιχείων στη μία πλευρά του δρόμου");
    chkDistInCycle = check("chkDistInCycle", "Εκτύπωση αποστάσεων μεταξύ στο κυκλικό τόξο");
    auto* names = new QGroupBox(Tr("Προσανατολισμός ονομάτων διατομών"), settings);
    auto* n = new QVBoxLayout(names);
    radDiaVert = new QRadioButton(Tr("Κάθετα στον άξονα"), names);
    radDiaParallel = new QRadioButton(Tr("Παράλληλα στον άξονα"), names);
    n->addWidget(radDiaVert);
    n->addWidget(radDiaParallel);
    s->addWidget(names);
    auto* distances = new QGridLayout;
    edMaxRadLength = Edit(settings, 80);
    edMaxRadLength->setObjectName("edMaxRadLength");
    edEkatometraInterval = Edit(settings, 80);
    edEkatometraInterval->setObjectName("edEkatometraInterval");
    distances->addWidget(new QLabel(Tr("Μέγιστο εκτυπώσιμο μήκος ακτίνας (m):"), settings), 0, 0);
    distances->addWidget(edMaxRadLength, 0, 1);
    distances->addWidget(new QLabel(Tr("Δείκτης χιλιομέτρησης ανά(m):"), settings), 1, 0);
    distances->addWidget(edEkatometraInterval, 1, 1);
    distances->setColumnStretch(2, 1);
    s->addLayout(distances);
    auto* dxf = new QGroupBox("DXF", settings);
    auto* d = new QGridLayout(dxf);
    auto* suffix = new QGroupBox(Tr("Προσθήκη ονόματος δρόμου στα layer"), dxf);
    auto* sl = new QHBoxLayout(suffix);
    radLayerSuffix = new QButtonGroup(this);
    // The ids follow the order of the captions and carry meaning: 0 is no road name in the layer,
    // 1 puts it in front, 2 at the end. ShowRoadOptions and StoreRoadOptions depend on these
    // numbers, so a change of order here must be made there too.
    int id = 0;
    for (const char* item : {"Καθόλου", "Στην αρχή", "Στο τέλος"}) {
        auto* r = new QRadioButton(Tr(item), suffix);
        radLayerSuffix->addButton(r, id++);
        sl->addWidget(r);
    }
    d->addWidget(suffix, 0, 0, 1, 3);
    edPranhInterval = Edit(dxf, 80);
    edPranhInterval->setObjectName("edPranhInterval");
    d->addWidget(new QLabel(Tr("Βήμα διαγράμμισης πρανών για Dxf (m):"), dxf), 1, 0);
    d->addWidget(edPranhInterval, 1, 1);
    chkBlockTables = new QCheckBox(Tr("Εξαγωγή Πινάκων Κορυφών σε Blocks"), dxf);
    chkBlockTables->setObjectName("chkBlockTables");
    d->addWidget(chkBlockTables, 2, 0, 1, 3);
    d->setColumnStretch(2, 1);
    s->addWidget(dxf);
    s->addStretch();

    // BuildRows adds the text and line pages itself, so calling it before the two addTab calls
    // puts those pages first and the vertex tables and settings after them.
    BuildRows();
    Pages->addTab(tables, Tr("Πίνακες κορυφών"));
    Pages->addTab(settings, Tr("Ρυθμίσεις"));
    Pages->setCurrentIndex(0);

    // The signals are connected after the controls are built. Adding the first tab to GroupTabs or
    // Pages already changes the current index, and no handler should run while the form is half
    // made.
    connect(RoadList, &QListWidget::currentRowChanged, this, [this](int row) { RoadSelected(row); });
    connect(RoadList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!FFilling)
            RoadChecked(RoadList->row(item));
    });
    // The clicked signal comes from the user and not from setCheckState, so UpdateCheckAll can set
    // the box without starting a check or clear of all roads.
    connect(chkAll, &QCheckBox::clicked, this, [this] { CheckAllClicked(); });
    connect(GroupTabs, &QTabBar::currentChanged, this, [this](int g) { GroupChanged(g); });
    // Once the page's rows are laid out.
    connect(Pages, &QTabWidget::currentChanged, this, [this] {
        QMetaObject::invokeMethod(this, [this] { WidenToShownPage(); }, Qt::QueuedConnection);
    });
    connect(VertexTable, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item, int column) {
        // The row number is carried to the delayed call instead of the item pointer: the table may
        // be cleared and refilled in between, which deletes its items. A row that no longer exists
        // is refused by BeginCellEdit.
        const int row = VertexTable->indexOfTopLevelItem(item);
        // The edit starts once the press is done with.
        QMetaObject::invokeMethod(this, [this, row, column] { BeginCellEdit(row, column); }, Qt::QueuedConnection);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // The options of the road on show are still only in the controls; the other roads were
        // stored when the user left them. Without this call the last road's edits would be lost on
        // OK.
        StoreRoadOptions();
        accept();
    });
    connect(btnDefaults, &QPushButton::clicked, this, [this] { ResetToDefaults(); });
    connect(btnCopyToDefaults, &QPushButton::clicked, this, [this] { CopyToDefaults(); });
}

// Makes one row of controls for each text and line option and adds the two pages that hold them.
// The captions come from the general options, matched by index, so a row, its caption and the
// road's option at the same index belong together.
void TPrintRoadPrefsForm::BuildRows()
{
    // Sizes are written for 96 dots per inch and scaled to the screen. At 120 dpi the factor is
    // 1.25, so 200 becomes 250 and 22 becomes 27.5, which rounds to 28. Without a screen the
    // factor is 1.
    const double dpi = (screen() ? screen()->logicalDotsPerInch() : 96.0) / 96.0;
    const auto px = [dpi](int v) { return static_cast<int>(std::lround(v * dpi)); };
    const TRoadPrintOptions& defaults = GeneralPrintOptions();

    auto* texts = new QWidget(Pages);
    auto* tg = new QGridLayout(texts);
    tg->setVerticalSpacing(px(2));
    // The font heading spans two grid columns, over the button and the name. The headings
    // therefore start at columns 1, 2, 4 and 5, and the step after column 2 is two.
    int column = 1;
    for (const char* heading : {"Χρώμα", "Γραμματοσειρά", "Μέγεθος", "DXF Layer"}) {
        tg->addWidget(new QLabel(Tr(heading), texts), 0, column, 1, column == 2 ? 2 : 1);
        column += column == 2 ? 2 : 1;
    }
    for (size_t i = 0; i < LetterOption.size(); ++i) {
        TLetterRow& r = LetterOption[i];
        const int row = static_cast<int>(i) + 1;
        r.Check = new QCheckBox(Q(defaults.LetterOptions[i].Name), texts);
        r.Check->setFixedSize(px(200), px(22));
        r.Color = new TColorSelector(texts);
        r.Color->Options = clsIncludeOtherColor | clsAddCustomColors;
        r.Color->setFixedWidth(px(130));
        r.FontButton = new QPushButton("...", texts);
        r.FontButton->setFixedSize(px(20), px(20));
        r.FontButton->setProperty("Row", row - 1);
        r.FontName = Edit(texts, px(120));
        // The name is for display only. The font changes through the button, where FontClicked
        // writes it straight to the road, and so StoreRoadOptions doesn't read this field.
        r.FontName->setEnabled(false);
        r.Size = Edit(texts, px(60));
        r.Layer = Edit(texts, px(140));
        tg->addWidget(r.Check, row, 0);
        tg->addWidget(r.Color, row, 1);
        tg->addWidget(r.FontButton, row, 2);
        tg->addWidget(r.FontName, row, 3);
        tg->addWidget(r.Size, row, 4);
        tg->addWidget(r.Layer, row, 5);
        connect(r.FontButton, &QPushButton::clicked, this, [this, i] { FontClicked(static_cast<int>(i)); });
    }
    tg->setRowStretch(static_cast<int>(LetterOption.size()) + 1, 1);
    tg->setColumnStretch(6, 1);
    Pages->addTab(texts, Tr("Επιλογές κειμένων"));

    auto* scroll = new QScrollArea(Pages);
    scroll->setObjectName("LinesScroll");
    auto* lines = new QWidget(scroll);
    auto* lg = new QGridLayout(lines);
    lg->setVerticalSpacing(px(2));
    column = 1;
    for (const char* heading : {"Χρώμα", "Τύπος Γραμμής", "Πάχος Γραμμής", "DXF Layer"})
        lg->addWidget(new QLabel(Tr(heading), lines), 0, column++);
    for (size_t i = 0; i < LineOption.size(); ++i) {
        TLineRow& r = LineOption[i];
        const int row = static_cast<int>(i) + 1;
        // The names and the pickers take the widths their texts need.
        r.Check = new QCheckBox(Q(defaults.LineOptions[i].Name), lines);
        r.Check->setFixedHeight(px(22));
        r.Color = new TColorSelector(lines);
        r.Color->Options = clsIncludeOtherColor | clsAddCustomColors;
        r.LnType = new TLineTypeSelector(lines);
        r.LnWidth = new TLineWidthSelector(lines);
        r.LnWidth->Options = lwsIncludeOtherLineWidth | lwsAddCustomLineWidths;
        r.Layer = Edit(lines, px(140));
        lg->addWidget(r.Check, row, 0);
        lg->addWidget(r.Color, row, 1);
        lg->addWidget(r.LnType, row, 2);
        lg->addWidget(r.LnWidth, row, 3);
        lg->addWidget(r.Layer, row, 4);
    }
    lg->setColumnStretch(5, 1);
    scroll->setWidget(lines);
    scroll->setWidgetResizable(true);
    Pages->addTab(scroll, Tr("Επιλογές γραμμών"));
}

// Takes the project's roads, fills the selectors and the list, and shows the first road. A null
// project, or one whose Horiz is not a THoriz, leaves an empty list and no road to edit. It must
// run before the dialog is shown to the user.
void TPrintRoadPrefsForm::InitForm(TProject* Project)
{
    Ergo = Project;
    Roads.clear();
    if (const auto* plan = Project ? dynamic_cast<const THoriz*>(Project->Horiz.get()) : nullptr)
        for (int i = 0; i < plan->Count(); ++i)
            Roads.push_back(plan->Road(i));
    // The selectors get the project's choices before ShowRoadOptions selects among them.
    for (TLineRow& r : LineOption) {
        r.Color->Fill(Project);
        r.LnType->Fill(Project);
        r.LnWidth->Fill(Project);
    }
    for (TLetterRow& r : LetterOption)
        r.Color->Fill(Project);
    // Setting the flags of an item already in the list emits itemChanged while its box is still
    // clear. Without this guard RoadChecked would write Print as false before the next line reads
    // it, and every road would end up unchecked.
    FFilling = true;
    RoadList->clear();
    for (TRoad* road : Roads) {
        auto* item = new QListWidgetItem(Q(road->Name()), RoadList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(road->PrintOptions.Print ? Qt::Checked : Qt::Unchecked);
    }
    FFilling = false;
    PreviousItemIndex = -1;
    if (!Roads.empty()) {
        // The first row is selected silently, because RoadSelected would otherwise show the road
        // now and the explicit call below would show it again. PreviousItemIndex is then set by
        // hand, as the vertex table looks up its road by it.
        QSignalBlocker block(RoadList);
        RoadList->setCurrentRow(0);
    }
    PreviousItemIndex = RoadList->currentRow();
    ShowRoadOptions();
    UpdateCheckAll();
}

void TPrintRoadPrefsForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    DontCallchkAllClick = false;
    SkipChkAllUpdate = false;
    // Queued so that it runs after the show event has been handled and the page has had its
    // layout.
    QMetaObject::invokeMethod(this, [this] { WidenToShownPage(); }, Qt::QueuedConnection);
}

void TPrintRoadPrefsForm::WidenToShownPage()
{
    // As wide as the rows of the page shown (the line options' pickers are
    // measured once their page shows), as far as the screen goes.
    if (!isVisible())
        return;
    WidenForScrolledPages(*this);
    FitIntoScreen(*this);
}

// A negative Hint means the current row of the list. An index outside Roads, or no current row,
// gives nullptr, which callers treat as nothing to do. The list rows and Roads must keep the same
// order, since one index serves both.
TRoad* TPrintRoadPrefsForm::GetRoad(int Hint) const
{
    const int i = Hint < 0 ? RoadList->currentRow() : Hint;
    return i >= 0 && i < static_cast<int>(Roads.size()) ? Roads[static_cast<size_t>(i)] : nullptr;
}

// Copies the road's options to the controls, the reverse of StoreRoadOptions; an option added to
// one must be added to the other. With no road the controls keep what they had. PreviousItemIndex
// must already name the road shown, because FillVertexTableList uses it.
void TPrintRoadPrefsForm::ShowRoadOptions()
{
    TRoad* road = GetRoad();
    if (!road)
        return;
    const TRoadPrintOptions& o = road->PrintOptions;
    for (size_t i = 0; i < LetterOption.size(); ++i) {
        const TLettersPrintOption& l = o.LetterOptions[i];
        TLetterRow& r = LetterOption[i];
        r.Check->setChecked(l.Print);
        r.Color->SelectColorDescriptor(l.Color);
        r.FontName->setText(Q(l.FontName));
        QFont f(Q(l.FontName));
        f.setBold(l.FontStyle & PrintFontBold);
        f.setItalic(l.FontStyle & PrintFontItalics);
        r.FontName->setFont(f);
        r.Size->setText(QString::number(l.Size, 'f', 3));
        r.Layer->setText(Q(l.Layer));
    }
    for (size_t i = 0; i < LineOption.size(); ++i) {
        const TLinesPrintOption& l = o.LineOptions[i];
        TLineRow& r = LineOption[i];
        r.Check->setChecked(l.Print);
        r.Color->SelectColorDescriptor(l.Color);
        try {
            r.LnType->SelectLineTypeDescriptor(l.LnType);
        } catch (const ESelectorError&) {
            // A line type the project lacks shows no choice; storing keeps it.
            r.LnType->setCurrentIndex(-1);
        }
        r.LnWidth->SelectLineWidthDescriptor(l.LnWidth);
        r.Layer->setText(Q(l.Layer));
    }
    FillVertexTableList();
    chkFilledRoad->setChecked(o.FilledRoad);
    chkDiaOffRoad->setChecked(o.DiaOffRoad);
    chkIsoInRoad->setChecked(o.IsoInRoad);
    chkPointsInRoad->setChecked(o.PointsInRoad);
    chkDiatomesRight->setChecked(o.DiatomesRight);
    chkDistInCycle->setChecked(o.DistInCycle);
    (o.DiaVert ? radDiaVert : radDiaParallel)->setChecked(true);
    edMaxRadLength->setText(QString::number(o.MaxRadLength, 'f', 3));
    edEkatometraInterval->setText(QString::number(o.EkatometraInterval, 'f', 3));
    // AddLayerSuffix is tested first, so a road without the suffix shows button 0 whatever
    // LayerSuffixInFront holds. With the suffix on, true gives button 1 and false gives button 2.
    radLayerSuffix->button(!o.AddLayerSuffix ? 0 : o.LayerSuffixInFront ? 1 : 2)->setChecked(true);
    edPranhInterval->setText(QString::number(o.PranhInterval, 'f', 3));
    chkBlockTables->setChecked(o.BlockTables);
}

// Writes the controls into the road given by Hint, which need not be the current one: when the
// user moves on, the list already points at the new road while the controls still hold the old
// one. The font and the road's own Print are not stored here, as FontClicked and RoadChecked write
// them at once.
void TPrintRoadPrefsForm::StoreRoadOptions(int Hint)
{
    TRoad* road = GetRoad(Hint);
    if (!road)
        return;
    TRoadPrintOptions& o = road->PrintOptions;
    for (size_t i = 0; i < LetterOption.size(); ++i) {
        TLettersPrintOption& l = o.LetterOptions[i];
        const TLetterRow& r = LetterOption[i];
        l.Print = r.Check->isChecked();
        l.Color = r.Color->GetSelectedColorDescriptor();
        l.Size = EditReal(r.Size);
        l.Layer = r.Layer->text().toStdString();
    }
    for (size_t i = 0; i < LineOption.size(); ++i) {
        TLinesPrintOption& l = o.LineOptions[i];
        const TLineRow& r = LineOption[i];
        l.Print = r.Check->isChecked();
        l.Color = r.Color->GetSelectedColorDescriptor();
        // No choice means ShowRoadOptions could not find the road's line type in the project.
        // Skipping it keeps the road's descriptor instead of replacing it with a missing
        // selection.
        if (r.LnType->currentIndex() >= 0)
            l.LnType = r.LnType->GetSelectedLineTypeDescriptor();
        l.LnWidth = r.LnWidth->GetSelectedLineWidthDescriptor();
        l.Layer = r.Layer->text().toStdString();
    }
    o.FilledRoad = chkFilledRoad->isChecked();
    o.DiaOffRoad = chkDiaOffRoad->isChecked();
    o.IsoInRoad = chkIsoInRoad->isChecked();
    o.PointsInRoad = chkPointsInRoad->isChecked();
    o.DiatomesRight = chkDiatomesRight->isChecked();
    o.DistInCycle = chkDistInCycle->isChecked();
    o.DiaVert = radDiaVert->isChecked();
    o.MaxRadLength = EditReal(edMaxRadLength);
    o.EkatometraInterval = EditReal(edEkatometraInterval);
    o.AddLayerSuffix = radLayerSuffix->checkedId() != 0;
    // Button 0 stores both flags as false, button 1 both as true, and button 2 stores
    // AddLayerSuffix alone as true.
    o.LayerSuffixInFront = radLayerSuffix->checkedId() == 1;
    o.PranhInterval = EditReal(edPranhInterval);
    o.BlockTables = chkBlockTables->isChecked();
    StoreVertexTableList();
}

// Rebuilds the table from the current group of the road being edited. An edit still open is
// dropped, not stored, so callers that want to keep it store the table first.
void TPrintRoadPrefsForm::FillVertexTableList()
{
    Editor->hide();
    // Clearing the tree deletes its items, so the pointer to the edited cell must be forgotten
    // before that.
    FItem = nullptr;
    FColumn = -1;
    VertexTable->clear();
    VertexTable->headerItem()->setText(1, FGroup == 1 ? Tr("Κοινά / Ωοειδής") : Tr("Συμμετρική"));
    VertexTable->headerItem()->setText(2, Tr("Εισόδου"));
    VertexTable->headerItem()->setText(3, Tr("Εξόδου"));
    TRoad* road = GetRoad(PreviousItemIndex >= 0 ? PreviousItemIndex : -1);
    if (!road)
        return;
    const TSymbolGroup& g = road->PrintOptions.Symbols[static_cast<size_t>(FGroup)];
    const std::vector<const char*>& descriptions = RowDescriptions[static_cast<size_t>(FGroup)];
    const int n = static_cast<int>(g.lblSymm.size());
    const int first = FirstInOutRow(g);
    for (int i = 0; i < n; ++i) {
        auto* item = new QTreeWidgetItem(VertexTable);
        item->setText(0, i < static_cast<int>(descriptions.size()) ? Tr(descriptions[static_cast<size_t>(i)]) : "");
        item->setText(1, Q(g.lblSymm[static_cast<size_t>(i)]));
        // For a row at or past first, the offset stays inside lblIn by the way first is computed;
        // the second test guards lblOut in case it is shorter. Earlier rows leave both columns
        // empty.
        if (i >= first && i - first < static_cast<int>(g.lblOut.size())) {
            item->setText(2, Q(g.lblIn[static_cast<size_t>(i - first)]));
            item->setText(3, Q(g.lblOut[static_cast<size_t>(i - first)]));
        }
        const bool checked = static_cast<size_t>(i) < g.lblCheck.size() && g.lblCheck[static_cast<size_t>(i)];
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Writes the table back to the group in FGroup, so it must run before FGroup or PreviousItemIndex
// changes. Otherwise one group's or road's symbols would land in another.
void TPrintRoadPrefsForm::StoreVertexTableList()
{
    // Text still in the open editor is not in the cell yet; ending the edit first puts it there,
    // so it is stored with the rest.
    if (FItem)
        EndCellEdit();
    TRoad* road = GetRoad(PreviousItemIndex >= 0 ? PreviousItemIndex : -1);
    if (!road)
        return;
    TSymbolGroup& g = road->PrintOptions.Symbols[static_cast<size_t>(FGroup)];
    const int n = std::min(static_cast<int>(g.lblSymm.size()), VertexTable->topLevelItemCount());
    const int first = FirstInOutRow(g);
    // Rows without a flag are shown unchecked, and filling the list with false keeps that meaning
    // while making every index below valid.
    if (g.lblCheck.size() < g.lblSymm.size())
        g.lblCheck.resize(g.lblSymm.size(), false);
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* item = VertexTable->topLevelItem(i);
        g.lblSymm[static_cast<size_t>(i)] = item->text(1).toStdString();
        if (i >= first && i - first < static_cast<int>(g.lblOut.size())) {
            g.lblIn[static_cast<size_t>(i - first)] = item->text(2).toStdString();
            g.lblOut[static_cast<size_t>(i - first)] = item->text(3).toStdString();
        }
        g.lblCheck[static_cast<size_t>(i)] = item->checkState(0) == Qt::Checked;
    }
    // Cleared at each store, whether or not a symbol was edited.
    road->PinakakiMetricsReady = false;
}

// Opens the editor over a cell and returns false when that cell can't be edited. Column 0 holds
// the description, and columns 2 and 3 exist only from the first entry and exit row on: if that is
// row 6, row 5 can be edited in column 1 but not in column 2.
bool TPrintRoadPrefsForm::BeginCellEdit(int Row, int Column)
{
    TRoad* road = GetRoad();
    QTreeWidgetItem* item = VertexTable->topLevelItem(Row);
    if (!road || !item || Column < 1 || Column > 3)
        return false;
    const TSymbolGroup& g = road->PrintOptions.Symbols[static_cast<size_t>(FGroup)];
    if (Column > 1 && Row < FirstInOutRow(g))
        return false;
    // There is one editor for all cells, so the previous cell must receive its text before
    // SetValue overwrites it.
    if (FItem)
        EndCellEdit();
    const QRect cell = VertexTable->visualItemRect(item);
    const int x = VertexTable->header()->sectionViewportPosition(Column);
    Editor->setGeometry(x, cell.top(), VertexTable->columnWidth(Column), cell.height());
    FItem = item;
    FColumn = Column;
    Editor->SetValue(item->text(Column));
    Editor->Execute();
    return true;
}

// Runs both from the editor's OnExit and directly from the form. FItem and FColumn are cleared
// first, so a second call caused by hiding the editor or moving the focus finds nothing to do.
void TPrintRoadPrefsForm::EndCellEdit()
{
    if (!FItem)
        return;
    QTreeWidgetItem* item = FItem;
    const int column = FColumn;
    FItem = nullptr;
    FColumn = -1;
    item->setText(column, Editor->GetValue());
    Editor->hide();
    VertexTable->setFocus();
}

// Going from row 0 to row 2 stores the controls into road 0, then moves PreviousItemIndex to 2,
// then shows road 2. The order matters: both the storing and the filling of the vertex table find
// their road through PreviousItemIndex. At -1 there is no earlier road to store.
void TPrintRoadPrefsForm::RoadSelected(int Index)
{
    if (Index == PreviousItemIndex)
        return;
    if (PreviousItemIndex >= 0)
        StoreRoadOptions(PreviousItemIndex);
    PreviousItemIndex = Index;
    ShowRoadOptions();
}

void TPrintRoadPrefsForm::RoadChecked(int Index)
{
    // GetRoad takes a negative index as the current road, so the extra test keeps a missing row
    // from changing that road.
    if (TRoad* road = GetRoad(Index); road && Index >= 0)
        road->PrintOptions.Print = RoadList->item(Index)->checkState() == Qt::Checked;
    UpdateCheckAll();
}

void TPrintRoadPrefsForm::UpdateCheckAll()
{
    if (SkipChkAllUpdate)
        return;
    int checked = 0;
    for (int i = 0; i < RoadList->count(); ++i)
        checked += RoadList->item(i)->checkState() == Qt::Checked;
    DontCallchkAllClick = true;
    // Zero is tested first, so an empty list shows a clear box even though zero also equals its
    // count. With three roads, one or two checked give the greyed state and three the checked one.
    chkAll->setCheckState(checked == 0                   ? Qt::Unchecked
                          : checked == RoadList->count() ? Qt::Checked
                                                         : Qt::PartiallyChecked);
    DontCallchkAllClick = false;
}

void TPrintRoadPrefsForm::CheckAllClicked()
{
    if (DontCallchkAllClick)
        return;
    // A click on a greyed or clear box checks every road; on a checked one
    // clears them all.
    int checked = 0;
    for (int i = 0; i < RoadList->count(); ++i)
        checked += RoadList->item(i)->checkState() == Qt::Checked;
    const bool on = checked != RoadList->count() || RoadList->count() == 0;
    // Each box changed below emits itemChanged, which leads through RoadChecked to UpdateCheckAll.
    // Holding the update back leaves a single one at the end, which also corrects the state the
    // click itself gave the box.
    SkipChkAllUpdate = true;
    for (int i = 0; i < RoadList->count(); ++i) {
        RoadList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        if (TRoad* road = GetRoad(i))
            road->PrintOptions.Print = on;
    }
    SkipChkAllUpdate = false;
    UpdateCheckAll();
}

// The table is stored under the old group before FGroup changes, then refilled for the new one.
// The clamp keeps FGroup a valid index into the three groups, also for the -1 a tab bar reports
// when it has no current tab.
void TPrintRoadPrefsForm::GroupChanged(int Group)
{
    StoreVertexTableList();
    FGroup = std::clamp(Group, 0, 2);
    FillVertexTableList();
}

// Writes the chosen family and style to the road at once, without waiting for StoreRoadOptions.
// The size picked in the font dialog is not used; the text size comes from the row's own field.
void TPrintRoadPrefsForm::FontClicked(int Row)
{
    TRoad* road = GetRoad();
    if (!road || Row < 0 || Row >= static_cast<int>(LetterOption.size()))
        return;
    TLettersPrintOption& l = road->PrintOptions.LetterOptions[static_cast<size_t>(Row)];
    QFont font(Q(l.FontName));
    font.setBold(l.FontStyle & PrintFontBold);
    font.setItalic(l.FontStyle & PrintFontItalics);
    if (!PickFont || !PickFont(font))
        return;
    l.FontName = font.family().toStdString();
    l.FontStyle = (font.bold() ? PrintFontBold : 0u) | (font.italic() ? PrintFontItalics : 0u);
    // A new font is built from the family and style alone, so the name is drawn in the default
    // size and not in the size picked in the dialog.
    QFont shown(font.family());
    shown.setBold(font.bold());
    shown.setItalic(font.italic());
    LetterOption[static_cast<size_t>(Row)].FontName->setFont(shown);
    LetterOption[static_cast<size_t>(Row)].FontName->setText(font.family());
}

// Overwrites the current road's options and shows them again; edits still in its controls are
// dropped, since nothing is stored first.
void TPrintRoadPrefsForm::ResetToDefaults()
{
    TRoad* road = GetRoad();
    if (!road)
        return;
    road->CopyFromGeneralPrintOptions();
    ShowRoadOptions();
    // The boxes are brought in line with the roads, not the other way round, so RoadChecked must
    // stay quiet meanwhile.
    FFilling = true;
    for (int i = 0; i < RoadList->count(); ++i)
        if (TRoad* r = GetRoad(i))
            RoadList->item(i)->setCheckState(r->PrintOptions.Print ? Qt::Checked : Qt::Unchecked);
    FFilling = false;
    UpdateCheckAll();
}

void TPrintRoadPrefsForm::CopyToDefaults()
{
    TRoad* road = GetRoad();
    if (!road)
        return;
    // The controls are stored first, so the defaults receive what the user sees and not what the
    // road held when it was last shown.
    StoreRoadOptions();
    road->CopyToGeneralPrintOptions();
    // Saved right away, apart from the undo block of ShowRoadPrintPrefs, which holds only the
    // roads.
    GeneralPrintOptions().Save();
}

// Runs the dialog over the plan's roads and settles the result in one of two ways: through an undo
// block of its own, or, when there is no undo or a block is already open, by comparing the saved
// options before and after. Without roads it does nothing.
void ShowRoadPrintPrefs(TOrizForm& Plan)
{
    if (!Plan.HasRoads())
        return;
    const auto* plan = Plan.Project ? dynamic_cast<const THoriz*>(Plan.Project->Horiz.get()) : nullptr;
    if (!plan)
        return;
    // What the roads' print options are saved as: the dialog writes them
    // as the user goes from road to road, Cancel or OK.
    const auto saved = [plan] {
        return StreamedBytes([plan](TStream& s) {
            for (int i = 0; i < plan->Count(); ++i)
                SaveRoadPrintOptions(plan->Road(i)->PrintOptions, s);
        });
    };
    const std::string before = saved();
    // The options are saved with each road: OK that changed them is one
    // step of the entry's name, which gives back the roads' options as they
    // were; Cancel gives back what the dialog wrote as the user went from
    // road to road, and a dialog that changed nothing leaves no step.
    TUndo* undo = Plan.GetUndo();
    if (undo && !undo->StartedBlock()) {
        undo->NewCheckedBlock(TranslateText("Προδιαγραφές Εκτύπωσης Δρόμων"), true);
        auto& roads = dynamic_cast<THoriz&>(*Plan.Project->Horiz);
        // The roads are recorded before the dialog opens, because it writes to them as soon as the
        // user moves, checks a road or picks a font.
        for (int i = 0; i < roads.Count(); ++i)
            undo->AddAction(atModified, roads.Road(i));
    } else {
        // From here on, a null undo means that no block was opened here, so none is closed or
        // taken back below; an outer block stays with whoever opened it.
        undo = nullptr;
    }
    TPrintRoadPrefsForm form(&Plan);
    form.InitForm(Plan.Project);
    const bool accepted = Plan.ShowModal(form) == QDialog::Accepted;
    if (undo) {
        if (accepted)
            undo->BlockDone();
        else
            undo->TakeBackOpenBlock(true);
        return;
    }
    // Without a block of its own the dialog takes nothing back, so what it wrote stays even after
    // Cancel. The bytes are therefore compared whatever the result, and the project is marked only
    // when they differ.
    if (saved() != before)
        Plan.Project->MarkChanged();
}

}  // namespace vialtro
