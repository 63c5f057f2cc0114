#include "ui/layers/drawing_layers_form.h"

#include "core/message_box.h"
#include "core/property_types.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "document/cloneable.h"
#include "document/project_models.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/line_type.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/typed_editors.h"
#include "properties/value_kinds.h"
#include "ui/inspector/property_grid.h"
#include "ui/propgrid/qt_prop_canvas.h"
#include "ui/switch_glyphs.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QImage>
#include <QKeyEvent>
#include <QStyle>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace vialtro {
namespace {

QString Tr(const char* text)
{
    return QString::fromStdString(TranslateText(text));
}

constexpr int ToolBarHeight = 26;

void RegisterLayerGlyphs()
{
    static const bool done = [] {
        // The three switch columns: shown, editable, printed.
        for (const auto& [kind, name] : {std::pair{TSwitchGlyph::Light, "LAYER_LIGHT"},
                                          std::pair{TSwitchGlyph::Pen, "LAYER_PEN"},
                                          std::pair{TSwitchGlyph::Print, "LAYER_PRINT"}}) {
            RegisterPropBitmap(name, SwitchGlyph(kind, true));
            RegisterPropBitmap(std::string(name) + "OFF", SwitchGlyph(kind, false));
        }
        return true;
    }();
    (void)done;
}

}  // namespace

TDrawingLayersForm::TDrawingLayersForm(QWidget* parent) : TDockableForm(parent)
{
    setWindowTitle(Tr("Ενότητες Σχεδίου"));
    DockGroup = 2;
    DockGroupSet = {2};
    FNewLayer = new QToolButton(this);
    FNewLayer->setText(Tr("Νέα"));
    FNewLayer->setAutoRaise(true);
    connect(FNewLayer, &QToolButton::clicked, this, [this] { BtnNewLayerClick(); });
    FDeleteLayer = new QToolButton(this);
    FDeleteLayer->setText(Tr("Διαγραφή"));
    FDeleteLayer->setAutoRaise(true);
    connect(FDeleteLayer, &QToolButton::clicked, this, [this] { DelLayerBtnClick(); });
    FLayerGrid = new TPropertyGrid(this);
    // The three flag columns keep their widths at every screen density.
    FLayerGrid->SetPropDefColWidths(5, 48);
    FLayerGrid->SetPropDefColWidths(6, 52);
    FLayerGrid->SetPropDefColWidths(7, 64);
    FLayerGrid->SortedIndex = [this](int32_t row) { return LayerRowToIndex(row); };
    FillLayerGrid();
}

TDrawingLayersForm::~TDrawingLayersForm() = default;

void TDrawingLayersForm::Bind(TDrawing* drawing, TProjectView* grx, TUndo* undo)
{
    FDrawing = drawing;
    FUndo = undo;
    SetGrx(grx);
    FillLayerGrid();
}

void TDrawingLayersForm::SetGrx(TProjectView* grx)
{
    FGrx = grx;
    FLayerGrid->Grx = grx;
}

void TDrawingLayersForm::BuildLayerList()
{
    FLayerList.clear();
    if (!FDrawing)
        return;
    for (int32_t i = 0; i < FDrawing->Count(); ++i)
        FLayerList.push_back(FDrawing->LayerSorted(i));
}

int TDrawingLayersForm::LayerRowToIndex(int row) const
{
    if (!FDrawing || row < 0 || row >= static_cast<int>(FLayerList.size()))
        return -1;
    const auto& layers = FDrawing->LayerList;
    const auto it = std::find_if(layers.begin(), layers.end(),
                                 [&](const auto& l) { return l.get() == FLayerList[static_cast<size_t>(row)]; });
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

int TDrawingLayersForm::RegisterLayerColumns()
{
    RegisterLayerGlyphs();
    TObjectInspector& oi = *FLayerGrid->Inspector;
    oi.Start();
    auto glyphs = [](TGeneralProperty* p, const char* on, const char* off) {
        if (auto* g = dynamic_cast<TGlyphBooleanProperty*>(p)) {
            g->BitmapResTrue = on;
            g->BitmapResFalse = off;
        }
    };
    // Every layer answers for each column, through the drawing by index.
    for (size_t row = 0; row < FLayerList.size(); ++row) {
        // The setters record the layer they change inside the grid's undo
        // block.
        oi.AddIndexProperty(PropertyType(ptLayer), MakeGetter<&TDrawing::GetLayerName>(FDrawing),
                            MakeSetter<&TDrawing::USetLayerName>(FDrawing), PropertyClassOf<TStringProperty>(),
                            nullptr);
        oi.AddIndexProperty(PropertyType(ptColor), MakeGetter<&TDrawing::GetLayerColor>(FDrawing),
                            MakeSetter<&TDrawing::USetLayerColor>(FDrawing), PropertyClassOf<TColorProperty>(),
                            nullptr);
        // A layer draws in a line type and width of its own: the lists
        // have no by-layer entry.
        oi.AddIndexProperty(PropertyType(ptLineType), MakeGetter<&TDrawing::GetLayerLtype>(FDrawing),
                            MakeSetter<&TDrawing::USetLayerLType>(FDrawing), PropertyClassOf<TLayerLineTypeProperty>(),
                            nullptr);
        oi.AddIndexProperty(PropertyType(ptLineWidth), MakeGetter<&TDrawing::GetLayerLnWidth>(FDrawing),
                            MakeSetter<&TDrawing::USetLayerLnWidth>(FDrawing),
                            PropertyClassOf<TLayerLineWidthProperty>(), nullptr);
        glyphs(oi.AddIndexProperty(PropertyType(ptLayerVisible),
                                   MakeGetter<&TDrawingLayersForm::GetLayerVisibleInView>(this),
                                   MakeSetter<&TDrawingLayersForm::SetLayerVisibleInView>(this),
                                   PropertyClassOf<TGlyphBooleanProperty>(), nullptr),
               "LAYER_LIGHT", "LAYER_LIGHTOFF");
        glyphs(oi.AddIndexProperty(PropertyType(ptLayerSelectable),
                                   MakeGetter<&TDrawingLayersForm::GetLayerSelectableInView>(this),
                                   MakeSetter<&TDrawingLayersForm::SetLayerSelectableInView>(this),
                                   PropertyClassOf<TGlyphBooleanProperty>(), nullptr),
               "LAYER_PEN", "LAYER_PENOFF");
        glyphs(oi.AddIndexProperty(PropertyType(ptLayerPrintable), MakeGetter<&TDrawing::GetLayerPrintable>(FDrawing),
                                   MakeSetter<&TDrawing::SetLayerPrintable>(FDrawing),
                                   PropertyClassOf<TGlyphBooleanProperty>(), nullptr),
               "LAYER_PRINT", "LAYER_PRINTOFF");
    }
    const int count = static_cast<int>(FLayerList.size());
    oi.Finish(count);
    return count;
}

void TDrawingLayersForm::FillLayerGrid()
{
    BuildLayerList();
    const int count = RegisterLayerColumns();
    // Without a drawing the columns stand and no row is read.
    FLayerGrid->Fill(FDrawing ? count : 0, FUndo);
}

void TDrawingLayersForm::Rebuilt()
{
    FillLayerGrid();
    if (OnLayersChanged)
        OnLayersChanged();
}

void TDrawingLayersForm::BtnNewLayerClick()
{
    if (!FDrawing)
        return;
    if (FUndo)
        FUndo->NewBlock(TranslateText("Εισαγωγή ενότητας"));
    TDrawingLayer* layer = FDrawing->NewLayer(TranslateText("Νέα ενότητα"));
    if (FUndo) {
        FUndo->AddAction(atCreated, layer);
        FUndo->BlockDone();
    }
    Rebuilt();
}

void TDrawingLayersForm::DeleteLayer(TDrawingLayer& layer)
{
    if (FGrx)
        FGrx->ClearSelected();
    // Recorded, the layer goes out whole with its items, which the history
    // keeps for the acts that reach into them; without a history the items
    // go first, last to first, each by its own delete, then the layer.
    if (FUndo) {
        FUndo->AddAction(atDeleted, &layer);
        return;
    }
    while (!layer.List.empty())
        layer.List.back()->DeleteItem();
    FDrawing->DeleteLayer(&layer);
}

void TDrawingLayersForm::DelLayerBtnClick()
{
    if (!FDrawing || FLayerList.empty())
        return;
    const std::string defaultName = FDrawing->GetDefaultLayerName();
    const int top = FLayerGrid->SelectionTop(), bottom = FLayerGrid->SelectionBottom();
    std::vector<TDrawingLayer*> doomed;
    if (bottom > top && FLayerGrid->Col() == 1) {
        const std::string question =
            TranslateText("Θέλετε να διαγραφούν οι επιλεγμένες ενότητες και τα περιεχόμενά τους;");
        if (ShowMessageBoxEx(question, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
            return;
        // The rows' own layers, the default one kept without a word.
        for (int r = top; r <= bottom; ++r)
            if (r - 1 >= 0 && r - 1 < static_cast<int>(FLayerList.size()) &&
                FLayerList[static_cast<size_t>(r - 1)] != FDrawing->GetDefaultLayer())
                doomed.push_back(FLayerList[static_cast<size_t>(r - 1)]);
    } else {
        const int r = FLayerGrid->Row() - 1;
        if (r < 0 || r >= static_cast<int>(FLayerList.size()))
            return;
        TDrawingLayer* layer = FLayerList[static_cast<size_t>(r)];
        if (layer == FDrawing->GetDefaultLayer()) {
            ShowMessageBox(TranslateTextFmt("Η αρχική ενότητα %s δεν μπορεί να διαγραφεί", {defaultName}),
                           TMsgKind::Information);
            return;
        }
        if (ShowMessageBoxEx(
                TranslateTextFmt("Θέλετε να διαγράψετε την ενότητα %s και τα περιεχόμενά της;", {layer->Name}),
                TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
            return;
        doomed.push_back(layer);
    }
    if (doomed.empty())
        return;
    if (FUndo)
        FUndo->NewBlock(TranslateText(doomed.size() > 1 ? "Διαγραφή ενοτήτων" : "Διαγραφή ενότητας"));
    for (TDrawingLayer* layer : doomed)
        DeleteLayer(*layer);
    if (FUndo)
        FUndo->BlockDone();
    Rebuilt();
}

bool TDrawingLayersForm::GetLayerVisibleInView(int i)
{
    TDrawingLayer* layer = FDrawing ? FDrawing->Layer(i) : nullptr;
    return layer ? layer->GetVisible(FGrx) : true;
}

void TDrawingLayersForm::SetLayerVisibleInView(int i, bool value)
{
    // Recorded inside the grid's undo block, like the layer's other settings.
    if (FDrawing)
        FDrawing->USetLayerVisible(i, value, FGrx);
}

bool TDrawingLayersForm::GetLayerSelectableInView(int i)
{
    TDrawingLayer* layer = FDrawing ? FDrawing->Layer(i) : nullptr;
    return layer ? layer->GetSelectable(FGrx) : true;
}

void TDrawingLayersForm::SetLayerSelectableInView(int i, bool value)
{
    if (FDrawing)
        FDrawing->USetLayerSelectable(i, value, FGrx);
}

int TDrawingLayersForm::ColumnsWidth() const
{
    const QTableView& g = *FLayerGrid;
    int w = 2 * g.frameWidth() + (g.verticalHeader()->isVisible() ? g.verticalHeader()->width() : 0) +
            g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);
    for (int c = 0; c < g.model()->columnCount(); ++c)
        w += g.columnWidth(c);
    return w;
}

void TDrawingLayersForm::showEvent(QShowEvent* event)
{
    TDockableForm::showEvent(event);
    if (Floating() && width() < ColumnsWidth())
        resize(ColumnsWidth(), height());
}

void TDrawingLayersForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && Floating()) {
        hide();
        event->accept();
        return;
    }
    TDockableForm::keyPressEvent(event);
}

void TDrawingLayersForm::resizeEvent(QResizeEvent* event)
{
    TDockableForm::resizeEvent(event);
    FNewLayer->setGeometry(2, 2, FNewLayer->sizeHint().width(), ToolBarHeight - 4);
    FDeleteLayer->setGeometry(FNewLayer->geometry().right() + 2, 2, FDeleteLayer->sizeHint().width(),
                              ToolBarHeight - 4);
    FLayerGrid->setGeometry(0, ToolBarHeight, width(), std::max(0, height() - ToolBarHeight));
}

}  // namespace vialtro
