// The 3D window's menu: the video window, the picture of the window's view
// (saved or printed) and the model exports of the current scene object.
#include "view3d/workspace/vialtro3d_form.h"

#include "core/file_filters.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/application.h"
#include "engine/context.h"
#include "engine/image_files.h"
#include "engine/qt/save_file_dialog.h"
#include "engine/surface.h"
#include "engine/qt/bitmap_bridge.h"
#include "engine/state_stack.h"
#include "terrain/terrain.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/workwindow/menu_tools.h"
#include "view3d/export/export_file.h"
#include "view3d/export/t3d_dxf_output.h"
#include "view3d/export/t3d_obj_exporter.h"
#include "view3d/resources/common_resources.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/scene_export_object.h"
#include "engine/qt/polyra_control.h"
#include "view3d/video/ui/snapshot_form.h"
#include "view3d/video/ui/video_form.h"
#include "view3d/video/ui/video_form_player.h"
#include "view3d/video/ui/video_form_producer.h"
#include "view3d/video/ui/video_form_recorder.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The terrain's 3D vertices follow the terrain before an export reads them
// (an object not drawn yet has none).
void ValidateTerrainStreams(TGrx3d& View, TT3dObject& Object)
{
    // Two cases need the vertices built: the terrain says they are out of date, or there are none
    // although it has triangles. A terrain of 0 triangles with no vertices is left alone, since
    // building would give nothing.
    if (TTerrain* t = Object.Terrain)
        if (t->UpdateStreamsC || (t->T3dVertices.empty() && t->TriangleCount() > 0))
            t->CreateStreamsC(View);
}

}  // namespace

// Adds the export, picture and video commands to the shared menus and to the tool bar. ToolBar
// must exist before the call. It also sets how the print dialog is run.
void TVialtro3dForm::BuildFormMenu()
{
    const auto item = [](QMenu* Menu, const char* Name, const char* Caption, TMenuClick OnClick) {
        QAction* a = AddMenuItem(Menu, 0, Tr(Caption), std::move(OnClick), QString(), 1);
        a->setObjectName(Name);
        return a;
    };
    QMenu* file = FormMenuEntry("m_File", "Αρχείο", 10);
    AddMenuSeparator(file, 1);
    item(file, "mi_ExportDXF", "Εξαγωγή σε DXF", [this] { mi_ExportDXFClick(); });
    item(file, "mi_ExportOBJ", "Εξαγωγή σε OBJ", [this] { mi_ExportOBJClick(); });
    QMenu* view3d = FormMenuEntry("m_T3d", "3D", 241);
    // The picture of the window's view, saved or printed.
    QMenu* picture = view3d->addMenu(Tr("Εικόνα Κεντρικού Παραθύρου"));
    picture->setObjectName("mi_SnapshotMainWindow");
    picture->menuAction()->setObjectName("mi_SnapshotMainWindow");
    // Differs from item above in taking a key shortcut, which the two commands of the picture
    // submenu have.
    const auto command = [picture](const char* Name, const char* Caption, const char* Keys, TMenuClick OnClick) {
        QAction* a = AddMenuItem(picture, 0, Tr(Caption), std::move(OnClick), Keys, 0);
        a->setObjectName(Name);
        return a;
    };
    QAction* save = command("mi_SaveSnapshot", "Αποθήκευση", "Ctrl+Alt+S", [this] { mi_SaveSnapshotClick(); });
    QAction* print = command("mi_PrintSnapshot", "Εκτύπωση#Print#", "Ctrl+Alt+P", [this] { mi_PrintSnapshotClick(); });
    QAction* snapshot = item(view3d, "mi_Snapshot", "Εξαγωγή Εικόνας", [this] { mi_SnapshotClick(); });
    item(view3d, "mi_VideoRecorder", "Δημιουργία Video", [this] { mi_VideoRecorderClick(); });
    QAction* grid = item(view3d, "mi_StartGridServices", "Start Grid Services (*)", [this] { mi_StartGridServicesClick(); });
    // Decided once, while the menu is built, so the hook must be installed before this call for
    // the entry to show. Both the internal features and the hook are needed.
    grid->setVisible(InternalFeaturesEnabled && GridServicesShowHook());
    // The picture export also stands on the window's tool bar.
    auto* button = new QAction(snapshot->text(), this);
    button->setObjectName("tbSnapshot");
    button->setToolTip(Tr("Εξαγωγή εικόνας"));
    connect(button, &QAction::triggered, this, [this] { mi_SnapshotClick(); });
    ToolBar->addAction(button);
    const auto pictureButton = [this](const char* Name, const char* Hint, const QIcon& Icon, QAction* Entry) {
        QAction* b = ToolBar->addAction(Icon, Tr(Hint));
        b->setObjectName(Name);
        b->setToolTip(Tr(Hint));
        // Goes through the menu entry, so button and menu run one handler.
        connect(b, &QAction::triggered, Entry, &QAction::trigger);
        if (auto* w = qobject_cast<QToolButton*>(ToolBar->widgetForAction(b)))
            w->setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    pictureButton("tbSaveSnapshot", "Αποθήκευση εικόνας κεντρικού παραθύρου",
                  style()->standardIcon(QStyle::SP_DialogSaveButton), save);
    // The icon theme may have no printer picture, notably where the platform has no icon themes;
    // the style's standard icon is then used.
    pictureButton("tbPrintSnapshot", "Εκτύπωση εικόνας κεντρικού παραθύρου",
                  QIcon::fromTheme("document-print", style()->standardIcon(QStyle::SP_FileDialogInfoView)), print);
    // Kept as a replaceable function, like ShowDialogModal. It returns true only when the dialog
    // was accepted, and the user's choices are left in the printer passed in.
    ExecPrintDialog = [this](QPrinter& Printer) {
        QPrintDialog dialog(&Printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

// Static, so all windows of the running program share the folder. It starts empty and is filled by
// the first picture saved.
std::string TVialtro3dForm::SnapshotFolder;

// Writes a line to the window's list of messages, making the list at the first message and using
// the same one from then on.
void TVialtro3dForm::AddT3dMessage(const std::string& Text)
{
    // The host's list is preferred. Without a host, or if it gives none, OutputControl is still
    // null and the hidden tree below is made.
    if (!OutputControl && Host)
        OutputControl = Host->AddMessageList(3, {}, nullptr);
    if (!OutputControl) {
        // Without a messages window the list stays the window's own.
        OutputControl = new QTreeWidget(this);
        OutputControl->setHeaderHidden(true);
        OutputControl->setRootIsDecorated(false);
        OutputControl->hide();
    }
    OutputControl->addTopLevelItem(new QTreeWidgetItem(QStringList(QString::fromStdString(Text))));
    if (Host)
        Host->ShowMessageList(OutputControl);
}

// Draws the view into a surface of its own through a temporary recording context. Null means there
// is nothing to draw: no view, no current object or no context. A failure while drawing comes as
// an exception, so callers handle both.
std::unique_ptr<polyra::vcTSurface> TVialtro3dForm::MainWindowPicture()
{
    if (!FView || !FView->CurrentT3dObject() || !FView->GetContext())
        return nullptr;
    // The recording context takes the size of the window's context.
    FView->CreateRecordingContext();
    std::unique_ptr<polyra::vcTSurface> picture;
    // The recording context is destroyed on both ways out. The exception goes on to the caller,
    // which shows the message.
    try {
        picture = FView->GetRecordingSurface();
    } catch (...) {
        FView->DestroyRecordingContext();
        throw;
    }
    FView->DestroyRecordingContext();
    return picture;
}

void TVialtro3dForm::mi_SaveSnapshotClick()
{
    if (!HasCurrentObject())
        return;
    // The project's folder, the export folder for a project never saved.
    if (SnapshotFolder.empty())
        SnapshotFolder = Project && !Project->FName.empty() ? Project->FName.parent_path().string()
                                                            : (ExportFolder / "Images").string();
    // The dialog opens in the folder, not on a name of that folder.
    std::error_code ec;
    // With an error code the call does not throw. A folder that could not be made is not reported
    // here; it shows up when the file is written.
    std::filesystem::create_directories(SnapshotFolder, ec);
    std::string file;
    // The automatic name needs no dialog and leaves SnapshotFolder as it is.
    if (SnapshotAutoFileName) {
        file = SnapshotAutomaticFileName(SnapshotFolder, Project ? Project->FName.string() : std::string(),
                                         FView->CurrentT3dObject()->Name);
    } else {
        // Joining an empty name adds a trailing separator: /jobs/a becomes /jobs/a/, which reads
        // as a folder and not as a file called a.
        file = ChooseCommandFile(true, FilterBitmap, "bmp", TranslateText("Αποθήκευση εικόνας κεντρικού παραθύρου"),
                                 (std::filesystem::path(SnapshotFolder) / "").string());
        // An empty name means the dialog was cancelled. The folder is remembered only after both
        // tests pass.
        if (file.empty() || !PictureNameWritable(file))
            return;
        SnapshotFolder = std::filesystem::path(file).parent_path().string();
    }
    try {
        // Drawn after the name is settled, so a cancelled dialog costs no drawing.
        std::unique_ptr<polyra::vcTSurface> picture = MainWindowPicture();
        if (!picture)
            return;
        // The format of the name settled: a bitmap unless it says another.
        picture->SaveToFile(file, polyra::vcPictureSaveOptions(file));
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    AddT3dMessage(TranslateTextFmt("[3D] Η εικόνα του κεντρικού παραθύρου αποθηκεύτηκε στο αρχείο %s.", {file}));
}

void TVialtro3dForm::mi_PrintSnapshotClick()
{
    polyra::vcTContext* context = HasCurrentObject() ? FView->GetContext() : nullptr;
    if (!context || !ExecPrintDialog)
        return;
    QPrinter printer;
    // The paper follows the window's shape: 1920 by 1080 gives landscape, 1080 by 1920 portrait. A
    // square one gives portrait, as the test is strict. This is set before the dialog, where the
    // user can still change it.
    printer.setPageOrientation(context->GetHeight() < context->GetWidth() ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    if (!ExecPrintDialog(printer))
        return;
    // The copies are pages of the job, not the printer's own repeats.
    const int32_t copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    std::unique_ptr<polyra::vcTSurface> picture;
    try {
        picture = MainWindowPicture();
    } catch (const std::exception& e) {
        ShowMessageBox(PicturePrintFailed(e.what()), TMsgKind::Error);
        return;
    }
    if (!picture)
        return;
    std::string why;
    if (!PrintPicturePages(printer, polyra::SurfaceToBitmap(*picture), copies, why)) {
        // Abandons the job begun, so that an incomplete one is not sent on.
        printer.abort();
        ShowMessageBox(PicturePrintFailed(why), TMsgKind::Error);
        return;
    }
    AddT3dMessage(TranslateText("[3D] Η εικόνα του κεντρικού παραθύρου στάλθηκε στον εκτυπωτή."));
}

// Puts together the video form with its recorder, producer and player pages, and a remote page if
// one is installed. The caller owns the form and runs it; null means there is no current object to
// record.
std::unique_ptr<TT3dVideoForm> TVialtro3dForm::CreateVideoForm()
{
    if (!FView || !FView->CurrentT3dObject())
        return nullptr;
    auto form = std::make_unique<TT3dVideoForm>(this);
    TT3dVideoForm* f = form.get();
    // Made first because the remote page is built from it. The recorder works on the window's own
    // view, not on a copy, which is why the window binds its input and redraws after the form
    // closes.
    auto* recorder = new TT3dVideoFormRecorder(f, *FView, f);
    recorder->Project = Project;
    recorder->SceneChanged = [this] { RefreshView(); };
    f->SetPage(TT3dVideoForm::fmRecorder, recorder);
    f->SetPage(TT3dVideoForm::fmProducer, new TT3dVideoFormProducer(f, f));
    f->SetPage(TT3dVideoForm::fmPlayer, new TT3dVideoFormPlayer(f, f));
    if (const TVideoRemotePageMaker& remote = VideoRemotePageHook())
        f->SetPage(TT3dVideoForm::fmRemote, remote(*f, *recorder));
    // Called once all the pages are set, the optional remote one included.
    f->InitializeClientForms();
    return form;
}

std::unique_ptr<TT3dSnapshotForm> TVialtro3dForm::CreateSnapshotForm()
{
    if (!FView || !FView->CurrentT3dObject())
        return nullptr;
    auto form = std::make_unique<TT3dSnapshotForm>(this);
    form->ProjectFileName = Project ? Project->FName.string() : std::string();
    form->Project = Project;
    // The form starts from the size of the drawing area on screen, in the widget's pixels.
    form->ImportT3dObject(*FView, PolyraControl->width(), PolyraControl->height());
    return form;
}

void TVialtro3dForm::mi_SnapshotClick()
{
    if (!HasCurrentObject())
        return;
    // Null is possible and just skips the form. The form is destroyed before the window takes back
    // the input and redraws.
    if (std::unique_ptr<TT3dSnapshotForm> form = CreateSnapshotForm()) {
        form->exec();
        form.reset();
    }
    BindInput();
    RefreshView();
}

// Returns a reference, so that the code which supplies the remote page can assign it here. Until
// then the hook is empty and CreateVideoForm adds no remote page. A static inside the function is
// ready at its first use, whatever the order of start-up.
TVideoRemotePageMaker& VideoRemotePageHook()
{
    static TVideoRemotePageMaker hook;
    return hook;
}

// Works like VideoRemotePageHook. An empty hook hides the menu entry and makes the command return
// at once.
TGridServicesShow& GridServicesShowHook()
{
    static TGridServicesShow hook;
    return hook;
}

// Hands the view over to the grid services for as long as their window is open, then restores the
// object shown, the streams, the managers and the input.
void TVialtro3dForm::mi_StartGridServicesClick()
{
    const TGridServicesShow& show = GridServicesShowHook();
    // FServing keeps a second call from starting while one is running, which is possible because
    // the services' window handles events.
    if (!FView || !show || FServing)
        return;
    std::recursive_mutex lock;
    // The services may change the current object, so its index is kept for the return. A negative
    // index means there was none and is not restored.
    const int32_t current = FView->CurrentT3dObjectIndex();
    FServing = true;
    FView->ChangeWorld();
    // The servers set their own contexts; the window's comes back after.
    polyra::vcPushState(polyra::vcsmContext);
    polyra::vcSetContext(nullptr);
    try {
        show(*this, Project, *FView, lock);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    {
        // A node thread that still renders finishes its frame first.
        std::lock_guard wait(lock);
    }
    // Comes after the wait for the lock, so the window's context returns only when the last frame
    // is finished.
    polyra::vcPopState();
    FServing = false;
    if (current >= 0)
        FView->SetCurrentT3dObjectIndex(current);
    if (TT3dObject* object = FView->CurrentT3dObject())
        ValidateTerrainStreams(*FView, *object);
    // The object may be another one than before, so the managers' pointers are set again before
    // the input is bound.
    UpdateManagers();
    BindInput();
    FView->ChangeWorld();
    RefreshView();
}

void TVialtro3dForm::mi_VideoRecorderClick()
{
    if (!HasCurrentObject())
        return;
    if (std::unique_ptr<TT3dVideoForm> form = CreateVideoForm()) {
        form->exec();
        form.reset();
    }
    // The view is back in the window's set-up: its cameras take the input.
    BindInput();
    RefreshView();
}

// Writes the current object to the given file and returns whether it was written. Errors are shown
// here, so a caller need not report them again.
bool TVialtro3dForm::ExportDXF(const std::string& FileName, int32_t DxfVersion)
{
    TT3dObject* object = FView ? FView->CurrentT3dObject() : nullptr;
    if (!object)
        return false;
    try {
        ValidateTerrainStreams(*FView, *object);
        // The version is held to 0 to 4 before the cast, so that 7 becomes 4 and -1 becomes 0. The
        // output object lives inside the try block, so it is closed before the message below is
        // given.
        TT3dDxfOutput output(Project, FileName, static_cast<TAcadVersion>(std::clamp(DxfVersion, 0, 4)));
        output.ExportT3dObject(MakeT3dExportObject(*object));
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    TellExportedWithoutTerrain(*object, FileName);
    return true;
}

// Follows the same course as ExportDXF, with the textures as an extra need.
bool TVialtro3dForm::ExportOBJ(const std::string& FileName)
{
    TT3dObject* object = FView ? FView->CurrentT3dObject() : nullptr;
    if (!object)
        return false;
    try {
        ValidateTerrainStreams(*FView, *object);
        // The materials' bitmaps are the rendering textures, which the
        // window's design mode has not loaded.
        EnsureRenderResources();
        TT3dOBJExporter exporter(SharedObjTextures(*polyra::vcGetApplication().TextureManager));
        exporter.ExportT3dObject(MakeT3dExportObject(*object), FileName);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    TellExportedWithoutTerrain(*object, FileName);
    return true;
}

// Tells the user that the file lacks the terrain when the scene reports it gone. Nothing is said
// otherwise, and the export still counts as successful.
void TVialtro3dForm::TellExportedWithoutTerrain(const TT3dObject& Object, const std::string& FileName)
{
    if (FView && FView->Scene.TerrainGone(Object))
        AddT3dMessage(TranslateTextFmt("[3D] Το αρχείο %s γράφτηκε χωρίς το έδαφος του αντικειμένου \"%s\", που δεν "
                                       "υπάρχει πια στο έργο.",
                                       {FileName, Object.Name}));
}

void TVialtro3dForm::mi_ExportDXFClick()
{
    std::string file;
    // Offered to the dialog as the first choice; AskDxfFileName can replace it with the user's.
    // When it returns false nothing is exported.
    int32_t version = 3;
    if (!Project || !AskDxfFileName(Project->FName.string(), file, version))
        return;
    ExportDXF(file, version);
}

void TVialtro3dForm::mi_ExportOBJClick()
{
    if (!Project)
        return;
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(QtNameFilters(FilterObj));
    // A name typed without an ending gets this one: model becomes model.obj.
    dialog.setDefaultSuffix("obj");
    // The model is written in its local frame: the dialog says where that
    // lies in the project (the file's readers know nothing of it).
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Only Qt's own dialog has a layout that a label can be added to, hence the option above. If
    // the layout is not a grid, or there is no current object, the dialog is shown without the
    // label.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()); grid && FView && FView->CurrentT3dObject()) {
        const auto& at = FView->CurrentT3dObject()->BoundingBox.P1;
        auto* origin = new QLabel(QString::fromStdString(TranslateTextFmt(
                                      "Η αρχή (0, 0, 0) του μοντέλου είναι το σημείο X = %.2f, Y = %.2f, Z = %.2f "
                                      "του έργου· ο άξονας x δείχνει ανατολή, ο y πάνω, ο z νότο.",
                                      {at.X, at.Y, at.Z})),
                                  &dialog);
        origin->setObjectName("ObjOrigin");
        origin->setWordWrap(true);
        // The row count is the index of the first free row, so the label goes below everything
        // else, across all columns.
        grid->addWidget(origin, grid->rowCount(), 0, 1, grid->columnCount());
    }
    SetSaveDialogInitialDir(dialog, Project->FName.string());
    // The materials and bitmaps written beside the model are asked about with it.
    const std::string file = AskFileToWrite(dialog, [](const QString& File) {
                                 QStringList files;
                                 for (const auto& f : TT3dOBJExporter::CompanionFiles(File.toStdString()))
                                     files << QString::fromStdString(f.string());
                                 return files;
                             }).toStdString();
    if (file.empty())
        return;
    // The folder is opened only after a successful export; on failure ExportOBJ has already shown
    // the error.
    if (ExportOBJ(file))
        OpenFileFolder(file);
}

}  // namespace vialtro
