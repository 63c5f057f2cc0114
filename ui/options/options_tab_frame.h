#pragma once
// TOptionsTabFrame: a page that holds several pages behind tabs. Its
// sub-pages belong to the dialog like every page but are not in the dialog's
// list: the dialog reaches them through their tab page, which passes every
// operation on to them in tab order.
// The sub-pages lie in a TTransparentPanel, which paints only the area no
// visible sub-page covers.
#include "ui/docking/dock_panel.h"
#include "ui/options/options_frame.h"

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class QTabBar;

namespace vialtro {

class TOptionsTabFrame : public TOptionsFrame {
    Q_OBJECT
public:
    explicit TOptionsTabFrame(TOptionsForm* Owner);

    QTabBar* tsTabs = nullptr;
    TTransparentPanel* pnFrames = nullptr;
    // The sub-pages in tab order (not owned).
    std::vector<TOptionsFrame*> Frames;
    // Builds the sub-pages when the tab page is initialised.
    std::function<void(TOptionsTabFrame& TabFrame)> FOnCreateFrames;

    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    void OnCommit() override;
    void Initialize() override;
    void Finalize() override;
    // The first tab's invalid control, with that tab selected.
    QWidget* FindInvalidControl() override;
    void SetActiveSection(std::string Identifiers) override;
    std::string GetActiveSection() const override;
    virtual void CreateFrames();

    // Adds a sub-page of class T behind a new tab captioned Text.
    template <class T>
    T* CreateFrame(const std::string& Text)
    {
        T* frame = new T(OwnerForm());
        PlaceFrame(frame, Text);
        return frame;
    }

    // The current tab, -1 with none.
    int CurrentTab() const { return FCurrent; }
    void SelectTab(int Index);

private:
    void PlaceFrame(TOptionsFrame* Frame, const std::string& Text);
    void TabSetTabChange(int NewTab);
    int FCurrent = -1;
};

}  // namespace vialtro
