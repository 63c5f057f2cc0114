#pragma once
// The overlay buttons' repeat timer on the Qt event loop, and the start-up
// call that makes every overlay use it and gives the views the program's
// tick count and the screen's DPI scale.
#include "graphics/overlay_timer.h"

#include <memory>
#include <string>

class QTimer;

namespace vialtro {

class TQtOverlayTimer : public IOverlayTimer {
public:
    TQtOverlayTimer();
    ~TQtOverlayTimer() override;
    void SetInterval(uint32_t Milliseconds) override;
    void SetHandler(std::function<void()> Handler) override;
    void SetEnabled(bool Enabled) override;
    bool Enabled() const override;

private:
    std::unique_ptr<QTimer> FTimer;
    std::function<void()> FHandler;
};

// Overlay timers on Qt; the views' tick count from a steady clock and their
// DPI scale from the primary screen's logical dots per inch; the text
// dialog of the drawing texts, the name and value questions and the
// information window of the drawing's commands.
void InstallQtViewServices();

// The input box of one line of text: the caption, the prompt above the box
// and the text it starts with; on OK Value is what was typed and the
// answer true.
bool InputQueryBox(const std::string& Caption, const std::string& Prompt, std::string& Value);

}  // namespace vialtro
