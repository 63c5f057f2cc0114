#pragma once
// Windows that fit the screen they open on. A dialog taller or wider than
// the available area of its screen (the screen less the desktop's panels)
// is made smaller as it shows and moved inside it, so that its buttons can
// be reached; a page that needs more room than a small screen gives is put
// in a scrolled page, which is as large as the page wherever there is room.
class QScrollArea;
class QWidget;

namespace vialtro {

// Makes the window at most as large as the available area of its screen
// (its frame included) and moves it inside; no smaller than its minimum.
void FitIntoScreen(QWidget& Window);

// From now on every dialog of the program is fitted as it shows.
void InstallScreenFit();

// Page in a scroll area without a frame, of its own size where there is
// room and scrolling where there is not. The area owns the page.
QScrollArea* ScrolledPage(QWidget* Page);

// Makes the window wider by what its widest scrolled page wants beyond the
// room its area asks for, so that the page's rows show without scrolling
// sideways where the screen has room (the screen fit takes off the rest).
void WidenForScrolledPages(QWidget& Window);

}  // namespace vialtro
