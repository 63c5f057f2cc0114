/*
 * Builds, fills and reads back the tables of boxes in which a print settings dialog edits line
 * styles. Each Build function makes one row of widgets per style and stores a pointer to that
 * style in the row, but shows no values; RowsToForm has to run next, and RowsFromForm later copies
 * the boxes into the same styles. The rows own nothing: the widgets belong to the tab, and the
 * styles must outlive the rows. A selector without a current entry, index -1, is the signal shared
 * by filling and reading that the style's value could not be shown and has to stay.
 */
#include "profile/ui/print_pref_rows.h"

#include "profile/ui/sort_axes_frame.h"

#include "core/translate.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/vialtro_selectors.h"
#include "ui/switch_glyphs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace vialtro {

namespace {

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

// A size box that does not hold a number keeps the size.
void ReadSize(const QLineEdit* e, double& size)
{
    // ParseEditNumber returns 0 when the text could be read. Blank text is tested on its own, and
    // isfinite keeps infinity and NaN out. With a size of 3, the text "2.5" gives 2.5, while "" or
    // "abc" leaves 3.
    double v = 0;
    if (ParseEditNumber(Text(e), v) == 0 && !e->text().trimmed().isEmpty() && std::isfinite(v))
        size = v;
}

// A box at least as wide as the text it is given, shown from its start: a
// band's title or a layer's name reads whole.
void SetWholeText(QLineEdit* e, const std::string& text)
{
    e->setText(QString::fromStdString(text));
    // The 16 pixels leave room for the box's frame and margins: a text 80 pixels wide gives a
    // minimum of 96. The width is set when the box is filled and does not follow later typing.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(e->text()) + 16);
    // setText leaves the cursor at the end, which would scroll a long text to its tail.
    e->setCursorPosition(0);
}

void SelectColor(TColorSelector* c, int32_t rgb)
{
    // Cleared first, so that a colour the selector does not know leaves index -1. Otherwise the
    // entry selected before would stay, and RowsFromForm would write it into the style.
    c->setCurrentIndex(-1);
    try {
        c->SelectColorDescriptor(rgb);
    } catch (const ESelectorError&) {
    }
}

// A grid of rows on a scrolled tab with the column titles on top.
QGridLayout* RowsTab(QWidget* tab, const std::vector<QString>& titles)
{
    auto* outer = new QVBoxLayout(tab);
    auto* area = new QScrollArea(tab);
    // Lets the inner widget grow with the scroll area, which gives the stretched rows and columns
    // of the callers room to fill.
    area->setWidgetResizable(true);
    auto* inner = new QWidget(area);
    auto* grid = new QGridLayout(inner);
    grid->setVerticalSpacing(4);
    // The titles take grid row 0, so style i always sits in row i + 1.
    for (size_t i = 0; i < titles.size(); ++i)
        grid->addWidget(new QLabel(titles[i], inner), 0, static_cast<int>(i));
    area->setWidget(inner);
    outer->addWidget(area);
    // The callers reach the inner widget through the grid's parentWidget and create their boxes on
    // it.
    return grid;
}

}  // namespace

QString TrPref(const char* text) { return QString::fromStdString(TranslateText(text)); }

void PickRowFont(QLineEdit* name, const std::function<bool(QFont& Font)>& pick)
{
    // The picker starts from the default font, not from the one the row shows.
    QFont font;
    if (!name || !pick || !pick(font))
        return;
    // RowsFromForm reads only this text, so the family is all that reaches the style. A size or
    // weight picked along with it changes just how the box is drawn.
    name->setText(font.family());
    name->setFont(font);
}

void AxisNamesToFrame(const std::vector<TPrefAxisRow>& axes,
                      const std::vector<std::pair<TLineHeader*, TLineHeader*>>& AxesSource, TL_SortAxesFrame& frame)
{
    // The frame's present order and ticks are taken in first, because SetDataToFrame below shows
    // the copies anew and would otherwise drop what the user has changed there.
    frame.GetDataFromFrame();
    // Stops at the shorter list. Only the first of each pair is written; the second stays
    // untouched.
    for (size_t i = 0; i < axes.size() && i < AxesSource.size(); ++i)
        AxesSource[i].first->AxisName = axes[i].Edit->text().toStdString();
    frame.SetDataToFrame();
}

// QString::number ignores the user's locale, so the decimal mark is always a point: 2.5 gives
// "2.500".
void SetFixed3(QLineEdit* e, double v) { e->setText(QString::number(v, 'f', 3)); }

std::vector<TPrefLineRow> BuildLineRows(QWidget* tab, const std::vector<TLineHeader*>& lines, TProject* project)
{
    std::vector<TPrefLineRow> rows;
    QGridLayout* lg = RowsTab(tab, {TrPref("Γραμμή"), "", "", TrPref("Χρώμα"), TrPref("Πάχος Γραμμής"),
                                    TrPref("Τύπος Γραμμής"), "DXF Layer"});
    QWidget* lp = lg->parentWidget();
    // Pictures over the two switch columns: printed, shown in the view.
    for (const auto& [column, kind, hint] : {std::tuple{1, TSwitchGlyph::Print, "Εκτύπωση"},
                                             std::tuple{2, TSwitchGlyph::Light, "Εμφάνιση"}})
        if (auto* title = qobject_cast<QLabel*>(lg->itemAtPosition(0, column)->widget())) {
            // RowsTab made these two titles as empty labels; the picture stands in for the text
            // and the tooltip names the column.
            title->setPixmap(QPixmap::fromImage(SwitchGlyph(kind, true)));
            title->setObjectName(column == 1 ? "lbPrintTitle" : "lbViewTitle");
            title->setToolTip(TrPref(hint));
            title->setAlignment(Qt::AlignCenter);
        }
    for (size_t i = 0; i < lines.size(); ++i) {
        TPrefLineRow r;
        r.data = lines[i];
        r.name = new QLineEdit(lp);
        r.print = new QCheckBox(lp);
        r.view = new QCheckBox(lp);
        r.Color = new TColorSelector(lp);
        // The selectors are filled here because RowsToForm can only select entries that already
        // exist.
        r.Color->Fill(project);
        r.LnWidth = new TLineWidthSelector(lp);
        r.LnWidth->Fill(project);
        r.LnType = new TLineTypeSelector(lp);
        r.LnType->Fill(project);
        r.Layer = new QLineEdit(lp);
        int row = static_cast<int>(i) + 1;
        // The order has to match the titles given to RowsTab, since the index is the grid column.
        QWidget* cells[] = {r.name, r.print, r.view, r.Color, r.LnWidth, r.LnType, r.Layer};
        for (int c = 0; c < 7; ++c)
            lg->addWidget(cells[c], row, c);
        rows.push_back(r);
    }
    // The empty row below the last one takes the spare height and keeps the rows together at the
    // top: 5 lines fill rows 1 to 5 and row 6 stretches.
    lg->setRowStretch(static_cast<int>(lines.size()) + 1, 1);
    return rows;
}

std::vector<TPrefAxisRow> BuildAxisRows(QWidget* tab, const std::vector<TLineHeader*>& axes, TProject* project,
                                        const std::function<void(int)>& FontClick)
{
    std::vector<TPrefAxisRow> rows;
    QGridLayout* ag = RowsTab(tab, {TrPref("Πίνακας"), "", TrPref("Ψηφία"), TrPref("Χρώμα"), TrPref("Γραμματοσειρά"),
                                    "", TrPref("Μέγεθος"), "DXF Layer"});
    QWidget* apw = ag->parentWidget();
    for (size_t i = 0; i < axes.size(); ++i) {
        TPrefAxisRow r;
        r.data = axes[i];
        r.Label = new QLabel(apw);
        r.Edit = new QLineEdit(apw);
        r.Decs = new QSpinBox(apw);
        // QSpinBox clamps to its range, so a style with 12 decimals shows 9, and 9 is what
        // RowsFromForm stores.
        r.Decs->setRange(0, 9);
        r.Color = new TColorSelector(apw);
        r.Color->Fill(project);
        r.FontName = new QLineEdit(apw);
        // The name changes only through the "..." button, so it comes from the font picker and not
        // from typing.
        r.FontName->setReadOnly(true);
        r.FontButton = new QPushButton("...", apw);
        r.FontButton->setFixedSize(20, 20);
        int index = static_cast<int>(i);
        // FontClick and index are captured by value, because the parameter and the loop's variable
        // are gone when the button is pressed. With apw as context, the connection ends with the
        // tab's widget.
        QObject::connect(r.FontButton, &QPushButton::clicked, apw, [FontClick, index] { FontClick(index); });
        r.FontSize = new QLineEdit(apw);
        r.Layer = new QLineEdit(apw);
        QWidget* cells[] = {r.Label, r.Edit, r.Decs, r.Color, r.FontName, r.FontButton, r.FontSize, r.Layer};
        for (int c = 0; c < 8; ++c)
            ag->addWidget(cells[c], index + 1, c);
        rows.push_back(r);
    }
    // The titles' boxes take the room the other columns leave.
    ag->setColumnStretch(1, 1);
    ag->setRowStretch(static_cast<int>(axes.size()) + 1, 1);
    return rows;
}

std::vector<TPrefGenRow> BuildGenRows(QWidget* tab, const TLineAxesList& items, TProject* project,
                                      const std::function<void(int)>& FontClick)
{
    std::vector<TPrefGenRow> rows;
    QGridLayout* gg = RowsTab(tab, {"", TrPref("Ψηφία"), TrPref("Χρώμα"), "", TrPref("Γραμματοσειρά"),
                                    TrPref("Μέγεθος"), "DXF Layer"});
    QWidget* gp = gg->parentWidget();
    for (size_t i = 0; i < items.Count(); ++i) {
        TPrefGenRow r;
        r.data = items.GetItem(static_cast<int64_t>(i));
        r.print = new QCheckBox(gp);
        r.Decs = new QSpinBox(gp);
        r.Decs->setRange(0, 9);
        r.Color = new TColorSelector(gp);
        r.Color->Fill(project);
        r.FontButton = new QPushButton("...", gp);
        int index = static_cast<int>(i);
        QObject::connect(r.FontButton, &QPushButton::clicked, gp, [FontClick, index] { FontClick(index); });
        r.FontName = new QLineEdit(gp);
        r.FontName->setReadOnly(true);
        r.FontSize = new QLineEdit(gp);
        r.Layer = new QLineEdit(gp);
        // Here the font button stands before the name, the other way round from the band rows.
        QWidget* cells[] = {r.print, r.Decs, r.Color, r.FontButton, r.FontName, r.FontSize, r.Layer};
        for (int c = 0; c < 7; ++c)
            gg->addWidget(cells[c], index + 1, c);
        rows.push_back(r);
    }
    gg->setRowStretch(static_cast<int>(items.Count()) + 1, 1);
    return rows;
}

void RowsToForm(std::vector<TPrefAxisRow>& axes, std::vector<TPrefLineRow>& lines, std::vector<TPrefGenRow>& gen)
{
    for (auto& r : axes) {
        const TLineHeader& h = *r.data;
        r.Label->setText(QString::fromStdString(h.Name));
        SetWholeText(r.Edit, h.AxisName);
        r.Decs->setValue(h.AxisDecs);
        SelectColor(r.Color, h.AxisColor);
        SetWholeText(r.FontName, h.AxisFont);
        r.FontName->setFont(QFont(QString::fromStdString(h.AxisFont)));
        // Shown with 3 decimals, and RowsFromForm reads the shown text: 2.12345 comes back as
        // 2.123.
        SetWholeText(r.FontSize, QString::number(h.AxisFontSize, 'f', 3).toStdString());
        SetWholeText(r.Layer, h.AxisLayer);
    }
    for (auto& r : lines) {
        const TLineHeader& h = *r.data;
        SetWholeText(r.name, h.Name);
        SetWholeText(r.Layer, h.Layer);
        r.view->setChecked(h.Visible);
        r.print->setChecked(h.PrintLine);
        SelectColor(r.Color, h.Color);
        // A value a selector cannot show leaves it without a row.
        r.LnType->setCurrentIndex(-1);
        r.LnWidth->setCurrentIndex(-1);
        // Each selector has its own try, so an unknown line type does not keep the width from
        // being selected.
        try {
            r.LnType->SelectLineTypeDescriptor(h.LType);
        } catch (const ESelectorError&) {
        }
        try {
            r.LnWidth->SelectLineWidthDescriptor(h.LWidth);
        } catch (const ESelectorError&) {
        }
    }
    for (auto& r : gen) {
        // A general item mixes both sets of fields: colour and layer are those of the line, while
        // decimals, font and size are the Axis ones.
        const TLineHeader& h = *r.data;
        // The check box carries the item's name as its caption, and its tick stands for Visible,
        // not PrintLine.
        r.print->setText(QString::fromStdString(h.Name));
        r.print->setChecked(h.Visible);
        r.Decs->setValue(h.AxisDecs);
        SelectColor(r.Color, h.Color);
        SetWholeText(r.FontName, h.AxisFont);
        SetWholeText(r.FontSize, QString::number(h.AxisFontSize, 'f', 3).toStdString());
        SetWholeText(r.Layer, h.Layer);
        // Hidden boxes are filled all the same, since RowsFromForm reads every box whether it
        // shows or not. For code 3 noText is false, so the font stays visible and only the
        // decimals go.
        const bool noText = h.code == 4 || h.code == 2;
        r.Decs->setVisible(!(noText || h.code == 3));
        r.FontButton->setVisible(!noText);
        r.FontName->setVisible(!noText);
        r.FontSize->setVisible(!noText);
    }
}

void RowsFromForm(std::vector<TPrefAxisRow>& axes, std::vector<TPrefLineRow>& lines, std::vector<TPrefGenRow>& gen)
{
    for (auto& r : axes) {
        TLineHeader& h = *r.data;
        // Text boxes have no fallback like the sizes: an emptied title or layer is stored empty.
        h.AxisName = Text(r.Edit);
        h.AxisDecs = r.Decs->value();
        // Index -1 means that RowsToForm found no entry for the style's colour and none was chosen
        // since.
        if (r.Color->currentIndex() >= 0)
            h.AxisColor = r.Color->GetSelectedColorDescriptor();
        h.AxisFont = Text(r.FontName);
        ReadSize(r.FontSize, h.AxisFontSize);
        h.AxisLayer = Text(r.Layer);
    }
    for (auto& r : lines) {
        TLineHeader& h = *r.data;
        h.Name = Text(r.name);
        h.Layer = Text(r.Layer);
        h.Visible = r.view->isChecked();
        h.PrintLine = r.print->isChecked();
        // A selector that could not show the style's value keeps it.
        if (r.Color->currentIndex() >= 0)
            h.Color = r.Color->GetSelectedColorDescriptor();
        if (r.LnType->currentIndex() >= 0)
            h.LType = r.LnType->GetSelectedLineTypeDescriptor();
        if (r.LnWidth->currentIndex() >= 0)
            h.LWidth = r.LnWidth->GetSelectedLineWidthDescriptor();
    }
    for (auto& r : gen) {
        TLineHeader& h = *r.data;
        // The name is not written back, as a check box's caption cannot be edited.
        h.Visible = r.print->isChecked();
        h.AxisDecs = r.Decs->value();
        if (r.Color->currentIndex() >= 0)
            h.Color = r.Color->GetSelectedColorDescriptor();
        h.AxisFont = Text(r.FontName);
        ReadSize(r.FontSize, h.AxisFontSize);
        h.Layer = Text(r.Layer);
    }
}

}  // namespace vialtro
