/*
 * Draws the start page's three sections and turns clicks on them into the program's commands. A
 * section creates its areas in its constructor and then calls RegisterActiveAreas; on Render it
 * passes a running y by reference down through its areas. Commands are looked up through MainForm
 * when a click arrives, so they may be set after the page is built, and an unset command does
 * nothing. Loading a project is a state of the recent area: ProjectStartLoad picks the entry,
 * LoadingMode tells Render what to draw, and ProjectEndLoad lets go of the entry again.
 */
#include "app/start_page_sections.h"

#include "app/start_page_drawing.h"
#include "core/date_time.h"
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "online/version_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace vialtro::welcome {

namespace {

// "info@" and the site's host without its "www.".
std::string MakerMailAddress()
{
    std::string_view host = MakerWebSite;
    // substr cuts at the end of the host, so one shorter than four characters just compares
    // unequal.
    if (host.substr(0, 4) == "www.")
        host.remove_prefix(4);
    return "info@" + std::string(host);
}

// A row of the shared arrow panel with its caption; Y moves on by 48.
void RenderButtonRow(TArea& Area, TStartPageButton* Panel, TActiveArea* Row, int32_t X, int32_t& Y,
                     const std::string& Caption)
{
    // Without a panel or a registered area only the caption is drawn, but Y still moves on, so the
    // rows below keep their distance.
    if (Panel && Row) {
        // A pressed row moves its panel by 2 scaled pixels right and down, and its clickable
        // bounds with it; the caption stays where it is.
        const int32_t d = Row->Down ? Area.Scale(2) : 0;
        Panel->X = X + d;
        Panel->Y = Y + d;
        // Several rows share the one panel, so the bounds are copied while it stands at this row,
        // and its position and state are set again before it is drawn for the next.
        Row->SetBounds(Panel->X, Panel->Y, Panel->Width, Panel->Height);
        Panel->State = Row->Hit ? TStartPageButton::Hot : TStartPageButton::Enabled;
        Panel->Render();
    }
    TTextStyle style;
    style.Height = 16;
    DrawText(X + (Panel ? Panel->Width : 0) + Area.Scale(8), Y + Area.Scale(24), Caption, style);
    Y += Area.Scale(48);
}

// A label of height 8 at X and a value of height 12 ending at X + Width.
void RenderValueRow(int32_t X, int32_t Y, int32_t Width, const std::string& Label, const std::string& Value)
{
    TTextStyle label;
    label.Height = 8;
    DrawText(X, Y, Label, label);
    TTextStyle value;
    value.Height = 12;
    value.Alignment = polyra::vcalBottomRight;
    DrawText(X + Width, Y, Value, value);
}

// Calling an empty std::function throws std::bad_function_call; commands the program does not
// offer are left empty and end here.
void Call(const std::function<void()>& F)
{
    if (F)
        F();
}

}  // namespace

// Fills lines greedily. Only ' ' separates words and empty words are dropped, so a run of blanks
// counts as one. Width must measure in the unit of ColumnWidth. An empty paragraph gives one
// empty, unbroken line, so the result always holds at least one line.
std::vector<TJustifiedLine> JustifyParagraph(const std::string& Paragraph, double ColumnWidth,
                                             const std::function<double(const std::string&)>& Width)
{
    std::vector<std::string> words;
    {
        std::string word;
        std::istringstream in(Paragraph);
        while (std::getline(in, word, ' '))
            if (!word.empty())
                words.push_back(word);
    }
    std::vector<TJustifiedLine> lines;
    auto addLine = [&](std::string Text, bool Broken) {
        // The word loop leaves one blank after the last word; it goes before measuring, or it
        // would count as a gap to stretch.
        if (!Text.empty() && Text.back() == ' ')
            Text.pop_back();
        TJustifiedLine line{Text, Broken, 0};
        const auto blanks = std::count(Text.begin(), Text.end(), ' ');
        if (blanks > 0 && Broken) {
            // In a column of 256, a text of width 226 with 5 blanks leaves 30, so 6 a blank. A
            // text of width 156 would need 20 a blank, which is over 12, so it keeps 0 and stays
            // left-aligned.
            const double free = std::max(0.0, ColumnWidth - Width(Text)) / static_cast<double>(blanks);
            if (free <= 12)
                line.ExtraPerBlank = free;
        }
        lines.push_back(std::move(line));
    };
    std::string line;
    for (size_t i = 0; i < words.size(); ++i) {
        const bool last = i + 1 == words.size();
        // Measured with the blanks between the words but none after the new one, so a word that
        // just fits is not sent to the next line for a trailing blank.
        if (Width(line + words[i]) > ColumnWidth) {
            if (line.empty()) {
                // A word wider than the whole column stands alone on its line.
                if (last) {
                    // The last word is left in line for the addLine after the loop. Added here, it
                    // would be marked as broken and followed by an empty line.
                    line = words[i];
                    break;
                }
                addLine(words[i], true);
                continue;
            }
            // A line with text has taken at least one word, so i is 1 or more and the step back
            // below cannot wrap. On the next pass the line is empty, and the word is then placed
            // in any case.
            addLine(line, true);
            line.clear();
            --i;  // the word is tried again on the new line
            continue;
        }
        line += words[i];
        if (!last)
            line += ' ';
    }
    // The paragraph's end is passed as unbroken, so it is never stretched.
    addLine(line, false);
    return lines;
}

// ---- areas ------------------------------------------------------------------------

THelpArea::THelpArea(TSection* AOwner) : TArea(AOwner)
{
    Heading.Width = Scale(256);
    Heading.Text = TranslateText("Βοήθεια");
}

std::pair<int32_t, int32_t> THelpArea::GetSize() const
{
    // The 120 covers what Render draws below the heading: a gap of 16 and two rows of 48, 112 in
    // all. A further row needs a larger reserve.
    return {Heading.Width, Heading.GetSize().second + Scale(120)};
}

void THelpArea::RegisterActiveAreas()
{
    // The conditional yields a copy of the command, taken when the click comes. Until this method
    // has run the area pointers are null and RenderButtonRow draws captions only.
    arQuickStart = RegisterActiveArea([this](TActiveArea*) { Call(MainForm ? MainForm->QuickStart : nullptr); },
                                      nullptr);
    arScreencasts = RegisterActiveArea(
        [this](TActiveArea*) { Call(MainForm ? MainForm->TrainingVideos : nullptr); }, nullptr);
}

void THelpArea::Render(int32_t X, int32_t& Y)
{
    TArea::Render(X, Y);
    Y += Scale(16);
    RenderButtonRow(*this, pnOpenLink, arQuickStart, X, Y, TranslateText("Οδηγός έναρξης"));
    RenderButtonRow(*this, pnOpenLink, arScreencasts, X, Y, TranslateText("Εκπαιδευτικά video"));
}

TExamplesArea::TExamplesArea(TSection* AOwner) : TArea(AOwner), Files(this)
{
    Heading.Width = Scale(256);
    Heading.Text = TranslateText("Παραδείγματα");
    Files.Scalable = false;
    Files.ShowFileDate = false;
    Files.TextSpacingFilename = Scale(8);
    Files.TextHeightFilename = 8;
    // The handler holds this and reads MainForm at the click, so a list without commands ignores
    // the choice of a file.
    Files.OnFileLoad = [this](const std::filesystem::path& f) {
        if (MainForm && MainForm->LoadFile)
            MainForm->LoadFile(f);
    };
}

std::pair<int32_t, int32_t> TExamplesArea::GetSize() const
{
    return {Heading.Width, Heading.GetSize().second + Scale(120)};
}

void TExamplesArea::RegisterActiveAreas() { Files.RegisterActiveAreas(); }

void TExamplesArea::Render(int32_t X, int32_t& Y)
{
    TArea::Render(X, Y);
    Y += Scale(24);
    // The list gets the width of the section less 24, not the heading's 256.
    Files.RenderList(X, Y, Owner->Width - Scale(24));
}

// The button takes its size and scale from the owner here, once, so the owner must already carry
// its ScaleFactor; the sections pass it to TSection before they create areas.
TInstallationArea::TInstallationArea(TSection* AOwner)
    : TArea(AOwner),
      pnCheckForUpdates(Scale(96), Scale(32), Scale(16), AOwner->ScaleFactor, TStartPageButton::Orange,
                        TStartPageButton::Text)
{
    Heading.Width = Scale(256);
    Heading.Text = TranslateText("Εγκατάσταση");
    pnCheckForUpdates.Caption = TranslateText("Έλεγχος");
    pnCheckForUpdates.TextSize = 12;
}

std::pair<int32_t, int32_t> TInstallationArea::GetSize() const
{
    return {Heading.Width, Heading.GetSize().second + 152};
}

void TInstallationArea::RegisterActiveAreas()
{
    // Registered even if the program has no version check, as MainForm is not known yet; Render
    // hides the area in that case.
    arCheckForUpdates = RegisterActiveArea(
        [this](TActiveArea*) { Call(MainForm ? MainForm->CheckForUpdates : nullptr); }, nullptr);
}

void TInstallationArea::Render(int32_t X, int32_t& Y)
{
    TArea::Render(X, Y);
    Y += Scale(24);
    RenderValueRow(X, Y + Scale(24), Heading.Width, TranslateText("Έκδοση"), ProgramVersionText());
    Y += Scale(72);

    // Built again at each drawing, because the message may have changed and the age of the last
    // check grows while the page is open.
    VersionCheckText.clear();
    // A message of the check itself comes first, then the age of the last check. A
    // LastCheckedVersion of zero or less counts as never checked.
    const std::string last = MainForm && MainForm->VersionCheckText ? MainForm->VersionCheckText() : std::string();
    if (!last.empty())
        VersionCheckText.push_back(last);
    else if (LastCheckedVersion > 0)
        VersionCheckText.push_back(TranslateText("Ο τελευταίος έλεγχος για νέα έκδοση έγινε") + " " +
                                   AgeText(DateTimeNow() - LastCheckedVersion) + ".");
    else
        VersionCheckText.push_back(TranslateText("Δεν έχει γίνει έλεγχος για νέα έκδοση") + ".");

    TTextStyle style;
    style.Height = 8;
    auto width = [&](const std::string& t) { return TextWidth(t, style); };
    // A line steps by its height of 8 plus 8, so 16. If "M" has no width, which means that text
    // cannot be measured, the step is 8.
    const double lineStep = std::lround(TextWidth("M", style) > 0 ? style.Height : 0) + 8;
    for (const std::string& paragraph : VersionCheckText) {
        for (const TJustifiedLine& line : JustifyParagraph(paragraph, Heading.Width, width)) {
            if (line.ExtraPerBlank > 0) {
                // The free width spread over the blanks: word by word.
                double x = X;
                std::istringstream words(line.Text);
                std::string word;
                // Blanks are not drawn but skipped over: a blank of width 3 with 6 extra moves x
                // by 9. x is a double, so the fractions are not rounded off word by word and the
                // line ends at the column's edge.
                const double blank = width(" ") + line.ExtraPerBlank;
                while (std::getline(words, word, ' ')) {
                    DrawText(x, Y, word, style);
                    x += width(word) + blank;
                }
            } else {
                DrawText(X, Y, line.Text, style);
            }
            Y += static_cast<int32_t>(lineStep);
        }
    }
    Y += Scale(24);
    if (arCheckForUpdates) {
        if (MainForm && MainForm->CheckForUpdates) {
            const int32_t d = arCheckForUpdates->Down ? Scale(2) : 0;
            // Right-aligned under the heading: at scale 1 the button of 96 starts at X + 160. As
            // in the arrow rows, the shift of a pressed button moves the bounds too.
            pnCheckForUpdates.X = X + Heading.Width - pnCheckForUpdates.Width + d;
            pnCheckForUpdates.Y = Y + d;
            // Set again at each drawing, because an earlier one without the command may have
            // hidden the area.
            arCheckForUpdates->Visible = true;
            arCheckForUpdates->SetBounds(pnCheckForUpdates.X, pnCheckForUpdates.Y, pnCheckForUpdates.Width,
                                         pnCheckForUpdates.Height);
            pnCheckForUpdates.State = arCheckForUpdates->Hit ? TStartPageButton::Hot : TStartPageButton::Enabled;
            pnCheckForUpdates.Render();
        } else {
            // No version check in this program: no button to press.
            arCheckForUpdates->Visible = false;
        }
    }
    // Y moves on whether or not the button was drawn, so what follows does not jump.
    Y += Scale(24);
}

TContactArea::TContactArea(TSection* AOwner) : TArea(AOwner)
{
    Heading.Width = Scale(256);
    Heading.Text = TranslateText("Επικοινωνία");
}

std::pair<int32_t, int32_t> TContactArea::GetSize() const
{
    return {Heading.Width, Heading.GetSize().second + Scale(72)};
}

// The three steps of 24 make up the 72 that GetSize reserves below the heading.
void TContactArea::Render(int32_t X, int32_t& Y)
{
    TArea::Render(X, Y);
    Y += Scale(24);
    RenderValueRow(X, Y, Heading.Width, TranslateText("Ιστοσελίδα"), std::string(MakerWebSite));
    Y += Scale(24);
    RenderValueRow(X, Y, Heading.Width, "E-mail", MakerMailAddress());
    Y += Scale(24);
}

TRecentArea::TRecentArea(TSection* AOwner) : TArea(AOwner), Files(this)
{
    Heading.Width = Scale(256);
    Heading.Text = TranslateText("Πρόσφατα Έργα");
    Files.TextSpacingFilename = 12;
    Files.TextHeightFilename = 12;
    Files.TextSpacingFileDate = 8;
    Files.TextHeightFileDate = 8;
    Files.ShowFullFilename = true;
    Files.OnFileLoad = [this](const std::filesystem::path& f) {
        if (MainForm && MainForm->LoadFile)
            MainForm->LoadFile(f);
    };
}

TRecentArea::~TRecentArea() = default;

std::pair<int32_t, int32_t> TRecentArea::GetSize() const
{
    // The reserve is fixed and does not follow the list; TProjectsSection places what comes below
    // by Files.Height instead.
    return {Heading.Width, Heading.GetSize().second + Scale(120)};
}

void TRecentArea::RegisterActiveAreas() { Files.RegisterActiveAreas(); }

void TRecentArea::Render(int32_t X, int32_t& Y)
{
    TArea::Render(X, Y);
    Y += Scale(24);
    // Handed over before the mode is looked at, so the loading drawings work with the entry of the
    // latest ProjectStartLoad, or with null when there is none.
    Files.LoadingEntry = LoadingEntry;
    // 0 draws the list, 1 the start of a load, and any other value the load in progress.
    // ProjectStartLoad and ProjectEndLoad do not touch the mode; whoever runs the load sets it.
    switch (LoadingMode) {
    case 0: Files.RenderList(X, Y, MaxWidth); break;
    case 1: Files.RenderStartLoad(X, Y, MaxWidth); break;
    default: Files.RenderLoad(); break;
    }
}

// Points LoadingEntry either at the list's own entry for the file or, for a file that is not
// listed, at a temporary one kept in FLocalEntry. It stays null when the file is not a regular
// file, and the heading changes all the same.
void TRecentArea::ProjectStartLoad(const std::filesystem::path& FileName)
{
    if (TFileEntry* found = Files.Find(FileName)) {
        LoadingEntry = found;
        LoadingEntryLocal = false;
    } else {
        LoadingEntryLocal = true;
        // LoadingEntry may point at the old local entry, so both are dropped together before a new
        // one is tried.
        FLocalEntry.reset();
        LoadingEntry = nullptr;
        std::error_code ec;
        // The overload with an error code does not throw: a path that cannot be examined counts as
        // no file.
        if (std::filesystem::is_regular_file(FileName, ec)) {
            FLocalEntry = std::make_unique<TFileEntry>();
            FLocalEntry->Filename = FileName;
            FLocalEntry->ReadDate();
            FLocalEntry->ReadThumbnail();
            LoadingEntry = FLocalEntry.get();
        }
    }
    Files.LoadingText.clear();
    Files.LoadingProgress = 0;
    Heading.Text = TranslateText("Ανάγνωση");
}

void TRecentArea::ProjectEndLoad()
{
    Heading.Text = TranslateText("Πρόσφατα Έργα");
    FLocalEntry.reset();
    LoadingEntry = nullptr;
    LoadingEntryLocal = false;
    // Cleared here and not left to the next Render, because the list may still point at the local
    // entry freed above.
    Files.LoadingEntry = nullptr;
}

TOtherOptionsArea::TOtherOptionsArea(TSection* AOwner) : TArea(AOwner)
{
    Heading.Width = Scale(256);
    Heading.Text = TranslateText("Άλλες Επιλογές");
}

std::pair<int32_t, int32_t> TOtherOptionsArea::GetSize() const
{
    return {Heading.Width, Heading.GetSize().second + Scale(120)};
}

void TOtherOptionsArea::RegisterActiveAreas()
{
    arCreateProject = RegisterActiveArea(
        [this](TActiveArea*) { Call(MainForm ? MainForm->NewProject : nullptr); }, nullptr);
    arOpenProject = RegisterActiveArea(
        [this](TActiveArea*) { Call(MainForm ? MainForm->OpenProject : nullptr); }, nullptr);
}

void TOtherOptionsArea::Render(int32_t X, int32_t& Y)
{
    TArea::Render(X, Y);
    Y += Scale(16);
    RenderButtonRow(*this, pnOpenLink, arCreateProject, X, Y, TranslateText("Δημιουργία νέου έργου"));
    RenderButtonRow(*this, pnOpenLink, arOpenProject, X, Y, TranslateText("Άνοιγμα προϋπάρχοντος έργου"));
}

// ---- sections ----------------------------------------------------------------------

THowToStartSection::THowToStartSection(double AScale) : TSection(AScale)
{
    Heading.Caption = TranslateText("Για Να Ξεκινήσετε");
    Help = NewArea<THelpArea>();
    Examples = NewArea<TExamplesArea>();
    // Comes after both NewArea calls, so the areas exist when their active areas are registered.
    RegisterActiveAreas();
}

void THowToStartSection::Render()
{
    TSection::Render();
    int32_t y = Top + Heading.Height + Scale(16);
    const int32_t x = Left + Scale(32);
    Help->Render(x, y);
    y += Scale(24);
    Examples->Render(x, y);
}

TInformationSection::TInformationSection(double AScale) : TSection(AScale)
{
    Heading.Caption = TranslateText("Πληροφορίες");
    Installation = NewArea<TInstallationArea>();
    Contact = NewArea<TContactArea>();
    RegisterActiveAreas();
}

void TInformationSection::Render()
{
    TSection::Render();
    int32_t y = Top + Heading.Height + Scale(16);
    const int32_t x = Left + Scale(32);
    Installation->Render(x, y);
    y += Scale(24);
    Contact->Render(x, y);
}

TProjectsSection::TProjectsSection(double AScale) : TSection(AScale)
{
    Heading.Caption = TranslateText("Έργα");
    Recent = NewArea<TRecentArea>();
    OtherOptions = NewArea<TOtherOptionsArea>();
    RegisterActiveAreas();
}

void TProjectsSection::Render()
{
    TSection::Render();
    int32_t y = Top + Heading.Height + Scale(16);
    const int32_t x = Left + Scale(32);
    // Must be set before Recent is drawn, as the list is laid out with it; this way it follows the
    // section's present width.
    Recent->MaxWidth = Width - Scale(32);
    Recent->Render(x, y);
    // The other options hang below the list by its Height, so they move when the list grows or
    // shrinks.
    y += Recent->Files.Height + Scale(16);
    if (OtherOptionsVisible)
        OtherOptions->Render(x, y);
}

// Asks both areas even if the first reports a change. DoPicking stands to the left of || for that
// reason: with changed in front, the second area would be skipped and could keep an outdated
// hover.
bool TProjectsSection::DoPicking(int32_t X, int32_t Y, TActiveArea*& ActiveArea)
{
    bool changed = Recent->DoPicking(X, Y, ActiveArea);
    // The hidden other options can be neither hovered nor clicked.
    if (OtherOptionsVisible)
        changed = OtherOptions->DoPicking(X, Y, ActiveArea) || changed;
    return changed;
}

}  // namespace vialtro::welcome
