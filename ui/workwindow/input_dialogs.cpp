/*
 * Builds the small modal forms that ask for numbers, and the window that lists messages. Each
 * number form registers its boxes through AddBox, which ties a line edit to a double member of the
 * derived form. Showing the form copies the members into the boxes, and typing copies them back at
 * once, so OK has nothing left to transfer. Cancelling overwrites the members registered as
 * cancelled, which is how a caller reading them can tell.
 */
#include "ui/workwindow/input_dialogs.h"

#include "core/file_error_text.h"
#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "platform/atomic_file.h"
#include "ui/controls/numeric_edit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

}  // namespace

TInpNumberForm::TInpNumberForm(QWidget* Parent, const std::string& Caption) : QDialog(Parent)
{
    // The caption is translated here, so derived forms pass the untranslated text.
    setWindowTitle(QString::fromStdString(TranslateText(Caption)));
    FLayout = new QVBoxLayout(this);
    FForm = new QFormLayout;
    FLayout->addLayout(FForm);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Tr("Εντάξει"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    buttons->addButton(Tr("Άκυρο"), QDialogButtonBox::RejectRole)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Goes to Cancel rather than QDialog::reject, so that the button marks the fields. Escape
    // arrives there too, through the reject override.
    connect(buttons, &QDialogButtonBox::rejected, this, &TInpNumberForm::Cancel);
    FLayout->addWidget(buttons);
}

// Adds one row and binds it to Field. The address is kept in FBoxes and in the signal handler, so
// Field must live as long as the form; the derived forms pass their own members. Label is shown as
// given, without translation.
QLineEdit* TInpNumberForm::AddBox(const std::string& Label, double& Field, int32_t Decimals, bool Cancelled)
{
    auto* edit = new QLineEdit(this);
    FForm->addRow(QString::fromStdString(Label), edit);
    FBoxes.push_back({edit, &Field, Decimals, Cancelled});
    double* field = &Field;
    connect(edit, &QLineEdit::textChanged, this, [edit, field, Decimals] { EditGetFloat(edit, *field, true, Decimals); });
    return edit;
}

// Filling the boxes here rather than in AddBox lets a caller set the fields between construction
// and showing.
void TInpNumberForm::showEvent(QShowEvent* E)
{
    for (const TBox& box : FBoxes)
        EditSetFloat(box.Edit, *box.Field, box.Decimals);
    QDialog::showEvent(E);
    // The keys go to the boxes first, in their order, then to the check box
    // and the buttons: the first box takes them with its value selected, so
    // that a point is typed over the pointer's at once.
    std::vector<QWidget*> chain;
    for (const TBox& box : FBoxes)
        chain.push_back(box.Edit);
    for (QCheckBox* c : findChildren<QCheckBox*>())
        chain.push_back(c);
    for (QPushButton* b : findChildren<QPushButton*>())
        chain.push_back(b);
    // Links neighbours pairwise, starting at 1 because each step needs a predecessor. In
    // TInpXYCForm this gives edtX to edtY, edtY to chkRel, then on to the buttons.
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    if (!FBoxes.empty()) {
        FBoxes.front().Edit->setFocus(Qt::TabFocusReason);
        FBoxes.front().Edit->selectAll();
    }
}

void TInpNumberForm::Cancel()
{
    for (const TBox& box : FBoxes)
        if (box.Cancelled)
            *box.Field = Undefined;
    // The qualified call matters: plain reject() is overridden to call Cancel and would recurse
    // without end.
    QDialog::reject();
}

TInpXYForm::TInpXYForm(QWidget* Parent) : TInpNumberForm(Parent, "Δώστε Χ, Υ")
{
    edtX = AddBox("X:", X, 3, true);
    edtY = AddBox("Y:", Y, 3, true);
    // Z is not marked as cancelled, so after Cancel it keeps its last value while X and Y become
    // Undefined. Test X or Y, not Z, to detect a cancel.
    edtZ = AddBox("Z:", Z, 3, false);
}

TInpXYCForm::TInpXYCForm(QWidget* Parent) : TInpNumberForm(Parent, "Δώστε σημείο")
{
    edtX = AddBox("X:", X, -1, true);
    edtY = AddBox("Y:", Y, -1, true);
    chkRel = new QCheckBox(Tr("Σχετική απόσταση"), this);
    FForm->addRow(chkRel);
    // Ticking changes the title alone; X and Y stay as typed, and the caller must read chkRel to
    // interpret them.
    connect(chkRel, &QCheckBox::toggled, this,
            [this](bool on) { setWindowTitle(Tr(on ? "Μετατόπιση κατά" : "Δώστε σημείο")); });
}

TInpScaleForm::TInpScaleForm(QWidget* Parent) : TInpNumberForm(Parent, "Ποσοστό")
{
    edtScale = AddBox(TranslateText("Ποσοστό:"), Scale, 3, true);
}

TInpAngleForm::TInpAngleForm(QWidget* Parent) : TInpNumberForm(Parent, "Γωνία")
{
    edtAngle = AddBox(TranslateText("Γωνία:"), Angle, -1, true);
}

// ---------------------------------------------------------------------------

TErrMsgForm::TErrMsgForm(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(Tr("Μηνύματα"));
    auto* layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(ListBox1);
    auto* ok = new QPushButton(Tr("Εντάξει"), this);
    ok->setObjectName("OKBtn");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    auto* popup = new QMenu(this);
    QAction* save = popup->addAction(Tr("Αποθήκευση"));
    save->setObjectName("N1");
    connect(save, &QAction::triggered, this, &TErrMsgForm::N1Click);
    // A scroll area reports this position in viewport coordinates, hence the mapping through
    // viewport() and not the list itself.
    connect(ListBox1, &QListWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& p) { popup->popup(ListBox1->viewport()->mapToGlobal(p)); });
    resize(480, 320);
}

// Joins all lines, each ended by a newline, and hands them over in a single write. An empty list
// gives an empty text, and Error is left untouched on success.
bool TErrMsgForm::SaveLines(const std::string& FileName, std::string& Error) const
{
    std::string text;
    for (int i = 0; i < ListBox1->count(); ++i)
        text += ListBox1->item(i)->text().toStdString() + "\n";
    if (const std::error_code ec = platform::WriteFileAtomically(FileName, text)) {
        Error = FileErrorText(TFileStep::WriteFile, FileName, ec);
        return false;
    }
    return true;
}

void TErrMsgForm::N1Click()
{
    const QString name = AskFileToWrite(this, Tr("Επιλογή αρχείου Μηνυμάτων"), QString(),
                                                      Tr("Αρχεία κειμένου") + " (*.txt);;" + Tr("Όλα τα αρχεία") + " (*)");
    // Without a name nothing is written and no message appears.
    if (name.isEmpty())
        return;
    const std::string file = name.toStdString();
    std::string error;
    if (!SaveLines(file, error))
        ShowMessageBox(TranslateText("Το αρχείο δεν γράφτηκε: ") + error, TMsgKind::Error);
}

void ShowErrorMessages(QWidget* Owner, const std::vector<std::string>& Messages)
{
    TErrMsgForm form(Owner);
    for (const std::string& m : Messages)
        form.ListBox1->addItem(QString::fromStdString(m));
    // exec blocks until the window closes, so the form can live on the stack.
    form.exec();
}

}  // namespace vialtro
