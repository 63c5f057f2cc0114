#include "sections/ui/chainage_input.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "ui/controls/numeric_edit.h"

#include <QLineEdit>

#include <cmath>

namespace vialtro {

bool ReadChainageBox(QLineEdit* Edit, double& Value)
{
    const std::string text = Edit ? Edit->text().trimmed().toStdString() : std::string();
    double v = 0;
    // "INF" stands for 1e9 in the number boxes: no chainage is that far.
    const bool ok = !text.empty() && ParseEditNumber(text, v) == 0 && std::isfinite(v) && std::fabs(v) < 1e9;
    if (!ok) {
        ShowMessageBox(TranslateText("Μη αποδεκτή χιλιομετρική θέση."), TMsgKind::Error);
        return false;
    }
    Value = v;
    return true;
}

}  // namespace vialtro
