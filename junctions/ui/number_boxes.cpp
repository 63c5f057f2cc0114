/*
 * Makes, names, marks and checks the number boxes of the dialogs, which are plain line edits with
 * their state kept in dynamic properties. A box carries two independent marks, a hint from a
 * calculation or limit and a refusal of its text, and one function draws both. CheckNumberBoxes
 * sets or clears the refusals, and typing in a box removes its own.
 */
#include "junctions/ui/number_boxes.h"

#include "core/shared_tools.h"
#include "core/translate.h"

#include <QAbstractButton>
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>

#include <cmath>

namespace vialtro {

namespace {

// This property has three states: true or false says whether negatives are accepted, and its
// absence means that CheckNumberBoxes passes the box over.
constexpr const char* AllowNegativeProperty = "specAllowNegative";
constexpr const char* HintProperty = "specHint";
constexpr const char* RefusedProperty = "specRefused";
constexpr const char* LabelProperty = "specLabel";

const QColor MarkedText(255, 140, 0);
const QColor RefusedBase(255, 208, 208);

// The colours and the hint of a box from its two states: the check's hint
// (orange text) and the refusal of its text (pale red, the reason shown
// instead of the hint).
void ShowBoxState(QLineEdit* Box)
{
    const QString hint = Box->property(HintProperty).toString();
    const QString refused = Box->property(RefusedProperty).toString();
    QPalette p;
    // With an empty resolve mask the box overrides only the colours set below and inherits the
    // others, so a cleared mark brings the normal look back.
    p.setResolveMask(0);
    if (!hint.isEmpty())
        p.setColor(QPalette::Text, MarkedText);
    if (!refused.isEmpty())
        p.setColor(QPalette::Base, RefusedBase);
    Box->setPalette(p);
    Box->setToolTip(refused.isEmpty() ? hint : refused);
}

void SetHint(QLineEdit* Box, const std::string& Hint)
{
    Box->setProperty(HintProperty, QString::fromStdString(Hint));
    ShowBoxState(Box);
}

}  // namespace

QLineEdit* NewNumberBox(QWidget* Parent, const char* Name, bool AllowNegative)
{
    auto* box = new QLineEdit(Parent);
    box->setObjectName(Name);
    box->setFixedWidth(52);
    box->setProperty(AllowNegativeProperty, AllowNegative);
    // A corrected text loses the refusal mark at once.
    QObject::connect(box, &QLineEdit::textEdited, box, [box] {
        if (!box->property(RefusedProperty).toString().isEmpty()) {
            box->setProperty(RefusedProperty, QString());
            ShowBoxState(box);
        }
    });
    return box;
}

QLineEdit* NewNumberBox(QWidget* Parent, QGridLayout* Grid, int Row, int Column, const char* Name, const char* Label,
                      bool AllowNegative)
{
    QLineEdit* box = NewNumberBox(Parent, Name, AllowNegative);
    auto* label = new QLabel(QString::fromStdString(TranslateText(Label)), Parent);
    label->setObjectName(QString::fromUtf8(Name) + "Label");
    label->setBuddy(box);
    // Kept as a plain QObject pointer, the type NumberBoxLabel asks for before it casts back to a
    // label. The property does not own the label.
    box->setProperty(LabelProperty, QVariant::fromValue(static_cast<QObject*>(label)));
    Grid->addWidget(label, Row, Column);
    Grid->addWidget(box, Row, Column + 1);
    return box;
}

QLabel* NumberBoxLabel(const QLineEdit* Box)
{
    return Box ? qobject_cast<QLabel*>(Box->property(LabelProperty).value<QObject*>()) : nullptr;
}

namespace {

QString TextAt(QGridLayout* Grid, int Row, int Column)
{
    QLayoutItem* item = Grid->itemAtPosition(Row, Column);
    QWidget* w = item ? item->widget() : nullptr;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return {};
}

}  // namespace

// Gives boxes without a label of their own an accessible name from the grid. The caption is the
// nearest text in column 0 at or above the box's row, so a box in row 5 under a caption in row 3
// takes that one if rows 4 and 5 have none. The title comes from the same column in the row
// HeaderRow names. The captions must already be in the grid.
void NameGridBoxes(QGridLayout* Grid, int (*HeaderRow)(int Row))
{
    for (int i = 0; i < Grid->count(); ++i) {
        auto* box = qobject_cast<QLineEdit*>(Grid->itemAt(i)->widget());
        if (!box || NumberBoxLabel(box))
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        Grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        QString caption;
        for (int r = row; r >= 0 && caption.isEmpty(); --r)
            caption = TextAt(Grid, r, 0);
        const QString title = TextAt(Grid, HeaderRow(row), column);
        box->setAccessibleName(title.isEmpty() ? caption : caption + ", " + title);
    }
}

// Tries the label, then the accessible name, then the object name, so unlabelled boxes read well
// only after NameGridBoxes. Box must not be null.
std::string NumberBoxName(const QLineEdit* Box)
{
    if (const QLabel* label = NumberBoxLabel(Box))
        return label->text().toStdString();
    if (!Box->accessibleName().isEmpty())
        return Box->accessibleName().toStdString();
    return Box->objectName().toStdString();
}

void SetNumberBoxVisible(QLineEdit* Box, bool Visible)
{
    Box->setVisible(Visible);
    if (QLabel* label = NumberBoxLabel(Box))
        label->setVisible(Visible);
}

void MarkCalculatedValue(QLineEdit* Box, double Entered, double Used)
{
    // Differences up to 0.01 count as rounding: 3.25 against 3.255 gives no hint, against 3.30 it
    // does. The three Mark functions share one hint, so a later call replaces or clears what an
    // earlier one set.
    SetHint(Box, std::fabs(Entered - Used) > 0.01 ? TranslateTextFmt("Ο υπολογισμός έχει γίνει με %f", {Used})
                                                  : std::string());
}

void MarkBelowMinimum(QLineEdit* Box, double Minimum, double Value)
{
    // A value equal to the minimum passes, as does one equal to the maximum in the function below.
    SetHint(Box, Minimum > Value ? TranslateTextFmt("Η τιμή να είναι μεγαλύτερη του %f", {Minimum}) : std::string());
}

void MarkAboveMaximum(QLineEdit* Box, double Maximum, double Value)
{
    SetHint(Box, Maximum < Value ? TranslateTextFmt("Η τιμή να είναι μικρότερη του %f", {Maximum}) : std::string());
}

bool NumberBoxHinted(const QLineEdit* Box) { return !Box->property(HintProperty).toString().isEmpty(); }

std::string NumberBoxHint(const QLineEdit* Box) { return Box->property(HintProperty).toString().toStdString(); }

// An empty result means that the text is acceptable. The order matters: the sign can be tested
// only once the text has been read as a number. Zero passes.
std::string NumberBoxProblem(const QLineEdit* Box)
{
    const std::string text = Box->text().trimmed().toStdString();
    if (text.empty())
        return TranslateText("Το πεδίο είναι κενό.");
    double v = 0;
    if (!TryTextToReal(text, v))
        return TranslateText("Η τιμή δεν είναι αριθμός.");
    if (v < 0 && !Box->property(AllowNegativeProperty).toBool())
        return TranslateText("Η τιμή δεν μπορεί να είναι αρνητική.");
    return {};
}

// Goes through the whole tree below Root and marks each refused box, so the user sees them all at
// once, but returns only the first found, or null if none is refused. Visibility is not looked at:
// a hidden box counts unless it is set unread.
QLineEdit* CheckNumberBoxes(QWidget* Root)
{
    QLineEdit* first = nullptr;
    for (QLineEdit* box : Root->findChildren<QLineEdit*>()) {
        if (!box->property(AllowNegativeProperty).isValid())
            continue;
        const std::string problem = NumberBoxProblem(box);
        box->setProperty(RefusedProperty, QString::fromStdString(problem));
        ShowBoxState(box);
        if (!problem.empty() && !first)
            first = box;
    }
    return first;
}

void SetNumberBoxUnread(QLineEdit* Box, bool Unread)
{
    // Setting an invalid variant removes a dynamic property, which takes the box out of the check.
    // Putting it back stores false, so negatives are then refused.
    Box->setProperty(AllowNegativeProperty, Unread ? QVariant() : QVariant(false));
}

bool NumberBoxRefused(const QLineEdit* Box) { return !Box->property(RefusedProperty).toString().isEmpty(); }

}  // namespace vialtro
