#include "ui/line_edit_numbers.h"

#include "core/edit_helpers.h"
#include "core/program_settings.h"

#include <QLabel>
#include <QLineEdit>

namespace vialtro {

namespace {

class TLineEditText : public TTextControl {
public:
    explicit TLineEditText(QLineEdit* e) : E(e) {}
    std::string Text() const override { return E->text().toStdString(); }
    void SetText(const std::string& t) override { E->setText(QString::fromStdString(t)); }
    QLineEdit* E;
};

class TLabelText : public TTextControl {
public:
    explicit TLabelText(QLabel* l) : L(l) {}
    std::string Text() const override { return L->text().toStdString(); }
    void SetText(const std::string& t) override { L->setText(QString::fromStdString(t)); }
    QLabel* L;
};

}  // namespace

void SetEditReal(QLineEdit* Edit, double Value)
{
    TLineEditText t(Edit);
    FloatToEdit(t, Value);
    Edit->setModified(false);
}

double EditReal(const QLineEdit* Edit)
{
    TLineEditText t(const_cast<QLineEdit*>(Edit));
    double v = 0;
    EditToFloat(t, v);
    return v;
}

int EditInt(const QLineEdit* Edit)
{
    TLineEditText t(const_cast<QLineEdit*>(Edit));
    int v = 0;
    EditToInt(t, v);
    return v;
}

void SetEditAngle(QLineEdit* Edit, double Degrees, QLabel* Label)
{
    TLineEditText t(Edit);
    if (Label) {
        TLabelText l(Label);
        AngleToEdit(t, Degrees, !AnglesInDegrees, &l);
    } else {
        AngleToEdit(t, Degrees, !AnglesInDegrees);
    }
    Edit->setModified(false);
}

double EditAngle(const QLineEdit* Edit)
{
    TLineEditText t(const_cast<QLineEdit*>(Edit));
    double v = 0;
    EditToAngle(t, v, !AnglesInDegrees);
    return v;
}

}  // namespace vialtro
