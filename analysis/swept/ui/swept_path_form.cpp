// The window frame of the vehicle library: its controls, the vehicle list,
// the buttons, the save question and the options.
#include "analysis/swept/car_library.h"
#include "analysis/swept/swept_path_calc.h"
#include "document/project.h"

#include "analysis/swept/ui/swept_path_form.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/control.h"
#include "engine/qt/polyra_control.h"
#include "platform/system_open.h"
#include "ui/form_translation.h"
#include "ui/line_edit_numbers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The characters a file name may not hold.
constexpr std::string_view InvalidNameCharacters = "<>:\"/\\|?*";

// Works on the raw bytes of the name. An empty name passes, since there is no byte to refuse, so
// btnDuplicateCarClick tests for emptiness separately.
bool ValidFileName(const std::string& Name)
{
    return std::none_of(Name.begin(), Name.end(), [](char c) {
        // The cast matters for names that are not ASCII. Where char is signed, a UTF-8 byte such
        // as 0xCE reads as -50 and would count as a control character, so every Greek name would
        // be refused.
        return static_cast<unsigned char>(c) < 32 || InvalidNameCharacters.find(c) != std::string_view::npos;
    });
}

// The name goes into the path unchecked, "Van" giving Van.json inside VehiclesFolder. A name typed
// by the user has to pass ValidFileName first, as a slash in it would lead to another folder.
fs::path CarFileOf(const std::string& Name) { return fs::path(VehiclesFolder) / (Name + ".json"); }

// The vehicle list's items: the text at the top left corner, built-in
// vehicles black and user vehicles blue on the button face, the selected
// one in the highlight colours.
class TCarListDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the item without the base class, so no focus frame, icon or check mark appears. The
    // colour choice reads the flag that FillForm stores under Qt::UserRole + 1, and selection wins
    // over it.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const bool selected = Option.state.testFlag(QStyle::State_Selected);
        const QPalette& pal = Option.palette;
        Painter->fillRect(Option.rect, selected ? pal.highlight() : pal.button());
        const bool user = Index.data(Qt::UserRole + 1).toBool();
        Painter->setPen(selected ? pal.highlightedText().color() : (user ? QColor(Qt::blue) : QColor(Qt::black)));
        Painter->setFont(Option.font);
        Painter->drawText(Option.rect, Qt::AlignLeft | Qt::AlignTop, Index.data(Qt::DisplayRole).toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(Option, Index);
        // A row is as high as the font but no lower than 13 pixels: a font height of 11 gives 13,
        // one of 16 gives 16. The width stays as the base class worked it out.
        s.setHeight(std::max(13, Option.fontMetrics.height()));
        return s;
    }
};

// A magnifying glass: a ring and its handle.
QIcon MagnifierIcon(const QColor& Colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Colour, 1.6));
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.setPen(QPen(Colour, 2.4, Qt::SolidLine, Qt::RoundCap));
    // The ring has its centre at 6.25 and a radius of 4.25, so its lower right edge lies near 9.26
    // on the diagonal. The handle starts just outside it at 9.8, and its round cap ends near 15.2,
    // still inside the 16 pixel picture.
    p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
    return QIcon(pixmap);
}

// Builds a titled box of radio buttons and hands their button group back through Group. The ids
// follow the order of Items from 0, and FillForm, ApplyOptions and Side rely on these numbers, so
// reordering the captions changes what a choice means. Items must not be empty, because button 0
// is checked at the end.
QGroupBox* RadioGroup(QWidget* Parent, const char* Name, const char* Caption, std::initializer_list<const char*> Items,
                      QButtonGroup*& Group)
{
    auto* box = new QGroupBox(Tr(Caption), Parent);
    box->setObjectName(Name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    Group = new QButtonGroup(box);
    int i = 0;
    for (const char* item : Items) {
        auto* b = new QRadioButton(Tr(item), box);
        b->setObjectName(QString("%1_%2").arg(Name).arg(i));
        layout->addWidget(b);
        Group->addButton(b, i++);
    }
    Group->button(0)->setChecked(true);
    return box;
}

}  // namespace

// Builds the window and its connections but puts no vehicle in the list; that is FillForm's work.
// The widgets belong to their Qt parents, so the destructor has no widget to delete here.
TSweptPathForm::TSweptPathForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("SweptPathForm");
    setWindowTitle(Tr("Ανάλυση Τροχιών Οχημάτων"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(5, 5, 5, 5);
    root->setSpacing(5);
    auto* body = new QHBoxLayout;
    body->setSpacing(5);
    root->addLayout(body, 1);

    // The vehicle list with its buttons.
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(3);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(3);
    const auto button = [this, buttons](const char* Name, const QString& Text, const char* Hint) {
        auto* b = new QPushButton(Text, this);
        b->setObjectName(Name);
        if (Hint)
            b->setToolTip(Tr(Hint));
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
        // take the Enter key. With this off, Enter stays with Button2, the default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    // The folder and the reload arrows as the style's pictures: an emoji
    // font is not on every system.
    btnEditFile = button("btnEditFile", QString(), "Άνοιγμα αρχείου");
    btnEditFile->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnReload = button("btnReload", QString(), "Ανανέωση");
    btnReload->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnDuplicateCar = button("btnDuplicateCar", Tr("Αντιγραφή"), nullptr);
    btnDeleteCar = button("btnDeleteCar", Tr("Διαγραφή"), nullptr);
    for (QPushButton* b : {btnEditFile, btnReload})
        b->setFixedWidth(30);
    listColumn->addLayout(buttons);
    CarList = new QListWidget(this);
    CarList->setObjectName("CarList");
    CarList->setItemDelegate(new TCarListDelegate(CarList));
    CarList->setUniformItemSizes(true);
    CarList->setFixedWidth(230);
    QPalette pal = CarList->palette();
    // The list's own background takes the button colour that the delegate paints behind unselected
    // items, so the empty space below the last row matches the rows.
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    CarList->setPalette(pal);
    listColumn->addWidget(CarList, 1);
    body->addLayout(listColumn);

    // The option column.
    stackPanel1 = new QWidget(this);
    stackPanel1->setObjectName("stackPanel1");
    auto* options = new QVBoxLayout(stackPanel1);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(5);
    radDirection = RadioGroup(stackPanel1, "radDirection", "Πλευρά οδήγησης#traffic#",
                              {"Δεξιά#Right-hand#", "Αριστερά#Left-hand#"}, radDirectionItems);
    // The group is hidden but stays in use: FillForm sets it from SweptDirection and ApplyOptions
    // reads it back, which carries the value through unchanged for 1 and -1.
    radDirection->hide();
    radSide = RadioGroup(stackPanel1, "radSide", "Πλευρά", {"'Ολες#Both#", "Αριστερά", "Δεξιά"}, radSideItems);
    radLayer = RadioGroup(stackPanel1, "radLayer", "Ενότητα", {"Τρέχουσα ενότητα", "Νέα Ενότητα"}, radLayerItems);
    edLayer = new QLineEdit(stackPanel1);
    edLayer->setObjectName("edLayer");
    lblSweptStep = new QLabel(Tr("Βήμα υπολ."), stackPanel1);
    lblSweptStep->setObjectName("lblSweptStep");
    edSweptStep = new QLineEdit(stackPanel1);
    edSweptStep->setObjectName("edSweptStep");
    lblSweptStep->setBuddy(edSweptStep);
    chk_Debug = new QCheckBox(Tr("Βοηθητικά στοιχεία"), stackPanel1);
    chk_Debug->setObjectName("chk_Debug");
    for (QWidget* w : std::initializer_list<QWidget*>{radDirection, radSide, radLayer, edLayer, lblSweptStep,
                                                       edSweptStep, chk_Debug})
        options->addWidget(w);
    options->addStretch(1);
    // The column is at least 150 pixels wide and grows when the translated captions of radSide
    // need more.
    stackPanel1->setFixedWidth(std::max(150, radSide->sizeHint().width()));
    body->addWidget(stackPanel1);

    // The vehicle: information lines and preview, the unit pages beside.
    mainCarPanel = new QGroupBox(this);
    mainCarPanel->setObjectName("mainCarPanel");
    auto* car = new QHBoxLayout(mainCarPanel);
    car->setContentsMargins(5, 5, 5, 5);
    car->setSpacing(5);
    auto* left = new QVBoxLayout;
    left->setSpacing(5);
    InfoPanel = new QWidget(mainCarPanel);
    InfoPanel->setObjectName("InfoPanel");
    InfoPanel->setProperty("unit", 0);
    auto* info = new QVBoxLayout(InfoPanel);
    info->setContentsMargins(5, 0, 5, 0);
    info->setSpacing(5);
    left->addWidget(InfoPanel);
    gbPreview = new QWidget(mainCarPanel);
    gbPreview->setObjectName("gbPreview");
    gbPreview->setMinimumSize(200, 150);
    left->addWidget(gbPreview, 1);
    car->addLayout(left, 1);
    CarSettingsBox = new QScrollArea(mainCarPanel);
    CarSettingsBox->setObjectName("CarSettingsBox");
    CarSettingsBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar is permanently shown because the fixed width below counts it in; the fields
    // keep the same room whether the page is long or short.
    CarSettingsBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CarSettingsBox->setWidgetResizable(false);
    // The unit pages: the fields with their units, the gaps on either side.
    const double dpi = logicalDpiX() / 96.0;
    // The parts add up to 163 pixels at 96 dpi and are scaled before rounding: at 120 dpi the
    // factor is 1.25 and 203.75 becomes 204. FieldLeft, the scroll bar and the frame are added
    // unscaled by this factor.
    CarSettingsBox->setFixedWidth(FieldLeft() + static_cast<int>(std::lround((95 + 3 + 15 + 2 * 20 + 10) * dpi)) +
                                  CarSettingsBox->verticalScrollBar()->sizeHint().width() +
                                  2 * CarSettingsBox->frameWidth());
    CarSettingsBox->setProperty("unit", 0);
    car->addWidget(CarSettingsBox);
    body->addWidget(mainCarPanel, 1);

    // The preview's speed buttons over its corner.
    btnFullProfileView = new QToolButton(gbPreview);
    btnFullProfileView->setObjectName("btnFullProfileView");
    btnFullProfileView->setText(QString::fromUtf8("↕"));
    btnFullProfileView->setCheckable(true);
    btnZoomExtends = new QToolButton(gbPreview);
    btnZoomExtends->setObjectName("btnZoomExtends");
    btnZoomExtends->setIcon(MagnifierIcon(btnZoomExtends->palette().color(QPalette::ButtonText)));

    // The bottom row: the hidden layer colour buttons, OK and Cancel.
    auto* bottom = new QHBoxLayout;
    const auto bottomButton = [this, bottom](const char* Name, const QString& Text) {
        auto* b = new QPushButton(Text, this);
        b->setObjectName(Name);
        b->setAutoDefault(false);
        bottom->addWidget(b);
        return b;
    };
    Button1 = bottomButton("Button1", "Car");
    Button4 = bottomButton("Button4", "Dim");
    Button5 = bottomButton("Button5", "Lab");
    for (QPushButton* b : {Button1, Button4, Button5})
        b->hide();
    bottom->addStretch(1);
    Button2 = bottomButton("Button2", Tr("Εντάξει"));
    Button2->setDefault(true);
    Button3 = bottomButton("Button3", Tr("Άκυρο"));
    root->addLayout(bottom);

    // Filling the list and selecting by program also change the current row. FFilling keeps those
    // changes from reaching CarListClick, which could ask the save question or rebuild the panel
    // halfway through a fill.
    connect(CarList, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling)
            CarListClick();
    });
    connect(CarList, &QListWidget::itemDoubleClicked, this, [this] { CarListDblClick(); });
    connect(btnDuplicateCar, &QPushButton::clicked, this, [this] { btnDuplicateCarClick(); });
    connect(btnDeleteCar, &QPushButton::clicked, this, [this] { btnDeleteCarClick(); });
    connect(btnEditFile, &QPushButton::clicked, this, [this] { btnEditFileClick(); });
    connect(btnReload, &QPushButton::clicked, this, [this] { btnReloadClick(); });
    // The clicked signal comes from the user's action and not from setChecked, so FillForm can set
    // the box without an extra redraw through here.
    connect(chk_Debug, &QCheckBox::clicked, this, [this] { Invalidate(); });
    connect(Button2, &QPushButton::clicked, this, [this] { accept(); });
    connect(Button3, &QPushButton::clicked, this, [this] { reject(); });
    connect(Button1, &QPushButton::clicked, this, [this] { ChooseLayerColor(CarColor); });
    connect(Button4, &QPushButton::clicked, this, [this] { ChooseLayerColor(DimColor); });
    connect(Button5, &QPushButton::clicked, this, [this] { ChooseLayerColor(LabColor); });

    // InputQuery and ShowFile are held as callable members, and their callers test them for being
    // empty before use. Value is both the text offered at first and the answer; on cancel it keeps
    // its old content and the result is false.
    InputQuery = [this](const std::string& Caption, const std::string& Prompt, std::string& Value) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QString::fromStdString(Caption), QString::fromStdString(Prompt),
                                                   QLineEdit::Normal, QString::fromStdString(Value), &ok);
        if (ok)
            Value = text.toStdString();
        return ok;
    };
    ShowFile = [](const fs::path& File) { platform::ShowItemInFileManager(File); };

    TranslateForm(this);
    resize(1038, 483);
    setMinimumWidth(600);
    // Centres the dialog over the parent's top-level window. It must follow resize, since rect()
    // has to hold the new size: with the parent's centre at (960, 540) and a size of 1038 by 483,
    // whose centre is (518, 241), the corner goes to (442, 299).
    if (QWidget* main = Parent ? Parent->window() : nullptr)
        move(main->geometry().center() - rect().center());
    SetUpPreview();
}

// The child widgets are destroyed after this body, by the base classes, so gbPreview still exists
// while FreePreview runs.
TSweptPathForm::~TSweptPathForm() { FreePreview(); }

// Text for display and for measuring the list's width. The name is not read back out of it;
// SelectedName takes it from the item's data.
std::string TSweptPathForm::ItemText(const std::string& Name, const TCar& Car)
{
    return "[" + Car.CarFamily + "] " + Name;
}

// Orders by family, then by name within a family. The comparison goes byte by byte, so "Van" comes
// before "bus". Find is dereferenced without a test because the names have just come from the
// library itself.
std::vector<std::string> TSweptPathForm::SortedNames()
{
    std::vector<std::string> names = CarLibrary.Names();
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string& fa = CarLibrary.Find(a)->CarFamily;
        const std::string& fb = CarLibrary.Find(b)->CarFamily;
        return fa != fb ? fa < fb : a < b;
    });
    return names;
}

// Gives the library key of the current row, or an empty string when no row is current, as with an
// empty list. Callers treat the empty string as no vehicle.
std::string TSweptPathForm::SelectedName() const
{
    const QListWidgetItem* item = CarList->currentItem();
    return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

// Moves the selection without setting off CarListClick. A name that is not in the list leaves the
// current row alone, and the first row is taken just when nothing is selected.
void TSweptPathForm::SelectName(const std::string& Name)
{
    const bool filling = FFilling;
    FFilling = true;
    for (int i = 0; i < CarList->count(); ++i)
        if (CarList->item(i)->data(Qt::UserRole).toString().toStdString() == Name) {
            CarList->setCurrentRow(i);
            break;
        }
    if (!CarList->currentItem() && CarList->count() > 0)
        CarList->setCurrentRow(0);
    // The earlier value is put back rather than false, because FillForm calls this with the flag
    // already set and still needs it afterwards.
    FFilling = filling;
}

// Brings the whole window in line with the library and the global settings. Edits marked in
// formHasChanges are no longer asked about after this, so a caller that wants them kept must save
// first. The side choice is not touched.
void TSweptPathForm::FillForm()
{
    FFilling = true;
    CarList->clear();
    formHasChanges = false;
    // The remembered vehicle may be gone, for instance after a deletion. The replacement is the
    // first name in the library's own order, which need not be the top row of the sorted list.
    if (!CarLibrary.Find(SweptPathCar) && CarLibrary.Count() > 0)
        SweptPathCar = CarLibrary.Names().front();
    for (const std::string& name : SortedNames()) {
        const TCar& car = *CarLibrary.Find(name);
        auto* item = new QListWidgetItem(QString::fromStdString(ItemText(name, car)), CarList);
        // The plain name is the key for SelectedName and SelectName; the second value tells the
        // delegate whether this is a user vehicle.
        item->setData(Qt::UserRole, QString::fromStdString(name));
        item->setData(Qt::UserRole + 1, !car.Default);
    }
    SelectName(SweptPathCar);
    FFilling = false;
    // Wide enough for the longest name.
    int widest = 0;
    for (int i = 0; i < CarList->count(); ++i)
        widest = std::max(widest, CarList->fontMetrics().horizontalAdvance(CarList->item(i)->text()));
    // The list follows its longest text between 230 and 300 pixels. A text of 180 with a scroll
    // bar of 17 and a frame of 1 needs 180 + 17 + 2 + 6 = 205, so it gets 230; longer texts stop
    // at 300.
    CarList->setFixedWidth(std::clamp(widest + CarList->verticalScrollBar()->sizeHint().width() +
                                          2 * CarList->frameWidth() + 6,
                                      230, 300));
    radDirectionItems->button(SweptDirection == 1 ? 0 : 1)->setChecked(true);
    SetEditReal(edSweptStep, SweptPathStep);
    radLayerItems->button(SweptVehicleLayerCurrent ? 0 : 1)->setChecked(true);
    edLayer->setText(QString::fromStdString(SweptVehicleLayer));
    chk_Debug->setChecked(SweptDebugDraw);
    Invalidate();
    RebuildCarPanel();
    LoadDrawing();
}

void TSweptPathForm::HideOptions() { stackPanel1->hide(); }

void TSweptPathForm::HideSide() { radSide->hide(); }

void TSweptPathForm::HideLayer()
{
    radLayer->hide();
    edLayer->hide();
}

// Returns 0 for both sides, 1 for left and 2 for right, after the order of captions given to
// radSide. checkedId gives -1 when nothing is checked, and that counts as 0.
int TSweptPathForm::Side() const { return std::max(0, radSideItems->checkedId()); }

// Makes the selected row the current vehicle and refreshes the panel and preview. It asks nothing
// about edits, so CarListClick settles those beforehand.
void TSweptPathForm::ShowSelected()
{
    SweptPathCar = SelectedName();
    Invalidate();
    RebuildCarPanel();
    LoadDrawing();
}

// When this runs the list already shows the new row while SweptPathCar still names the old
// vehicle, and the save question depends on that difference. With A current and B clicked, Yes
// leaves B selected and shows it, No reloads and selects A again, and Cancel moves the row back to
// A.
void TSweptPathForm::CarListClick()
{
    if (SelectedName() == SweptPathCar)
        return;
    // Kept before the question, because the answer may refill the list and move the selection.
    const std::string chosen = SelectedName();
    if (!SaveQuestion())
        return;
    // No reloaded the library and kept the previous vehicle.
    if (SweptPathCar != chosen && SelectedName() != chosen)
        return;
    ShowSelected();
}

// Returns true when the caller may go on and false when the user wants to stay. It concerns the
// vehicle in SweptPathCar, not the selected row, so it has to run before SweptPathCar is changed.
bool TSweptPathForm::SaveQuestion()
{
    if (!formHasChanges)
        return true;
    switch (ShowMessageBoxEx(TranslateText("Έχουν γίνει αλλαγές στο όχημα. Να αποθηκευτούν;"), TMsgKind::Warning,
                             MsgButtons({TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}))) {
    case mrYes:
        // Built-in vehicles are not written to a file from here.
        if (const TCar* car = CarLibrary.Find(SweptPathCar); car && !car->Default)
            SaveCarToJson(SweptPathCar);
        formHasChanges = false;
        return true;
    case mrNo:
        formHasChanges = false;
        btnReloadClick();
        return true;
    default:
        // Cancel, or any other answer, puts the row back on the edited vehicle. SelectName does
        // this silently, so the question is not asked a second time.
        SelectName(SweptPathCar);
        return false;
    }
}

// Copies the controls into the global settings, the reverse of what FillForm does. With an empty
// list SweptPathCar keeps its value.
void TSweptPathForm::ApplyOptions()
{
    if (const std::string name = SelectedName(); !name.empty())
        SweptPathCar = name;
    SweptDirection = radDirectionItems->checkedId() == 0 ? 1 : -1;
    SweptPathStep = EditReal(edSweptStep);
    // A step of practically zero, such as 0.0005 or an entered 0, is replaced by 0.1.
    if (std::fabs(SweptPathStep) < 0.001)
        SweptPathStep = 0.1;
    SweptVehicleLayerCurrent = radLayerItems->checkedId() == 0;
    SweptVehicleLayer = edLayer->text().toStdString();
    SweptDebugDraw = chk_Debug->isChecked();
}

// The options are stored before the dialog closes, so that code waiting for its result finds them
// in place.
void TSweptPathForm::CarListDblClick()
{
    ApplyOptions();
    QDialog::accept();
}

// Cancel in the save question leaves the dialog open with no option stored. The base call comes
// last because it ends the dialog.
void TSweptPathForm::accept()
{
    if (!SaveQuestion())
        return;
    ApplyOptions();
    QDialog::accept();
}

// Qt also comes here for the Escape key and the window's close button. Edits live in the library
// itself, so dropping them means building it anew: empty it, create the built-in vehicles, then
// load the rest. The list is not refilled, as the window is closing.
void TSweptPathForm::reject()
{
    // Edits not saved are discarded.
    CarLibrary.Clear();
    CreateBuiltInCars();
    LoadCarLibrary();
    formHasChanges = false;
    QDialog::reject();
}

// Copies the vehicle through its file: the file is duplicated, loaded under the new name, given
// its own family and parent, and saved again. Each check that fails leaves before the copy is
// made.
void TSweptPathForm::btnDuplicateCarClick()
{
    const std::string current = SelectedName();
    const TCar* source = CarLibrary.Find(current);
    if (!source)
        return;
    std::string name = current + "_";
    if (!InputQuery || !InputQuery(TranslateText("Αντιγραφή οχήματος"), TranslateText("Όνομα οχήματος"), name))
        return;
    if (!ValidFileName(name)) {
        ShowMessageBox(TranslateText("Το όνομα δεν μπορεί να περιέχει τους χαρακτήρες") + " " +
                           std::string(InvalidNameCharacters),
                       TMsgKind::Error);
        return;
    }
    // A duplicate never takes the place of another vehicle or its file.
    std::error_code ec;
    const fs::path file = CarFileOf(name);
    if (name.empty()) {
        ShowMessageBox(TranslateText("Δώστε όνομα για το νέο όχημα."), TMsgKind::Error);
        return;
    }
    // The disk is checked as well as the library, since a file may lie in the folder without being
    // loaded. The error code form of exists reports trouble through ec instead of throwing.
    if (CarLibrary.Find(name) || fs::exists(file, ec)) {
        ShowMessageBox(TranslateTextFmt("Υπάρχει ήδη όχημα με το όνομα %s.", {name}), TMsgKind::Error);
        return;
    }
    // Copies do not form a chain. Duplicating "Van", which has no parent, gives the parent "Van";
    // duplicating that copy gives "Van" again. The text is copied now, so it does not depend on
    // source after the load below changes the library.
    const std::string parent = source->Parent.empty() ? current : source->Parent;
    const fs::path from = CarFileOf(current);
    // A vehicle may be in the library with no file yet, so it is written out first to have
    // something to copy.
    if (!fs::exists(from, ec) && !SaveCarToJson(current))
        return;
    // With the option none an existing target is an error, so a file that appeared since the check
    // above is still not overwritten.
    if (!fs::copy_file(from, file, fs::copy_options::none, ec)) {
        LogLine("Error in swept cars copying: " + from.string() + " to " + file.string() + ": " + ec.message());
        return;
    }
    if (!LoadCarFromJson(name, file))
        return;
    TCar* copy = CarLibrary.Find(name);
    // The loaded data still carries the source's family and parent. Both are replaced before the
    // save so that the new file holds them too.
    copy->CarFamily = "Custom";
    copy->Parent = parent;
    SaveCarToJson(name);
    // Set before FillForm, which selects the vehicle named here.
    SweptPathCar = name;
    FillForm();
}

// Built-in vehicles are refused. The file goes first and the library entry after it, then the
// folder is loaded again and the list refilled; FillForm picks another vehicle when the deleted
// one was current.
void TSweptPathForm::btnDeleteCarClick()
{
    const std::string name = SelectedName();
    const TCar* car = CarLibrary.Find(name);
    if (!car || car->Default)
        return;
    if (ShowMessageBoxEx(TranslateTextFmt("Θέλετε να γίνει διαγραφή του %s;", {name}), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    std::error_code ec;
    // A file that is already missing is no error here: remove returns false and leaves ec clear,
    // so nothing is logged.
    fs::remove(CarFileOf(name), ec);
    if (ec)
        LogLine("Error in swept cars deleting: " + CarFileOf(name).string() + ": " + ec.message());
    CarLibrary.Remove(name);
    LoadCarLibrary();
    FillForm();
}

// Shows the selected vehicle's file in the file manager. It does nothing for a built-in vehicle,
// an empty selection or an unset ShowFile.
void TSweptPathForm::btnEditFileClick()
{
    const std::string name = SelectedName();
    const TCar* car = CarLibrary.Find(name);
    if (!car || car->Default || !ShowFile)
        return;
    ShowFile(CarFileOf(name));
}

// Rebuilds the library from the built-in vehicles and the files, dropping edits held in memory
// without asking. SaveQuestion uses it for the answer No. SweptPathCar survives the rebuild, so
// FillForm selects the same vehicle again if it still exists.
void TSweptPathForm::btnReloadClick()
{
    CarLibrary.Clear();
    CreateBuiltInCars();
    LoadCarLibrary();
    FillForm();
}

}  // namespace vialtro
