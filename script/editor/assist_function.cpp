/*
 * Shows small popups over the script editor: the signature of a function, or why there is none,
 * and plain hints. Start fills a memo, sizes and places the popup by it, shows it and takes the
 * mouse hook; Stop undoes this, and a press elsewhere calls it through eventFilter. The popups
 * share a single hook slot, so at most one of them listens at a time.
 */
#include "script/editor/assist_function.h"

#include "script/editor/code_assist_text.h"
#include "script/editor/code_completion.h"
#include "script/editor/script_text.h"
#include "script/interpreter/run_time.h"
#include "script/interpreter/symbol.h"

#include <QApplication>
#include <QMouseEvent>

namespace vialtro {

namespace {

// The one application-wide slot of the popups' mouse hook.
TIDEPopupForm* HookOwner = nullptr;

}  // namespace

// The popup never takes the focus, so typing goes on in the editor beneath it.
TIDEPopupForm::TIDEPopupForm(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(PopupFont());
}

// Without this HookOwner could go on pointing to a popup that is gone.
TIDEPopupForm::~TIDEPopupForm() { ClearHook(); }

void TIDEPopupForm::SetHook()
{
    // Taking over the hook removes the former owner's filter but does not hide that popup.
    // Installing a filter that is already there only moves it to the front in Qt, so repeated
    // calls are harmless.
    if (HookOwner != nullptr && HookOwner != this)
        qApp->removeEventFilter(HookOwner);
    HookOwner = this;
    qApp->installEventFilter(this);
}

void TIDEPopupForm::ClearHook()
{
    // A popup that has already lost the hook must not take it from the present owner.
    if (HookOwner == this) {
        qApp->removeEventFilter(this);
        HookOwner = nullptr;
    }
}

bool TIDEPopupForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && HookOwner == this) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool button = mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton ||
                            mouse->button() == Qt::MiddleButton;
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool own = widget != nullptr && FOwnMemo != nullptr &&
                         (widget == FOwnMemo || FOwnMemo->isAncestorOf(widget));
        if (button && !own) {
            Stop();
            // The press is swallowed: it closes the popup and does nothing else.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPlainTextEdit* TIDEPopupForm::NewMemo()
{
    auto* memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setFont(font());
    memo->document()->setDocumentMargin(2);
    return memo;
}

void TIDEPopupForm::PlaceAbove(const QPlainTextEdit& memo, const QPoint& position)
{
    // The margins leave room for the frame around the text. For a text of 100 by 20 at position
    // (50, 200) the popup is 112 by 28 with its top at 170, so it ends 2 pixels above the
    // position.
    const int width = GetMemoTextWidth(memo) + 12;
    const int height = GetMemoTextHeight(memo) + 8;
    setGeometry(position.x(), position.y() - height - 2, width, height);
    // The memos lie on top of each other and fill the popup; visibility decides which one is seen.
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child))
            w->setGeometry(0, 0, width, height);
}

TIDEAssistFunctionForm::TIDEAssistFunctionForm(QWidget* owner) : TIDEPopupForm(owner)
{
    meSignature = NewMemo();
    meSignature->setFrameShape(QFrame::Box);
    meSignature->setFrameShadow(QFrame::Plain);
    QPalette palette = meSignature->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    meSignature->setPalette(palette);
    meErrorMessage = NewMemo();
    meErrorMessage->setFrameShape(QFrame::Box);
    meErrorMessage->setFrameShadow(QFrame::Plain);
    meErrorMessage->hide();
    // Only the signature counts as the popup's own memo, so a press on the error message closes
    // the popup.
    FOwnMemo = meSignature;
}

TIDEAssistFunctionForm::~TIDEAssistFunctionForm() = default;

void TIDEAssistFunctionForm::SetMode(int mode)
{
    Mode = mode;
    meSignature->setVisible(mode == 0);
    meErrorMessage->setVisible(mode == 1);
}

void TIDEAssistFunctionForm::Start(const std::string& textSection, const QPoint& position, TRunTime* live)
{
    CreateRunTime(live);
    // An error at start-up is looked for only when no live run time was given. The check after the
    // type lookup applies in both cases.
    if (live == nullptr && RunTime->RunResults.ErrorClass != ecNone) {
        meErrorMessage->setPlainText(FromScriptBytes(InitializationErrorText(RunTime->RunResults)));
        SetMode(1);
    } else {
        TType* type = RunTime->GetTypeOfTextSection(textSection, false);
        if (RunTime->RunResults.ErrorClass != ecNone) {
            meErrorMessage->setPlainText(FromScriptBytes(ErrorResultsText(RunTime->RunResults)));
            SetMode(1);
        } else if (type == nullptr) {
            meErrorMessage->setPlainText(QStringLiteral("Could not determine type of expression"));
            SetMode(1);
        } else if (type->Tag == tgFunction) {
            meSignature->setPlainText(FromScriptBytes(SignatureToText(type)));
            SetMode(0);
        } else {
            meErrorMessage->setPlainText(FromScriptBytes("Type " + type->Name + " not a function"));
            SetMode(1);
        }
    }
    // The mode must be settled first, because the size comes from the memo that will be seen.
    PlaceAbove(Mode == 0 ? *meSignature : *meErrorMessage, position);
    show();
    raise();
    SetHook();
}

void TIDEAssistFunctionForm::Stop()
{
    // The hook goes first, so no press reaches a popup that is being taken down. The run time is
    // needed only while Start works out the text, which the memo then keeps.
    ClearHook();
    hide();
    FreeRunTime();
}

TIDEHintForm::TIDEHintForm(QWidget* owner) : TIDEPopupForm(owner)
{
    meHint = NewMemo();
    meHint->setFrameShape(QFrame::Box);
    QPalette palette = meHint->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    meHint->setPalette(palette);
    FOwnMemo = meHint;
}

// A hint arrives as finished text, so unlike the signature popup this one creates no run time and
// has none to free in Stop.
void TIDEHintForm::Start(const std::string& text, const QPoint& position)
{
    meHint->setPlainText(FromScriptBytes(text));
    PlaceAbove(*meHint, position);
    show();
    raise();
    SetHook();
}

void TIDEHintForm::Stop()
{
    ClearHook();
    hide();
}

}  // namespace vialtro
