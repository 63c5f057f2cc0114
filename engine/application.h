#pragma once
// vcTApplication, the engine's process-wide object: it records the command
// line and the program path, identifies the processor, keeps the graphics
// adapter, owns the texture manager, the font manager and the particle
// manager (created in this order, freed in the reverse), counts the loads of
// the OpenGL libraries and offers a loop with frame timing for a program
// that runs the engine by itself. The one instance is made on first use and lives until the program
// ends.
//
// The loop dispatches the host's pending events through MessagePump (the
// user interface installs its own event dispatch there); Terminate stands
// for the quit message, which the next dispatch delivers.
#include "engine/processor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace polyra {

class vcTTextureManager;
class vcTFontManager;
class vcTParticleManager;
class vcTGraphicsAdapter;
class vcTDisplayAdapter;

// The words of a command line: blanks separate words, a double quote opens
// a word that runs to the next double quote (to the end, empty, when there
// is none); no other escaping.
std::vector<std::string> vcSplitCommandLine(std::string_view Text);

class vcTApplication {
public:
    // The start-up: command line and program path, processor count, the
    // processor (a processor without SSE or SSE2 is reported "Unable to
    // run, SSE and SSE2 required"; start-up continues), the managers; the
    // character cache is limited to 8,388,608 bytes and 65,536 glyphs, as the
    // program's start-up sets it. The processor is read through Cpuid (the
    // machine's instruction unless a test gives its own).
    explicit vcTApplication(vcTCpuid Cpuid = vcMachineCpuid);
    ~vcTApplication();
    vcTApplication(const vcTApplication&) = delete;
    vcTApplication& operator=(const vcTApplication&) = delete;

    std::unique_ptr<vcTTextureManager> TextureManager;
    std::unique_ptr<vcTFontManager> FontManager;
    // The OpenGL path's particles (made after the font manager, freed first).
    std::unique_ptr<vcTParticleManager> ParticleManager;
    std::unique_ptr<vcTProcessor> Processor;
    int32_t ProcessorCount = 1;
    // The process's adapter (vcGraphicsAdapter), not owned.
    vcTGraphicsAdapter* GraphicsAdapter = nullptr;
    // The display device and its modes (filled by the user interface).
    std::unique_ptr<vcTDisplayAdapter> DisplayAdapter;
    bool Active = false;
    double Time = 0.0;
    double TimeElapsed = 0.0;
    bool Terminated = false;
    std::function<void()> OnEntry;
    std::function<void(double)> OnLoop;
    std::function<void()> OnExit;
    // Dispatches the host's pending events (nothing by default).
    std::function<void()> MessagePump;
    std::string ExeName;
    std::vector<std::string> ParamStr;
    // The OpenGL users alive: successful InitializeOpenGL calls not yet
    // ended by FinalizeOpenGL.
    int32_t RefCountOpenGL = 0;

    // Reads the command line again from a text (the program path first).
    void SetCommandLine(std::string_view Text);
    // Dispatches pending events; a delivered quit sets Terminated. Then,
    // unless terminated, TimeElapsed := clock - Time and, while Active,
    // Time := clock and OnLoop(TimeElapsed).
    void ProcessMessages();
    // OnEntry, passes of ProcessMessages until Terminated, OnExit.
    void Run();
    // Posts the quit message: the next dispatch ends the loop.
    void Terminate();
    // Loads the OpenGL libraries on the first call; true (and one more
    // count) when they are available.
    bool InitializeOpenGL();
    // One count less, for a context that called InitializeOpenGL going
    // away (never below 0). The libraries stay loaded for the process: the
    // window system's own contexts keep using them.
    void FinalizeOpenGL();

private:
    bool QuitPosted = false;
};

vcTApplication& vcGetApplication();

// Called by text output while the text changed flag is set: the font
// manager of the application selects TextFont with TextFontStyles and
// TextFontSize, without antialiasing when TextSmoothing is off, else super
// sampled by TextSmoothingMode (4 x 4 for a value outside the three); the
// flag is cleared.
void vcSelectTextFont();

}  // namespace polyra
