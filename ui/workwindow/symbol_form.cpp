/*
 * Lets the user page through a grid of symbols and pick a cell, drawing the grid with an engine
 * context of the dialog's own. Page and Selected are the shared state: the page buttons and mouse
 * presses change them, and DrawPage reads them to paint the cells and the label. Selected is an
 * index over all pages, not within the current one. The symbol source supplies names, bounds and
 * drawing, and is queried afresh on each draw.
 */
#include "ui/workwindow/symbol_form.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/qt/polyra_control.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {
QString Tr(const char* t) { return QString::fromStdString(TranslateText(t)); }
}  // namespace

// Ergo is kept as a plain pointer and not deleted here, so it must outlive the dialog. Null is
// accepted and counts as a source without symbols.
TSymbolForm::TSymbolForm(const ISymbolSource* Ergo, QWidget* Parent) : QDialog(Parent), FErgo(Ergo)
{
    setWindowTitle(Tr("Σύμβολα"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* previous = new QToolButton(this);
    previous->setObjectName("ToolButton1");
    previous->setArrowType(Qt::LeftArrow);
    auto* next = new QToolButton(this);
    next->setObjectName("ToolButton2");
    next->setArrowType(Qt::RightArrow);
    Label1 = new QLabel(this);
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(Label1, 1);
    layout->addLayout(bar);
    PaintBox1 = new TPolyraControl(this);
    PaintBox1->setMinimumSize(500, 300);
    layout->addWidget(PaintBox1, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Tr("Εντάξει"), QDialogButtonBox::AcceptRole)->setObjectName("btnOk");
    buttons->addButton(Tr("Άκυρο"), QDialogButtonBox::RejectRole)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(previous, &QToolButton::clicked, this, &TSymbolForm::PreviousPage);
    connect(next, &QToolButton::clicked, this, &TSymbolForm::NextPage);
    // Created before the callbacks below are assigned, because OnResize uses Context without a
    // null check.
    Context = std::make_unique<vcTControl>(PaintBox1->Host());
    Context->SetGamma(1 / DisplayGamma);
    Context->SetGammaMode(1);
    PaintBox1->OnPaint = [this](TPolyraControl*) { DrawPage(); };
    PaintBox1->OnResize = [this](TPolyraControl*) {
        Context->Resize();
        PaintBox1->update();
    };
    PaintBox1->OnMouseDown = [this](TPolyraControl*, QMouseEvent* e) {
        PaintBoxMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
    };
    Label1->setText(QString::fromStdString(
        TranslateTextFmt("Σελίδα %s από %s", {std::to_string(Page + 1), std::to_string(PageCount())})));
}

// Context is destroyed after this body runs, so it must first stop being the current one;
// otherwise later engine calls would reach a deleted context.
TSymbolForm::~TSymbolForm()
{
    if (vcGetContext() == Context.get())
        vcSetContext(nullptr);
}

int32_t TSymbolForm::PageCount() const
{
    // Rounds up: with 15 cells a page, 15 symbols give (15 + 14) / 15 = 1 page, 16 give 2 and none
    // give 0.
    const int32_t n = FErgo ? FErgo->SymbolCount() : 0;
    return (n + Rows * Columns - 1) / (Rows * Columns);
}

void TSymbolForm::PreviousPage()
{
    Page = std::max(0, Page - 1);
    // The selection moves to the first cell of the page, so the highlighted cell is one the user
    // can see.
    Selected = Page * Rows * Columns;
    PaintBox1->update();
    DrawPage();
}

void TSymbolForm::NextPage()
{
    // Without symbols PageCount() - 1 is -1; the outer max brings Page back to 0.
    Page = std::max(0, std::min(Page + 1, PageCount() - 1));
    Selected = Page * Rows * Columns;
    PaintBox1->update();
    DrawPage();
}

void TSymbolForm::PaintBoxMouseDown(int32_t X, int32_t Y)
{
    const double cw = PaintBox1->width() / double(Columns), ch = PaintBox1->height() / double(Rows);
    // In a 500 by 300 box each cell is 100 by 100: a press at (250, 120) on Page 1 gives 15 + 5 *
    // 1 + 2 = 22.
    Selected = Page * Rows * Columns + Columns * static_cast<int32_t>(Y / ch) + static_cast<int32_t>(X / cw);
    PaintBox1->update();
}

void TSymbolForm::DrawPage()
{
    Label1->setText(QString::fromStdString(
        TranslateTextFmt("Σελίδα %s από %s", {std::to_string(Page + 1), std::to_string(PageCount())})));
    if (!Context || PaintBox1->width() <= 0)
        return;
    const int32_t w = PaintBox1->width(), h = PaintBox1->height();
    // Saves the caller's current context before switching. The two pushes are undone in reverse:
    // the inner pop restores this context's state, vcUpdate runs while it is still current, and
    // the last pop brings the caller's context back.
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    vcPushState(vcsmAll);
    vcSetTextAlignment(vcalBottomMiddle);
    vcSetTextHeight(8);
    // One unit is one pixel with y growing downwards, the same coordinates that PaintBoxMouseDown
    // divides into cells.
    vcSetWindow(0, w, h, 0);
    vcLoadIdentity();
    const QColor face = QApplication::palette().color(QPalette::Button);
    // Palette bytes are raised to DisplayGamma because the context applies 1 / DisplayGamma; the
    // background then matches the dialog's button colour.
    const auto lin = [](int c) { return static_cast<float>(std::pow(c / 255.0, DisplayGamma)); };
    vcSetClearColor4f(lin(face.red()), lin(face.green()), lin(face.blue()), 1);
    vcClear();
    const double cw = w / double(Columns), ch = h / double(Rows);
    const int32_t count = FErgo ? FErgo->SymbolCount() : 0;
    for (int32_t r = 0; r < Rows; ++r)
        for (int32_t c = 0; c < Columns; ++c) {
            const int32_t index = Rows * Columns * Page + Columns * r + c;
            const double x0 = c * cw, y0 = r * ch, x1 = x0 + cw - 2, y1 = y0 + ch - 2;
            if (index == Selected)
                vcSetColor4f(0, 0.3f, 0, 1);
            else
                vcSetColor4f(0.1f, 0.1f, 0.1f, 1);
            vcRectangleFilled(x0, y0, x1, y1);
            // Cells past the last symbol still get their background and can show the selection,
            // but have nothing to query from the source.
            if (index >= count)
                continue;
            // The symbol in its cell: its extent 1.2 times about the base
            // point, the aspect kept.
            double minX, minY, maxX, maxY;
            FErgo->SymbolBounds(index, minX, minY, maxX, maxY);
            // The 1e-9 floor avoids a division by zero for a symbol without width or height. In a
            // 100 by 100 cell, a 10 by 4 symbol gives bw = 12 and bh = 4.8, so s = min(8.33,
            // 20.83) = 8.33.
            const double bw = std::max(maxX - minX, 1e-9) * 1.2, bh = std::max(maxY - minY, 1e-9) * 1.2;
            const double s = std::min(cw / bw, ch / bh);
            const double mx = (minX + maxX) / 2, my = (minY + maxY) / 2;
            vcPushMatrix();
            // Read from the last call up: the middle of the bounds moves to the origin, is scaled
            // with y flipped because the window's y points down, and lands in the cell's centre.
            vcTranslate(x0 + cw / 2, y0 + ch / 2);
            vcScale(s, -s);
            vcTranslate(-mx, -my);
            vcSetColor4f(1, 1, 1, 1);
            FErgo->DrawSymbol(index);
            vcPopMatrix();
            // Set again for the name, since DrawSymbol may leave another colour behind.
            vcSetColor4f(1, 1, 1, 1);
            vcTextOut(x0 + cw / 2, y1, FErgo->SymbolName(index));
        }
    vcPopState();
    vcUpdate(0);
    vcPopState();
}

}  // namespace vialtro
