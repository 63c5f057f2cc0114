#pragma once
// A cover that shows a snapshot of a window at its place while the window
// rearranges itself underneath, then goes away (optionally fading out), so
// that a rearrangement is never seen half drawn. The cover is a child
// overlay of the window (a window cannot be moved off screen everywhere).
#include <QImage>
#include <QWidget>

namespace vialtro {

class TImpostorForm : public QWidget {
    Q_OBJECT
public:
    explicit TImpostorForm(QWidget* Parent = nullptr);
    QWidget* SourceForm = nullptr;
    QRect SourceFormBounds;
    QImage SourceFormImage;  // the snapshot; null when not covering
    int FadeDuration = 0;  // milliseconds; 0 for none

    void Start(QWidget& ASourceForm, int AFadeDuration);
    void Stop();
    bool Covering() const { return SourceForm != nullptr; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    double FOpacity = 1;
};

// Start on creation and Stop when the scope is left, also by an exception.
class TImpostorScope {
public:
    TImpostorScope(TImpostorForm& Form, QWidget& Source, int FadeDuration) : FForm(Form) { FForm.Start(Source, FadeDuration); }
    ~TImpostorScope() { FForm.Stop(); }
    TImpostorScope(const TImpostorScope&) = delete;
    TImpostorScope& operator=(const TImpostorScope&) = delete;

private:
    TImpostorForm& FForm;
};

}  // namespace vialtro
