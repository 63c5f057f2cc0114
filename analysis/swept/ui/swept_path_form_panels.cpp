// The editor panels of the vehicle library window: the information lines
// of the current vehicle and one page control per unit with its values as
// labelled numeric fields and drop-down lists. A user vehicle takes every
// change at once; a built-in one is shown read-only.
#include "analysis/swept/car_library.h"

#include "analysis/swept/ui/swept_path_form.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/qt/polyra_control.h"
#include "ui/line_edit_numbers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <charconv>
#include <cmath>

namespace vialtro {

namespace {

// The threshold is QtWarningMsg, so the debug lines that eventFilter writes for Enter and Leave
// stay silent until logging rules enable this category.
Q_LOGGING_CATEGORY(lcVehicleHover, "vialtro.vehicles.hover", QtWarningMsg)

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Layout units at 96 dots per inch.
constexpr int G = 20, SmallG = 5, FieldLeftEdge = 110, FieldWidth = 95, ListLabelWidth = 90, PageHeight = 150;

// The whole text as a number in the program's format.
bool TextNumber(const QString& Text, double& Value)
{
    bool ok = false;
    // The C locale makes "." the decimal sign whatever the system language is. A text that does
    // not convert leaves Value at 0, so a caller must look at the result before using it.
    Value = QLocale::c().toDouble(Text.trimmed(), &ok);
    // The conversion also accepts "inf" and "nan"; the finite test turns them away so that they
    // can't pass as dimensions.
    return ok && std::isfinite(Value);
}

// Up to 15 significant digits, "." and no trailing zeros.
std::string Shortest(double Value)
{
    char buffer[64];
    // With 15 significant digits 12.5 gives "12.5", and a value such as 1e15 switches to exponent
    // form, "1e+15". 64 characters hold the longest such result. to_chars writes no terminating
    // zero, so the string is cut at res.ptr.
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general, 15);
    return std::string(buffer, res.ptr);
}

const QLineEdit* AsEdit(const QObject* O) { return qobject_cast<const QLineEdit*>(O); }

// The captions of the numeric fields, whose labels stand left of them.
constexpr const char* NumberCaptions[] = {
    "Μήκος", "Πλάτος", "Μήκος καμπίνας", "Πλάτος καρότσας", "Μεταξόνιο", "Εμπρ. προεξοχή", "Πίσω προεξοχή",
    "Πείρος από εμπρ. αξ.", "Πείρος από πίσω αξ.", "Μέγιστη γωνία#Steering lock angle#", "Αντίστ. πίσω γωνία",
    "Μετατρόχιο", "Απόστ. αξόνων", "Πάχος τροχού", "Διάμετρος τροχού", "Απόσταση τροχών", "Απόσταση από τροχιά",
    "Πίσω μέγ. γωνία"};

}  // namespace

// Measures the translated captions in the window's font. The result depends on the language, the
// font and the screen resolution, so BuildUnitPages asks for it again on every build.
int TSweptPathForm::FieldLeft() const
{
    const double dpi = logicalDpiX() / 96.0;
    // The left edge of the fields, moved right when a caption in the
    // current language would not fit before it.
    int widest = 0;
    for (const char* c : NumberCaptions)
        widest = std::max(widest, fontMetrics().horizontalAdvance(Tr(c)));
    // At 96 dpi a widest caption of 130 gives max(110, 145) = 145, while one of 90 stays at 110.
    // The labels start at 5 and are 10 narrower than this edge, so the margin of 15 leaves the
    // widest caption 5 to spare.
    return std::max(static_cast<int>(std::lround(FieldLeftEdge * dpi)),
                    widest + static_cast<int>(std::lround(15 * dpi)));
}

// Decides the title of the second unit and whether the first unit's page gets the cab length and
// body width fields.
bool TSweptPathForm::IsSemitrailer(const TCar& Car)
{
    if (Car.CarType == ctComb3 || Car.CarType == ctComb4)
        return true;
    if (Car.CarType != ctComb2 || Car.Part.size() < 2)
        return false;
    // A two-unit combination counts as a drawbar trailer when both pins are set: Car_S of the
    // first unit and Car_T of the second. If either is zero or negative it is a semitrailer.
    return !(Car.Part[0].Car_S > 0 && Car.Part[1].Car_T > 0);
}

// iPart is 0-based and checked by at(), which throws when it is outside the units. Car is not
// changed, so ApplyCarEdits can call this on a trial copy.
double TSweptPathForm::DisplayedUnitLength(const TCar& Car, int32_t iPart)
{
    const TPartFrame& p = Car.Part.at(static_cast<size_t>(iPart));
    if (p.Length > 0)
        return p.Length;
    double l = p.Front + p.Rear + p.WB;
    // This applies to the last unit of a vehicle with several units. With Front 1, WB 6, Rear 2
    // and Car_T 3 the sum 9 becomes 9 - 2 + 3 = 10; a single vehicle with the same parts stays at
    // 9.
    if (Car.Part.size() > 1 && iPart + 1 == static_cast<int32_t>(Car.Part.size()))
        l = l - 2 * p.Front + p.Car_T;
    return l;
}

std::string TSweptPathForm::LayerSuffix(const std::string& Key)
{
    std::string letters, digits;
    // Digits are gathered in order wherever they stand, so the leading unit index comes before a
    // trailing axle number. A key without digits still ends in "_".
    for (char c : Key)
        (c >= '0' && c <= '9' ? digits : letters) += c;
    return letters + "_" + digits;
}

// Throws away the information lines and the unit pages and builds them anew from the current
// vehicle. Any QLineEdit or QComboBox pointer taken from Edits or Combos before the call must not
// be used after it. Painting is off in between, so the half-built panel is not shown.
void TSweptPathForm::RebuildCarPanel()
{
    setUpdatesEnabled(false);
    TCar* car = CarLibrary.Find(SweptPathCar);
    for (QLabel* l : InfoLines)
        delete l;
    InfoLines.clear();
    // With no current vehicle this is false as well, so deleting and editing the file are disabled
    // just as for a built-in vehicle.
    const bool user = car && !car->Default;
    btnDeleteCar->setEnabled(user);
    btnEditFile->setEnabled(user);
    mainCarPanel->setTitle(QString::fromStdString(car ? SweptPathCar : std::string()));

    auto* info = static_cast<QVBoxLayout*>(InfoPanel->layout());
    const auto line = [&](const QString& Caption, const std::string& Value) {
        auto* l = new QLabel(Caption + ": " + QString::fromStdString(Value), InfoPanel);
        // eventFilter copies this property into currentPart when the mouse enters, so pointing at
        // an information line selects the first unit.
        l->setProperty("unit", 0);
        // A long problem wraps instead of running under the preview.
        l->setWordWrap(true);
        l->installEventFilter(this);
        info->addWidget(l);
        l->show();
        InfoLines.push_back(l);
    };
    if (car) {
        line(Tr("Βιβλιοθήκη"), car->CarFamily);
        if (!car->Parent.empty())
            line(Tr("Προέλευση"), car->Parent);
        line(Tr("Μήκος"), Shortest(car->CalcTotalLength()) + "m");
        std::vector<std::string> problems;
        car->CheckIntegrity(problems);
        for (const std::string& p : problems)
            line(Tr("Πρόβλημα"), p);
    }

    // The maps hold bare pointers to fields that are about to go. They are emptied first so that
    // no lookup by key finds an old field, and so that a new field that happens to get an old
    // address does not inherit its range.
    Edits.clear();
    EditRanges.clear();
    Combos.clear();
    // The open page of each unit is remembered and selected again below, so a rebuild caused by a
    // changed list does not throw the user back to the first page.
    std::vector<int> tabs;
    for (QTabWidget* pages : UnitPages) {
        tabs.push_back(pages->currentIndex());
        pages->hide();
        // The deletion waits for the event loop, so the pages are hidden at once to keep them from
        // showing until then.
        pages->deleteLater();
    }
    UnitPages.clear();
    // takeWidget hands the old box back to the caller, which then has to delete it.
    if (QWidget* old = CarSettingsBox->takeWidget())
        old->deleteLater();
    auto* box = new QWidget;
    box->setProperty("unit", 0);
    const double dpi = logicalDpiX() / 96.0;
    const auto px = [dpi](int v) { return static_cast<int>(std::lround(v * dpi)); };
    // The width of the vertical scroll bar is set aside even when the bar is not needed, so the
    // pages do not run under it once it appears.
    const int boxWidth = CarSettingsBox->width() - 2 * CarSettingsBox->frameWidth() -
                         CarSettingsBox->verticalScrollBar()->sizeHint().width();
    int t = 0;
    if (car)
        for (int32_t i = 0; i < static_cast<int32_t>(car->Part.size()); ++i) {
            // The pieces give "Όχημα : 1" for the first unit and "Όχημα (Επικαθήμενο) : 2" for a
            // semitrailer.
            QString title = Tr("Όχημα") + " ";
            if (i == 1 && IsSemitrailer(*car))
                title += "(" + Tr("Επικαθήμενο") + ") ";
            title += ": " + QString::number(i + 1);
            auto* caption = new QLabel(title, box);
            caption->setObjectName(QString("UnitTitle%1").arg(i));
            caption->setProperty("unit", 0);
            caption->installEventFilter(this);
            caption->move(px(G), t);
            caption->adjustSize();
            t += caption->height() + 2;
            auto* pages = new QTabWidget(box);
            pages->setObjectName(QString("UnitPages%1").arg(i));
            pages->setProperty("unit", i);
            pages->installEventFilter(this);
            const int w = boxWidth - px(G) * 2;
            // PageHeight is the least height. BuildUnitPages may enlarge the control, so t is
            // advanced further down from the height it has after the pages are built.
            pages->setGeometry(px(G), t, w, px(PageHeight));
            pages->setMinimumWidth(w);
            UnitPages.push_back(pages);
            BuildUnitPages(*pages, *car, i);
            // A unit that had no pages before the rebuild has no entry in tabs and stays on its
            // first page.
            if (static_cast<size_t>(i) < tabs.size() && tabs[static_cast<size_t>(i)] >= 0)
                pages->setCurrentIndex(tabs[static_cast<size_t>(i)]);
            t += pages->height() + px(G);
        }
    // With no vehicle t is still 0; the lower bound keeps the empty box at a height of 1.
    box->resize(boxWidth, std::max(t, 1));
    // From here on the scroll area owns the box and, through it, the titles and pages.
    CarSettingsBox->setWidget(box);
    currentPart = -1;
    setUpdatesEnabled(true);
    update();
}

// Creates three pages for unit i. The small functions below share page and top: newPage has to run
// before label, number or list, which place their controls on page at height top and move top
// down. Fields are registered as unit index plus name, such as "0WB". ApplyCarEdits looks them up
// by the same names, so a name must be changed in both places. Whether a field is created depends
// on the vehicle's present state, and a change of that state needs RebuildCarPanel.
void TSweptPathForm::BuildUnitPages(QTabWidget& Pages, TCar& Car, int32_t i)
{
    const bool E = !Car.Default;
    const TPartFrame& p = Car.Part[static_cast<size_t>(i)];
    const int n = static_cast<int>(Car.Part.size());
    const double dpi = logicalDpiX() / 96.0;
    const auto px = [dpi](int v) { return static_cast<int>(std::lround(v * dpi)); };
    const std::string prefix = std::to_string(i);
    const int left = FieldLeft();
    QWidget* page = nullptr;
    int top = 0;
    const auto label = [&](const char* Caption, const std::string& Hint, int Left, int Width, Qt::Alignment Align) {
        auto* l = new QLabel(Tr(Caption), page);
        l->setToolTip(QString::fromStdString(Hint));
        l->setProperty("unit", i);
        l->setAlignment(Align | Qt::AlignVCenter);
        l->installEventFilter(this);
        l->setGeometry(Left, top, Width, px(21));
        return l;
    };
    // bottom() is the last row inside the field, hence the + 1. At 96 dpi a field at 20 with
    // height 21 ends at row 40, and the next one starts at 46.
    const auto advance = [&](QWidget* Field) { top = Field->geometry().bottom() + 1 + px(SmallG); };
    // Range steers the red colouring in FieldChanged. For Width, ApplyCarEdits also refuses values
    // outside it.
    const auto number = [&](const char* Caption, const char* Name, double Value, bool Degrees,
                            TEditMinMax Range = {}) {
        const std::string key = prefix + Name;
        QLabel* l = label(Caption, Name, px(5), left - px(10), Qt::AlignLeft);
        auto* e = new QLineEdit(page);
        e->setObjectName(QString::fromStdString(key));
        e->setToolTip(QString::fromStdString(Name));
        e->setProperty("unit", i);
        // This property tells eventFilter that the field has a dimension to highlight in the
        // preview.
        e->setProperty("key", QString::fromStdString(key));
        e->setGeometry(left, top, px(FieldWidth), px(21));
        l->setBuddy(e);
        SetEditReal(e, Value);
        e->setReadOnly(!E);
        // A read-only line edit looks like an editable one, so the background of a built-in
        // vehicle's field takes the button colour.
        if (!E) {
            QPalette pal = e->palette();
            pal.setColor(QPalette::Base, pal.color(QPalette::Button));
            e->setPalette(pal);
        }
        auto* units = new QLabel(Degrees ? QString::fromUtf8("°") : QString("m"), page);
        units->setGeometry(left + px(FieldWidth + 3), top, px(15), px(21));
        e->installEventFilter(this);
        // textEdited fires for the user's typing and not for text set by the program, so the
        // length that ApplyCarEdits writes back does not start another round.
        connect(e, &QLineEdit::textEdited, this, [this, e] { FieldChanged(e); });
        Edits[key] = e;
        EditRanges[e] = Range;
        advance(e);
    };
    const auto list = [&](const char* Caption, const std::string& Name, const QStringList& Items, int Index) {
        const std::string key = prefix + Name;
        QLabel* l = label(Caption, Name, left - px(5 + ListLabelWidth), px(ListLabelWidth), Qt::AlignRight);
        l->removeEventFilter(this);
        auto* c = new QComboBox(page);
        c->setObjectName(QString::fromStdString(key));
        c->setToolTip(QString::fromStdString(Name));
        c->addItems(Items);
        c->setCurrentIndex(Index);
        // The opened list is wider than the field, which leaves room for the longer entries.
        c->view()->setMinimumWidth(160);
        c->setGeometry(left, top, px(FieldWidth), px(21));
        c->setEnabled(E);
        l->setBuddy(c);
        // Connected after setCurrentIndex, so that filling the list does not count as an edit by
        // the user.
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { FieldChanged(c); });
        Combos[key] = c;
        advance(c);
    };
    const auto newPage = [&](const char* Caption) {
        page = new QWidget;
        page->setProperty("unit", i);
        page->installEventFilter(this);
        Pages.addTab(page, Tr(Caption));
        top = px(G);
    };
    // Enlarges the control to fit the page just finished and never shrinks it, so the tallest page
    // decides. Three fields at 96 dpi leave top at 20 + 3 * 26 = 98; with a tab bar of 24 the
    // height needed is 98 - 5 + 24 + 40 = 157, more than the 150 given at first.
    const auto closePage = [&] {
        const int bottom = top - px(SmallG) + Pages.tabBar()->height() + px(2 * G);
        if (bottom > Pages.height())
            Pages.resize(Pages.width(), bottom);
    };
    const bool artic = Car.CarType == ctArtic;
    const bool semi = IsSemitrailer(Car);
    // ApplyCarEdits tests the same condition before it reads the rear steering lists; the two must
    // stay in step.
    const bool rearList = Car.CarType == ctSingle || (Car.CarType == ctComb2 && i == 1);

    newPage("Γενικά");
    number("Μήκος", "Length", DisplayedUnitLength(Car, i), false);
    number("Πλάτος", "Width", p.Width, false);
    if (i == 0 && semi) {
        number("Μήκος καμπίνας", "CabLength", Car.CabLength, false);
        number("Πλάτος καρότσας", "RearWidth", Car.RearWidth, false);
    }
    number("Μεταξόνιο", "WB", p.WB, false);
    number("Εμπρ. προεξοχή", "Front", p.Front, false);
    number("Πίσω προεξοχή", "Rear", p.Rear, false);
    // A pin distance is shown when it is set. An articulated vehicle also gets it at zero where
    // units join: Car_T on units after the first, Car_S on units before the last. With
    // TireDiameter 1, Front 1.4, Rear 2 and WB 6, the Car_T field turns red below 0.5 + 1.4 = 1.9
    // and above 5 + 1.4 + 2 + 6 = 14.4.
    if (p.Car_T != 0 || (artic && i > 0))
        number("Πείρος από εμπρ. αξ.", "Car_T", p.Car_T, false,
               {p.TireDiameter / 2 + p.Front, 5 * p.TireDiameter + p.Front + p.Rear + p.WB});
    if (p.Car_S != 0 || (artic && i < n - 1))
        number("Πείρος από πίσω αξ.", "Car_S", p.Car_S, false);
    number("Μέγιστη γωνία#Steering lock angle#", "StAngle", p.StAngle, true);
    // The field shows the yi of the diagram's first point, or the unit's own StAngle while the
    // diagram is empty.
    if (p.BackWheelTurn != 0)
        number("Αντίστ. πίσω γωνία", "BackStAngleDiagram",
               p.BackStAngleDiagram.empty() ? p.StAngle : p.BackStAngleDiagram.front().yi, true);
    closePage();

    newPage("Άξονες#axles#");
    number("Μετατρόχιο", "WhWidth", p.WhWidth, false);
    if (p.FrontWheels.size() >= 2 || p.BackWheels.size() >= 2)
        number("Απόστ. αξόνων", "LRA", p.LRA, false);
    // An axle stores 1 or 2 and the list shows 2 or 4 wheels, so the list index is the stored
    // value less one.
    const QStringList wheels{"2", "4"};
    list("Εμπρ. άξονες", "FrontWheelCount", {"0", "1", "2"},
         std::min<int>(static_cast<int>(p.FrontWheels.size()), 2));
    for (size_t j = 0; j < p.FrontWheels.size(); ++j)
        list("Τροχοί", "FrontWheels" + std::to_string(j + 1), wheels, p.FrontWheels[j] - 1);
    // This list starts at 1, unlike the front one with its 0, so the index is the number of axles
    // less one.
    list("Πίσω άξονες", "BackWheelCount", {"1", "2", "3", "4", "5"},
         std::clamp(static_cast<int>(p.BackWheels.size()) - 1, 0, 4));
    for (size_t j = 0; j < p.BackWheels.size(); ++j)
        list("Τροχοί", "BackWheels" + std::to_string(j + 1), wheels, p.BackWheels[j] - 1);
    closePage();

    newPage("Τροχοί");
    number("Πάχος τροχού", "TireWidth", p.TireWidth, false);
    number("Διάμετρος τροχού", "TireDiameter", p.TireDiameter, false);
    number("Απόσταση τροχών", "TireSpacing", p.TireSpacing, false);
    if (rearList) {
        // The position in this list is the stored BackWheelTurn. The two extra modes get 3 and 4
        // because they are appended; inserting an entry earlier would change the meaning of saved
        // vehicles.
        QStringList modes{Tr("Σταθεροί"), Tr("Στρίβουν"), Tr("Στρίβουν με εφαπτ.")};
        if (Car.CarType == ctComb2 && i == 1)
            modes << Tr("Στρίβουν παραλ. σε άξονα") << Tr("Στρίβουν παραλ. σε τροχιά");
        list("Πίσω τροχοί", "BackWheelTurn", modes, p.BackWheelTurn);
        if (p.BackWheelTurn != 0)
            list("Στροφή τροχών", "BackWheelBlock",
                 {Tr("Ανά τροχό#swept#"), Tr("Με άξονα#swept#"), Tr("Όλων μαζί#swept#")}, p.BackWheelBlock);
        // Mode 4 is the last entry, offered to the second unit of a two-unit combination. Its
        // offset field appears for corridor 0 alone.
        if (p.BackWheelTurn == 4) {
            list("Τρόπος στροφής", "BackWheelCorridor", {Tr("Παραλ. τροχιά"), Tr("Παραλ. οδόστρωμα")},
                 p.BackWheelCorridor);
            if (p.BackWheelCorridor == 0)
                number("Απόσταση από τροχιά", "BackWheelOffset", p.BackWheelOffset, false);
        }
    }
    if (p.BackWheelTurn != 0)
        number("Πίσω μέγ. γωνία", "BackSteeringAngle", p.BackStAngle, true);
    closePage();
}

// Handles a change in any field or list: colours a numeric field, marks the form as changed and
// queues one ApplyCarEdits. The colour is a hint and does not stop the value from being applied.
void TSweptPathForm::FieldChanged(QObject* Control)
{
    if (const QLineEdit* e = AsEdit(Control)) {
        if (const auto r = EditRanges.find(e); r != EditRanges.end()) {
            double v = 0;
            // A text that is no number yet (empty, a lone sign) is not
            // coloured while it is typed.
            const bool known = TextNumber(e->text(), v);
            QPalette pal = e->palette();
            // Both limits are allowed values: with the default range -10 and 1000 stay white, and
            // 1000.5 turns red.
            pal.setColor(QPalette::Base, known && (v < r->second.Min || v > r->second.Max) ? QColor(Qt::red)
                                                                                          : QColor(Qt::white));
            const_cast<QLineEdit*>(e)->setPalette(pal);
        }
    }
    formHasChanges = true;
    // Several changes before the event loop runs again share one ApplyCarEdits. Because it runs
    // from the loop, a rebuild does not replace the panel in the middle of the signal of the
    // control that was changed.
    if (FApplyQueued)
        return;
    FApplyQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before applying, so a change made during the call queues a new pass and is not
        // lost.
        FApplyQueued = false;
        ApplyCarEdits();
    });
}

// Copies the fields into the current user vehicle, unit by unit, and redraws. O keeps the unit as
// it was when the fields were laid out, and C starts as its copy and takes the new values. A field
// that is not on the pages therefore leaves its value alone. Tests on O ask what was shown; tests
// on C notice what has changed.
void TSweptPathForm::ApplyCarEdits()
{
    TCar* car = CarLibrary.Find(SweptPathCar);
    if (!car || car->Default)
        return;
    bool rebuild = false;
    // Returns null for a field that the unit's pages do not have, which the callers treat as
    // nothing to read.
    const auto edit = [this](int32_t i, const char* Name) -> QLineEdit* {
        const auto it = Edits.find(std::to_string(i) + Name);
        return it == Edits.end() ? nullptr : it->second;
    };
    const auto combo = [this](int32_t i, const std::string& Name) -> QComboBox* {
        const auto it = Combos.find(std::to_string(i) + Name);
        return it == Combos.end() ? nullptr : it->second;
    };
    const auto read = [&](int32_t i, const char* Name, double& Value) {
        if (QLineEdit* e = edit(i, Name))
            Value = EditReal(e);
    };
    for (int32_t i = 0; i < static_cast<int32_t>(car->Part.size()); ++i) {
        const TPartFrame O = car->GetPartClone(i);
        TPartFrame C = O;
        if (QLineEdit* e = edit(i, "Width")) {
            double v = 0;
            const TEditMinMax r = EditRanges[e];
            // A width that is no number or lies outside its range is ignored, so the unit keeps
            // its last accepted width while the user is typing.
            if (TextNumber(e->text(), v) && v >= r.Min && v <= r.Max)
                C.Width = v;
        }
        if (QLineEdit* e = edit(i, "Length")) {
            C.Length = EditReal(e);
            // A length of zero or less stands for "work it out": a single vehicle with Front 1, WB
            // 6 and Rear 2 gets 9. The sum is taken on a copy, so the library's vehicle is
            // untouched until the end of the pass.
            if (C.Length <= 0) {
                TCar probe = *car;
                probe.SetPartFromClone(i, C);
                C.Length = DisplayedUnitLength(probe, i);
            }
        }
        // These two belong to the whole vehicle and go straight into it. Their fields exist on the
        // first unit's page at most, so for later units the reads do nothing.
        read(i, "CabLength", car->CabLength);
        read(i, "RearWidth", car->RearWidth);
        read(i, "WB", C.WB);
        read(i, "Front", C.Front);
        read(i, "Rear", C.Rear);
        read(i, "Car_T", C.Car_T);
        read(i, "Car_S", C.Car_S);
        read(i, "StAngle", C.StAngle);
        // The diagram becomes a single point at the unit's StAngle, which is why StAngle has to be
        // read first.
        if (O.BackWheelTurn != 0)
            if (QLineEdit* e = edit(i, "BackStAngleDiagram"))
                C.BackStAngleDiagram = {TRealPoint{C.StAngle, EditReal(e)}};
        // Writes the resulting length back into its field. This is put off while the text ends in
        // ".", since replacing "12." at that moment would disturb a decimal being typed.
        if (QLineEdit* e = edit(i, "Length"); e && !e->text().endsWith('.')) {
            TCar probe = *car;
            probe.SetPartFromClone(i, C);
            SetEditReal(e, DisplayedUnitLength(probe, i));
        }
        const auto axles = [&](const char* Count, const char* Wheels, TWheelsArray& A, const TWheelsArray& Was) {
            QComboBox* c = combo(i, Count);
            if (!c || c->currentText().isEmpty())
                return;
            const int count = c->currentText().toInt();
            // A changed number of axles needs a different set of wheel lists, so the present ones
            // are not read. Added axles copy the one before them and a first axle gets 1: going
            // from {1, 2} to four axles gives {1, 2, 2, 2}.
            if (count != static_cast<int>(Was.size())) {
                rebuild = true;
                const size_t old = A.size();
                A.resize(static_cast<size_t>(std::max(count, 0)));
                for (size_t j = old; j < A.size(); ++j)
                    A[j] = j == 0 ? 1 : A[j - 1];
            } else {
                for (size_t j = 0; j < A.size(); ++j)
                    if (QComboBox* w = combo(i, Wheels + std::to_string(j + 1)))
                        A[j] = static_cast<uint8_t>(w->currentIndex() + 1);
            }
        };
        axles("FrontWheelCount", "FrontWheels", C.FrontWheels, O.FrontWheels);
        axles("BackWheelCount", "BackWheels", C.BackWheels, O.BackWheels);
        read(i, "WhWidth", C.WhWidth);
        if (O.FrontWheels.size() >= 2 || O.BackWheels.size() >= 2)
            read(i, "LRA", C.LRA);
        read(i, "TireWidth", C.TireWidth);
        read(i, "TireDiameter", C.TireDiameter);
        read(i, "TireSpacing", C.TireSpacing);
        if (car->CarType == ctSingle || (car->CarType == ctComb2 && i == 1)) {
            if (QComboBox* c = combo(i, "BackWheelTurn")) {
                // An empty selection has index -1 and is taken as 0, fixed wheels, so that it does
                // not wrap to 255 in the unsigned byte.
                const auto turn = static_cast<uint8_t>(std::max(c->currentIndex(), 0));
                // The mode decides whether the block, corridor and rear angle fields exist, so a
                // change calls for new pages.
                if (turn != C.BackWheelTurn)
                    rebuild = true;
                C.BackWheelTurn = turn;
            }
            if (QComboBox* c = combo(i, "BackWheelBlock"))
                C.BackWheelBlock = static_cast<uint8_t>(std::max(c->currentIndex(), 0));
            if (QComboBox* c = combo(i, "BackWheelCorridor")) {
                const auto corridor = static_cast<uint8_t>(std::max(c->currentIndex(), 0));
                // The offset field comes and goes with the corridor.
                if (corridor != C.BackWheelCorridor)
                    rebuild = true;
                C.BackWheelCorridor = corridor;
            }
            read(i, "BackWheelOffset", C.BackWheelOffset);
        }
        // O is asked because the field was laid out for the old mode. When steering has just been
        // switched on, the field does not exist until the rebuild, and the stored angle is kept.
        if (O.BackWheelTurn != 0)
            read(i, "BackSteeringAngle", C.BackStAngle);
        car->SetPartFromClone(i, C);
    }
    Invalidate();
    // The rebuild waits until all units are stored. Done inside the loop, it would replace the
    // fields while later units still had to be read, and their edits would be lost.
    if (rebuild)
        RebuildCarPanel();
}

// Receives the events of the controls that had this filter installed. The wheel over the preview
// goes to PreviewWheel, and its result decides whether the event stops here. Enter and Leave
// update the hovered unit and the highlighted dimension, then pass on to the base class.
bool TSweptPathForm::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (type == QEvent::Wheel && Watched == PolyraControl) {
        auto* wheel = static_cast<QWheelEvent*>(Event);
        return PreviewWheel(wheel->globalPosition().toPoint(), wheel->angleDelta().y());
    }
    if (type == QEvent::Enter || type == QEvent::Leave) {
        qCDebug(lcVehicleHover).noquote() << (type == QEvent::Enter ? "Enter: " : "Leave: ")
                                          << Watched->metaObject()->className();
        if (type == QEvent::Enter) {
            const QVariant unit = Watched->property("unit");
            // Controls without the property leave currentPart as it is. Leave does not reset it
            // either, so the last unit pointed at stays current until another is entered or the
            // panel is rebuilt.
            if (unit.isValid()) {
                currentPart = unit.toInt();
                Invalidate();
            }
        }
        // Enter turns the highlight on and Leave gives the colours back, so the two have to reach
        // HighlightField in pairs.
        if (const QLineEdit* e = AsEdit(Watched); e && e->property("key").isValid())
            HighlightField(e, type == QEvent::Enter);
    }
    return QDialog::eventFilter(Watched, Event);
}

}  // namespace vialtro
