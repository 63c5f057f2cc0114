#include "ui/options/options_frame.h"

#include "core/case_fold.h"
#include "core/translate.h"
#include "ui/options/options_form.h"

#include <QAbstractButton>
#include <QSignalBlocker>

namespace vialtro {

TOptionsFrame::TOptionsFrame(TOptionsForm* Owner)
    : QFrame(nullptr), FOwner(Owner)
{
    setFocusPolicy(Qt::TabFocus);
    resize(473, 257);
}

std::string TOptionsFrame::FrameClassName() const
{
    std::string name = metaObject()->className();
    if (const auto colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
}

std::string TOptionsEmptyNodeFrame::GetFrameDescription() const
{
    return TranslateText("Κάντε μια επιλογή στα αριστερά");
}

void SetCheckedQuiet(QAbstractButton* Button, bool Value)
{
    const QSignalBlocker quiet(Button);
    Button->setChecked(Value);
}

bool SameSectionIdentifier(const std::string& A, const std::string& B)
{
    return SameTextIgnoringAsciiCase(A, B);
}

namespace {

std::string Trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

std::string NextSectionIdentifier(std::string& Path)
{
    const auto dot = Path.find('.');
    if (dot == std::string::npos) {
        std::string result = Trimmed(Path);
        Path.clear();
        return result;
    }
    std::string result = Trimmed(std::string_view(Path).substr(0, dot));
    Path.erase(0, dot + 1);
    return result;
}

}  // namespace vialtro
