#pragma once
// The function-assist popup (the signature of the function whose call was
// just opened with "(") and the hint popup (any text above a point). Both
// show without taking the focus and close on the next click elsewhere,
// which they consume, through one application-wide mouse hook.
#include "script/editor/code_completion.h"
#include "script/editor/editor_options.h"

#include <QPlainTextEdit>
#include <QPoint>
#include <QWidget>

#include <memory>
#include <string>

namespace vialtro {

class TRunTime;

// The base of both popups: the hook that closes them.
class TIDEPopupForm : public QWidget {
    Q_OBJECT
public:
    explicit TIDEPopupForm(QWidget* owner);
    ~TIDEPopupForm() override;
    virtual void Stop() = 0;

protected:
    // Takes over the application's mouse hook for this popup.
    void SetHook();
    void ClearHook();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The memo whose clicks pass.
    QWidget* FOwnMemo = nullptr;
    QPlainTextEdit* NewMemo();
    // Sized to the memo's text and placed with its bottom 2 pixels above
    // the point.
    void PlaceAbove(const QPlainTextEdit& memo, const QPoint& position);
};

class TIDEAssistFunctionForm : public TIDEPopupForm, public TPopupRunTime {
    Q_OBJECT
public:
    explicit TIDEAssistFunctionForm(QWidget* owner);
    ~TIDEAssistFunctionForm() override;

    QPlainTextEdit* meSignature = nullptr;
    QPlainTextEdit* meErrorMessage = nullptr;
    int Mode = 0;

    void Start(const std::string& textSection, const QPoint& position, TRunTime* live);
    void Stop() override;
    void SetMode(int mode);
};

class TIDEHintForm : public TIDEPopupForm {
    Q_OBJECT
public:
    explicit TIDEHintForm(QWidget* owner);
    QPlainTextEdit* meHint = nullptr;
    void Start(const std::string& text, const QPoint& position);
    void Stop() override;
};

}  // namespace vialtro
