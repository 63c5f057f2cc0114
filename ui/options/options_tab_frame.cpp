#include "ui/options/options_tab_frame.h"

#include "ui/options/options_form.h"

#include <QGridLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace vialtro {

TOptionsTabFrame::TOptionsTabFrame(TOptionsForm* Owner)
    : TOptionsFrame(Owner)
{
    resize(550, 397);
    const int margin = static_cast<int>(std::lround(8.0 * logicalDpiX() / 96.0));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setVerticalSpacing(margin);
    tsTabs = new QTabBar(this);
    tsTabs->setObjectName("tsTabs");
    tsTabs->setDrawBase(true);
    tsTabs->setExpanding(false);
    pnFrames = new TTransparentPanel(this);
    pnFrames->setObjectName("FramePanel");
    auto* inner = new QGridLayout(pnFrames);
    inner->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tsTabs, 0, 0);
    layout->addWidget(pnFrames, 1, 0);
    layout->setRowStretch(1, 1);
    connect(tsTabs, &QTabBar::currentChanged, this, [this](int Index) { TabSetTabChange(Index); });
}

void TOptionsTabFrame::PlaceFrame(TOptionsFrame* Frame, const std::string& Text)
{
    const auto& dialogFrames = OwnerForm()->Frames;
    const auto self = std::find(dialogFrames.begin(), dialogFrames.end(), this);
    Frame->setObjectName(QString::fromStdString(Frame->FrameClassName() + "_" +
                                                std::to_string(self - dialogFrames.begin()) + "_" +
                                                std::to_string(Frames.size())));
    Frame->setParent(pnFrames);
    static_cast<QGridLayout*>(pnFrames->layout())->addWidget(Frame, 0, 0);
    Frame->hide();
    Frame->Identifier = Text;
    Frames.push_back(Frame);
    const QSignalBlocker quiet(tsTabs);
    tsTabs->addTab(QString::fromStdString(Text));
    tsTabs->setCurrentIndex(FCurrent);
}

void TOptionsTabFrame::TabSetTabChange(int NewTab)
{
    // Only the page of the selected node speaks in the description line: a
    // tab page initialised while another node is selected leaves it alone.
    const bool selected = OwnerForm()->SelectedFrame() == this;
    if (FCurrent >= 0 && FCurrent < static_cast<int>(Frames.size())) {
        Frames[FCurrent]->hide();
        if (selected)
            OwnerForm()->SetFrameDescription({});
    }
    FCurrent = NewTab < static_cast<int>(Frames.size()) ? NewTab : -1;
    if (FCurrent >= 0) {
        Frames[FCurrent]->show();
        if (selected)
            OwnerForm()->SetFrameDescription(Frames[FCurrent]->GetFrameDescription());
    }
}

void TOptionsTabFrame::SelectTab(int Index)
{
    if (Index == tsTabs->currentIndex() && Index == FCurrent)
        return;
    if (Index == tsTabs->currentIndex())
        TabSetTabChange(Index);
    else
        tsTabs->setCurrentIndex(Index);
}

void TOptionsTabFrame::CreateFrames()
{
    if (FOnCreateFrames)
        FOnCreateFrames(*this);
}

void TOptionsTabFrame::Initialize()
{
    CreateFrames();
    for (TOptionsFrame* f : Frames)
        f->Initialize();
    if (!Frames.empty())
        SelectTab(0);
}

void TOptionsTabFrame::Finalize()
{
    for (TOptionsFrame* f : Frames)
        f->Finalize();
    SelectTab(-1);
}

QWidget* TOptionsTabFrame::FindInvalidControl()
{
    for (size_t i = 0; i < Frames.size(); ++i)
        if (QWidget* bad = Frames[i]->FindInvalidControl()) {
            SelectTab(static_cast<int>(i));
            return bad;
        }
    return nullptr;
}

void TOptionsTabFrame::ReadFromFrame()
{
    for (TOptionsFrame* f : Frames)
        f->ReadFromFrame();
}

void TOptionsTabFrame::WriteToFrame()
{
    for (TOptionsFrame* f : Frames)
        f->WriteToFrame();
}

void TOptionsTabFrame::UpdateFrameControlState()
{
    for (TOptionsFrame* f : Frames)
        f->UpdateFrameControlState();
}

void TOptionsTabFrame::OnCommit()
{
    for (TOptionsFrame* f : Frames)
        f->OnCommit();
}

std::string TOptionsTabFrame::GetFrameDescription() const
{
    return FCurrent >= 0 ? Frames[FCurrent]->GetFrameDescription() : std::string();
}

std::string TOptionsTabFrame::GetActiveSection() const
{
    return FCurrent >= 0 ? Frames[FCurrent]->Identifier : std::string();
}

void TOptionsTabFrame::SetActiveSection(std::string Identifiers)
{
    if (Identifiers.empty())
        return;
    const std::string first = NextSectionIdentifier(Identifiers);
    for (size_t i = 0; i < Frames.size(); ++i)
        if (SameSectionIdentifier(Frames[i]->Identifier, first)) {
            SelectTab(static_cast<int>(i));
            return;
        }
    SelectTab(Frames.empty() ? -1 : 0);
}

}  // namespace vialtro
