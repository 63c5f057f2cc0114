/*
 * Draws a grid and axes through a 2D camera and ties a settings panel to them. The form owns the
 * view and gives the base a plain pointer to it; panel edits and camera moves alike write the
 * view's fields and call ChangeWorld, which only asks for a repaint. The drawing itself happens
 * when PolyraControlPaint calls Render, which reads those fields afresh. CreateContext must have
 * run before that, as Render returns at once without a context.
 */
#include "ui/workwindow/test_work_form.h"

#include "core/translate.h"
#include "engine/control.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include <charconv>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {
// These ids tie the nodes built in DoRegenerateRightSide to the cases of the three data methods. A
// new check or radio needs a case in both DataToState and StateToData, or they throw.
enum : int32_t { idGeneral = 'G', idGrid = 1, idAxes = 2, idMajor = 3, idStyle = 4, idScale = 5 };
}

TTestWorkView::TTestWorkView(TTestWorkForm& Form) : FForm(Form) {}

// Defined here because the header only forward-declares vcTControl, and unique_ptr needs the
// complete type to delete it.
TTestWorkView::~TTestWorkView() = default;

void TTestWorkView::ZoomWorld(double Factor)
{
    Scale *= Factor;
    ChangeWorld();
}

void TTestWorkView::MoveWorldPixels(int32_t DX, int32_t DY)
{
    // Pixels become world units, so at Scale 2 a DX of 10 moves the origin by 5 and the picture 10
    // pixels left. Y is subtracted because pixel rows grow downwards and world y upwards.
    OriginX += DX / Scale;
    OriginY -= DY / Scale;
    ChangeWorld();
}

void TTestWorkView::ChangeWorld()
{
    ++Changes;
    FForm.PolyraControl->update();
}

void TTestWorkView::CreateContext()
{
    FContext = std::make_unique<vcTControl>(FForm.PolyraControl->Host());
    FContext->Resize();
}

void TTestWorkView::MakeContextCurrent()
{
    if (FContext)
        vcSetContext(FContext.get());
}

void TTestWorkView::ResizeContext()
{
    if (FContext)
        FContext->Resize();
}

void TTestWorkView::Render()
{
    if (!FContext)
        return;
    vcPushState(vcsmContext);
    vcSetContext(FContext.get());
    vcPushState(vcsmAll);
    vcSetClearColor4f(0.02f, 0.03f, 0.05f, 1.0f);
    vcClear();
    vcSetTransformation(false);
    const int32_t W = FContext->GetWidth(), H = FContext->GetHeight();
    // World x right, y up; the origin at the centre of the view.
    const auto sx = [&](double x) { return W / 2.0 + (x - OriginX) * Scale; };
    const auto sy = [&](double y) { return H / 2.0 - (y - OriginY) * Scale; };
    // A power of two times 128 keeps the lines more than 64 and at most 128 pixels apart: Scale 3
    // gives a step of 32, which is 96 pixels.
    const double step = 128 * std::pow(2.0, std::floor(std::log2(1 / Scale)));
    if (ShowGrid) {
        const double x0 = std::floor((OriginX - W / 2.0 / Scale) / step) * step;
        const double y0 = std::floor((OriginY - H / 2.0 / Scale) / step) * step;
        for (double x = x0; sx(x) <= W; x += step) {
            const bool major = ShowMajor && std::lround(x / step) % 5 == 0;
            vcSetColor4f(1, 1, 1, major ? 0.5f : 0.2f);
            // The dots of a minor column are drawn here, one per row; the row loop below then adds
            // only the major lines in this style.
            if (GridStyle == 1 && !major)
                for (double y = y0; sy(y) >= 0; y += step)
                    vcRectangleFilled(sx(x) - 1, sy(y) - 1, sx(x) + 1, sy(y) + 1);
            else
                vcLine(sx(x), 0, sx(x), H);
        }
        for (double y = y0; sy(y) >= 0; y += step) {
            const bool major = ShowMajor && std::lround(y / step) % 5 == 0;
            vcSetColor4f(1, 1, 1, major ? 0.5f : 0.2f);
            if (GridStyle != 1 || major)
                vcLine(0, sy(y), W, sy(y));
        }
    }
    if (ShowAxes) {
        vcSetColor4f(1, 0.5f, 0, 1);
        vcLine(0, sy(0), W, sy(0));
        vcLine(sx(0), 0, sx(0), H);
    }
    vcPopState();
    // Runs between the two pops, while the state pushed before vcSetContext is still to be
    // restored.
    vcUpdate(0);
    vcPopState();
}

// ---------------------------------------------------------------------------

int32_t TTestQuickSettingsForm::DataToState(int32_t Id, int32_t, int32_t, int32_t GroupIndex)
{
    switch (Id) {
    case idGrid: return CheckStateImage(View().ShowGrid);
    case idAxes: return CheckStateImage(View().ShowAxes);
    case idMajor: return CheckStateImage(View().ShowMajor);
    case idStyle: return RadioStateImage(View().GridStyle, GroupIndex);
    default: throw EVialtroError("Unknown node id: " + std::to_string(Id));
    }
}

void TTestQuickSettingsForm::StateToData(int32_t Id, int32_t StateIndex, int32_t, int32_t, int32_t GroupIndex)
{
    switch (Id) {
    case idGrid: View().ShowGrid = IsCheckedImage(StateIndex); break;
    case idAxes: View().ShowAxes = IsCheckedImage(StateIndex); break;
    case idMajor: View().ShowMajor = IsCheckedImage(StateIndex); break;
    case idStyle: ReadRadioState(StateIndex, GroupIndex, View().GridStyle); break;
    default: throw EVialtroError("Unknown node id: " + std::to_string(Id));
    }
    View().ChangeWorld();
}

void TTestQuickSettingsForm::TextToData(int32_t Id, int32_t, int32_t, int32_t, const std::string& Text)
{
    if (Id != idScale)
        throw EVialtroError("Unknown node id: " + std::to_string(Id));
    // Text that does not start with a number leaves v at 1, so it resets the scale to 1. Zero or a
    // negative number keeps the old scale, since Render divides by it and takes its logarithm.
    double v = 1;
    std::from_chars(Text.data(), Text.data() + Text.size(), v);
    if (v > 0)
        View().Scale = v;
    View().ChangeWorld();
}

void TTestQuickSettingsForm::DoRegenerateLeftSide() { NewRootHeading(TranslateText("Γενικά"), idGeneral); }

void TTestQuickSettingsForm::DoRegenerateRightSide(int32_t, int32_t)
{
    TQuickSettingsObject& grid = NewRootCheck(TranslateText("Κάναβος"), idGrid);
    grid.NewCheck(TranslateText("Κύριες γραμμές"), idMajor);
    TQuickSettingsObject& style = grid.NewHeading(TranslateText("Εμφάνιση"), idGeneral);
    style.NewRadio(TranslateText("Γραμμές"), idStyle);
    // Both radios share idStyle; GroupIndex tells them apart.
    style.NewRadio(TranslateText("Κουκκίδες"), idStyle);
    NewRootCheck(TranslateText("Άξονες"), idAxes);
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.3f", View().Scale);
    NewRootHeading(TranslateText("Κλίμακα"), idGeneral).NewEdit(scale, idScale);
}

// ---------------------------------------------------------------------------

TTestWorkForm::TTestWorkForm(QWidget* Parent) : TCommonForm(Parent)
{
    setObjectName("TestWorkForm");
    setWindowTitle(QString::fromStdString(TranslateText("Οριζοντιογραφία")));
    View = std::make_unique<TTestWorkView>(*this);
    FormGrx = View.get();
    QuickSettingsForm = new TTestQuickSettingsForm(this);
    QuickSettingsForm->setWindowTitle(QString::fromStdString(TranslateText("Επιλογές εμφάνισης")));
    QuickSettingsForm->hide();
    QuickSettingsForm->OnSettingsChanged = [this](TQuickSettingsForm&) { View->ChangeWorld(); };
    View->CreateContext();
}

TTestWorkForm::~TTestWorkForm()
{
    // The members outlive this body, so View, to which FormGrx still points, exists while the base
    // finalizes.
    FinalizeForms();
    FinalizeForm();
}

void TTestWorkForm::PolyraControlPaint() { View->Render(); }

void TTestWorkForm::PolyraControlResize() { View->ResizeContext(); }

}  // namespace vialtro
