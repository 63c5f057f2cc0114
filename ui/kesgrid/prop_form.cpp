#include "ui/kesgrid/prop_form.h"

#include "core/translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vialtro::kesgrid {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

struct TNamedColor {
    uint32_t Color;
    const char* Key;
};
// The names shown for colours, in the order of the colour values.
constexpr TNamedColor ShownNames[16] = {
    {0, "Black#Color#"},           {128, "Maroon#Color#"},        {255, "Red#Color#"},
    {32768, "Green#Color#"},       {32896, "Olive#Color#"},       {65280, "Lime#Color#"},
    {65535, "Yellow#Color#"},      {8388608, "Navy#Color#"},      {8388736, "Purple#Color#"},
    {8421376, "Teal#Color#"},      {8421504, "Gray#Color#"},      {12632256, "Silver#Color#"},
    {16711680, "Blue#Color#"},     {16711935, "Fuchsia#Color#"},  {16776960, "Aqua#Color#"},
    {16777215, "White#Color#"},
};
// The names read back, in the order they are compared.
constexpr TNamedColor ReadNames[18] = {
    {0, "Black#Color#"},         {128, "Maroon#Color#"},    {32768, "Green#Color#"},
    {32896, "Olive#Color#"},     {8388608, "Navy#Color#"},  {8388736, "Purple#Color#"},
    {8421376, "Teal#Color#"},    {8421504, "Gray#Color#"},  {12632256, "Silver#Color#"},
    {255, "Red#Color#"},         {65280, "Lime#Color#"},    {65535, "Yellow#Color#"},
    {16711680, "Blue#Color#"},   {16711935, "Fuchsia#Color#"}, {16776960, "Aqua#Color#"},
    {12632256, "LtGray#Color#"}, {8421504, "DkGray#Color#"}, {16777215, "White#Color#"},
};

QColor ToQColor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

bool Fraction(const std::string& part, double& v)
{
    const std::string t = Trim(part);
    if (t.empty())
        return false;
    const char* end = t.data() + t.size();
    auto res = std::from_chars(t.data(), end, v);
    return res.ec == std::errc() && res.ptr == end && v >= 0 && v <= 1;
}

// A general number with 3 significant digits, '.' as decimal separator.
std::string General3(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

int HueByte(int v)
{
    if (v <= 3 || v >= 18)
        return 255;
    if (v <= 6)
        return (7 - v) * 255 / 4;
    if (v <= 14)
        return 0;
    return (v - 14) * 255 / 4;
}

QPixmap ColorGlyph(uint32_t color)
{
    QPixmap pm(16, 16);
    pm.fill(color == 0xFFFFFF ? QColor(0, 255, 255) : QColor(255, 255, 255));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(1, 1, 11, 11);
    p.fillRect(2, 2, 10, 10, ToQColor(color));
    return pm;
}

// The sample of a line style from x = 4 to 49 around y.
void DrawBorder(QPainter& p, int type, int x1, int x2, int y)
{
    auto line = [&](int yy, Qt::PenStyle style, QColor c = Qt::black) {
        QPen pen(c);
        pen.setStyle(style);
        p.setPen(pen);
        p.drawLine(x1, yy, x2, yy);
    };
    switch (type) {
    case 0: line(y, Qt::DotLine, Qt::red); break;
    case 1: line(y, Qt::SolidLine); break;
    case 2: line(y, Qt::SolidLine), line(y + 1, Qt::SolidLine); break;
    case 3: line(y - 1, Qt::SolidLine), line(y, Qt::SolidLine), line(y + 1, Qt::SolidLine); break;
    case 4: line(y - 1, Qt::SolidLine), line(y + 1, Qt::SolidLine); break;
    case 5:
        line(y - 2, Qt::SolidLine), line(y - 1, Qt::SolidLine), line(y + 1, Qt::SolidLine), line(y + 2, Qt::SolidLine);
        break;
    case 6: line(y, Qt::DotLine); break;
    case 7: line(y, Qt::DashLine); break;
    default: break;
    }
}

// The glyph of a side button: a frame with the side drawn thick.
QPixmap SideGlyph(int side)
{
    QPixmap pm(22, 22);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    p.drawRect(3, 3, 15, 15);
    p.drawLine(11, 3, 11, 18);
    p.drawLine(3, 11, 18, 11);
    p.setPen(QPen(Qt::black, 2));
    switch (side) {
    case 0: p.drawLine(3, 3, 18, 3); break;
    case 1: p.drawLine(3, 3, 3, 18); break;
    case 2: p.drawLine(11, 3, 11, 18), p.drawLine(3, 11, 18, 11); break;
    case 3: p.drawLine(18, 3, 18, 18); break;
    default: p.drawLine(3, 18, 18, 18); break;
    }
    return pm;
}

// The glyph of a position button: three short lines placed as aligned.
QPixmap AlignGlyph(int k)
{
    QPixmap pm(22, 22);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::gray);
    p.drawRect(1, 1, 19, 19);
    p.setPen(Qt::black);
    const int h = k % 3, v = k / 3;
    const int y0 = v == 0 ? 4 : v == 1 ? 8 : 12;
    for (int i = 0; i < 3; ++i) {
        const int w = i == 1 ? 8 : 12;
        const int x = h == 0 ? 4 : h == 1 ? 11 - w / 2 : 18 - w;
        p.drawLine(x, y0 + 2 * i, x + w - 1, y0 + 2 * i);
    }
    return pm;
}

QToolButton* MakeButton(QWidget* parent, const QPixmap& pm)
{
    auto* b = new QToolButton(parent);
    b->setCheckable(true);
    b->setIcon(QIcon(pm));
    b->setIconSize(pm.size());
    b->setAutoRaise(false);
    return b;
}

}  // namespace

bool IsLightColor(uint32_t color)
{
    const int r = int(color & 0xFF), g = int((color >> 8) & 0xFF), b = int((color >> 16) & 0xFF);
    return r + 3 * g + b > 637;
}

std::string ColorToText(uint32_t color)
{
    for (const TNamedColor& n : ShownNames)
        if (n.Color == color)
            return TranslateText(n.Key);
    const double r = (color & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0, b = ((color >> 16) & 0xFF) / 255.0;
    return General3(r) + ", " + General3(g) + ", " + General3(b);
}

uint32_t TextToColor(const std::string& text)
{
    for (const TNamedColor& n : ReadNames)
        if (text == TranslateText(n.Key))
            return n.Color;
    const size_t c1 = text.find(',');
    if (c1 == std::string::npos)
        return NoColor;
    const size_t c2 = text.find(',', c1 + 1);
    if (c2 == std::string::npos)
        return NoColor;
    double r = 0, g = 0, b = 0;
    if (!Fraction(text.substr(0, c1), r) || !Fraction(text.substr(c1 + 1, c2 - c1 - 1), g) ||
        !Fraction(text.substr(c2 + 1), b))
        return NoColor;
    auto byte = [](double f) { return static_cast<uint32_t>(std::lround(f * 255.0)); };
    return byte(r) + byte(g) * 256 + byte(b) * 65536;
}

uint32_t GetColor(int page, int col, int row)
{
    if (page == 0 && col <= 3) {
        static constexpr uint32_t fixed[15] = {0,       128,      32768,    32896,    8388608,
                                               8388736, 8421376,  8421504,  12632256, 255,
                                               65280,   65535,    16711680, 16711935, 16776960};
        if (col == 3) {
            const uint32_t v = uint32_t((row + 1) * 255 / 5);
            return v | (v << 8) | (v << 16);
        }
        return fixed[row + 5 * col];
    }
    const int h = 5 * page + col - 4;
    int bytes[3] = {HueByte(h), HueByte((h + 7) % 21), HueByte((h + 14) % 21)};
    const int m = 5 - 2 * std::abs(row - 2);
    const int u = row == 3 ? 102 : row == 4 ? 204 : 0;
    for (int& v : bytes)
        v = v * m / 5 + u;
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16);
}

TWorkGrid_PropFrm::TWorkGrid_PropFrm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Tr("Ιδιότητες"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->addTab(MakeFontPage(), Tr("Γραμματοσειρά"));
    FPages->addTab(MakeAlignPage(), Tr("Στοίχιση"));
    FPages->addTab(new QWidget(this), Tr("Μορφοποίηση"));
    FPages->addTab(MakeBorderPage(), Tr("Περιθώριο#Cell borders#"));
    layout->addWidget(FPages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(Tr("Εντάξει"), this);
    auto* cancel = new QPushButton(Tr("Άκυρο"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

TWorkGrid_PropFrm::~TWorkGrid_PropFrm() = default;

QWidget* TWorkGrid_PropFrm::MakePalette(std::array<QToolButton*, 25>& buttons, bool second, QPushButton*& back,
                                        QPushButton*& forward)
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 25; ++i) {
        buttons[static_cast<size_t>(i)] = MakeButton(box, ColorGlyph(0));
        grid->addWidget(buttons[static_cast<size_t>(i)], i / 5, i % 5);
        connect(buttons[static_cast<size_t>(i)], &QToolButton::clicked, this,
                [this, second, i] { ColorSpeedBtn(second, i); });
    }
    back = new QPushButton("<", box);
    forward = new QPushButton(">", box);
    for (QPushButton* b : {back, forward})
        b->setFixedWidth(28);
    grid->addWidget(back, 5, 0, 1, 2);
    grid->addWidget(forward, 5, 3, 1, 2);
    connect(back, &QPushButton::clicked, this, [this, second] { PageStep(second, -1); });
    connect(forward, &QPushButton::clicked, this, [this, second] { PageStep(second, 1); });
    return box;
}

QWidget* TWorkGrid_PropFrm::MakeFontPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(Tr("Γραμματοσειρά"), page), 0, 0);
    grid->addWidget(new QLabel(Tr("Μέγεθος"), page), 0, 1);
    grid->addWidget(new QLabel(Tr("Χρώμα"), page), 0, 2);
    FFontEdit = new QLineEdit(page);
    FFontListBox = new QListWidget(page);
    FSizeEdit = new QLineEdit(page);
    FSizeEdit->setValidator(new QIntValidator(0, 9999, FSizeEdit));
    FSizeListBox = new QListWidget(page);
    FColorEdit = new QLineEdit(page);
    FFontEdit->installEventFilter(this);
    FSizeEdit->installEventFilter(this);
    auto* fontCol = new QVBoxLayout;
    fontCol->addWidget(FFontEdit);
    fontCol->addWidget(FFontListBox);
    auto* sizeCol = new QVBoxLayout;
    sizeCol->addWidget(FSizeEdit);
    sizeCol->addWidget(FSizeListBox);
    FSizeListBox->setFixedWidth(60);
    FSizeEdit->setFixedWidth(60);
    auto* colorCol = new QVBoxLayout;
    colorCol->addWidget(FColorEdit);
    colorCol->addWidget(MakePalette(FColorButtons, false, FButton1, FButton2));
    colorCol->addStretch();
    grid->addLayout(fontCol, 1, 0);
    grid->addLayout(sizeCol, 1, 1);
    grid->addLayout(colorCol, 1, 2);
    auto* effects = new QGroupBox(Tr("Μορφή και Εφφέ"), page);
    auto* el = new QVBoxLayout(effects);
    FBoldBox = new QCheckBox(Tr("Έντονα"), effects);
    FItalicsBox = new QCheckBox(Tr("Πλάγια"), effects);
    FUnderlineBox = new QCheckBox(Tr("Υπογράμμιση"), effects);
    FStrikeoutBox = new QCheckBox(Tr("Διαγράμμιση#Strikeout#"), effects);
    for (QCheckBox* b : {FBoldBox, FItalicsBox, FUnderlineBox, FStrikeoutBox})
        el->addWidget(b);
    auto* preview = new QGroupBox(Tr("Προθέα"), page);
    auto* pl = new QVBoxLayout(preview);
    FImage1 = new QLabel(preview);
    FImage1->setFixedSize(220, 80);
    pl->addWidget(FImage1);
    grid->addWidget(effects, 2, 0);
    grid->addWidget(preview, 2, 1, 1, 2);

    connect(FFontEdit, &QLineEdit::textChanged, this, [this] { FontEditChange(); });
    connect(FSizeEdit, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(FFontListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        Status |= 4;
        FFontEdit->setText(item->text());
        FFontEdit->selectAll();
        FFontEdit->setFocus();
    });
    connect(FSizeListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        FSizeEdit->setText(item->text());
        FSizeEdit->selectAll();
        FSizeEdit->setFocus();
    });
    connect(FBoldBox, &QCheckBox::clicked, this, [this] { FFields.BoldChanged = true, UpdatePreview(); });
    connect(FItalicsBox, &QCheckBox::clicked, this, [this] { FFields.ItalicsChanged = true, UpdatePreview(); });
    connect(FUnderlineBox, &QCheckBox::clicked, this, [this] { FFields.UnderlineChanged = true, UpdatePreview(); });
    connect(FStrikeoutBox, &QCheckBox::clicked, this, [this] { FFields.StrikeOutChanged = true, UpdatePreview(); });
    connect(FColorEdit, &QLineEdit::textChanged, this, [this] { ColorEditChange(false); });
    return page;
}

QWidget* TWorkGrid_PropFrm::MakeAlignPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    auto* position = new QGroupBox(Tr("Θέση"), page);
    auto* pg = new QGridLayout(position);
    for (int k = 0; k < 9; ++k) {
        FAlignButtons[static_cast<size_t>(k)] = MakeButton(position, AlignGlyph(k));
        pg->addWidget(FAlignButtons[static_cast<size_t>(k)], k / 3, k % 3);
        connect(FAlignButtons[static_cast<size_t>(k)], &QToolButton::clicked, this, [this, k] { SpeedButtonAlignClick(k); });
    }
    auto* direction = new QGroupBox(Tr("Κατεύθυνση"), page);
    auto* dg = new QGridLayout(direction);
    FImage2 = new QLabel(direction);
    FImage2->setFixedSize(120, 120);
    FAngleBar = new QSlider(Qt::Vertical, direction);
    FAngleBar->setRange(-90, 90);
    FAngleBar->setTickInterval(10);
    FAngleBar->setTickPosition(QSlider::TicksRight);
    // The minimum at the top: moving up turns the text counter-clockwise.
    FAngleBar->setInvertedAppearance(true);
    FAngleEdit = new QLineEdit(direction);
    FAngleEdit->setFixedWidth(50);
    dg->addWidget(FImage2, 0, 0, 2, 1);
    dg->addWidget(FAngleBar, 0, 1, 2, 1);
    dg->addWidget(new QLabel(Tr("Γωνία"), direction), 2, 0);
    dg->addWidget(FAngleEdit, 2, 1);
    auto* options = new QGroupBox(Tr("Επιλογές"), page);
    auto* og = new QGridLayout(options);
    FWrapCheckBox = new QCheckBox(Tr("Αναδίπλωση Κειμένου"), options);
    og->addWidget(FWrapCheckBox, 0, 0, 1, 3);
    og->addWidget(new QLabel(Tr("Μετατόπιση"), options), 1, 0, 1, 3);
    og->addWidget(new QLabel("X", options), 2, 0);
    og->addWidget(new QLineEdit(options), 2, 1);
    og->addWidget(new QLabel("Y", options), 3, 0);
    og->addWidget(new QLineEdit(options), 3, 1);
    og->setRowStretch(4, 1);
    layout->addWidget(position, 0, Qt::AlignTop);
    layout->addWidget(direction, 0, Qt::AlignTop);
    layout->addWidget(options, 1, Qt::AlignTop);
    connect(FWrapCheckBox, &QCheckBox::clicked, this, [this] { FFields.WrapChanged = true; });
    connect(FAngleEdit, &QLineEdit::textChanged, this, [this] { AngleEditChange(); });
    connect(FAngleBar, &QSlider::valueChanged, this, [this] { AngleBarChange(); });
    return page;
}

QWidget* TWorkGrid_PropFrm::MakeBorderPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    auto* types = new QGroupBox(Tr("Τύπος"), page);
    auto* tg = new QGridLayout(types);
    for (int s = 0; s < 8; ++s) {
        QPixmap pm(57, 17);
        FTypeButtons[static_cast<size_t>(s)] = MakeButton(types, pm);
        tg->addWidget(FTypeButtons[static_cast<size_t>(s)], s % 4, s / 4);
        connect(FTypeButtons[static_cast<size_t>(s)], &QToolButton::clicked, this, [this, s] {
            for (int i = 0; i < 8; ++i)
                FTypeButtons[static_cast<size_t>(i)]->setChecked(i == s);
            UpdateBorderButtons();
        });
    }
    FTypeButtons[1]->setChecked(true);
    auto* sides = new QGroupBox(Tr("Όρια#Cell sides#"), page);
    auto* sg = new QGridLayout(sides);
    const int cells[5][2] = {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}};
    for (int i = 0; i < 5; ++i) {
        FSideButtons[static_cast<size_t>(i)] = MakeButton(sides, SideGlyph(i));
        sg->addWidget(FSideButtons[static_cast<size_t>(i)], cells[i][0], cells[i][1]);
        connect(FSideButtons[static_cast<size_t>(i)], &QToolButton::clicked, this, [this, i] { SpeedBorderButtonClick(i); });
    }
    auto* colors = new QGroupBox(Tr("Χρώματα"), page);
    auto* cl = new QVBoxLayout(colors);
    cl->addWidget(new QLabel(Tr("Τύπος"), colors));
    FColorTypeCombo = new QComboBox(colors);
    FColorTypeCombo->addItems({Tr("Κείμενο"), Tr("Περιθώριο#Fill colour#"), Tr("Όρια#Border colour#")});
    FColorTypeCombo->setCurrentIndex(1);
    cl->addWidget(FColorTypeCombo);
    cl->addWidget(new QLabel(Tr("Χρώμα"), colors));
    FColorEdit2 = new QLineEdit(colors);
    cl->addWidget(FColorEdit2);
    cl->addWidget(MakePalette(FColorButtons2, true, FButton3, FButton4));
    cl->addStretch();
    layout->addWidget(types, 0, Qt::AlignTop);
    layout->addWidget(sides, 0, Qt::AlignTop);
    layout->addWidget(colors, 1, Qt::AlignTop);
    connect(FColorTypeCombo, &QComboBox::currentIndexChanged, this, [this] { ColorTypeComboChange(); });
    connect(FColorEdit2, &QLineEdit::textChanged, this, [this] { ColorEditChange(true); });
    return page;
}

// ------------------------------------------------------------------- show

void TWorkGrid_PropFrm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FColor = FFields.TextColor;
    // The controls take the record's values without counting as the user's.
    for (QCheckBox* b : {FBoldBox, FItalicsBox, FUnderlineBox, FStrikeoutBox, FWrapCheckBox})
        b->blockSignals(true);
    FBoldBox->setChecked(FFields.Bold);
    FItalicsBox->setChecked(FFields.Italics);
    FUnderlineBox->setChecked(FFields.Underline);
    FStrikeoutBox->setChecked(FFields.StrikeOut);
    FWrapCheckBox->setChecked(FFields.Wrap);
    for (QCheckBox* b : {FBoldBox, FItalicsBox, FUnderlineBox, FStrikeoutBox, FWrapCheckBox})
        b->blockSignals(false);
    FSizeEdit->blockSignals(true);
    FSizeEdit->setText(QString::fromStdString(FFields.SizeText));
    FSizeEdit->blockSignals(false);
    FColorPage = 0;
    UpdateColors();
    ColorTypeComboChange();
    FillFontData();
    Status |= 1;
    FFontEdit->setText(QString::fromStdString(FFields.FontText));
    Status &= ~1;
    LastSeek = FFields.FontText;
    SeekFontName();
    UpdateFontSizes();
    UpdatePreview();
    UpdateColorBox();
    UpdateColorBox2();
    UpdateBorderButtons();
    UpdateTypes();
    UpdateAlignButton();
    UpdateAngleEdit();
    UpdateAngleBar();
    UpdateAnglePreview();
    FFields.WrapChanged = FFields.BoldChanged = FFields.ItalicsChanged = FFields.UnderlineChanged =
        FFields.StrikeOutChanged = false;
}

void TWorkGrid_PropFrm::done(int r)
{
    if (r == QDialog::Accepted) {
        FFields.FontText = FFontEdit->text().toStdString();
        FFields.SizeText = FSizeEdit->text().toStdString();
        FFields.TextColor = FColor;
        FFields.Bold = FBoldBox->isChecked();
        FFields.Italics = FItalicsBox->isChecked();
        FFields.Underline = FUnderlineBox->isChecked();
        FFields.StrikeOut = FStrikeoutBox->isChecked();
        FFields.Wrap = FWrapCheckBox->isChecked();
    }
    QDialog::done(r);
}

void TWorkGrid_PropFrm::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: accept(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// ------------------------------------------------------------------- fonts

void TWorkGrid_PropFrm::FillFontData()
{
    if (FFontsFilled)
        return;
    FFontsFilled = true;
    QStringList families = QFontDatabase::families();
    std::stable_sort(families.begin(), families.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& family : families) {
        if (std::find(FontNames.begin(), FontNames.end(), family.toStdString()) != FontNames.end())
            continue;
        FontNames.push_back(family.toStdString());
        std::vector<int> sizes;
        if (!QFontDatabase::isScalable(family))
            for (int s : QFontDatabase::pointSizes(family))
                if (s != 0 && std::find(sizes.begin(), sizes.end(), s) == sizes.end())
                    sizes.push_back(s);
        FontSizes.push_back(std::move(sizes));
        auto* item = new QListWidgetItem(family, FFontListBox);
        item->setData(Qt::UserRole, int(FontNames.size() - 1));
    }
}

void TWorkGrid_PropFrm::UpdateFontSizes()
{
    FSizeListBox->clear();
    const QListWidgetItem* item = FFontListBox->currentItem();
    if (item && item->text().compare(FFontEdit->text(), Qt::CaseInsensitive) == 0) {
        const auto& sizes = FontSizes[static_cast<size_t>(item->data(Qt::UserRole).toInt())];
        if (!sizes.empty()) {
            for (int s : sizes)
                FSizeListBox->addItem(QString::number(s));
            return;
        }
    }
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FSizeListBox->addItem(QString::number(s));
}

void TWorkGrid_PropFrm::FontEditChange()
{
    if (Status & 1)
        return;
    Status |= 1;
    if (!(Status & 4))
        SeekFontName();
    Status &= ~(1 | 4);
    UpdateFontSizes();
    UpdatePreview();
}

void TWorkGrid_PropFrm::SeekFontName()
{
    const QString t = FFontEdit->text();
    if (t.isEmpty()) {
        LastSeek.clear();
        return;
    }
    QListWidgetItem* found = nullptr;
    for (int i = 0; i < FFontListBox->count(); ++i)
        if (FFontListBox->item(i)->text().left(t.size()).compare(t, Qt::CaseInsensitive) == 0) {
            found = FFontListBox->item(i);
            break;
        }
    if (found)
        FFontListBox->setCurrentItem(found);
    // Only a typed character completes the name, with the caret at the end;
    // a deletion leaves the text as it is.
    if (found && t.toStdString() != LastSeek && FPrintableTyped && FFontEdit->cursorPosition() == t.size()) {
        const QString name = found->text();
        const bool busy = Status & 1;
        Status |= 1;
        FFontEdit->setText(t + name.mid(t.size()));
        FFontEdit->setSelection(int(t.size()), int(name.size() - t.size()));
        if (!busy)
            Status &= ~1;
    }
    FPrintableTyped = false;
    LastSeek = t.toStdString();
}

bool TWorkGrid_PropFrm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (watched == FFontEdit || watched == FSizeEdit)) {
        auto* k = static_cast<QKeyEvent*>(e);
        QListWidget* list = watched == FFontEdit ? FFontListBox : FSizeListBox;
        QLineEdit* edit = static_cast<QLineEdit*>(watched);
        const int count = list->count();
        int row = list->currentRow();
        const int page = std::max(1, list->height() / std::max(1, list->sizeHintForRow(0)));
        bool handled = true;
        switch (k->key()) {
        case Qt::Key_PageUp: row = std::max(row - page, std::min(1, count - 1)); break;
        case Qt::Key_PageDown: row = std::min(row + page, count - 1); break;
        case Qt::Key_End: row = count - 1; break;
        case Qt::Key_Home: row = std::min(1, count - 1); break;
        case Qt::Key_Up: row = row > 1 ? row - 1 : row; break;
        case Qt::Key_Down: row = std::min(row + 1, count - 1); break;
        default: handled = false;
        }
        if (handled) {
            if (row >= 0 && row < count) {
                list->setCurrentRow(row);
                if (watched == FFontEdit)
                    Status |= 4;
                edit->setText(list->item(row)->text());
                edit->selectAll();
            }
            return true;
        }
        const QString text = k->text();
        if (watched == FFontEdit)
            FPrintableTyped = !text.isEmpty() && text[0].isPrint();
    }
    return QDialog::eventFilter(watched, e);
}

void TWorkGrid_PropFrm::UpdatePreview()
{
    if (!FImage1 || FImage1->size().isEmpty())
        return;
    QPixmap pm(FImage1->size());
    pm.fill(IsLightColor(FColor) ? Qt::black : Qt::white);
    QPainter p(&pm);
    QFont f(FFontEdit->text().isEmpty() ? QString("Arial") : FFontEdit->text());
    f.setPointSize(FSizeEdit->text().isEmpty() ? 8 : std::clamp(FSizeEdit->text().toInt(), 1, 200));
    f.setBold(FBoldBox->isChecked());
    f.setItalic(FItalicsBox->isChecked());
    f.setUnderline(FUnderlineBox->isChecked());
    f.setStrikeOut(FStrikeoutBox->isChecked());
    p.setFont(f);
    p.setPen(FColor == NoColor ? QColor(Qt::black) : ToQColor(FColor));
    const QFontMetrics fm(f);
    const int h = fm.height();
    const int middle = (pm.height() - 1) / 2;
    const QString lines[3] = {Tr("Κείμενο"), QStringLiteral("Sample Text"), QStringLiteral("0123456789")};
    const int ys[3] = {middle - h - h / 2, middle - h / 2, middle + h / 2 + 1};
    for (int i = 0; i < 3; ++i) {
        const int w = fm.horizontalAdvance(lines[i]);
        p.drawText((pm.width() - 1 - w) / 2, ys[i] + fm.ascent(), lines[i]);
    }
    p.end();
    FImage1->setPixmap(pm);
}

// ----------------------------------------------------------------- colours

void TWorkGrid_PropFrm::SetEditColor(QLineEdit* edit, uint32_t color)
{
    const QColor back = ToQColor(color == NoColor ? 0xFFFFFF : color);
    const QColor text = IsLightColor(color == NoColor ? 0xFFFFFF : color) ? Qt::black : Qt::white;
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; }").arg(back.name(), text.name()));
}

void TWorkGrid_PropFrm::UpdateColors()
{
    for (int i = 0; i < 25; ++i) {
        const uint32_t c = GetColor(FColorPage, i % 5, i / 5);
        for (auto* buttons : {&FColorButtons, &FColorButtons2}) {
            QToolButton* b = (*buttons)[static_cast<size_t>(i)];
            b->setIcon(QIcon(ColorGlyph(c)));
            b->setChecked(c == (buttons == &FColorButtons ? FColor : FColor2));
        }
    }
}

void TWorkGrid_PropFrm::UpdateColorBox()
{
    SetEditColor(FColorEdit, FColor);
    Status |= 8;
    FColorEdit->setText(FColor == NoColor ? QString() : QString::fromStdString(ColorToText(FColor)));
    Status &= ~8;
    FColorEdit->setCursorPosition(int(FColorEdit->text().size()));
}

void TWorkGrid_PropFrm::UpdateColorBox2()
{
    SetEditColor(FColorEdit2, FColor2);
    Status |= 16;
    FColorEdit2->setText(FColor2 == NoColor ? QString() : QString::fromStdString(ColorToText(FColor2)));
    Status &= ~16;
    FColorEdit2->setCursorPosition(int(FColorEdit2->text().size()));
}

void TWorkGrid_PropFrm::ColorSpeedBtn(bool second, int index)
{
    auto& buttons = second ? FColorButtons2 : FColorButtons;
    for (int i = 0; i < 25; ++i)
        buttons[static_cast<size_t>(i)]->setChecked(i == index);
    const uint32_t c = GetColor(FColorPage, index % 5, index / 5);
    const int target = FColorTypeCombo->currentIndex();
    if (!second) {
        FColor = c;
        FColorEdit->setFocus();
        UpdatePreview();
        UpdateColorBox();
        if (target == 0) {
            FColor2 = c;
            UpdateColorBox2();
        }
        return;
    }
    FColor2 = c;
    FColorEdit2->setFocus();
    UpdateColorBox2();
    if (target == 0) {
        FColor = c;
        UpdateColorBox();
        UpdatePreview();
    } else if (target == 1) {
        FFields.BackgroundColor = c;
    } else {
        FFields.BorderColor = c;
    }
}

void TWorkGrid_PropFrm::ColorEditChange(bool second)
{
    const int flag = second ? 16 : 8;
    if (Status & flag) {
        Status &= ~flag;
        return;
    }
    QLineEdit* edit = second ? FColorEdit2 : FColorEdit;
    const uint32_t c = TextToColor(edit->text().toStdString());
    // A text that is no colour shows white while it stands.
    const uint32_t shown = c == NoColor ? 0xFFFFFF : c;
    SetEditColor(edit, shown);
    auto& buttons = second ? FColorButtons2 : FColorButtons;
    for (int i = 0; i < 25; ++i)
        buttons[static_cast<size_t>(i)]->setChecked(GetColor(FColorPage, i % 5, i / 5) == c);
    const int target = FColorTypeCombo->currentIndex();
    if (!second) {
        FColor = shown;
        if (target == 0) {
            FColor2 = shown;
            UpdateColorBox2();
        }
        return;
    }
    FColor2 = shown;
    if (target == 0) {
        FColor = shown;
        UpdateColorBox();
        UpdatePreview();
    } else if (target == 1) {
        FFields.BackgroundColor = shown;
    } else {
        FFields.BorderColor = shown;
    }
}

void TWorkGrid_PropFrm::ColorTypeComboChange()
{
    const int target = FColorTypeCombo->currentIndex();
    FColor2 = target == 0 ? FColor : target == 1 ? FFields.BackgroundColor : FFields.BorderColor;
    for (int i = 0; i < 25; ++i)
        FColorButtons2[static_cast<size_t>(i)]->setChecked(GetColor(FColorPage, i % 5, i / 5) == FColor2);
    UpdateColorBox2();
}

void TWorkGrid_PropFrm::PageStep(bool second, int step)
{
    QLineEdit* edit = second ? FColorEdit2 : FColorEdit;
    edit->setFocus();
    edit->setCursorPosition(int(edit->text().size()));
    FColorPage = (FColorPage + step + 5) % 5;
    UpdateColors();
}

// ----------------------------------------------------------------- borders

int TWorkGrid_PropFrm::CurrentType() const
{
    for (int s = 0; s < 8; ++s)
        if (FTypeButtons[static_cast<size_t>(s)]->isChecked())
            return s;
    return -1;
}

int32_t& TWorkGrid_PropFrm::SideField(int side)
{
    switch (side) {
    case sdTop: return FFields.TopBorder;
    case sdLeft: return FFields.LeftBorder;
    case sdInner: return FFields.MidBorder;
    case sdRight: return FFields.RightBorder;
    default: return FFields.BottomBorder;
    }
}

void TWorkGrid_PropFrm::UpdateBorderButtons()
{
    const int current = CurrentType();
    for (int i = 0; i < 5; ++i)
        FSideButtons[static_cast<size_t>(i)]->setChecked(SideField(i) == current);
    FSideButtons[sdInner]->setEnabled(FFields.MidBorder != BorderNotApplicable);
}

void TWorkGrid_PropFrm::SpeedBorderButtonClick(int side)
{
    SideField(side) = CurrentType();
    UpdateBorderButtons();
}

void TWorkGrid_PropFrm::UpdateTypes()
{
    for (int s = 0; s < 8; ++s) {
        QPixmap pm(57, 17);
        pm.fill(Qt::white);
        QPainter p(&pm);
        DrawBorder(p, s, 4, 49, 8);
        p.end();
        FTypeButtons[static_cast<size_t>(s)]->setIcon(QIcon(pm));
    }
}

// --------------------------------------------------------------- alignment

void TWorkGrid_PropFrm::SpeedButtonAlignClick(int k)
{
    QToolButton* b = FAlignButtons[static_cast<size_t>(k)];
    for (int i = 0; i < 9; ++i)
        if (i != k)
            FAlignButtons[static_cast<size_t>(i)]->setChecked(false);
    if (b->isChecked()) {
        FFields.HorAlign = k % 3 + 1;
        FFields.VerAlign = k / 3 + 1;
    } else {
        FFields.HorAlign = 0;
        FFields.VerAlign = 0;
    }
}

void TWorkGrid_PropFrm::UpdateAlignButton()
{
    const int v = FFields.VerAlign == 1 ? 0 : FFields.VerAlign == 2 ? 1 : 2;
    const int h = FFields.HorAlign == 2 ? 1 : FFields.HorAlign == 3 ? 2 : 0;
    const int k = 3 * v + h;
    for (int i = 0; i < 9; ++i)
        FAlignButtons[static_cast<size_t>(i)]->setChecked(i == k && FFields.HorAlign > 0 && FFields.VerAlign > 0);
}

// --------------------------------------------------------------- direction

void TWorkGrid_PropFrm::FixAngle()
{
    while (FFields.TextAngle < 0)
        FFields.TextAngle += 360;
    while (FFields.TextAngle >= 360)
        FFields.TextAngle -= 360;
}

int TWorkGrid_PropFrm::GetHAngle() const { return FFields.TextAngle <= 180 ? FFields.TextAngle : FFields.TextAngle - 360; }

void TWorkGrid_PropFrm::UpdateAngleEdit()
{
    FAngleBusy = true;
    FAngleEdit->setText(QString::number(FFields.TextAngle));
    FAngleBusy = false;
}

void TWorkGrid_PropFrm::UpdateAngleBar()
{
    FAngleBusy = true;
    FAngleBar->setValue(FFields.TextAngle == -1 ? 1 : -GetHAngle());
    FAngleBusy = false;
}

void TWorkGrid_PropFrm::AngleEditChange()
{
    if (FAngleBusy)
        return;
    bool ok = false;
    const int v = FAngleEdit->text().toInt(&ok);
    if (ok) {
        FFields.TextAngle = v;
        FixAngle();
    }
    if (FFields.TextAngle == -1)
        return;
    const int before = FAngleBar->value();
    UpdateAngleBar();
    // A typed angle beyond the bar's reach sends the bar to its end, and
    // the angle follows the bar.
    if (FAngleBar->value() != -GetHAngle() && FAngleBar->value() != before)
        AngleBarChange();
    UpdateAnglePreview();
}

void TWorkGrid_PropFrm::AngleBarChange()
{
    if (FAngleBusy)
        return;
    FFields.TextAngle = -FAngleBar->value();
    FixAngle();
    UpdateAngleEdit();
    UpdateAnglePreview();
}

void TWorkGrid_PropFrm::UpdateAnglePreview()
{
    if (!FImage2 || FImage2->size().isEmpty())
        return;
    QPixmap pm(FImage2->size());
    pm.fill(IsLightColor(FColor) ? Qt::black : Qt::white);
    QPainter p(&pm);
    QFont f(FFontEdit->text().isEmpty() ? QString("Arial") : FFontEdit->text());
    f.setPointSize(8);
    f.setBold(FBoldBox->isChecked());
    f.setItalic(FItalicsBox->isChecked());
    f.setUnderline(FUnderlineBox->isChecked());
    f.setStrikeOut(FStrikeoutBox->isChecked());
    p.setFont(f);
    p.setPen(FColor == NoColor ? QColor(Qt::black) : ToQColor(FColor));
    const QString text = "-- " + Tr("Κείμενο") + " --";
    const QFontMetrics fm(f);
    const int w = fm.horizontalAdvance(text), h = fm.height();
    const int angle = FFields.TextAngle < 0 ? 0 : FFields.TextAngle;
    // Turned about the middle of the image, the text centred on it.
    p.translate(pm.width() / 2.0, pm.height() / 2.0);
    p.rotate(-angle);
    p.drawText(-w / 2, -h / 2 + fm.ascent(), text);
    p.end();
    FImage2->setPixmap(pm);
}

}  // namespace vialtro::kesgrid
