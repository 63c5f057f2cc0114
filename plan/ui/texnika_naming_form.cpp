/*
 * Builds a dialog that offers six naming operations and hands the chosen one to the road's naming
 * functions. The row number of the list is the operation code shared by the whole form:
 * OperationChanged uses it to enable the edits that matter, and Apply uses it to decide whether a
 * start number is needed and which function to call. The constructor ends by choosing the last
 * row, so the edits match the list from the start.
 */
#include "road/road.h"
#include "road/texniko_naming.h"

#include "plan/ui/texnika_naming_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "ui/form_translation.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <string>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// A whole number, blanks around it allowed; nothing else.
bool WholeNumber(const std::string& Text, int& Value)
{
    const size_t b = Text.find_first_not_of(" \t");
    const size_t e = Text.find_last_not_of(" \t");
    // Empty or blank text ends here, before npos could be used as an offset below.
    if (b == std::string::npos)
        return false;
    const char* first = Text.data() + b;
    const char* last = Text.data() + e + 1;
    // from_chars takes no leading plus and reports overflow through ec; the end check refuses
    // leftovers. So " 7 " gives 7 and "-3" is accepted, while "+5", "12a" and "1 2" fail. Value
    // may already be written on failure (12 for "12a"), so use it only after true.
    const auto [end, ec] = std::from_chars(first, last, Value);
    return ec == std::errc() && end == last;
}

}  // namespace

TfrmMazTexnikaNaming::TfrmMazTexnikaNaming(TRoad* ADromos, QWidget* Owner) : QDialog(Owner), Dromos(ADromos)
{
    setObjectName("TfrmMazTexnikaNaming");
    setModal(true);
    const std::string name = Dromos ? Dromos->Name() : std::string();
    // The placeholder is filled after translation, so a translated caption can have it in another
    // place; without a road the name is empty.
    QString caption = Tr("Μαζική ονομασία τεχνικών (%s)");
    caption.replace("%s", QString::fromStdString(name));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Tr("Επιλογή λειτουργίας"), this);
    auto* groupLayout = new QVBoxLayout(group);
    lstOperation = new QListWidget(group);
    lstOperation->setObjectName("lstOperation");
    // The order is fixed by the row numbers tested in OperationChanged and Apply: 0 and 1 are
    // boxes, 2 and 3 pipes, 4 and 5 both, and the odd rows number. Adding or moving an entry means
    // changing both methods.
    for (const char* op : {"Ονομασία Κιβωτοειδών", "Ονομασία και αρίθμηση κιβωτοειδών", "Ονομασία Σωληνωτών",
                           "Ονομασία και αρίθμηση σωληνωτών", "Ονομασία όλων", "Ονομασία όλων και κοινή αρίθμηση"})
        lstOperation->addItem(Tr(op));
    groupLayout->addWidget(lstOperation);
    layout->addWidget(group);
    auto* form = new QFormLayout;
    const auto edit = [&](const char* Name, const char* Label, const QString& Text) {
        auto* e = new QLineEdit(Text, this);
        e->setObjectName(Name);
        form->addRow(Tr(Label), e);
        return e;
    };
    txtRectangular = edit("txtRectangular", "Όνομα κιβωτοειδών", QString());
    txtCircular = edit("txtCircular", "Όνομα σωληνωτών", QString());
    txtNumbering = edit("txtNumbering", "Αρχή αρίθμησης", QString());
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnApply = new QPushButton(Tr("Εφαρμογή"), this);
    btnApply->setObjectName("btnApply");
    btnApply->setDefault(true);
    btnClose = new QPushButton(Tr("Κλείσιμο"), this);
    btnClose->setObjectName("btnClose");
    buttons->addWidget(btnApply);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    // Connected after the three edits exist, since OperationChanged uses them without a null
    // check.
    connect(lstOperation, &QListWidget::currentRowChanged, this, [this] { OperationChanged(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    TranslateForm(this);
    lstOperation->setCurrentRow(5);
    OperationChanged();
}

void TfrmMazTexnikaNaming::OperationChanged()
{
    // Without a chosen row this is -1, which matches no test below and disables all three edits.
    const int op = lstOperation->currentRow();
    txtRectangular->setEnabled(op == 0 || op == 1 || op == 4 || op == 5);
    txtCircular->setEnabled(op == 2 || op == 3 || op == 4 || op == 5);
    txtNumbering->setEnabled(op == 1 || op == 3 || op == 5);
}

bool TfrmMazTexnikaNaming::Apply()
{
    const int op = lstOperation->currentRow();
    if (!Dromos || op < 0)
        return false;
    const bool numbered = op == 1 || op == 3 || op == 5;
    // Stays -1 for the operations without numbering, which pass it along with numbered false.
    int start = -1;
    // The start text is read for numbered operations only, and before any naming call, so leftover
    // text in the disabled edit does no harm.
    if (numbered && !WholeNumber(txtNumbering->text().toStdString(), start)) {
        ShowMessageBoxEx(TranslateText("Πρέπει να εισάγετε αριθμητική τιμή για την Αρχή Αρίθμησης"), TMsgKind::Error,
                         MsgButtons({TMsgButton::OK}));
        return false;
    }
    const std::string rect = txtRectangular->text().toStdString();
    const std::string circ = txtCircular->text().toStdString();
    // Each pair of rows shares one call and differs only in numbered; rows 4 and 5 reach the
    // default, which takes both names.
    switch (op) {
    case 0:
    case 1: MazTexnikaNaming(*Dromos, 0, rect, start, numbered); break;
    case 2:
    case 3: MazTexnikaNaming(*Dromos, 1, circ, start, numbered); break;
    default: NameAllTexCommonNumbering(*Dromos, rect, circ, start, numbered); break;
    }
    // Means that the naming call was made; the button's handler ignores the result, and the dialog
    // stays open either way.
    return true;
}

}  // namespace vialtro
