#pragma once
// A work window of its own for trying the work-window base: its view is a
// plain 2D camera over a background grid drawn with the engine, and its
// quick-settings panel switches the grid's parts on and off.
#include "ui/quicksettings/quick_settings_form.h"
#include "ui/workwindow/common_form.h"

#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTControl;
}

namespace vialtro {

class TTestWorkForm;

// The test window's view: a camera (origin, pixels per world unit) and the
// grid's switches. Records what the base asked of it.
class TTestWorkView : public ICommonFormView {
public:
    explicit TTestWorkView(TTestWorkForm& Form);
    ~TTestWorkView() override;
    double OriginX = 0, OriginY = 0, Scale = 1;
    bool ShowGrid = true, ShowAxes = true, ShowMajor = true;
    int32_t GridStyle = 0;  // 0 lines, 1 dots
    bool Caching = false;
    bool Idle = true;
    uint32_t HintStamp = 0;
    std::vector<int32_t> Deletes;
    int32_t Changes = 0;

    void ZoomWorld(double Factor) override;
    void MoveWorldPixels(int32_t DX, int32_t DY) override;
    void ChangeWorld() override;
    bool HasContext() const override { return FContext != nullptr; }
    void ResizeContext() override;
    void MakeContextCurrent() override;
    void SetWorldCaching(bool On) override { Caching = On; }
    bool HintsIdle() const override { return Idle; }
    void RestartHintTimer(uint32_t Tick) override { HintStamp = Tick; }
    void DeleteSelection(int32_t Mode) override { Deletes.push_back(Mode); }
    void CreateContext();
    void Render();

private:
    TTestWorkForm& FForm;
    std::unique_ptr<polyra::vcTControl> FContext;
};

class TTestQuickSettingsForm : public TQuickSettingsForm {
    Q_OBJECT
public:
    using TQuickSettingsForm::TQuickSettingsForm;

protected:
    TTestWorkView& View() { return *static_cast<TTestWorkView*>(Settings); }
    int32_t DataToState(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    void StateToData(int32_t Id, int32_t StateIndex, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    void TextToData(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex, const std::string& Text) override;
    void DoRegenerateLeftSide() override;
    void DoRegenerateRightSide(int32_t Id, int32_t Index) override;
};

class TTestWorkForm : public TCommonForm {
    Q_OBJECT
public:
    explicit TTestWorkForm(QWidget* Parent = nullptr);
    ~TTestWorkForm() override;
    std::unique_ptr<TTestWorkView> View;
    std::vector<int32_t> PanelClicks;
    TInspector2Form* GetInspectorForm() override { return nullptr; }
    TUndo* GetUndo() override { return nullptr; }
    void PanelClick(int32_t Panel) override { PanelClicks.push_back(Panel); }
    void PolyraControlPaint() override;
    void PolyraControlResize() override;
};

}  // namespace vialtro
