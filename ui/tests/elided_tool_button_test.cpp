#include "ui/elided_tool_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QToolBar>

using namespace vialtro;


// A plain tool button narrower than its caption centred the caption and cut
// it at both ends ("ός άξονας, Έδαφος μ" for "Κεντρικός άξονας, Έδαφος
// μελέτης"): the caption keeps its start and ends in an ellipsis.
TEST(ElidedToolButton, ANarrowButtonShowsItsCaptionsStartAndAnEllipsisNotAMiddleCut)
{
    QToolBar bar;
    QMenu menu;
    auto* button = new TElidedToolButton(&bar);
    button->setMenu(&menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QString caption = QString::fromUtf8("Κεντρικός άξονας, Έδαφος μελέτης");
    button->setText(caption);
    bar.addWidget(button);
    bar.show();
    QApplication::processEvents();

    const QSize whole = button->sizeHint();
    struct Case {
        int Width;
        bool Whole;
    } cases[] = {{whole.width(), true}, {whole.width() + 40, true}, {button->fontMetrics().horizontalAdvance(caption) / 2, false}, {70, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        button->resize(c.Width, whole.height());
        const QString shown = button->ShownText();
        if (c.Whole) {
            EXPECT_EQ(shown, caption);
            continue;
        }
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(caption.startsWith(shown.left(shown.size() - 1))) << shown.toStdString();
        // Painted, it ends inside the button's part, before the arrow.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(shown), c.Width - 12);
    }
    EXPECT_EQ(button->text(), caption) << "the caption itself stays whole";
    EXPECT_EQ(button->sizeHint(), whole);
}
