/*
 * Composes procedural textures on request, filters them in place and shows them in a tabbed
 * dialog. Menu actions lead to NewTexture, ApplyFilter or the workspace methods. Tab i stands for
 * Workspaces[i], and CurrentWorkspace is a borrowed pointer to the selected entry, or null. A tab
 * change moves that pointer through the currentChanged signal, except while a workspace is being
 * closed, when it is set by hand. Refresh then redraws the window from CurrentWorkspace.
 */
#include "view3d/resources/ui/texture_generator_form.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "engine/surface.h"
#include "view3d/resources/procedural_texture.h"

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace vialtro {

namespace {

QString T(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Yields a factory rather than an object, so a menu action can make a fresh texture at each click.
// TTexture must derive from TProceduralTexture for the returned pointer to convert.
template <class TTexture>
std::function<std::unique_ptr<TProceduralTexture>()> Maker()
{
    return [] { return std::make_unique<TTexture>(); };
}

}  // namespace

// Defined here, where TProceduralTexture is a complete type: the header only forward-declares it,
// and deleting the object held by the unique_ptr needs the full class.
TWorkspace::~TWorkspace() = default;

// The order matters: both recent-file menus must exist before BuildRecentFileMenus fills them, and
// Refresh comes last because it touches the label, the status bar and the actions.
TT3dTextureGeneratorForm::TT3dTextureGeneratorForm(QWidget* Parent, std::filesystem::path IniFileName)
    : QDialog(Parent)
{
    setObjectName("T3dTextureGeneratorForm");
    setWindowTitle(T("Texture Generator r2006.06.05"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* menus = new QMenuBar(this);
    layout->setMenuBar(menus);
    QMenu* file = menus->addMenu(T("&File"));
    QAction* miNew = file->addAction(T("&New"), this, [this] { NewWorkspace(); });
    miNew->setObjectName("miNew");
    miNew->setShortcut(QKeySequence("Ctrl+N"));
    QAction* miOpen = file->addAction(T("&Open..."));
    miOpen->setObjectName("miOpen");
    miOpen->setShortcut(QKeySequence("Ctrl+O"));
    miReopen = file->addMenu(T("Reopen"));
    miReopen->setObjectName("miReopen");
    miSave = file->addAction(T("&Save"));
    miSave->setObjectName("miSave");
    miSave->setShortcut(QKeySequence("Ctrl+S"));
    miSaveAs = file->addAction(T("Save &As..."), this, [this] { SaveAsClick(); });
    miSaveAs->setObjectName("miSaveAs");
    miSaveAll = file->addAction(T("Sa&ve All"));
    miSaveAll->setObjectName("miSaveAll");
    miSaveAll->setShortcut(QKeySequence("Ctrl+A"));
    miClose = file->addAction(T("&Close"), this, [this] { CloseSelected(); });
    miClose->setObjectName("miClose");
    miCloseAll = file->addAction(T("C&lose All"), this, [this] { CloseAll(); });
    miCloseAll->setObjectName("miCloseAll");
    file->addAction(T("E&xit"))->setObjectName("miExit");
    QMenu* image = menus->addMenu(T("&Image"));
    image->setObjectName("miImage");
    BuildImageMenu(*image);
    QMenu* filter = menus->addMenu(T("Fil&ter"));
    filter->setObjectName("miFilter");
    BuildFilterMenu(*filter);
    menus->addMenu(T("&Options"));
    menus->addMenu(T("&Help"))->addAction(T("&About..."));

    auto* tools = new QToolBar(this);
    layout->addWidget(tools);
    QAction* tbNew = tools->addAction(T("New"), this, [this] { NewWorkspace(); });
    tbNew->setObjectName("tbNew");
    tbOpen = new QToolButton(tools);
    tbOpen->setObjectName("tbOpen");
    tbOpen->setText(T("Open"));
    tbOpen->setPopupMode(QToolButton::MenuButtonPopup);
    tbOpen->setMenu(new QMenu(tbOpen));
    tools->addWidget(tbOpen);
    tbSave = tools->addAction(T("Save"));
    tbSave->setObjectName("tbSave");
    tbSaveAll = tools->addAction(T("Save All"));
    tbSaveAll->setObjectName("tbSaveAll");

    tcFiles = new QTabBar(this);
    tcFiles->setObjectName("tcFiles");
    tcFiles->setExpanding(false);
    layout->addWidget(tcFiles);
    connect(tcFiles, &QTabBar::currentChanged, this, [this](int Index) {
        CurrentWorkspace = Index >= 0 && Index < int(Workspaces.size()) ? Workspaces[size_t(Index)].get() : nullptr;
        Refresh();
    });
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("sbCurrentItem");
    imCurrentItem = new QLabel;
    imCurrentItem->setObjectName("imCurrentItem");
    imCurrentItem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(imCurrentItem);
    // The label keeps its own size here, so Refresh must resize it to the image for the scroll
    // bars to cover it.
    scroll->setWidgetResizable(false);
    // White markings on a transparent ground show on a dark one.
    scroll->setBackgroundRole(QPalette::Dark);
    layout->addWidget(scroll, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    layout->addWidget(StatusBar);

    ReadRecentFiles(IniFileName.empty() ? DevelopmentTempFolder / "TextureGenerator.INI" : IniFileName);
    BuildRecentFileMenus();
    WorkspaceCounter = 0;
    Refresh();
}

TT3dTextureGeneratorForm::~TT3dTextureGeneratorForm() = default;

// All or nothing: a failure at any key, say File3, also drops the three names already read, so the
// menus never show half a list.
void TT3dTextureGeneratorForm::ReadRecentFiles(const std::filesystem::path& IniFileName)
{
    RecentFiles = {};
    try {
        const TMyIniFile ini(IniFileName);
        for (size_t i = 0; i < RecentFiles.size(); ++i)
            RecentFiles[i] = ini.ReadString("Recent", "File" + std::to_string(i), "");
    } catch (const std::exception& e) {
        RecentFiles = {};
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void TT3dTextureGeneratorForm::BuildRecentFileMenus()
{
    miReopen->clear();
    tbOpen->menu()->clear();
    // The list ends at the first empty slot: with File0 and File2 set but File1 empty, only File0
    // is shown.
    for (size_t i = 0; i < RecentFiles.size() && !RecentFiles[i].empty(); ++i) {
        const QString caption = QString::number(i) + " " +
                                QString::fromStdString(std::filesystem::path(RecentFiles[i]).filename().string());
        tbOpen->menu()->addAction(caption);
        QAction* a = miReopen->addAction(caption);
        a->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + int(i))));
    }
}

void TT3dTextureGeneratorForm::BuildImageMenu(QMenu& Menu)
{
    QAction* last = Menu.addAction(T("Last Image"));
    last->setShortcut(QKeySequence("Ctrl+I"));
    Menu.addSeparator();
    // Takes the caption untranslated and passes it through T itself; a null shortcut leaves the
    // item without a key.
    const auto add = [&](QMenu& M, const char* Caption, const char* Shortcut, auto Action) {
        QAction* a = M.addAction(T(Caption), this, Action);
        if (Shortcut)
            a->setShortcut(QKeySequence(Shortcut));
        return a;
    };
    // Shared by the Stripe and Line entries: width 0.1, height 2, and a border of 2 in X and 0 in
    // Y.
    const auto line = [this] { NewTexture(Maker<TRoadLine>(), 0.1, 2, 2, 0); };
    add(*Menu.addMenu(T("&Stripe")), "Painted", "Ctrl+1", line)->setObjectName("miStripePainted");
    QMenu* lines = Menu.addMenu(T("&Line"));
    add(*lines, "Painted", "Ctrl+2", line)->setObjectName("miLinePainted");
    lines->addAction(T("Test Pattern"));
    QMenu* round = Menu.addMenu(T("Line &Round"));
    add(*round, "Painted", "Ctrl+3", [this] { NewTexture(Maker<TRoadLineRound>(), 0.1, 0.1, 2, 2); })
        ->setObjectName("miLineRoundPainted");
    round->addAction(T("Test Pattern"));
    add(Menu, "&Arrow", "Ctrl+4", [this] { NewTexture(Maker<TRoadMarkingArrow>(), 0.5, 3.6, 0, 2); })
        ->setObjectName("miArrow");
    add(Menu, "&Text", "Ctrl+5", [this] {
        NewTexture(
            [] {
                // Set up by hand rather than by Maker because the text has to be in place before
                // NewTexture calls CalculateDimensions.
                auto t = std::make_unique<TRoadMarkingText>();
                t->Text = "EXIT";
                return std::unique_ptr<TProceduralTexture>(std::move(t));
            },
            3.2, 4, 0, 0);
    })->setObjectName("miText");
    add(Menu, "&Zebra", "Ctrl+6", [this] { NewTexture(Maker<TRoadMarkingZebra>(), 0.48, 3, 2, 2); })
        ->setObjectName("miZebra");
}

void TT3dTextureGeneratorForm::BuildFilterMenu(QMenu& Menu)
{
    QAction* last = Menu.addAction(T("Last Filter"));
    last->setShortcut(QKeySequence("Ctrl+F"));
    Menu.addSeparator();
    // The filter is stored by value in the action's lambda: the parameter ends with this call,
    // while the menu item is triggered later.
    const auto add = [&](QMenu& M, const char* Caption, const char* Name, const char* Shortcut,
                         std::function<void(TProceduralTexture&)> Filter) {
        QAction* a = M.addAction(T(Caption), this, [this, Filter] { ApplyFilter(Filter); });
        a->setObjectName(Name);
        if (Shortcut)
            a->setShortcut(QKeySequence(Shortcut));
    };
    QMenu* blur = Menu.addMenu(T("&Blur"));
    add(*blur, "Average", "miAverageBlur", nullptr, [](TProceduralTexture& X) { X.ApplyAverageBlur(); });
    add(*blur, "Gaussian", "miGaussianBlur", "Ctrl+G", [](TProceduralTexture& X) { X.ApplyGaussianBlur(); });
    QMenu* distort = Menu.addMenu(T("&Distort"));
    add(*distort, "Paint", "miPaint", "Ctrl+P", [](TProceduralTexture& X) { X.ApplyPaint(5, 64, 8, 1); });
    add(*distort, "Scratches 1", "miScratches1", nullptr, [](TProceduralTexture& X) { X.ApplyScratchesLight(1); });
    add(*distort, "Scratches 2", "miScratches2", nullptr, [](TProceduralTexture& X) { X.ApplyScratchesMedium(1); });
    add(*distort, "Scratches 3", "miScratches3", nullptr, [](TProceduralTexture& X) { X.ApplyScratchesHeavy(1); });
    add(*distort, "Scratches 4", "miScratches4", nullptr, [](TProceduralTexture& X) { X.ApplyScratchesRiLight(1); });
    add(*distort, "Scratches 5", "miScratches5", nullptr,
        [](TProceduralTexture& X) { X.ApplyScratchesRiMedium(1); });
    add(*distort, "Scratches 6", "miScratches6", nullptr, [](TProceduralTexture& X) { X.ApplyScratchesRiHeavy(1); });
}

// The workspace enters the vector before its tab is added, because adding the first tab makes Qt
// emit currentChanged(0) at once and the handler then looks up Workspaces[0].
void TT3dTextureGeneratorForm::NewWorkspace()
{
    ++WorkspaceCounter;
    auto w = std::make_unique<TWorkspace>();
    w->Name = "Workspace " + std::to_string(WorkspaceCounter);
    w->Id = WorkspaceCounter;
    Workspaces.push_back(std::move(w));
    CurrentWorkspace = Workspaces.back().get();
    const int index = tcFiles->addTab(QString::fromStdString(CurrentWorkspace->Name));
    tcFiles->setCurrentIndex(index);
    Refresh();
}

// Keeps the vector, the tab bar and CurrentWorkspace in step; an index out of range, such as the
// -1 CloseSelected passes when no tab is open, is ignored.
void TT3dTextureGeneratorForm::CloseWorkspace(int32_t Index)
{
    if (Index < 0 || Index >= int32_t(Workspaces.size()))
        return;
    // Gives the newest number back: closing 3 of 1, 2, 3 lets the next workspace be 3 again, while
    // closing 2 leaves the counter at 3. Open workspaces therefore never share a number.
    if (Workspaces[size_t(Index)]->Id == WorkspaceCounter)
        --WorkspaceCounter;
    const int selected = tcFiles->currentIndex();
    const bool selectedLast = Index == selected && Index == tcFiles->count() - 1;
    // The tab that takes the closed one's place is selected, or the
    // previous one after the last.
    int next = selected;
    // Tabs 0, 1, 2 with 2 selected: closing 2 gives 1, and closing 0 also gives 1, the same tab
    // moved down a place. With 1 selected, closing 1 keeps 1, now the former tab 2.
    if (selectedLast)
        next = Index - 1;
    else if (Index < selected)
        next = selected - 1;
    // Silences currentChanged, which removeTab could otherwise emit before the final tab is
    // chosen. CurrentWorkspace may point at the erased workspace until it is set again below, so
    // nothing in between may use it.
    const QSignalBlocker block(tcFiles);
    Workspaces.erase(Workspaces.begin() + Index);
    tcFiles->removeTab(Index);
    tcFiles->setCurrentIndex(next);
    // Read back instead of relying on next: closing the only tab makes next -1, which Qt ignores,
    // and the bar then reports -1 itself.
    const int now = tcFiles->currentIndex();
    CurrentWorkspace = now >= 0 && now < int(Workspaces.size()) ? Workspaces[size_t(now)].get() : nullptr;
    Refresh();
}

void TT3dTextureGeneratorForm::CloseSelected() { CloseWorkspace(tcFiles->currentIndex()); }

void TT3dTextureGeneratorForm::CloseAll()
{
    while (!Workspaces.empty())
        CloseWorkspace(0);
}

void TT3dTextureGeneratorForm::SelectWorkspace(int32_t Index) { tcFiles->setCurrentIndex(Index); }

// The new texture is built apart and moved into the workspace only after Compose succeeds, so a
// failure there shows a message and leaves the old texture in place. Without a workspace nothing
// happens.
void TT3dTextureGeneratorForm::NewTexture(std::function<std::unique_ptr<TProceduralTexture>()> Make, double W,
                                          double H, int32_t BX, int32_t BY)
{
    if (!CurrentWorkspace)
        return;
    std::unique_ptr<TProceduralTexture> t = Make();
    t->Dimensions = polyra::vcTVector2{{{W, H}}};
    t->Resolution = CurrentWorkspace->Resolution;
    t->Border = polyra::vcTVector2i{{{BX, BY}}};
    // A text marking gets this extra call once its text, resolution and border are set and before
    // Compose; the other kinds go on with the W and H given.
    if (auto* text = dynamic_cast<TRoadMarkingText*>(t.get()))
        text->CalculateDimensions();
    try {
        t->Compose();
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    CurrentWorkspace->Texture = std::move(t);
    Refresh();
}

// Works on the workspace's own texture, so filters accumulate: paint after a blur acts on the
// blurred result, and no earlier state is kept here.
void TT3dTextureGeneratorForm::ApplyFilter(const std::function<void(TProceduralTexture&)>& Filter)
{
    if (!CurrentWorkspace || !CurrentWorkspace->Texture)
        return;
    Filter(*CurrentWorkspace->Texture);
    Refresh();
}

bool TT3dTextureGeneratorForm::SaveTextureAs(const std::string& FileName)
{
    if (!CurrentWorkspace || !CurrentWorkspace->Texture)
        return false;
    try {
        TProceduralTexture& t = *CurrentWorkspace->Texture;
        // Must come before the save, since the bitmap is written from t.Texture and not from
        // t.Image.
        t.UpdateTexture();
        t.Texture->SaveToFileBitmap(FileName);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    return true;
}

void TT3dTextureGeneratorForm::SaveAsClick()
{
    const QString name = AskFileToWrite(this, T("Save &As..."), QString(), "Bitmap (*.bmp)");
    if (!name.isEmpty())
        SaveTextureAs(name.toStdString());
}

QString TT3dTextureGeneratorForm::StatusText() const { return StatusBar->currentMessage(); }

void TT3dTextureGeneratorForm::Refresh()
{
    miReopen->setEnabled(!miReopen->actions().isEmpty());
    for (QAction* a : {miSave, miSaveAs, miClose, miCloseAll})
        a->setEnabled(true);
    miSaveAll->setEnabled(false);
    tbSave->setEnabled(miSave->isEnabled());
    tbSaveAll->setEnabled(miSaveAll->isEnabled());
    const TProceduralTexture* t = CurrentWorkspace ? CurrentWorkspace->Texture.get() : nullptr;
    if (t && t->Image && t->Texture) {
        const polyra::vcTSurface& s = *t->Image;
        QImage image(s.Width, s.Height, QImage::Format_ARGB32);
        for (int32_t y = 0; y < s.Height; ++y)
            for (int32_t x = 0; x < s.Width; ++x)
                image.setPixel(x, y, s.GetPixel(x, y));
        imCurrentItem->setPixmap(QPixmap::fromImage(image));
        imCurrentItem->resize(s.Width, s.Height);
        StatusBar->showMessage(QString::asprintf("Resolution: %d Image: [%d x %d] Texture: [%d x %d]",
                                                 CurrentWorkspace->Resolution, s.Width, s.Height,
                                                 t->Texture->Width, t->Texture->Height));
    } else {
        imCurrentItem->setPixmap(QPixmap());
        imCurrentItem->resize(0, 0);
        StatusBar->clearMessage();
    }
    imCurrentItem->update();
}

}  // namespace vialtro
