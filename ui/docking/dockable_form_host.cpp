#include "ui/docking/dockable_form_host.h"

#include "core/translate.h"

#include <QPainter>

namespace vialtro {

TDockableFormHost::TDockableFormHost(QWidget* Parent) : TDockableForm(Parent)
{
    setObjectName("DockableFormHost");
    setWindowTitle(QString::fromStdString(TranslateText("DockableFormHost")));
    resize(280, 340);
    DockGroup = 2;
    DockGroupSet = {2};
}

TDockableFormHost::~TDockableFormHost() = default;

THostedControlPair* TDockableFormHost::GetHostedControlPairByControlOwner(const TDockableForm* ControlOwner) const
{
    for (const auto& p : FPairs)
        if (p->ControlOwner == ControlOwner)
            return p.get();
    return nullptr;
}

THostedControlPair* TDockableFormHost::GetHostedControlPairByControl(const TDockableFormBase* Control) const
{
    for (const auto& p : FPairs)
        if (p->Control == Control)
            return p.get();
    return nullptr;
}

THostedControlPair& TDockableFormHost::AddHostedControlPair(TDockableForm* ControlOwner, TDockableFormBase* Control)
{
    FPairs.push_back(std::make_unique<THostedControlPair>(THostedControlPair{ControlOwner, Control}));
    if (Control) {
        Control->setParent(this);
        Control->setGeometry(rect());
        Control->hide();
    }
    return *FPairs.back();
}

void TDockableFormHost::RemoveHostedControlPair(THostedControlPair* Pair)
{
    if (!Pair)
        return;
    if (Pair->Control && !Pair->Control->isHidden())
        SetActiveHostedControlPair(nullptr);
    if (FActive == Pair)
        FActive = nullptr;
    FPairs.erase(std::remove_if(FPairs.begin(), FPairs.end(), [&](const auto& p) { return p.get() == Pair; }),
                 FPairs.end());
}

void TDockableFormHost::SetActiveHostedControlPair(THostedControlPair* Pair)
{
    for (const auto& p : FPairs)
        if (p.get() != Pair && p->Control)
            p->Control->hide();
    FActive = Pair;
    if (Pair && Pair->Control) {
        Pair->Control->setGeometry(rect());
        Pair->Control->show();
        setWindowTitle(Pair->Control->windowTitle());
    } else {
        setWindowTitle(QString::fromStdString(TranslateText("Κενό#Empty#")));
    }
    if (IDockFormSite* site = HostSite())
        site->InvalidateSiteRect(site->SiteWidget()->rect());
}

void TDockableFormHost::DragStarts()
{
    for (const auto& p : FPairs)
        if (p->Control)
            p->Control->HostDockStart();
}

void TDockableFormHost::DragEnds()
{
    for (const auto& p : FPairs)
        if (p->Control)
            p->Control->HostDockEnd();
}

void TDockableFormHost::DockingStarts()
{
    for (const auto& p : FPairs)
        if (p->Control)
            p->Control->DockStart();
}

void TDockableFormHost::DockingEnds()
{
    for (const auto& p : FPairs)
        if (p->Control)
            p->Control->DockEnd();
}

void TDockableFormHost::resizeEvent(QResizeEvent*)
{
    for (const auto& p : FPairs)
        if (p->Control)
            p->Control->setGeometry(rect());
}

void TDockableFormHost::paintEvent(QPaintEvent*)
{
    // Only what no visible panel covers is filled.
    QPainter painter(this);
    QRegion rest(rect());
    for (const auto& p : FPairs)
        if (p->Control && !p->Control->isHidden())
            rest -= p->Control->geometry();
    painter.setClipRegion(rest);
    painter.fillRect(rect(), palette().button());
}

}  // namespace vialtro
