#include "view3d/video/ui/video_states_form.h"

#include "core/file_filters.h"
#include "core/folders.h"
#include "core/date_time.h"
#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/video_camera.h"
#include "view3d/sky/sky_state.h"
#include "view3d/sky/t3d_sky.h"
#include "view3d/video/video_state.h"
#include "view3d/video/video_states_file.h"
#include "view3d/video/video_tables.h"
#include "ui/dialogs/shared_dialogs.h"

#include <QAction>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
std::string T(const char* Text) { return TranslateText(Text); }

const char* const ColumnCaptions[VideoStateColumnCount] = {
    "Όνομα",    "Τύπος",    "Ημερομηνία", "Ανάλυση",   "Λόγος",     "Ρυθμός",     "Διάρκεια",
    "Κωδικοποιητής", "Ποιότητα", "Από Χ.Θ.", "Έως Χ.Θ.", "Ταχύτητα", "Διάταξη", "Προβολή 1",
    "Προβολή 2", "Περιβάλλον", "Ορατότητα", "Εξομάλυνση κίνησης", "Εξομάλυνση σχημάτων", "Υπέρθεση"};
const char* const TagStrings[3] = {"Συστήματος", "Αυτόματη", "Χρήστη"};
const char* const ModeStrings[4] = {"Ενιαία", "Κάθετη#Vertical tiling#", "Οριζόντια#Horizontal tiling#", "Ένθετη"};
const char* const CameraStrings[4] = {"Ελεύθερη", "Επισκόπησης", "Οδοστρώματος", "Εδάφους"};
const char* const Codec = "Windows Media Video 9 VCM";
// The graphics card's samples of the antialiasing levels 1 to 4 as the list names them.
constexpr int32_t ListSamplesGPU[4] = {2, 4, 8, 16};

std::string Yes(bool V) { return T(V ? "Ναι" : "Όχι"); }

std::string Number(double V)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", V);
    return buf;
}

std::string Duration(int64_t Ms)
{
    const int64_t h = Ms / 3600000, m = (Ms - h * 3600000) / 60000, s = (Ms - h * 3600000 - m * 60000) / 1000;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld:%.2lld:%.2lld", (long long)h, (long long)m, (long long)s);
    return buf;
}

std::string DateText(TDateTime D)
{
    // Days since 30 December 1899, as the state keeps its times.
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return base.addMSecs(static_cast<qint64>(std::llround(D * 86400000.0))).toString("dd/MM/yy hh:mm:ss").toStdString();
}

std::string YesCount(bool On, int32_t Count)
{
    if (!On)
        return T("Όχι");
    QString t = Tr("Ναί (%d)");
    return t.replace("%d", QString::number(Count)).toStdString();
}

int32_t CameraModeOf(const TT3dVideoState& S, size_t I);

}  // namespace

TT3dVideoStatesForm::TT3dVideoStatesForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("T3dVideoStatesForm");
    setMinimumSize(673, 547);
    resize(673, 585);
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    gbVideoState = new QGroupBox(Tr("Επιλεγμένες"), split);
    auto* upper = new QHBoxLayout(gbVideoState);
    pnVideoState = new QLabel(gbVideoState);
    pnVideoState->setFixedSize(272, 200);
    pnVideoState->setAlignment(Qt::AlignCenter);
    upper->addWidget(pnVideoState);
    sgVideoState = new QTableWidget(47, 2, gbVideoState);
    sgVideoState->setObjectName("sgVideoState");
    sgVideoState->horizontalHeader()->hide();
    sgVideoState->verticalHeader()->hide();
    sgVideoState->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgVideoState->setColumnWidth(0, 160);
    sgVideoState->horizontalHeader()->setStretchLastSection(true);
    sgVideoState->verticalHeader()->setDefaultSectionSize(18);
    sgVideoState->setWordWrap(false);
    upper->addWidget(sgVideoState, 1);
    gbVideoStates = new QGroupBox(Tr("Διαθέσιμες"), split);
    auto* lower = new QVBoxLayout(gbVideoStates);
    // The states on the left; the batch list beside them only in the batch mode.
    spVideoStates = new QSplitter(Qt::Horizontal, gbVideoStates);
    pnVideoStates = new QWidget(spVideoStates);
    auto* statesLayout = new QVBoxLayout(pnVideoStates);
    statesLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(pnVideoStates);
    QStyle* st = style();
    tbCloneState = bar->addAction(st->standardIcon(QStyle::SP_FileDialogNewFolder), Tr("Αντιγραφή παραμέτρων"));
    tbDeleteState = bar->addAction(st->standardIcon(QStyle::SP_TrashIcon), Tr("Διαγραφή παραμέτρων"));
    tbResizeColumns =
        bar->addAction(st->standardIcon(QStyle::SP_FileDialogDetailedView), Tr("Αυτόματο μέγεθος στηλών"));
    tbImportStates = bar->addAction(st->standardIcon(QStyle::SP_DialogOpenButton), Tr("Εισαγωγή παραμέτρων"));
    tbExportStates = bar->addAction(st->standardIcon(QStyle::SP_DialogSaveButton), Tr("Εξαγωγή παραμέτρων"));
    tbSeparator3 = bar->addSeparator();
    tbMoveRight = bar->addAction(st->standardIcon(QStyle::SP_ArrowRight), QString());
    statesLayout->addWidget(bar);
    sgVideoStates = new QTableWidget(pnVideoStates);
    sgVideoStates->setObjectName("sgVideoStates");
    sgVideoStates->verticalHeader()->hide();
    sgVideoStates->verticalHeader()->setDefaultSectionSize(20);
    sgVideoStates->setWordWrap(false);
    sgVideoStates->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgVideoStates->setSelectionMode(QAbstractItemView::SingleSelection);
    sgVideoStates->horizontalHeader()->setSectionsClickable(true);
    sgVideoStates->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    sgVideoStates->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::SelectedClicked);
    statesLayout->addWidget(sgVideoStates, 1);
    pnVideoStatesBatch = new QWidget(spVideoStates);
    auto* batchLayout = new QVBoxLayout(pnVideoStatesBatch);
    batchLayout->setContentsMargins(0, 0, 0, 0);
    tlVideoStatesBatch = new QToolBar(pnVideoStatesBatch);
    tbCloneStateBatch =
        tlVideoStatesBatch->addAction(st->standardIcon(QStyle::SP_FileDialogNewFolder), Tr("Αντιγραφή παραμέτρων"));
    tbDeleteStateBatch =
        tlVideoStatesBatch->addAction(st->standardIcon(QStyle::SP_TrashIcon), Tr("Διαγραφή παραμέτρων"));
    tbResizeColumnsBatch = tlVideoStatesBatch->addAction(st->standardIcon(QStyle::SP_FileDialogDetailedView),
                                                         Tr("Αυτόματο μέγεθος στηλών"));
    tbMoveUp = tlVideoStatesBatch->addAction(st->standardIcon(QStyle::SP_ArrowUp), QString());
    tbMoveDown = tlVideoStatesBatch->addAction(st->standardIcon(QStyle::SP_ArrowDown), QString());
    tbSetFileName = tlVideoStatesBatch->addAction(st->standardIcon(QStyle::SP_FileIcon), QString());
    tbSetCodec = tlVideoStatesBatch->addAction(st->standardIcon(QStyle::SP_DriveCDIcon), QString());
    batchLayout->addWidget(tlVideoStatesBatch);
    sgVideoStatesBatch = new QTableWidget(pnVideoStatesBatch);
    sgVideoStatesBatch->setObjectName("sgVideoStatesBatch");
    sgVideoStatesBatch->verticalHeader()->hide();
    sgVideoStatesBatch->verticalHeader()->setDefaultSectionSize(20);
    sgVideoStatesBatch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    batchLayout->addWidget(sgVideoStatesBatch, 1);
    // The batch list only shows: none of its buttons, nor the move to it, acts.
    for (QAction* a : {tbMoveRight, tbCloneStateBatch, tbDeleteStateBatch, tbResizeColumnsBatch, tbMoveUp, tbMoveDown,
                       tbSetFileName, tbSetCodec})
        a->setEnabled(false);
    lower->addWidget(spVideoStates, 1);
    split->addWidget(gbVideoState);
    split->addWidget(gbVideoStates);
    layout->addWidget(split, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromStdString(ButtonCaption(TMsgButton::OK)), QDialogButtonBox::AcceptRole)
        ->setObjectName("bnOk");
    buttons->addButton(QString::fromStdString(ButtonCaption(TMsgButton::Cancel)), QDialogButtonBox::RejectRole)
        ->setObjectName("bnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(tbCloneState, &QAction::triggered, this, [this] { CloneState(); });
    connect(tbDeleteState, &QAction::triggered, this, [this] { DeleteState(); });
    connect(tbResizeColumns, &QAction::triggered, this, [this] { ResizeColumns(); });
    const auto ask = [this](bool Save) -> std::string {
        if (AskFileName)
            return AskFileName(Save);
        QFileDialog dialog(this);
        dialog.setDirectory(QString::fromStdString(VideoStatesFolder.string()));
        dialog.setNameFilters(QtNameFilters(FilterVideoStates));
        std::string file;
        if (Save) {
            file = AskFileToWrite(dialog).toStdString();
        } else {
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setDefaultSuffix("avs");
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                file = dialog.selectedFiles().front().toStdString();
        }
        if (file.empty())
            return {};
        VideoStatesFolder = fs::path(file).parent_path();
        return file;
    };
    connect(tbImportStates, &QAction::triggered, this, [this, ask] {
        if (const std::string f = ask(false); !f.empty())
            ImportStates(f);
    });
    connect(tbExportStates, &QAction::triggered, this, [this, ask] {
        if (const std::string f = ask(true); !f.empty())
            ExportStates(f);
    });
    connect(sgVideoStates->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int Section) { HeaderClicked(Section); });
    connect(sgVideoStates->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& P) {
        QMenu menu(this);
        for (int32_t c = 0; c < VideoStateColumnCount; ++c) {
            QAction* a = menu.addAction(Tr(ColumnCaptions[c]));
            a->setCheckable(true);
            a->setChecked(VideoStateColumns[size_t(c)].Visible);
            connect(a, &QAction::triggered, this, [this, c] { ToggleColumn(c); });
        }
        menu.exec(sgVideoStates->horizontalHeader()->mapToGlobal(P));
    });
    connect(sgVideoStates->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int Section, int, int Size) {
        if (Filling)
            return;
        if (const int32_t c = ColumnOfGrid(Section); c >= 0)
            VideoStateColumns[size_t(c)].Width = Size;
    });
    connect(sgVideoStates, &QTableWidget::currentCellChanged, this, [this](int Row, int, int, int) {
        if (Filling || Row < 0)
            return;
        if (QTableWidgetItem* item = sgVideoStates->item(Row, 0))
            Select(static_cast<const TT3dVideoState*>(item->data(Qt::UserRole).value<void*>()));
    });
    connect(sgVideoStates, &QTableWidget::cellChanged, this, [this](int Row, int Column) { CommitName(Row, Column); });
}

TT3dVideoStatesForm::~TT3dVideoStatesForm() = default;

void TT3dVideoStatesForm::done(int Result) { QDialog::done(Result); }

void TT3dVideoStatesForm::ImportVideoStates(TT3dVideoStateManagerMode AMode, const TT3dObjectVideoStates& AVideoStates)
{
    Mode = AMode;
    static const char* const Captions[4] = {"Διαχείριση Παραμέτρων Video", "Ανάγνωση Παραμέτρων Video",
                                            "Αποθήκευση Παραμέτρων Video", "Μαζική Εγγραφή"};
    setWindowTitle(Tr(Captions[std::min<int>(AMode, 3)]));
    const bool batch = AMode == vmBatch;
    if (!batch)
        gbVideoStates->setTitle(Tr("Διαθέσιμες / Προς εγγραφή"));
    pnVideoStatesBatch->setVisible(batch);
    spVideoStates->handle(1)->setVisible(batch);
    tbSeparator3->setVisible(batch);
    tbMoveRight->setVisible(batch);
    VideoStates = std::make_unique<TT3dObjectVideoStates>(AVideoStates.Owner, AVideoStates.T3dObject,
                                                          AVideoStates.NewState()->CameraFactory());
    VideoStates->CopyFrom(AVideoStates);
    VideoState = VideoStates->Count() > 0 ? &VideoStates->GetState(0) : nullptr;
    FStored = nullptr;
    if (AMode == vmStore && VideoState) {
        auto state = VideoStates->NewState();
        state->CopyFrom(*VideoState);
        state->Name = VideoStates->GetUniqueName();
        state->Tag = vtUser;
        state->Created = state->Modified = DateTimeNow();
        VideoState = FStored = state.get();
        VideoStates->States.push_back(std::move(state));
    }
    Refresh();
}

void TT3dVideoStatesForm::ExportVideoStates(TT3dObjectVideoStates& AVideoStates) const
{
    if (VideoStates)
        AVideoStates.CopyFrom(*VideoStates);
}

const TT3dVideoState* TT3dVideoStatesForm::StoredVideoState() const
{
    if (VideoStates)
        for (const auto& s : VideoStates->States)
            if (s.get() == FStored)
                return FStored;
    return nullptr;
}

int32_t TT3dVideoStatesForm::ColumnOfGrid(int32_t GridColumn) const
{
    int32_t g = 0;
    for (int32_t c = 0; c < VideoStateColumnCount; ++c)
        if (VideoStateColumns[size_t(c)].Visible && g++ == GridColumn)
            return c;
    return -1;
}

namespace {

int32_t CameraModeOf(const TT3dVideoState& S, size_t I)
{
    // The state's cameras are the 3D view's; another kind counts as free.
    const auto* c = dynamic_cast<const TVideoCamera*>(S.View.Cameras[I].get());
    return c ? int32_t(c->Camera.Mode) : 0;
}

}  // namespace

std::string TT3dVideoStatesForm::CellText(const TT3dVideoState& S, int32_t Column) const
{
    switch (Column) {
    case 0: return S.Name;
    case 1: return std::to_string(int(S.Tag));
    case 2: return DateText(S.Created);
    case 3: return std::to_string(S.Properties.Width) + " x " + std::to_string(S.Properties.Height);
    case 4: return {};
    case 5: return std::to_string(S.Properties.Rate);
    case 6: return Duration(S.Properties.Duration);
    case 7: return Codec;
    case 8: return std::to_string(S.Encoding.Quality);
    case 9: return Number(S.Path.Start);
    case 10: return Number(S.Path.Finish);
    case 11: return Number(S.Path.Speed);
    case 12: return T(ModeStrings[std::min<int>(S.View.Mode, 3)]);
    case 13: return T(CameraStrings[std::clamp(CameraModeOf(S, 0), 0, 3)]);
    case 14: return S.View.Mode == vvmSingle ? "-" : T(CameraStrings[std::clamp(CameraModeOf(S, 1), 0, 3)]);
    case 15:
        if (Grx && Grx->Sky)
            try {
                return Grx->Sky->GetState(S.Sky.StateIndex).Name;
            } catch (const std::exception&) {
            }
        return {};
    case 16: return Yes(S.Visibility.Graph || S.Visibility.OnCamera);
    case 17: return YesCount(S.MotionBlur.Density != 0, S.MotionBlur.SampleCount);
    case 18:
        return YesCount(S.Antialiasing.GPU != 0, S.Antialiasing.GPU > 0 ? ListSamplesGPU[std::min(S.Antialiasing.GPU, 4) - 1] : 0);
    case 19: return Yes(S.Overlay.Version || S.Overlay.Logo);
    default: return {};
    }
}

void TT3dVideoStatesForm::FillList()
{
    Filling = true;
    bool any = false;
    for (const TVideoStateColumn& c : VideoStateColumns)
        any = any || c.Visible;
    if (!any)
        VideoStateColumns[0].Visible = true;
    std::vector<int32_t> shown;
    for (int32_t c = 0; c < VideoStateColumnCount; ++c)
        if (VideoStateColumns[size_t(c)].Visible)
            shown.push_back(c);
    if (VideoStateSortColumn < 0 || VideoStateSortColumn >= VideoStateColumnCount ||
        !VideoStateColumns[size_t(VideoStateSortColumn)].Visible)
        VideoStateSortColumn = shown.front();
    sgVideoStates->clear();
    sgVideoStates->setColumnCount(int(shown.size()));
    sgVideoStates->setRowCount(VideoStates ? VideoStates->Count() : 0);
    QStringList captions;
    int sortGrid = 0;
    for (size_t g = 0; g < shown.size(); ++g) {
        QString caption = Tr(ColumnCaptions[shown[g]]);
        if (shown[g] == VideoStateSortColumn) {
            sortGrid = int(g);
            caption += VideoStateSortAscending ? QString::fromUtf8(" \u25BE") : QString::fromUtf8(" \u25B4");
        }
        captions << caption;
    }
    sgVideoStates->setHorizontalHeaderLabels(captions);
    sgVideoStatesBatch->setColumnCount(int(shown.size()));
    sgVideoStatesBatch->setRowCount(0);
    sgVideoStatesBatch->setHorizontalHeaderLabels(captions);
    for (size_t g = 0; g < shown.size(); ++g)
        sgVideoStates->setColumnWidth(int(g), VideoStateColumns[size_t(shown[g])].Width);
    // Rows as texts, then ordered by the sort column's text.
    std::vector<std::pair<std::vector<std::string>, TT3dVideoState*>> rows;
    for (int32_t i = 0; VideoStates && i < VideoStates->Count(); ++i) {
        TT3dVideoState& s = VideoStates->GetState(i);
        std::vector<std::string> cells;
        for (int32_t c : shown)
            cells.push_back(CellText(s, c));
        rows.emplace_back(std::move(cells), &s);
    }
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j) {
            const int cmp = rows[i].first[size_t(sortGrid)].compare(rows[j].first[size_t(sortGrid)]);
            if (VideoStateSortAscending ? cmp > 0 : cmp < 0)
                std::swap(rows[i], rows[j]);
        }
    int selected = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t g = 0; g < shown.size(); ++g) {
            auto* item = new QTableWidgetItem(QString::fromStdString(rows[r].first[g]));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Only a state of the user's or a recording's takes a new name.
            if (shown[g] == 0 && rows[r].second->Tag != vtCurrent)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (g == 0)
                item->setData(Qt::UserRole, QVariant::fromValue<void*>(rows[r].second));
            sgVideoStates->setItem(int(r), int(g), item);
        }
        if (rows[r].second == VideoState)
            selected = int(r);
    }
    if (selected >= 0)
        sgVideoStates->setCurrentCell(selected, 0);
    Filling = false;
}

void TT3dVideoStatesForm::FillDetails()
{
    sgVideoState->clearContents();
    if (!VideoState)
        return;
    const TT3dVideoState& s = *VideoState;
    const auto put = [this](int Row, const std::string& Label, const std::string& Value, bool Title) {
        auto* a = new QTableWidgetItem(QString::fromStdString(Title ? Label : "  " + Label));
        QFont f = a->font();
        f.setBold(Title);
        a->setFont(f);
        sgVideoState->setItem(Row, 0, a);
        if (!Title)
            sgVideoState->setItem(Row, 1, new QTableWidgetItem(QString::fromStdString(Value)));
    };
    const auto title = [&](int Row, const char* Text) { put(Row, T(Text), {}, true); };
    const auto row = [&](int Row, const char* Text, const std::string& Value) { put(Row, T(Text), Value, false); };
    title(0, "Παράμετροι");
    row(1, "Όνομα", s.Name);
    row(2, "Τύπος εγγραφής", T(TagStrings[std::min<int>(s.Tag, 2)]));
    row(3, "Ημερομηνία", DateText(s.Created));
    title(5, "Χαρακτηριστικά");
    row(6, "Ανάλυση", CellText(s, 3));
    row(7, "Καρέ / δευτερόλεπτο", std::to_string(s.Properties.Rate));
    row(8, "Συνολικά καρέ", std::to_string(s.Properties.FrameCount));
    row(9, "Διάρκεια", Duration(s.Properties.Duration));
    title(11, "Κωδικοποίηση");
    row(12, "Κωδικοποιητής", Codec);
    row(13, "Ποιότητα", std::to_string(s.Encoding.Quality));
    title(15, "Απεικόνιση");
    row(16, "Διάταξη", CellText(s, 12));
    row(17, "Προβολή 1", CellText(s, 13));
    row(18, "Προβολή 2", T(CameraStrings[std::clamp(CameraModeOf(s, 1), 0, 3)]));
    title(20, "Περιβάλλον");
    row(21, "Κατάσταση", CellText(s, 15));
    title(23, "Ορατότητα");
    row(24, "Γράφημα", Yes(s.Visibility.Graph));
    row(25, "Χιλιομετρική θέση κάμερας", Yes(s.Visibility.OnCamera));
    row(26, "Χρήση χρωματική κλίμακας", Yes(s.Visibility.ColorScale));
    row(27, "Χρωματική κλίμακα", std::to_string(s.Visibility.ColorScaleIndex));
    row(28, "Συνεχής", Yes(s.Visibility.ColorScaleContinuous));
    title(30, "Διαδρομή κάμερας");
    row(31, "Από Χ.Θ.", Number(s.Path.Start));
    row(32, "Έως Χ.Θ.", Number(s.Path.Finish));
    row(33, "Ταχύτητα", Number(s.Path.Speed));
    title(35, "Εξομάλυνση κίνησης");
    row(36, "Πυκνότητα δειγμάτων", std::to_string(s.MotionBlur.Density));
    row(37, "Δυναμική δειγματοληψία", Yes(s.MotionBlur.Adaptive));
    row(38, "Μετατόπιση δειγμάτων", Yes(s.MotionBlur.Jittering));
    title(40, "Εξομάλυνση σχημάτων");
    row(41, "Επεξεργαστής", std::to_string(s.Antialiasing.CPU));
    row(42, "Κάρτα γραφικών#GPU#", std::to_string(s.Antialiasing.GPU));
    title(44, "Υπέρθεση");
    row(45, "Έκδοση Vialtro", Yes(s.Overlay.Version));
    row(46, "Λογότυπο Kestomar Software", Yes(s.Overlay.Logo));
}

void TT3dVideoStatesForm::DrawThumbnail()
{
    QPixmap canvas(pnVideoState->size());
    canvas.fill(palette().color(QPalette::Button));
    if (VideoState && VideoState->Thumbnail.Width > 0 && VideoState->Thumbnail.Height > 0) {
        const TVideoThumbnail& t = VideoState->Thumbnail;
        const int w = t.Width, h = t.Height;
        const QImage image(reinterpret_cast<const uchar*>(t.Pixels.data()), w, h, 3 * w, QImage::Format_BGR888);
        QPainter p(&canvas);
        const int x = (canvas.width() - w) / 2, y = (canvas.height() - h) / 2;
        p.drawImage(x, y, image);
        p.setPen(Qt::white);
        p.drawRect(x - 1, y - 1, w + 1, h + 1);
        p.fillRect(x + 3, y + h + 1, w, 3, QColor(0, 0, 0, 51));
        p.fillRect(x + w + 1, y + 3, 3, h - 2, QColor(0, 0, 0, 51));
    }
    pnVideoState->setPixmap(canvas);
}

void TT3dVideoStatesForm::Refresh()
{
    tbDeleteState->setEnabled(VideoState && VideoState->Tag != vtCurrent);
    FillList();
    FillDetails();
    DrawThumbnail();
}

void TT3dVideoStatesForm::Select(const TT3dVideoState* State)
{
    VideoState = const_cast<TT3dVideoState*>(State);
    Refresh();
}

void TT3dVideoStatesForm::CommitName(int Row, int Column)
{
    if (Filling || ColumnOfGrid(Column) != 0)
        return;
    QTableWidgetItem* item = sgVideoStates->item(Row, Column);
    auto* state = item ? static_cast<TT3dVideoState*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
    if (!state || state->Tag == vtCurrent)
        return;
    // An empty name (spaces only) is not taken; otherwise the text as typed.
    if (!item->text().trimmed().isEmpty())
        state->Name = item->text().toStdString();
    Refresh();
}

void TT3dVideoStatesForm::CloneState()
{
    if (!VideoStates || !VideoState)
        return;
    auto state = VideoStates->NewState();
    state->CopyFrom(*VideoState);
    state->Name = VideoStates->GetUniqueName(VideoState->Name);
    state->Tag = vtUser;
    state->Modified = DateTimeNow();
    VideoState = state.get();
    VideoStates->States.push_back(std::move(state));
    Refresh();
    if (VideoStateColumns[0].Visible) {
        sgVideoStates->setFocus();
        if (QTableWidgetItem* item = sgVideoStates->currentItem())
            sgVideoStates->editItem(item);
    }
}

void TT3dVideoStatesForm::DeleteState()
{
    if (!VideoStates || !VideoState || VideoState->Tag == vtCurrent)
        return;
    const int r = sgVideoStates->currentRow();
    const int next = r + 1 < sgVideoStates->rowCount() ? r + 1 : r - 1;
    TT3dVideoState* following = nullptr;
    if (QTableWidgetItem* item = next >= 0 ? sgVideoStates->item(next, 0) : nullptr)
        following = static_cast<TT3dVideoState*>(item->data(Qt::UserRole).value<void*>());
    auto& v = VideoStates->States;
    if (VideoState == FStored)
        FStored = nullptr;
    v.erase(std::remove_if(v.begin(), v.end(), [this](const auto& s) { return s.get() == VideoState; }), v.end());
    VideoState = following;
    Refresh();
}

void TT3dVideoStatesForm::ResizeColumns()
{
    sgVideoStates->resizeColumnsToContents();
    for (int g = 0; g < sgVideoStates->columnCount(); ++g)
        if (const int32_t c = ColumnOfGrid(g); c >= 0)
            VideoStateColumns[size_t(c)].Width = sgVideoStates->columnWidth(g) + 28;
    Refresh();
}

void TT3dVideoStatesForm::HeaderClicked(int32_t GridColumn)
{
    const int32_t c = ColumnOfGrid(GridColumn);
    if (c < 0)
        return;
    if (c == VideoStateSortColumn)
        VideoStateSortAscending = !VideoStateSortAscending;
    else
        VideoStateSortColumn = c;
    Refresh();
}

void TT3dVideoStatesForm::ToggleColumn(int32_t Column)
{
    if (Column < 0 || Column >= VideoStateColumnCount)
        return;
    VideoStateColumns[size_t(Column)].Visible = !VideoStateColumns[size_t(Column)].Visible;
    Refresh();
}

void TT3dVideoStatesForm::ImportStates(const std::string& FileName)
{
    if (!VideoStates)
        return;
    try {
        MergeVideoStatesFile(FileName, *VideoStates);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    Refresh();
}

void TT3dVideoStatesForm::ExportStates(const std::string& FileName)
{
    if (!VideoStates)
        return;
    try {
        SaveVideoStatesFile(FileName, *VideoStates);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    // The write dropped old recording states from the list too.
    bool kept = false;
    for (const auto& s : VideoStates->States)
        kept = kept || s.get() == VideoState;
    if (!kept)
        VideoState = VideoStates->Count() > 0 ? &VideoStates->GetState(0) : nullptr;
    Refresh();
}

}  // namespace vialtro
