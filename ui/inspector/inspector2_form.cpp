/*
 * The form joins a presenter, which reads the bound view's selection into rows, to the widgets
 * around it: grid, page tabs, object selector, sidebar strip and tool buttons. A change of
 * selection, option, condition or page goes to the presenter first, and UpdateLayout then places
 * the widgets by what the presenter holds. FFilling is raised while the presenter rebuilds or the
 * tabs are set, so that TabChosen ignores clicks the form caused itself. UpdateLayout, FitHeight
 * and resizeEvent call one another, and end because each resizes only towards a size that the next
 * pass finds already reached. A timer drives the fades from Clock, and runs only while the fader
 * has something to do.
 */
#include "ui/inspector/inspector2_form.h"

#include "script/bindings/script_conditions.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "properties/inspector_fader.h"
#include "properties/inspector_presenter.h"
#include "properties/inspector_view.h"
#include "properties/property_editor.h"
#include "properties/visual_states.h"
#include "ui/inspector/inspector_grid_view.h"
#include "ui/inspector/property_filter_form.h"
#include "ui/inspector/sidebar_control.h"
#include "ui/propgrid/inspector_drawing.h"
#include "ui/propgrid/inspector_list_form.h"
#include "ui/propgrid/tab_set.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QDateTime>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace vialtro {

namespace {

// The texts in this file are keys for TranslateText, so changing a literal, its #Style# mark
// included, changes the key looked up.
QString Tr(const char* text)
{
    return QString::fromStdString(TranslateText(text));
}

// The panel shown when there is nothing to inspect.
class TBlankControl : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints the whole panel itself: white ground, grey outline, centred text.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        // A one pixel pen draws the right and bottom edges just outside the rectangle it is given.
        // A panel of 100 x 64 therefore draws 99 x 63, which keeps all four edges within the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        QFont f = font();
        f.setPointSize(8);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, Tr("Καμία ιδιότητα"));
    }
};

// The gap between the form's edge and its children, and between the rows of controls. UpdateLayout
// and FitHeight must use the same value, or the fitted height would not match the layout.
constexpr int Margin = 8;
// The room a value cell wants around its text, as the grid measures it.
constexpr int ValuePadding = 8;

}  // namespace

// Builds the parts in the order they need one another: the grid exists before the presenter that
// takes it by reference, and both exist before the sidebar and the callbacks that use them. The
// form starts unbound, on the blank panel.
TInspector2Form::TInspector2Form(QWidget* parent)
    : TInspectorFormBase(parent), FFader(std::make_unique<TInspectorFader>()), FGrid(new TInspectorGridView(this))
{
    // The cast keeps the low 32 bits of the milliseconds, so the value says nothing about the date
    // and serves only to measure intervals. It can be replaced to drive the fades by hand.
    Clock = [] { return static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()); };
    FPresenter = std::make_unique<TInspectorPresenter>(*FGrid);
    FConditionEvaluator = std::make_unique<TScriptConditionEvaluator>();
    FPresenter->Reader.Evaluator = FConditionEvaluator.get();
    FGrid->Presenter = FPresenter.get();
    FPresenter->PixelsPerInch = logicalDpiY();
    // The options are handed out once here. The name column's width comes back through
    // OnNameWidthChanged and the destructor.
    const TInspectorOptions& o = FPresenter->Options;
    FGrid->NameWidth = o.NameColumnWidth;
    FFader->FadeInLength = o.AutoHideFadeIn;
    FFader->FadeOutLength = o.AutoHideFadeOut;
    FFader->Delay = static_cast<uint32_t>(o.AutoHideDelay);

    setWindowTitle(Tr("Ιδιότητες"));
    DockGroup = 2;
    DockGroupSet = {2};
    setMinimumWidth(192);

    FSelector = new QComboBox(this);
    // activated is emitted for a user's choice only, so the setCurrentIndex in FillObjectSelector
    // does not come back as a choice.
    connect(FSelector, &QComboBox::activated, this, [this](int i) { SelectorChosen(i); });
    auto button = [this](const char* hint) {
        auto* b = new QToolButton(this);
        b->setToolTip(Tr(hint));
        b->setAutoRaise(true);
        b->setFixedSize(22, 22);
        return b;
    };
    FAutoResize = button("Ταίριασμα κατά πλάτος");
    FAutoResize->setText("↔");
    connect(FAutoResize, &QToolButton::clicked, this, [this] { FitWidth(); });
    FDisplayMode = button("Αλλαγή τρόπου συγχώνευσης");
    FDisplayMode->setText("∩");
    connect(FDisplayMode, &QToolButton::clicked, this, [this] {
        auto& oi = FPresenter->Reader.ObjectInspector;
        // The sign on the button shows the mode now in force, not the one a click would bring: ∩
        // for the common properties, ∪ for all.
        oi.DisplayMode = oi.DisplayMode == dmShowCommon ? dmShowAll : dmShowCommon;
        FDisplayMode->setText(oi.DisplayMode == dmShowCommon ? "∩" : "∪");
        UpdateProperties();
    });
    FShowAsList = button("Αντικείμενα σαν λίστα");
    FShowAsList->setText("≡");
    connect(FShowAsList, &QToolButton::clicked, this, [this] { OpenListForm(); });
    FObjectFilter = button("Φίλτρο αντικειμένων");
    FObjectFilter->setText("▽");
    connect(FObjectFilter, &QToolButton::clicked, this, [this] { OpenPropertyFilter(); });
    FVisibility = button("Ιδιότητες");
    FVisibility->setText("◉");
    FVisibilityMenu = new QMenu(this);
    // Filled each time it opens, because its entries depend on the selection, the page and the
    // visibility of that moment.
    connect(FVisibilityMenu, &QMenu::aboutToShow, this, [this] { FillVisibilityMenu(*FVisibilityMenu); });
    connect(FVisibility, &QToolButton::clicked, this, [this] {
        FVisibilityMenu->popup(FVisibility->mapToGlobal(QPoint(FVisibility->width(), 0)));
    });

    FBlank = new TBlankControl(this);
    FTabs = new TTabSet(this);
    {
        const TInspectorColorScheme& colors = InspectorColors();
        FTabs->StartMargin = 2;
        FTabs->BackgroundColor = palette().color(QPalette::Button);
        FTabs->TabGradientStartColor = QColor(0xF0, 0xF0, 0xF0);
        FTabs->TabGradientEndColor = QColor(0xD0, 0xD0, 0xD0);
        FTabs->SelectedTabGradientStartColor = palette().color(QPalette::Base);
        FTabs->SelectedTabGradientEndColor = palette().color(QPalette::Button);
        FTabs->LineColor = QColor(0xC0, 0xC0, 0xC0);
        FTabs->TextColor = Qt::black;
        FTabs->SelectedTextColor = colors.AccentColor;
    }
    // Also reached if the tab set reports a change made by UpdateLayout; TabChosen filters that
    // out by FFilling.
    FTabs->OnClick = [this] { TabChosen(FTabs->TabIndex()); };
    FSidebar = new TSidebarControl(*FGrid, *FPresenter, this);
    FSidebar->OnSelectionChanged = [this] { UpdateControls(); };
    FGrid->OnRowChanged = [this] { FSidebar->update(); };
    // Stepping to the neighbouring item is left to whoever set the handlers; without a handler the
    // step does nothing.
    FGrid->OnStepItem = [this](bool next) {
        if (next && OnNextItem)
            OnNextItem();
        else if (!next && OnPrevItem)
            OnPrevItem();
    };
    FGrid->OnNameWidthChanged = [this](int w) {
        // Stored at once, not only when the window goes.
        FPresenter->Options.NameColumnWidth = w;
        // The shared setting is written along with the presenter's option, so the two stay equal
        // while the user drags the column.
        InspectorNameColumnWidth = w;
    };
    // A new row height makes the presenter lay its rows out again, so this follows the same
    // sequence as UpdateProperties: strip cleared, presenter called under FFilling, selector and
    // layout renewed.
    FGrid->OnRowSized = [this](int row, int height) {
        FSidebar->Clear();
        FFilling = true;
        FPresenter->RowHeightChanged(row, height);
        FFilling = false;
        FillObjectSelector();
        UpdateLayout();
    };
    FGrid->OnCommitted = [this] {
        FSidebar->update();
        // A committed value may change the rows' heights or the width the values need, so the
        // layout is fitted again.
        UpdateLayout();
    };

    FContext = new QMenu(this);
    BuildContextMenu();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { FContext->popup(mapToGlobal(p)); });

    FTimer = new QTimer(this);
    // A tick every 10 ms at most; how far the fade has come is computed from Clock, so late ticks
    // make it coarser.
    FTimer->setInterval(10);
    connect(FTimer, &QTimer::timeout, this, [this] { FadeTick(); });

    UpdatePropertyEditorBlank();
    UpdateControls();
}

TInspector2Form::~TInspector2Form()
{
    // The grid and the strip outlive the presenter as children; an editor
    // losing its focus on the way must not commit.
    FGrid->Presenter = nullptr;
    FTimer->stop();
    delete FPropertyFilterForm;
    // FitWidth sets the grid's width directly, so the last width is taken from the grid before the
    // options are stored.
    FPresenter->Options.NameColumnWidth = FGrid->NameWidth;
    FPresenter->Options.ToSettings();
}

void TInspector2Form::SetOnFillDefaultProperties(std::function<void(TObjectInspector&)> handler)
{
    FPresenter->Reader.OnFillDefaultProperties = std::move(handler);
}

// Any of the three may be null. The order matters: the old rows are dropped while the old binding
// still stands, then the pointers are exchanged, then the form shows itself empty. The new
// selection is not read here; that waits for Refill.
void TInspector2Form::SetBinding(IInspectorView* grx, TProject* project, TUndo* undo)
{
    // The rows and the object selector of the view bound before go: their
    // objects may be gone with their project.
    FPresenter->UpdatePropertyEditorBlank();
    FPresenter->Reader.Forget();
    FPresenter->Reader.Grx = grx;
    FPresenter->Reader.Project = project;
    FPresenter->Undo = undo;
    // Unlike the presenter's method of the same name called above, this one also clears the page
    // tabs, which is what makes UpdateLayout bring up the blank panel.
    UpdatePropertyEditorBlank();
    RefillPropertyFilter();
}

IInspectorView* TInspector2Form::BoundView() const { return FPresenter->Reader.Grx; }

// SelectionChanged relies on this before it asks the view for its selected count.
bool TInspector2Form::BoundWithProject() const
{
    return FPresenter->Reader.Grx && FPresenter->Reader.Project;
}

// Called once from the constructor, so the marks start from the options as they were loaded and
// then follow the user's clicks.
void TInspector2Form::BuildContextMenu()
{
    TInspectorOptions& o = FPresenter->Options;
    auto radio = [this](QMenu* menu, std::initializer_list<const char*> captions, int current,
                        std::function<void(int)> set) {
        auto* group = new QActionGroup(menu);
        int i = 0;
        for (const char* caption : captions) {
            QAction* a = menu->addAction(Tr(caption));
            a->setCheckable(true);
            a->setChecked(i == current);
            group->addAction(a);
            // Both set and i are captured by value: the loop's variables are gone by the time an
            // entry is chosen. The index is the option's value, so the order of the captions must
            // match the option's numbering.
            connect(a, &QAction::triggered, this, [set, i] { set(i); });
            ++i;
        }
    };
    radio(FContext->addMenu(Tr("Διαμόρφωση#Style#")), {"Κανονική", "Επίπεδη 1", "Επίπεδη 2"}, o.Style, [this](int i) {
        FPresenter->Options.Style = i;
        UpdateProperties();
    });
    radio(FContext->addMenu(Tr("Μέγεθος γραμμών")), {"1", "2", "3", "4"}, o.SizeConfiguration, [this](int i) {
        FPresenter->Options.SizeConfiguration = i;
        UpdateProperties();
    });
    auto tick = [this](const char* caption, bool value, std::function<void(bool)> set) {
        QAction* a = FContext->addAction(Tr(caption));
        a->setCheckable(true);
        a->setChecked(value);
        // Connected after setChecked, since toggled is also emitted for changes made in code; the
        // other way round, building the menu would already run the setter.
        connect(a, &QAction::toggled, this, [set](bool v) { set(v); });
    };
    tick("Χρήση πολλαπλών σελίδων", o.PageMode == pmMultiPage, [this](bool v) {
        FPresenter->Options.PageMode = v ? pmMultiPage : pmSinglePage;
        UpdateProperties();
    });
    tick("Αυτόματη προσαρμογή μεγέθους", o.AutoSize, [this](bool v) {
        FPresenter->Options.AutoSize = v;
        if (v)
            FitHeight();
    });
    tick("Αυτόματη εμφάνιση και απόκρυψη", o.AutoHide, [this](bool v) {
        FPresenter->Options.AutoHide = v;
        if (!v)
            setWindowOpacity(1.0);
        // Switching auto-hide on with nothing selected starts the fade at once, as no selection
        // change would come to start it. Switching it off makes the window opaque again.
        if (v && IsFloating() && FPresenter->Reader.Grx && FPresenter->Reader.Grx->SelectedCount() == 0)
            FadeOut();
    });
    tick("Ευθυγράμμιση αριθμητικών τιμών", o.AlignDecimalNumbers, [this](bool v) {
        FPresenter->Options.AlignDecimalNumbers = v;
        FGrid->update();
    });
    radio(FContext->addMenu(Tr("Ένδειξη στρογγύλευσης")),
          {"Καμία", "Πρόσημο διαφοράς", "Επέκταση ψηφίων", "Εμφάνιση διαφοράς"}, o.IndicateApproximation,
          [this](int i) {
              FPresenter->Options.IndicateApproximation = i;
              FGrid->update();
          });
}

// Lists hidden properties too, which the inspector's own reader leaves out; otherwise a property
// once hidden could not be ticked again. The separate reader keeps the rows on show and their
// editors untouched.
void TInspector2Form::FillVisibilityMenu(QMenu& menu)
{
    menu.clear();
    // A full read, hidden properties included, into a reader of its own.
    TInspectorReader full;
    full.Grx = FPresenter->Reader.Grx;
    full.Project = FPresenter->Reader.Project;
    full.OnFillDefaultProperties = FPresenter->Reader.OnFillDefaultProperties;
    full.MassInspectThreshold = FPresenter->Reader.MassInspectThreshold;
    full.DoCollectItemGroups();
    // Groups are matched by item class, so that the menu is built from the same groups that are
    // chosen in the inspector. A group the inspector does not have keeps its default.
    for (auto& group : full.ItemGroups)
        if (const TItemGroup* own = FPresenter->Reader.GetItemGroup(*group->ItemClass))
            group->Selected = own->Selected;
    full.ReadProperties(true, FPresenter->Options.PageMode == pmSinglePage);
    auto& pages = full.ObjectInspector.PropertyPages;
    std::vector<TPropertyGroup*> listed;
    // With several pages only the current tab's properties are listed, and an index outside the
    // pages read here lists none. With a single page everything is listed.
    if (FPresenter->Options.PageMode == pmMultiPage) {
        if (FTabs->TabIndex() >= 0 && FTabs->TabIndex() < static_cast<int>(pages.size()))
            listed.push_back(pages[static_cast<size_t>(FTabs->TabIndex())]);
    } else {
        listed = pages;
    }
    // Adds an entry and then, for a group, its members beneath it. The caption is indented two
    // spaces a level: level 2 gives four, and a negative level gives none.
    std::function<void(TObjectProperty&)> add = [&](TObjectProperty& item) {
        const QString caption =
            QString(std::max(0, item.Level) * 2, ' ') + QString::fromStdString(item.Name);
        QAction* a = menu.addAction(caption);
        a->setCheckable(true);
        a->setChecked(IsPropertyVisible(item.Identifier));
        // The action outlives the local reader and its properties, so it keeps a copy of the
        // identifier and not a reference to the item.
        const std::string identifier = item.Identifier;
        connect(a, &QAction::triggered, this, [this, identifier](bool checked) {
            SetPropertyVisible(identifier, checked);
            UpdateProperties();
        });
        if (auto* group = dynamic_cast<TPropertyGroup*>(&item))
            for (TObjectProperty* member : group->Properties)
                add(*member);
    };
    for (TPropertyGroup* page : listed) {
        // A copy is sorted, so the page keeps its own order; the stable sort leaves properties of
        // equal names as they were.
        std::vector<TObjectProperty*> members = page->Properties;
        if (FPresenter->Style.SortingMode != smDoNotSort)
            std::stable_sort(members.begin(), members.end(),
                             [](const TObjectProperty* a, const TObjectProperty* b) { return a->Name < b->Name; });
        for (TObjectProperty* member : members)
            add(*member);
    }
    menu.addSeparator();
    connect(menu.addAction(Tr("Επαναφορά Αρχικών Τιμών")), &QAction::triggered, this, [this] {
        // Clears the states of every property, not just those listed in the menu.
        VisualStates().clear();
        UpdateProperties();
    });
}

// The full refresh after a change of selection. UpdateProperties differs in calling the
// presenter's lighter counterpart and in leaving the filter form alone, so callers that change the
// groups or conditions refill the filter themselves.
void TInspector2Form::Refill()
{
    FSidebar->Clear();
    FFilling = true;
    FPresenter->Refill();
    FFilling = false;
    FillObjectSelector();
    UpdateLayout();
    RefillPropertyFilter();
}

// The list works on the property objects the grid's rows point to, not on copies, so these must
// not be rebuilt until the form has finished.
void TInspector2Form::OpenListForm()
{
    // An edit still open in the grid is written first, so that the list starts from the current
    // values.
    FGrid->CommitCell();
    TInspectorListForm form(this);
    form.Undo = FPresenter->Undo;
    form.AlignDecimalNumbers = FPresenter->Options.AlignDecimalNumbers;
    form.IndicateApproximation = FPresenter->Options.IndicateApproximation;
    TInspectorGridView& rows = *FGrid;
    bool anySelected = false;
    // A first pass settles whether any row is selected. Of ten rows with three selected, the list
    // gets at most those three; with none selected it may get all ten. Rows that are not a
    // TGeneralProperty, such as captions, are left out either way.
    for (int r = 0; r < rows.GetRowCount(); ++r)
        anySelected = anySelected || rows.GetRowData(r).Selected;
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        const TRowData& row = rows.GetRowData(r);
        if (auto* p = dynamic_cast<TGeneralProperty*>(row.ObjectProperty); p && (!anySelected || row.Selected))
            form.Properties.push_back(p);
    }
    // The form's cells are the merge's properties: while it shows, the
    // inspector only repaints.
    form.OnChanged = [this] {
        // The editors are told to drop what they hold before the repaint, so that the grid shows
        // the values just written.
        for (const auto& editor : FPresenter->Reader.ObjectInspector.PropertyEditors)
            editor->Invalidate();
        FGrid->update();
    };
    form.Fill();
    form.AutoResize();
    if (ListFormRunner)
        ListFormRunner(form);
    else
        form.exec();
    // Only now may the rows be rebuilt, since the list no longer edits their properties.
    UpdateProperties();
}

// The filter form is created at the first use and kept for the next. It is filled before it shows,
// and the focus goes to its list last, once it is visible.
void TInspector2Form::OpenPropertyFilter()
{
    if (!FPropertyFilterForm)
        FPropertyFilterForm = new TInspectorPropertyFilterForm(*this);
    FPropertyFilterForm->move(FObjectFilter->mapToGlobal(QPoint(0, FObjectFilter->height())));
    FPropertyFilterForm->FillListBox(FPresenter->Reader.ItemGroups, FPresenter->Reader.Conditions);
    FPropertyFilterForm->show();
    FPropertyFilterForm->ListBox().setFocus();
}

TInspectorPropertyFilterForm* TInspector2Form::PropertyFilterForm() const
{
    return FPropertyFilterForm;
}

// Does nothing until the filter has been opened once. The form is held by a QPointer, so the test
// also covers one that has been deleted meanwhile.
void TInspector2Form::RefillPropertyFilter()
{
    if (FPropertyFilterForm)
        FPropertyFilterForm->FillListBox(FPresenter->Reader.ItemGroups, FPresenter->Reader.Conditions);
}

// The reader gets its own compiled copy, so the caller's condition may change or go afterwards.
// Equal conditions are not merged: adding one twice leaves two.
void TInspector2Form::AddCondition(const TScriptCondition& condition)
{
    auto added = std::make_unique<TScriptCondition>();
    TScriptConditionCompiler compiler;
    added->CopyFrom(condition, compiler);
    FPresenter->Reader.Conditions.push_back(std::move(added));
    ConditionsChanged();
}

void TInspector2Form::DeleteCondition(TScriptCondition& condition)
{
    // Compared by address, not by content: the argument must be one of the reader's own
    // conditions, and an equal copy removes nothing. The reference is dead after this line.
    std::erase_if(FPresenter->Reader.Conditions, [&](const auto& c) { return c.get() == &condition; });
    ConditionsChanged();
}

void TInspector2Form::ClearConditions()
{
    FPresenter->Reader.Conditions.clear();
    ConditionsChanged();
}

void TInspector2Form::ConditionsChanged()
{
    // The properties are read first, so that the filter is filled from the outcome of the new
    // conditions.
    UpdateProperties();
    RefillPropertyFilter();
}

void TInspector2Form::KeepSelected()
{
    auto& reader = FPresenter->Reader;
    reader.DoKeepSelected();
    // The project is marked as changed only if one is bound.
    if (reader.Project)
        reader.Project->Change();
    UpdateProperties();
    RefillPropertyFilter();
    if (FPropertyFilterForm && reader.ItemGroups.empty())
        FPropertyFilterForm->close();
}

void TInspector2Form::UpdateProperties()
{
    FSidebar->Clear();
    FFilling = true;
    FPresenter->UpdateProperties();
    FFilling = false;
    FillObjectSelector();
    UpdateLayout();
}

// Clearing the presenter's page tabs is what counts as "nothing to inspect": UpdateLayout chooses
// between the grid and the blank panel by that list alone.
void TInspector2Form::UpdatePropertyEditorBlank()
{
    FPresenter->UpdatePropertyEditorBlank();
    FPresenter->PageTabs.clear();
    FillObjectSelector();
    UpdateLayout();
}

// The entries are added in the reader's order, because SelectorChosen takes the box's index as an
// index into the same list. With no entries the box stays without a current item and its tool tip
// is empty.
void TInspector2Form::FillObjectSelector()
{
    FSelector->clear();
    for (const TObjectSelectorEntry& e : FPresenter->Reader.ObjectSelectorEntries())
        FSelector->addItem(QString::fromStdString(e.Text));
    FSelector->setCurrentIndex(0);
    // The objects' names may be longer than the panel is wide.
    FSelector->setToolTip(FSelector->currentText());
}

// An entry with a group narrows the selection to that item class; one without a group clears the
// selection. The view is told before the groups are collected again, and the rows are rebuilt
// last, from those groups.
void TInspector2Form::SelectorChosen(int index)
{
    auto entries = FPresenter->Reader.ObjectSelectorEntries();
    if (index < 0 || index >= static_cast<int>(entries.size()) || !FPresenter->Reader.Grx)
        return;
    if (entries[static_cast<size_t>(index)].Group)
        FPresenter->Reader.KeepItemClasses({entries[static_cast<size_t>(index)].Group->ItemClass});
    else
        FPresenter->Reader.Grx->ClearSelected();
    FPresenter->Reader.Grx->SelectionChanged();
    FPresenter->Reader.DoCollectItemGroups();
    UpdateProperties();
    RefillPropertyFilter();
}

// Leaves out changes made while filling, the state without a tab, and a click on the page already
// shown, which would otherwise end an edit for nothing.
void TInspector2Form::TabChosen(int index)
{
    if (FFilling || index < 0 || index == FPresenter->TabIndex)
        return;
    // Must precede SetPage, which replaces the rows the open edit belongs to.
    FGrid->CommitCell();
    FPresenter->SetPage(index);
    UpdateLayout();
}

void TInspector2Form::UpdateControls()
{
    const auto& oi = FPresenter->Reader.ObjectInspector;
    const bool hasProperties = !oi.PropertyEditors.empty();
    FAutoResize->setEnabled(hasProperties);
    FShowAsList->setEnabled(hasProperties);
    FObjectFilter->setEnabled(!FPresenter->Reader.ItemGroups.empty());
    FDisplayMode->setEnabled(true);
    // The menu of visible properties is offered only when the inspector holds exactly one block.
    FVisibility->setEnabled(oi.BlockCount == 1);
}

// Places everything from the form's present size and the presenter's state, and may then resize
// the form itself. Safe to repeat: with nothing changed it comes to the same geometry.
void TInspector2Form::UpdateLayout()
{
    const int w = width();
    int x = w - Margin;
    // Placed from right to left, so the first in the list is the rightmost. At a width of 300, x
    // starts at 292 and ends at 182 after five buttons of 22; the selector then gets 182 - 16 =
    // 166 pixels.
    for (QToolButton* b : {FVisibility, FObjectFilter, FShowAsList, FDisplayMode, FAutoResize}) {
        x -= b->width();
        b->move(x, Margin);
    }
    FSelector->setGeometry(Margin, Margin, std::max(40, x - 2 * Margin), 22);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With the selector at 8
    // and 22 high, bottom is 29 and the next control starts at 38.
    const int belowSelector = FSelector->geometry().bottom() + 1 + Margin;
    const bool pages = !FPresenter->PageTabs.empty();
    FBlank->setVisible(!pages);
    const bool multi = FPresenter->Options.PageMode == pmMultiPage;
    FFilling = true;
    FTabs->SetTabs(pages && multi ? FPresenter->PageTabs : std::vector<std::string>());
    // -1 stands for no tab. The check against Count matters in single page mode, where the tabs
    // were just emptied while the presenter may still hold an index.
    if (FPresenter->TabIndex >= -1 && FPresenter->TabIndex < FTabs->Count())
        FTabs->SetTabIndex(FPresenter->TabIndex);
    FFilling = false;
    FTabs->setVisible(pages && multi);
    FTabs->setGeometry(Margin, belowSelector, w - 2 * Margin, FTabs->sizeHint().height());
    // isHidden and not isVisible: children of a form not yet on the screen are all reported as not
    // visible, and the grid would then be laid over the tabs.
    const int gridTop = !FTabs->isHidden() ? FTabs->geometry().bottom() + 1 + Margin : belowSelector;
    const bool sidebar = pages && FPresenter->SidebarVisible;
    // The strip takes the right margin's place: at a width of 300 the grid is 268 wide with the
    // sidebar, which starts at 276, and 284 wide without it.
    const int gridWidth = w - Margin - (sidebar ? 24 : 8);
    FGrid->setVisible(pages);
    FGrid->setGeometry(Margin, gridTop, std::max(0, gridWidth), std::max(0, height() - gridTop - Margin));
    FSidebar->setVisible(sidebar);
    FSidebar->setGeometry(Margin + gridWidth, gridTop, TSidebarControl::StripWidth,
                          std::max(0, height() - gridTop - Margin));
    FBlank->setGeometry(Margin, belowSelector, std::max(0, w - 2 * Margin),
                        std::max(0, height() - belowSelector - Margin));
    // With the selector ending at 38 the window becomes 110 high, which leaves the blank panel 64.
    // The resize brings UpdateLayout back through resizeEvent, where the size already fits and
    // nothing more follows.
    if (!pages && FPresenter->Options.AutoSize && IsFloating() && !FFilling)
        resize(width(), belowSelector + 72);
    else if (pages && FPresenter->Options.AutoSize)
        FitHeight();
    // After the grid has its final height, as the test compares the rows with that height.
    ShowFromTheFirstRowWhenAllFit();
    FGrid->Sync();
    UpdateControls();
    update();
}

// Applies to a floating form with its grid in use; a docked one has its size from the dock.
void TInspector2Form::FitHeight()
{
    // The grid shown in the form, whether or not the form is on the screen
    // yet: a window that F11 brings up floating fits its rows before it
    // shows (it kept the blank panel's height, its rows cut to one).
    if (!IsFloating() || FGrid->isHidden())
        return;
    // The rows as the grid holds them (a row of two lines is taller than
    // its measure).
    const int full = std::max(FGrid->FullHeight(), HeldRowsHeight());
    // With the grid at 38 and 200 pixels of rows the target is 247. The grid then gets 247 - 38 -
    // 8 = 201, one pixel more than the rows.
    int target = FGrid->geometry().top() + full + Margin + 1;
    // Wide enough for every row's value beside the names' column (it kept
    // the width it had, the project's dates cut); never made narrower.
    int wide = width() - FGrid->width() + 2 * FGrid->frameWidth() + std::max(FGrid->NameWidth, FGrid->ColWidth(0)) +
               ColumnWidths().second + ValuePadding;
    // No larger than the screen it floats on; the grid scrolls the rest.
    const QRect frame = frameGeometry();
    const int decoration = frame.height() - height();
    const int sides = frame.width() - width();
    // The decoration is taken off because resize sets the inner size while the screen must hold
    // the whole frame: 1040 available less 31 of title and borders leaves 1009.
    if (const QScreen* s = screen()) {
        const int rows = target;
        target = std::min(target, s->availableGeometry().height() - decoration);
        if (target < rows)
            wide += FGrid->verticalScrollBar()->sizeHint().width();
        // When rows are cut off, the scroll bar's width was added first so that it does not cover
        // the values; the screen's width limits the sum.
        wide = std::min(wide, s->availableGeometry().width() - sides);
    }
    // Last, so that neither the measure nor the screen's limit narrows a window the user made
    // wider.
    wide = std::max(wide, width());
    if (height() != target || width() != wide) {
        const int was = width();
        resize(wide, target);
        // Only a width the window took lays it out again: one it keeps (a
        // window the platform sizes, a width it cannot take) would ask again
        // and again.
        const bool wider = width() != was;
        // Grown past the screen's foot or side, it moves onto it.
        if (isWindow() && isVisible()) {
            // The frame is computed from the size asked for and not read back, as the window
            // system may not have applied it yet. The window then moves by the difference of the
            // corners.
            const QRect fitted = ClampFrameToScreens(QRect(frame.topLeft(), QSize(wide + sides, target + decoration)));
            if (fitted.topLeft() != frame.topLeft())
                move(pos() + fitted.topLeft() - frame.topLeft());
        }
        // The grid and the sidebar across the new width (a hidden form
        // gets its resize event only as it shows).
        if (wider && !FWidening) {
            // Held across the call because UpdateLayout comes back into FitHeight; the nested call
            // then finishes without starting another round. The return leaves the final sizes to
            // that nested pass.
            FWidening = true;
            UpdateLayout();
            FWidening = false;
            return;
        }
    }
    // The height changed without a new layout, so the grid and the strip are stretched here.
    const int grid = std::max(0, height() - FGrid->geometry().top() - Margin);
    FGrid->resize(FGrid->width(), grid);
    FSidebar->resize(FSidebar->width(), grid);
    ShowFromTheFirstRowWhenAllFit();
}

// Sums the actual heights, fixed rows included, so rows resized or wrapped to two lines count in
// full.
int TInspector2Form::HeldRowsHeight() const
{
    int held = 0;
    for (int r = 0; r < FGrid->RowCount(); ++r)
        held += FGrid->RowHeight(r);
    return held;
}

// Nothing to do when there are no rows beyond the fixed ones or the first of them is already on
// top. If the rows do not all fit, the user's scroll position is kept.
void TInspector2Form::ShowFromTheFirstRowWhenAllFit()
{
    if (FGrid->isHidden() || FGrid->RowCount() <= FGrid->FixedRows() || FGrid->TopRow() == FGrid->FixedRows())
        return;
    if (HeldRowsHeight() <= FGrid->height() - 2 * FGrid->frameWidth())
        FGrid->SetTopRow(FGrid->FixedRows());
}

// Caption rows and rows without a property are skipped, so with no property rows both widths are
// 0.
std::pair<int, int> TInspector2Form::ColumnWidths() const
{
    const QFontMetrics m(FGrid->font());
    int nameWidth = 0, valueWidth = 0;
    for (int r = 0; r < FGrid->GetRowCount(); ++r) {
        const TRowData& data = FGrid->GetRowData(r);
        if (data.Tag != rdProperty || !data.ObjectProperty)
            continue;
        nameWidth = std::max(nameWidth, FPresenter->Style.IndentWidth(data.ObjectProperty->Level) +
                                            m.horizontalAdvance(QString::fromStdString(data.ObjectProperty->Name)));
        valueWidth = std::max(valueWidth, m.horizontalAdvance(QString::fromStdString(FGrid->CellText(r))));
    }
    return {nameWidth, valueWidth};
}

// Docked, only the split between names and values moves; floating, the window also takes the width
// both columns need. Unlike FitHeight, this can make the window narrower.
void TInspector2Form::FitWidth()
{
    // The required widths of the two columns, from the rows' texts.
    const auto [nameWidth, valueWidth] = ColumnWidths();
    const int ppi = FPresenter->PixelsPerInch;
    FGrid->NameWidth = ScaledPixels(8, ppi) + nameWidth + ScaledPixels(16, ppi);
    if (IsFloating()) {
        const int sidebar = !FSidebar->isHidden() ? FSidebar->width() : 0;
        resize(FGrid->NameWidth + FGrid->geometry().left() + ScaledPixels(8, ppi) + valueWidth +
                   ScaledPixels(16, ppi) + sidebar + ScaledPixels(8, ppi),
               height());
    }
    UpdateLayout();
}

void TInspector2Form::resizeEvent(QResizeEvent* event)
{
    TInspectorFormBase::resizeEvent(event);
    UpdateLayout();
}

void TInspector2Form::closeEvent(QCloseEvent* event)
{
    // The next selection change may fade an auto-hiding window again. The timer is stopped as
    // well, so a fade under way cannot bring back the window just closed.
    ExplicitlyShown = false;
    FTimer->stop();
    TInspectorFormBase::closeEvent(event);
}

void TInspector2Form::DockingEnds()
{
    TInspectorFormBase::DockingEnds();
    if (FPresenter->Options.AutoSize && IsFloating())
        FitHeight();
    UpdateControls();
}

bool TInspector2Form::event(QEvent* event)
{
    // Accepting ShortcutOverride tells Qt to deliver the key as an ordinary press to the focused
    // widget instead of running the shortcut. Delete with a modifier is not taken, nor is any key
    // while the form floats.
    if (event->type() == QEvent::ShortcutOverride && !IsFloating()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return TInspectorFormBase::event(event);
}

// The rows are refilled even when the window is fading out or hidden, so they are current when it
// shows again. A window shown explicitly, or a docked one, is refilled without any fade.
void TInspector2Form::SelectionChanged()
{
    if (!BoundWithProject())
        return;
    if (IsFloating() && FPresenter->Options.AutoHide && !ExplicitlyShown) {
        if (FPresenter->Reader.Grx->SelectedCount() > 0)
            FadeIn();
        else
            FadeOut();
    }
    Refill();
}

void TInspector2Form::FadeIn()
{
    FFader->FadeIn(Clock(), isVisible());
    // The fader counts from 0 to 255 and Qt takes 0.0 to 1.0, so 51 becomes 0.2. It is set at once
    // and not left to the first tick.
    setWindowOpacity(FFader->Alpha() / 255.0);
    FTimer->start();
}

void TInspector2Form::FadeOut()
{
    // A hidden window has nothing to fade, and starting the timer for it would be idle work.
    if (!isVisible())
        return;
    FFader->FadeOut(Clock(), true);
    FTimer->start();
}

void TInspector2Form::FadeTick()
{
    FFader->Tick(Clock(), isVisible());
    // Set before the window is shown, so that it appears with the fade's opacity and does not
    // flash up opaque.
    setWindowOpacity(FFader->Alpha() / 255.0);
    // The fade follows the work window's selection: the keys stay where
    // the user picked.
    if (FFader->ShowWanted())
        DockableShow(false);
    if (FFader->HideWanted())
        DockableHide();
    // Checked last, so the final opacity and a wanted show or hide are carried out before the
    // ticks end.
    if (!FFader->Running())
        FTimer->stop();
}

void TInspector2Form::ShowExplicitly()
{
    // Set before the window shows, so a selection change from then on leaves it in place; closing
    // the window resets it. The fader is stopped at full alpha to match the opacity set here.
    ExplicitlyShown = true;
    FFader->Stop(255);
    FTimer->stop();
    setWindowOpacity(1.0);
    DockableShow();
}

}  // namespace vialtro
