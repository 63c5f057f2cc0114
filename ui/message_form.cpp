#include "ui/message_form.h"

#include "core/folders.h"
#include "core/outside_programs.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>

namespace vialtro {

namespace {

constexpr int ButtonPositions = 12;

// The caption widths measured so far, one per button position (0: not yet).
std::array<int, ButtonPositions>& MeasuredWidths()
{
    static std::array<int, ButtonPositions> widths{};
    return widths;
}

// n * numerator / denominator, rounded.
int MulDiv(int n, int numerator, int denominator)
{
    return denominator == 0 ? 0 : static_cast<int>(std::lround(static_cast<double>(n) * numerator / denominator));
}

QStyle::StandardPixmap KindIcon(TMsgKind kind, bool& has)
{
    has = true;
    switch (kind) {
    case TMsgKind::Warning: return QStyle::SP_MessageBoxWarning;
    case TMsgKind::Error: return QStyle::SP_MessageBoxCritical;
    case TMsgKind::Information: return QStyle::SP_MessageBoxInformation;
    case TMsgKind::Confirmation: return QStyle::SP_MessageBoxQuestion;
    case TMsgKind::Custom: break;
    }
    has = false;
    return QStyle::SP_MessageBoxInformation;
}

QSize PrimaryScreenSize()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->size();
    return {1024, 768};
}

}  // namespace

void ForgetMeasuredButtonWidths() { MeasuredWidths().fill(0); }

TMessageLayout LayoutMessageDialog(const TMessageMetrics& m)
{
    TMessageLayout l;
    const int hMargin = MulDiv(8, m.CharWidth, 4), vMargin = MulDiv(8, m.CharHeight, 8);
    const int hSpacing = MulDiv(10, m.CharWidth, 4), vSpacing = MulDiv(10, m.CharHeight, 8);
    l.ButtonWidth = std::max(MulDiv(50, m.CharWidth, 4), m.WidestCaption);
    l.ButtonHeight = MulDiv(14, m.CharHeight, 8);
    l.ButtonSpacing = MulDiv(4, m.CharWidth, 4);

    int iconTextWidth = m.TextWidth, iconTextHeight = m.TextHeight;
    if (m.HasIcon) {
        iconTextWidth = m.TextWidth + hSpacing + 32;
        iconTextHeight = std::max(m.TextHeight, 32);
    }
    const int groupWidth =
        m.ButtonCount > 0 ? m.ButtonCount * l.ButtonWidth + (m.ButtonCount - 1) * l.ButtonSpacing : 0;
    l.ClientWidth = std::max(iconTextWidth, groupWidth) + 2 * hMargin;
    l.ClientHeight = iconTextHeight + l.ButtonHeight + vSpacing + 2 * vMargin;
    l.Left = m.ScreenWidth / 2 - l.ClientWidth / 2;
    l.Top = m.ScreenHeight / 2 - l.ClientHeight / 2;

    l.IconLeft = hMargin;
    l.IconTop = vMargin;
    l.TextLeft = hMargin + (iconTextWidth - m.TextWidth);
    l.TextTop = vMargin;
    if (m.RightToLeft)
        l.TextLeft = l.ClientWidth - l.TextLeft - m.TextWidth;
    l.ButtonLeft = (l.ClientWidth - groupWidth) / 2;
    l.ButtonTop = vMargin + iconTextHeight + vSpacing;
    return l;
}

TMessageForm::TMessageForm(QWidget* owner) : QDialog(owner)
{
    setFont(QApplication::font("QMessageBox"));
}

void TMessageForm::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C) {
        QApplication::beep();
        QGuiApplication::clipboard()->setText(QString::fromStdString(CopyText()));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc presses the cancel button, when the set has one.
        if (CancelResult >= 0)
            done(CancelResult);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMessageForm::reject() { done(mrCancel); }

std::string TMessageForm::CopyText() const
{
    std::vector<std::string> captions;
    for (const QPushButton* b : Buttons)
        captions.push_back(b->text().toStdString());
    std::string text = Message ? Message->text().toStdString() : std::string();
    for (int i = 0; List && i < List->count(); ++i)
        text += "\n" + List->item(i)->text().toStdString();
    return MessageCopyText(windowTitle().toStdString(), text, captions);
}

std::unique_ptr<TMessageForm> BuildMessageDialog(const std::string& text, TMsgKind kind, TMsgButtons buttons,
                                                 int defaultPosition, const std::vector<std::string>& list)
{
    auto form = std::make_unique<TMessageForm>();
    form->setLayoutDirection(QApplication::layoutDirection());
    form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
    if (kind == TMsgKind::Custom)
        form->setWindowTitle(QString::fromStdString(ProgramTitle));

    const QFontMetrics fm(form->font());
    static const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    TMessageMetrics m;
    m.CharWidth = fm.horizontalAdvance(letters) / 52;
    m.CharHeight = fm.height();

    // The captions afresh, each measured once a run.
    std::vector<int> positions;
    for (int pos = 0; pos < ButtonPositions; ++pos) {
        if (!HasButton(buttons, static_cast<TMsgButton>(pos)))
            continue;
        positions.push_back(pos);
        int& width = MeasuredWidths()[static_cast<size_t>(pos)];
        if (width == 0)
            width = fm.horizontalAdvance(QString::fromStdString(ButtonCaption(static_cast<TMsgButton>(pos)))) + 8;
        m.WidestCaption = std::max(m.WidestCaption, width);
    }
    m.ButtonCount = static_cast<int>(positions.size());

    const QSize screen = PrimaryScreenSize();
    m.ScreenWidth = screen.width();
    m.ScreenHeight = screen.height();
    // A translated text breaks its lines with carriage returns ("#13"),
    // which Qt's text layout reads as blanks.
    QString message = QString::fromStdString(text);
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QRect textRect = fm.boundingRect(QRect(0, 0, screen.width() / 2, 0),
                                           Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignLeft, message);
    m.TextWidth = textRect.width();
    m.TextHeight = textRect.height();
    // The list below the text: as wide as its widest line (within half the
    // screen), at most ListRows rows high.
    int listGap = 0, listHeight = 0;
    if (!list.empty()) {
        form->List = new QListWidget(form.get());
        form->List->setObjectName("List");
        form->List->setSelectionMode(QAbstractItemView::NoSelection);
        form->List->setFocusPolicy(Qt::NoFocus);
        int widest = 0;
        for (const std::string& line : list) {
            const QString row = QString::fromStdString(line);
            form->List->addItem(row);
            widest = std::max(widest, fm.horizontalAdvance(row));
        }
        const int frame = 2 * form->List->frameWidth();
        const int bar = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, form->List);
        const int row = std::max(form->List->sizeHintForRow(0), fm.height());
        const int rows = std::min(static_cast<int>(list.size()), ListRows);
        listGap = m.CharHeight;
        listHeight = rows * row + frame;
        m.TextWidth = std::max(m.TextWidth, std::min(widest + frame + bar + 2 * m.CharWidth, screen.width() / 2));
        // A line wider than the list scrolls sideways: the bar along the
        // bottom takes a row's place, so the list is that much higher.
        if (widest + frame + bar + 2 * m.CharWidth > m.TextWidth)
            listHeight += bar;
        m.TextHeight += listGap + listHeight;
    }
    bool hasIcon = false;
    const QStyle::StandardPixmap icon = KindIcon(kind, hasIcon);
    m.HasIcon = hasIcon;
    m.RightToLeft = QApplication::layoutDirection() == Qt::RightToLeft;
    const TMessageLayout l = LayoutMessageDialog(m);

    form->setFixedSize(l.ClientWidth, l.ClientHeight);
    form->move(l.Left, l.Top);
    if (hasIcon) {
        auto* image = new QLabel(form.get());
        image->setObjectName("Image");
        image->setPixmap(form->style()->standardIcon(icon, nullptr, form.get()).pixmap(32, 32));
        image->setGeometry(l.IconLeft, l.IconTop, 32, 32);
    }
    form->Message = new QLabel(message, form.get());
    form->Message->setObjectName("Message");
    form->Message->setWordWrap(true);
    form->Message->setTextFormat(Qt::PlainText);
    form->Message->setGeometry(l.TextLeft, l.TextTop, m.TextWidth, m.TextHeight - listGap - listHeight);
    if (form->List) {
        form->List->setGeometry(l.TextLeft, l.TextTop + m.TextHeight - listHeight, m.TextWidth, listHeight);
        form->List->raise();
    }

    const int defaultPos = defaultPosition >= 0 ? defaultPosition : AutomaticDefaultPosition(buttons);
    const int cancelPos = CancelButtonPosition(buttons);
    form->CancelResult = cancelPos >= 0 ? ButtonResult(static_cast<TMsgButton>(cancelPos)) : -1;
    int x = l.ButtonLeft;
    TMessageForm* dialog = form.get();
    for (int pos : positions) {
        const auto b = static_cast<TMsgButton>(pos);
        auto* button = new QPushButton(QString::fromStdString(ButtonCaption(b)), dialog);
        button->setObjectName(ButtonName(b));
        button->setAutoDefault(false);
        button->setGeometry(x, l.ButtonTop, l.ButtonWidth, l.ButtonHeight);
        x += l.ButtonWidth + l.ButtonSpacing;
        if (pos == defaultPos) {
            button->setDefault(true);
            button->setFocus();
        }
        if (b == TMsgButton::Help) {
            QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { ShowHelpTopic(dialog->HelpContext); });
        } else {
            const int result = ButtonResult(b);
            QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
        }
        dialog->Buttons.push_back(button);
    }
    return form;
}

int ShowMessageDialog(const TMessageRequest& request)
{
    std::unique_ptr<TMessageForm> form =
        BuildMessageDialog(request.Text, request.Kind, request.Buttons, request.DefaultPosition, request.List);
    form->setWindowTitle(
        QString::fromStdString(request.Caption.empty() ? MessageKindCaption(request.Kind) : request.Caption));
    form->HelpContext = request.HelpContext;
    return form->exec();
}

}  // namespace vialtro
