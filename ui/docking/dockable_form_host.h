#pragma once
// One tool window (the quick settings, the section controls) that holds a
// panel per work window and shows only the panel of the active one. Work
// windows add their pair (themselves, their panel) when they initialise,
// make it active when they are activated, and remove it when they go.
#include "ui/docking/dockable_form_base.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vialtro {

struct THostedControlPair {
    TDockableForm* ControlOwner = nullptr;  // the work window
    TDockableFormBase* Control = nullptr;  // its panel (not owned)
};

class TDockableFormHost : public TDockableForm {
    Q_OBJECT
public:
    explicit TDockableFormHost(QWidget* Parent = nullptr);
    ~TDockableFormHost() override;

    int32_t HostedControlPairCount() const { return static_cast<int32_t>(FPairs.size()); }
    THostedControlPair& GetHostedControlPair(int32_t Index) { return *FPairs.at(static_cast<size_t>(Index)); }
    THostedControlPair* GetHostedControlPairByControlOwner(const TDockableForm* ControlOwner) const;
    THostedControlPair* GetHostedControlPairByControl(const TDockableFormBase* Control) const;
    // The control is parented to the host, fills it and is hidden.
    THostedControlPair& AddHostedControlPair(TDockableForm* ControlOwner, TDockableFormBase* Control);
    void RemoveHostedControlPair(THostedControlPair* Pair);
    // Shows the pair's control only, with its caption; null shows nothing
    // under the caption "Κενό".
    void SetActiveHostedControlPair(THostedControlPair* Pair);
    THostedControlPair* ActiveHostedControlPair() const { return FActive; }

    void DragStarts() override;
    void DragEnds() override;
    void DockingStarts() override;
    void DockingEnds() override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<std::unique_ptr<THostedControlPair>> FPairs;
    THostedControlPair* FActive = nullptr;
};

}  // namespace vialtro
