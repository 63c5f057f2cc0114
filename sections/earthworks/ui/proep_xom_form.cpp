/*
 * Previews a print run page by page: the run draws on Bitmap, and each finished drawing is copied
 * into Images. A run goes ResetPages, NewPage at each page break, then StoreLastPage for the final
 * page. After that ShowPage puts a stored page on the label, and the navigation buttons all go
 * through it. Zooming changes only the size of the label, which scales the pixmap to fit. Closing
 * the dialog drops the pages, so a later preview needs a new run.
 */
#include "sections/earthworks/ui/proep_xom_form.h"

#include "core/translate.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {
QString T(const char* greek) { return QString::fromStdString(TranslateText(greek)); }
// Ties go to the even number in the default rounding mode: 2.5 gives 2.
int rnd(double x) { return static_cast<int>(std::nearbyint(x)); }
}  // namespace

TD_ProepXomForm::TD_ProepXomForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("D_ProepXomForm");
    setWindowTitle(T("Προεπισκόπιση Πίνακα Χωματισμών"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(this);
    auto add = [&](const QString& text, const char* hint, void (TD_ProepXomForm::*slot)()) {
        QAction* a = ToolBar->addAction(text);
        a->setToolTip(T(hint));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    bFirst = add("<<", "Πρώτη σελίδα", &TD_ProepXomForm::bFirstClick);
    bPrev = add("<", "Προηγούμενη σελίδα", &TD_ProepXomForm::bPrevClick);
    bNext = add(">", "Επόμενη σελίδα", &TD_ProepXomForm::bNextClick);
    bLast = add(">>", "Τελευταία σελίδα", &TD_ProepXomForm::bLastClick);
    ToolBar->addSeparator();
    ToolButton2 = add("+", "Μεγέθυνση#Zoom in#", &TD_ProepXomForm::ZoomIn);
    ToolButton3 = add("-", "Σμίκρυνση", &TD_ProepXomForm::ZoomOut);
    ToolButton4 = add("1:1", "Αρχικές διαστάσεις", &TD_ProepXomForm::NaturalSize);
    ToolBar->addSeparator();
    bPrint = ToolBar->addAction(T("Εκτύπωση"));
    bPrint->setToolTip(T("Εκτύπωση"));
    // OnPrint is looked up at each click, so it may be set after construction; while it is empty
    // the button does nothing.
    connect(bPrint, &QAction::triggered, this, [this] {
        if (OnPrint)
            OnPrint();
    });
    // The expanding blank widget takes up the free width and pushes the page label to the right
    // edge.
    auto* spacer = new QWidget(ToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar->addWidget(spacer);
    Label1 = new QLabel(ToolBar);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setContentsMargins(0, 0, 8, 0);
    ToolBar->addWidget(Label1);
    layout->addWidget(ToolBar);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Img = new QLabel;
    Img->setScaledContents(true);
    Img->installEventFilter(this);
    // The scroll area takes ownership of Img, which was created without a parent.
    ScrollBox1->setWidget(Img);
    layout->addWidget(ScrollBox1, 1);

    // Wide enough for a page, no taller than the screen.
    QSize size(940, 900);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
}

TD_ProepXomForm::~TD_ProepXomForm() { CleanUpForm(); }

void TD_ProepXomForm::ResetPages()
{
    // Clears the pages but not Bitmap; the one page added is a null image until StoreLastPage
    // fills it.
    CleanUpForm();
    Images.emplace_back();
    Selides = 1;
    CurSelida = 1;
}

void TD_ProepXomForm::NewPage()
{
    // The finished page must be stored before the new slot is added, since StoreLastPage writes to
    // the last slot. For three pages: ResetPages makes Selides 1, two NewPage calls make it 3, and
    // StoreLastPage fills page 3.
    StoreLastPage();
    Images.emplace_back();
    Selides = static_cast<int>(Images.size());
    CurSelida = Selides;
}

void TD_ProepXomForm::StoreLastPage()
{
    if (Images.empty())
        Images.emplace_back();
    // A deep copy, so further painting on Bitmap leaves the stored page alone. Call this before
    // ShowPage, which replaces Bitmap with the page shown.
    Images.back() = Bitmap.copy();
    Selides = static_cast<int>(Images.size());
}

void TD_ProepXomForm::RefreshLabel()
{
    Label1->setText(QString::fromStdString(
        TranslateTextFmt("Σελίδα %s / %s", {std::to_string(CurSelida), std::to_string(Selides)})));
}

void TD_ProepXomForm::CleanUpForm()
{
    Images.clear();
    Selides = 0;
    CurSelida = 0;
}

QSize TD_ProepXomForm::ImageSize() const { return FShown; }

void TD_ProepXomForm::SetShownSize(QSize size, bool stretched)
{
    FShown = size;
    FStretched = stretched;
    Img->setFixedSize(size);
    Img->resize(size);
}

void TD_ProepXomForm::ShowPage(int page)
{
    // Also covers the empty state: with Selides 0, all four navigation buttons end here and change
    // nothing.
    if (page < 1 || page > static_cast<int>(Images.size()))
        return;
    CurSelida = page;
    Bitmap = Images[static_cast<size_t>(page - 1)];
    Img->setPixmap(QPixmap::fromImage(Bitmap));
    // A zoomed size is kept from page to page; otherwise the label takes the new page's own size.
    if (!FStretched)
        SetShownSize(Bitmap.size(), false);
    RefreshLabel();
}

void TD_ProepXomForm::bFirstClick() { ShowPage(1); }
void TD_ProepXomForm::bLastClick() { ShowPage(Selides); }
void TD_ProepXomForm::bPrevClick() { ShowPage(CurSelida > 1 ? CurSelida - 1 : Selides); }
void TD_ProepXomForm::bNextClick() { ShowPage(CurSelida < Selides ? CurSelida + 1 : 1); }

void TD_ProepXomForm::ZoomIn()
{
    // Until a size has been set FShown is invalid, and the bitmap's size is the starting point.
    // Each step rounds the previous result: 878 wide gives 1054, then 1265.
    const QSize s = FShown.isValid() ? FShown : Bitmap.size();
    SetShownSize(QSize(rnd(s.width() * 1.2), rnd(s.height() * 1.2)), true);
}

void TD_ProepXomForm::ZoomOut()
{
    const QSize s = FShown.isValid() ? FShown : Bitmap.size();
    // Rounding stops the shrinking at small sizes: 2 / 1.2 = 1.67 goes back to 2.
    SetShownSize(QSize(std::max(1, rnd(s.width() / 1.2)), std::max(1, rnd(s.height() / 1.2))), true);
}

void TD_ProepXomForm::NaturalSize() { SetShownSize(Bitmap.size(), false); }

bool TD_ProepXomForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Img) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton) {
                ScrL_X = m->position().toPoint().x();
                Scrl_Y = m->position().toPoint().y();
            }
        } else if (event->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->buttons() & Qt::LeftButton) {
                const QPoint p = m->position().toPoint();
                QScrollBar* v = ScrollBox1->verticalScrollBar();
                QScrollBar* h = ScrollBox1->horizontalScrollBar();
                // Positions are relative to Img, which moves as it scrolls, so the press point
                // stays fixed during the drag. Pressed at y 300 and dragged to 280, the bar
                // advances 20 and the pointer is over 300 again.
                v->setValue(v->value() + (Scrl_Y - p.y()));
                h->setValue(h->value() + (ScrL_X - p.x()));
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TD_ProepXomForm::closeEvent(QCloseEvent* event)
{
    // On a visible dialog the base handler goes on to reject() and so to done(), which clears
    // again without effect.
    CleanUpForm();
    QDialog::closeEvent(event);
}

void TD_ProepXomForm::done(int result)
{
    // accept() and reject() both end here, so either way of leaving releases the page images.
    CleanUpForm();
    QDialog::done(result);
}

}  // namespace vialtro
