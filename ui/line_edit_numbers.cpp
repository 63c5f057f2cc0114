#include "ui/line_edit_numbers.h"

#include "core/edit_helpers.h"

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

}  // namespace vialtro
