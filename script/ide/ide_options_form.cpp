/*
 * Builds the options dialog of the script IDE and runs it on private copies of the options, so
 * that nothing reaches the main window unless the user confirms. RunIDEOptionsDialog fills the
 * copies, loads the controls from them, shows the dialog and hands the copies back on acceptance.
 * Between those steps data moves two ways: ReadOptions takes it from the copies to the controls,
 * WriteOptions from the controls to the copies, and UpdatePreview passes the result to a small
 * sample editor. PageType picks which of the two page kinds is being edited and follows the tab
 * selected in the sample. SuspendPreview stops the controls from writing back while they are being
 * loaded; it starts true and the first ReadOptions clears it.
 */
#include "script/ide/ide_options_form.h"

#include "core/translate.h"
#include "script/editor/editor_pages.h"
#include "script/editor/syntax_edit.h"
#include "script/ide/ide_main_form.h"
#include "ui/form_translation.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <charconv>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

// The number boxes are plain text, so this is where their content is checked: an empty box or one
// with letters gives false, blanks around the digits do not matter.
bool ToInt(const QString& text, int32_t& value) { return ParseWholeNumber(text.toStdString(), value); }

// Both samples are decoded with fromLatin1, so a character outside ASCII saved as UTF-8 would come
// out garbled. The breakpoint at 10 and the paused line at 7 set in the constructor refer to these
// thirteen rows; a shorter sample has to move them too.
const char* const FileSample[] = {
    "import Math", "", "/* This is a block comment */", "def doSomeAction(x: [])", "  // Line comment",
    "  if x == nil then", "    Console.send('Hello world!')", "  elseif x in [1, 2, 3] then", "    x = Math.abs(2.0)",
    "  else", "    return true", "", "end",
};

// One input row of the console sample. Continued is true on the rows of a block up to the one
// before its last: factorial takes five rows, four with true and the fifth with false.
struct TConsoleLine {
    const char* Text;
    bool Continued;
};
const TConsoleLine ConsoleSample[] = {
    {"import Math", false},
    {"def factorial(x)", true},
    {"  if x <= 1 then", true},
    {"    return 1", true},
    {"  else", true},
    {"    return x * factorial(x - 1)", false},
    {"a = factorial(4)", false},
    {"b = factorial(2)", false},
    {"def lessThan(x, y)", true},
    {"  if x < y then", true},
    {"    return true", true},
    {"  else", true},
    {"    return false", false},
    {"print a, b, lessThan(a, b)", false},
};

QIcon Swatch(TColorValue color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(ColorValueToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // An outline drawn with a one-pixel pen reaches one pixel past its width and height, so 11 by
    // 11 frames the whole 12 by 12 pixmap. The black frame keeps white and other pale colours
    // visible in the list.
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

}  // namespace

// Widgets get a Qt parent and are deleted along with it; the sample editor alone is deleted
// earlier, by the destructor. The options are still defaults here, so the constructor loads no
// control from them: the caller assigns the copies first and then calls ReadOptions.
TIDEOptionsForm::TIDEOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("IDEOptionsForm");
    setWindowTitle(Tr("Επιλογές"));
    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName("Pages");
    layout->addWidget(Pages, 1);

    // "Διορθωτής"
    auto* editorTab = new QWidget(Pages);
    auto* editorLayout = new QVBoxLayout(editorTab);
    auto* code = new QGroupBox(Tr("Κώδικας"), editorTab);
    auto* codeLayout = new QGridLayout(code);
    codeLayout->addWidget(new QLabel(Tr("Μήκος tab"), code), 0, 0);
    edTabLength = new QLineEdit(code);
    edTabLength->setObjectName("edTabLength");
    edTabLength->setFixedWidth(48);
    codeLayout->addWidget(edTabLength, 0, 1, Qt::AlignLeft);
    cbAutoIndent = new QCheckBox(Tr("Αυτόματη στοίχιση"), code);
    cbBackspaceUnindents = new QCheckBox(Tr("Αλλαγή στοίχισης με backspace"), code);
    codeLayout->addWidget(cbAutoIndent, 1, 0, 1, 2);
    codeLayout->addWidget(cbBackspaceUnindents, 2, 0, 1, 2);
    editorLayout->addWidget(code);
    auto* misc = new QGroupBox(Tr("Διάφορα"), editorTab);
    auto* miscLayout = new QVBoxLayout(misc);
    cbDoubleBuffered = new QCheckBox(Tr("Χρήση double buffering"), misc);
    cbHideTabOnSinglePage = new QCheckBox(Tr("Απόκρυψη καρτέλας όταν μόνο ένα αρχείο είναι ανοικτό"), misc);
    cbRestoreDebugLayout = new QCheckBox(Tr("Επαναφορά διάταξης εκσφαλμάτωσης κατά την εκτέλεση"), misc);
    for (QCheckBox* box : {cbDoubleBuffered, cbHideTabOnSinglePage, cbRestoreDebugLayout})
        miscLayout->addWidget(box);
    editorLayout->addWidget(misc);
    auto* autoSave = new QGroupBox(Tr("Αυτόματη αποθήκευση"), editorTab);
    auto* autoSaveLayout = new QVBoxLayout(autoSave);
    cbAutoSaveFiles = new QCheckBox(Tr("Περιεχόμενα αρχείων"), autoSave);
    cbAutoSaveDesktop = new QCheckBox(Tr("Ανοικτά αρχεία"), autoSave);
    autoSaveLayout->addWidget(cbAutoSaveFiles);
    autoSaveLayout->addWidget(cbAutoSaveDesktop);
    editorLayout->addWidget(autoSave);
    editorLayout->addStretch(1);

    // "Κώδικας"
    auto* codeTab = new QWidget(Pages);
    auto* codeTabLayout = new QHBoxLayout(codeTab);
    auto* left = new QVBoxLayout();
    auto* colors = new QGroupBox(Tr("Χρώματα"), codeTab);
    auto* colorsLayout = new QGridLayout(colors);
    rbPredefined = new QRadioButton(Tr("Προκαθορισμένα"), colors);
    rbPredefined->setObjectName("rbPredefined");
    rbCustom = new QRadioButton(Tr("Συγκεκριμένα"), colors);
    rbCustom->setObjectName("rbCustom");
    cbPredefined = new QComboBox(colors);
    cbPredefined->setObjectName("cbPredefined");
    bnCopyPredefined = new QPushButton(Tr("Αντιγραφή"), colors);
    bnCopyPredefined->setObjectName("bnCopyPredefined");
    cbElement = new QComboBox(colors);
    cbElement->setObjectName("cbElement");
    cbColor = new QComboBox(colors);
    cbColor->setObjectName("cbColor");
    auto* styleBox = new QGroupBox(Tr("Στυλ"), colors);
    auto* styleLayout = new QHBoxLayout(styleBox);
    cbBold = new QCheckBox(Tr("Έντονα"), styleBox);
    cbItalic = new QCheckBox(Tr("Πλάγια"), styleBox);
    cbUnderline = new QCheckBox(Tr("Υπογράμμιση"), styleBox);
    for (QCheckBox* box : {cbBold, cbItalic, cbUnderline})
        styleLayout->addWidget(box);
    colorsLayout->addWidget(rbPredefined, 0, 0);
    colorsLayout->addWidget(cbPredefined, 0, 1);
    colorsLayout->addWidget(bnCopyPredefined, 0, 2);
    colorsLayout->addWidget(rbCustom, 1, 0);
    colorsLayout->addWidget(new QLabel(Tr("Στοιχείο"), colors), 2, 0);
    colorsLayout->addWidget(cbElement, 2, 1, 1, 2);
    colorsLayout->addWidget(new QLabel(Tr("Χρώμα"), colors), 3, 0);
    colorsLayout->addWidget(cbColor, 3, 1, 1, 2);
    colorsLayout->addWidget(styleBox, 4, 0, 1, 3);
    left->addWidget(colors);
    auto* appearance = new QGroupBox(Tr("Εμφάνιση#Appearance#"), codeTab);
    auto* appearanceLayout = new QVBoxLayout(appearance);
    cbDisplayLineNumbers = new QCheckBox(Tr("Εμφάνιση αριθμών γραμμής"), appearance);
    cbDrawSeparatorLine = new QCheckBox(Tr("Σχεδίαση διαχωριστικής γραμμής"), appearance);
    cbUseSyntaxHighlight = new QCheckBox(Tr("Ανάδειξη συντακτικών στοιχείων"), appearance);
    for (QCheckBox* box : {cbDisplayLineNumbers, cbDrawSeparatorLine, cbUseSyntaxHighlight})
        appearanceLayout->addWidget(box);
    left->addWidget(appearance);
    left->addStretch(1);
    codeTabLayout->addLayout(left);
    auto* sample = new QGroupBox(Tr("Δείγμα"), codeTab);
    auto* sampleLayout = new QVBoxLayout(sample);
    Editor = new TEditor(sample);
    Editor->setObjectName("Preview");
    Editor->setMinimumSize(300, 260);
    sampleLayout->addWidget(Editor);
    codeTabLayout->addWidget(sample, 1);

    // "Περιβάλλον εκτέλεσης"
    auto* runTab = new QWidget(Pages);
    auto* runLayout = new QVBoxLayout(runTab);
    auto* runMisc = new QGroupBox(Tr("Διάφορα"), runTab);
    auto* runMiscLayout = new QGridLayout(runMisc);
    cbRunInThread = new QCheckBox(Tr("Εκτέλεση σε διαφορετικό thread"), runMisc);
    cbProcessMessages = new QCheckBox(Tr("Επεξεργασία μυνημάτων εφαρμογής"), runMisc);
    edProcessMessagesInterval = new QLineEdit(runMisc);
    edProcessMessagesInterval->setObjectName("edProcessMessagesInterval");
    edProcessMessagesInterval->setFixedWidth(64);
    runMiscLayout->addWidget(cbRunInThread, 0, 0, 1, 3);
    runMiscLayout->addWidget(cbProcessMessages, 1, 0, 1, 3);
    runMiscLayout->addWidget(new QLabel(Tr("Κάθε"), runMisc), 2, 0);
    runMiscLayout->addWidget(edProcessMessagesInterval, 2, 1);
    runMiscLayout->addWidget(new QLabel(QStringLiteral("ms"), runMisc), 2, 2);
    runLayout->addWidget(runMisc);
    runLayout->addStretch(1);

    Pages->addTab(editorTab, Tr("Διορθωτής"));
    Pages->addTab(codeTab, Tr("Κώδικας"));
    Pages->addTab(runTab, Tr("Περιβάλλον εκτέλεσης"));
    Pages->setCurrentWidget(codeTab);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    bnOk = new QPushButton(Tr("Εντάξει"), this);
    bnOk->setObjectName("bnOk");
    bnOk->setDefault(true);
    bnCancel = new QPushButton(Tr("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    layout->addLayout(buttons);
    // The text boxes and several check boxes have no handler of their own, so this call is what
    // collects their final state. When a number cannot be read it returns false and the dialog
    // stays open.
    connect(bnOk, &QPushButton::clicked, this, [this] {
        if (WriteOptions())
            accept();
    });
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);

    TranslateForm(this);
    // Has to come before the loop below, because the combo box keeps its own copies of the
    // captions and would not follow a later change to ElementCaptions.
    TranslateElementCaptions();
    // Rows are added in the order of the element kinds, so the row index serves directly as the
    // index into an Attributes array. Sorting or filtering this list would make the handlers edit
    // the wrong element.
    for (int kind = 0; kind < ElementKindCount; ++kind)
        cbElement->addItem(QString::fromStdString(ElementCaptions[kind]));
    cbElement->setCurrentIndex(0);
    // The value travels as the item's data, stored as uint; SelectColor searches with the same
    // type and ChosenColor reads it back, so the visible name is never parsed.
    for (const auto& [name, value] : NamedColorList())
        cbColor->addItem(Swatch(value), QString::fromStdString(name), QVariant::fromValue<uint>(value));

    // The preview: a file page paused on a row with a breakpoint nearby,
    // and a console page that has run a few inputs.
    Editor->RunTimeClass = [] { return std::make_unique<TRunTime>(); };
    PageFull = Editor->NewPage();
    QStringList lines;
    for (const char* line : FileSample)
        lines << QString::fromLatin1(line);
    PageFull->LoadFromString(lines.join(QLatin1Char('\n')));
    PageFull->SetModified(false);
    PageFull->reEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageFull->reEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageFull->Breakpoints.Add(PageFull->FileName, 10);
    // A disabled page takes no keyboard or mouse input, which keeps the sample text fixed while
    // the tabs of the sample editor can still be switched.
    PageFull->setEnabled(false);
    PageLine = Editor->NewSession();
    PageLine->reEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageLine->reEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageLine->Prompt(QStringLiteral("> "));
    for (const TConsoleLine& line : ConsoleSample)
        PageLine->Enter(QString::fromLatin1(line.Text), line.Continued);
    PageLine->Breakpoints.Add(PageLine->FileName, 5);
    PageLine->setEnabled(false);
    Editor->setCurrentWidget(PageFull);
    Editor->DebuggerPage = PageFull;
    Editor->DebuggerState = dsPaused;
    Editor->DebuggerLine = 7;
    // Connected after both pages exist and the file page is selected. Made earlier, the tab
    // changes during construction would run ReadOptions on default options and end the suspension
    // too soon.
    connect(Editor, &QTabWidget::currentChanged, this, [this] { PreviewPageChange(); });

    // Shared by the controls whose effect shows in the sample. The radio buttons and check boxes
    // use clicked, which setChecked does not emit, so loading them stays silent;
    // currentIndexChanged of the scheme list also fires on changes made by code, which is why that
    // list is filled and set under a QSignalBlocker.
    const auto preview = [this] {
        if (WriteOptions())
            UpdatePreview();
    };
    connect(rbPredefined, &QRadioButton::clicked, this, preview);
    connect(rbCustom, &QRadioButton::clicked, this, preview);
    connect(cbPredefined, &QComboBox::currentIndexChanged, this, preview);
    for (QCheckBox* box : {cbDisplayLineNumbers, cbDrawSeparatorLine, cbUseSyntaxHighlight})
        connect(box, &QCheckBox::clicked, this, preview);
    connect(cbElement, &QComboBox::currentIndexChanged, this, [this] { ShowElementAttributes(); });
    // activated comes from a choice by the user and not from setCurrentIndex, so SelectColor can
    // move the list without this being taken for an edit.
    connect(cbColor, &QComboBox::activated, this, [this] { AttributeChanged(); });
    for (QCheckBox* box : {cbBold, cbItalic, cbUnderline})
        connect(box, &QCheckBox::clicked, this, [this] { AttributeChanged(); });
    connect(bnCopyPredefined, &QPushButton::clicked, this, [this] { CopyPredefined(); });
    // Matches the file page selected above: it is tab 0, and PreviewPageChange would give 1 - 0 =
    // 1 for it.
    PageType = 1;
    SuspendPreview = true;
}

TIDEOptionsForm::~TIDEOptionsForm()
{
    // The preview's pages go while the dialog still listens to nothing.
    disconnect(Editor, nullptr, this, nullptr);
    delete Editor;
}

// Keeps the rows in scheme order, so that a row index equals PredefinedColorsIndex. Must run
// before ReadOptions: on an empty list a stored index of 5 would select nothing, and WriteOptions
// would then turn the resulting -1 into scheme 0.
void TIDEOptionsForm::FillPredefinedColors()
{
    const QSignalBlocker block(cbPredefined);
    cbPredefined->clear();
    if (PredefinedColors.empty())
        InitializePredefinedColors();
    for (const TPredefinedColors& scheme : PredefinedColors)
        cbPredefined->addItem(QString::fromStdString(scheme.Name));
    cbPredefined->setCurrentIndex(0);
}

// A colour missing from the list gets a row of its own, which stays until the dialog closes. A
// value without a name, for instance 0x00123456, appears as $00123456.
void TIDEOptionsForm::SelectColor(TColorValue color)
{
    int index = cbColor->findData(QVariant::fromValue<uint>(color));
    if (index < 0) {
        cbColor->addItem(Swatch(color), QString::fromStdString(ColorToText(color)), QVariant::fromValue<uint>(color));
        index = cbColor->count() - 1;
    }
    cbColor->setCurrentIndex(index);
}

TColorValue TIDEOptionsForm::ChosenColor() const { return cbColor->currentData().toUInt(); }

// Loads the settings of the current PageType together with those shared by both kinds. It ends
// with SuspendPreview false whatever it was on entry, so from then on user changes are written
// back.
void TIDEOptionsForm::ReadOptions()
{
    SuspendPreview = true;
    const TSyntaxEditOptions& e = EditorOptions.Pages[PageType].Edit;
    const TIDEOptionsColors& c = IDEOptions.Colors[PageType];
    edTabLength->setText(QString::number(e.TabLength));
    cbAutoIndent->setChecked(e.AutoIndent);
    cbBackspaceUnindents->setChecked(e.BackspaceUnindents);
    cbDoubleBuffered->setChecked(e.DoubleBuffered);
    cbHideTabOnSinglePage->setChecked(EditorOptions.Common.HideTabOnSinglePage);
    cbRestoreDebugLayout->setChecked(IDEOptions.Editor.RestoreDebugLayout);
    cbAutoSaveFiles->setChecked(IDEOptions.Editor.AutoSaveFiles);
    cbAutoSaveDesktop->setChecked(IDEOptions.Editor.AutoSaveDesktop);
    rbPredefined->setChecked(c.UsePredefinedColors);
    // Both calls are needed: Qt ignores unchecking the checked button of an exclusive group, so
    // switching to the user's own colours takes effect when this button is checked.
    rbCustom->setChecked(!c.UsePredefinedColors);
    {
        const QSignalBlocker block(cbPredefined);
        cbPredefined->setCurrentIndex(c.PredefinedColorsIndex);
    }
    cbDisplayLineNumbers->setChecked(e.DisplayLineNumbers);
    cbDrawSeparatorLine->setChecked(e.DrawSeparatorLine);
    cbUseSyntaxHighlight->setChecked(e.UseSyntaxHighlight);
    cbRunInThread->setChecked(IDEOptions.RunTime.RunInThread);
    cbProcessMessages->setChecked(IDEOptions.RunTime.ProcessMessages);
    edProcessMessagesInterval->setText(QString::number(IDEOptions.RunTime.ProcessMessagesInterval));
    ShowElementAttributes();
    SuspendPreview = false;
}

// Answers whether the controls could be read. A bad tab length stops it before anything is stored;
// a bad interval stops it after the earlier fields have gone into the dialog's copies, which
// Cancel discards. While suspended it stores nothing and still answers true.
bool TIDEOptionsForm::WriteOptions()
{
    if (SuspendPreview)
        return true;
    TSyntaxEditOptions& e = EditorOptions.Pages[PageType].Edit;
    TIDEOptionsColors& c = IDEOptions.Colors[PageType];
    int32_t tabLength = 0, interval = 0;
    if (!ToInt(edTabLength->text(), tabLength))
        return false;
    // Both numbers count from 1: the run control divides by the interval.
    e.TabLength = std::max(1, tabLength);
    e.AutoIndent = cbAutoIndent->isChecked();
    e.BackspaceUnindents = cbBackspaceUnindents->isChecked();
    e.DoubleBuffered = cbDoubleBuffered->isChecked();
    EditorOptions.Common.HideTabOnSinglePage = cbHideTabOnSinglePage->isChecked();
    IDEOptions.Editor.RestoreDebugLayout = cbRestoreDebugLayout->isChecked();
    IDEOptions.Editor.AutoSaveFiles = cbAutoSaveFiles->isChecked();
    IDEOptions.Editor.AutoSaveDesktop = cbAutoSaveDesktop->isChecked();
    e.DisplayLineNumbers = cbDisplayLineNumbers->isChecked();
    e.DrawSeparatorLine = cbDrawSeparatorLine->isChecked();
    e.UseSyntaxHighlight = cbUseSyntaxHighlight->isChecked();
    IDEOptions.RunTime.RunInThread = cbRunInThread->isChecked();
    IDEOptions.RunTime.ProcessMessages = cbProcessMessages->isChecked();
    if (!ToInt(edProcessMessagesInterval->text(), interval))
        return false;
    IDEOptions.RunTime.ProcessMessagesInterval = std::max(1, interval);
    c.UsePredefinedColors = rbPredefined->isChecked();
    // The list reports -1 when no row is selected; that becomes scheme 0, since the value is used
    // as an array index.
    c.PredefinedColorsIndex = std::max(0, cbPredefined->currentIndex());
    // The colours in effect are a derived copy. The user's own set stays untouched in
    // c.Attributes, so trying a scheme and going back to custom colours loses nothing.
    EditorOptions.Pages[PageType].Attributes = ColorsInUse(c);
    return true;
}

void TIDEOptionsForm::UpdatePreview()
{
    if (SuspendPreview)
        return;
    // Worked out again here because the first call, before the dialog is shown, comes without a
    // preceding WriteOptions.
    EditorOptions.Pages[PageType].Attributes = ColorsInUse(IDEOptions.Colors[PageType]);
    Editor->Options = EditorOptions;
    Editor->OptionsChange();
}

// Shows the user's own attributes of the selected element, even while a predefined scheme is in
// use.
void TIDEOptionsForm::ShowElementAttributes()
{
    const int kind = std::max(0, cbElement->currentIndex());
    const TElementAttributes& a = IDEOptions.Colors[PageType].Attributes[kind];
    // The old value is restored rather than false, because ReadOptions calls this in the middle of
    // its own suspended stretch.
    const bool saved = SuspendPreview;
    SuspendPreview = true;
    SelectColor(a.Color);
    const bool styled = ElementHasStyle(kind);
    cbBold->setEnabled(styled);
    cbItalic->setEnabled(styled);
    cbUnderline->setEnabled(styled);
    // An element that takes no style shows its boxes cleared as well as disabled, so a later
    // colour change in AttributeChanged stores style 0 for it.
    cbBold->setChecked(styled && (a.Style & fsBold));
    cbItalic->setChecked(styled && (a.Style & fsItalic));
    cbUnderline->setChecked(styled && (a.Style & fsUnderline));
    SuspendPreview = saved;
}

// Rebuilds the whole style from the three boxes, for example fsBold | fsItalic when the first two
// are checked. The edit goes into the user's own set, so the sample shows it when custom colours
// are selected.
void TIDEOptionsForm::AttributeChanged()
{
    if (SuspendPreview)
        return;
    const int kind = std::max(0, cbElement->currentIndex());
    TElementAttributes& a = IDEOptions.Colors[PageType].Attributes[kind];
    a.Color = ChosenColor();
    uint8_t style = 0;
    if (cbBold->isChecked())
        style |= fsBold;
    if (cbItalic->isChecked())
        style |= fsItalic;
    if (cbUnderline->isChecked())
        style |= fsUnderline;
    a.Style = style;
    if (WriteOptions())
        UpdatePreview();
}

void TIDEOptionsForm::CopyPredefined()
{
    const int index = cbPredefined->currentIndex();
    if (index < 0 || index >= static_cast<int>(PredefinedColors.size()))
        return;
    // Replaces the user's own colours of every element for this page kind. The choice between
    // scheme and custom colours is left as it is.
    IDEOptions.Colors[PageType].Attributes = PredefinedColors[index].Attributes;
    if (WriteOptions()) {
        // The colour and style boxes still show the old values of the selected element; left so,
        // the next change to one of them would write the others back over the copied scheme.
        ShowElementAttributes();
        UpdatePreview();
    }
}

void TIDEOptionsForm::PreviewPageChange()
{
    // Tab order and page kind run opposite ways: tab 0, the file page, gives 1, and tab 1, the
    // console page, gives 0. With no tab selected, -1 is raised to 0 and the result is 1.
    PageType = 1 - std::max(0, Editor->currentIndex());
    ReadOptions();
}

void TIDEOptionsForm::Apply(TIDEMainForm& ide)
{
    ide.Editor->Options = EditorOptions;
    ide.Options = IDEOptions;
    // WriteOptions refreshes the colours in effect for the current page kind alone, so both kinds
    // are derived again here before the main editor is told of the change.
    for (int kind = 0; kind < 2; ++kind)
        ide.Editor->Options.Pages[kind].Attributes = ColorsInUse(ide.Options.Colors[kind]);
    ide.Editor->OptionsChange();
}

void RunIDEOptionsDialog(TIDEMainForm& ide)
{
    TIDEOptionsForm form(&ide);
    // The order matters: ReadOptions needs the copies and the filled scheme list, and
    // UpdatePreview does nothing until ReadOptions has lifted the suspension.
    form.EditorOptions = ide.Editor->Options;
    form.IDEOptions = ide.Options;
    form.FillPredefinedColors();
    form.ReadOptions();
    form.UpdatePreview();
    if (form.exec() == QDialog::Accepted)
        form.Apply(ide);
}

}  // namespace vialtro
