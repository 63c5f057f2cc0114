#include "engine/application.h"

#include "engine/particle_manager.h"

#include "engine/current_state.h"
#include "engine/display_adapter.h"
#include "engine/font_manager.h"
#include "engine/gl/egl_context.h"
#include "engine/gl/graphics_adapter.h"
#include "engine/particle_manager.h"
#include "engine/processor.h"
#include "engine/texture_manager.h"
#include "engine/utils.h"
#include "platform/process_info.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

namespace polyra {

namespace {

bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }

std::string_view TrimLeft(std::string_view T)
{
    while (!T.empty() && IsBlank(T.front()))
        T.remove_prefix(1);
    return T;
}

// The program's own command line as one text: the words of
// /proc/self/cmdline, each holding a blank put inside double quotes.
std::string ProcessCommandLine()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        const std::string word = raw.substr(start, end - start);
        if (!text.empty())
            text += ' ';
        if (word.find(' ') != std::string::npos)
            text += '"' + word + '"';
        else
            text += word;
        start = end + 1;
    }
    return text;
}

}  // namespace

std::vector<std::string> vcSplitCommandLine(std::string_view Text)
{
    std::vector<std::string> words;
    Text = TrimLeft(Text);
    while (!Text.empty() && IsBlank(Text.back()))
        Text.remove_suffix(1);
    while (!Text.empty()) {
        if (Text.front() == '"') {
            Text.remove_prefix(1);
            const size_t quote = Text.find('"');
            if (quote == std::string_view::npos) {
                words.emplace_back();
            } else {
                words.emplace_back(Text.substr(0, quote));
                Text.remove_prefix(quote + 1);
            }
        } else {
            const size_t blank = Text.find(' ');
            words.emplace_back(Text.substr(0, blank));
            Text.remove_prefix(blank == std::string_view::npos ? Text.size() : blank + 1);
        }
        Text = TrimLeft(Text);
    }
    return words;
}

vcTApplication::vcTApplication(vcTCpuid Cpuid)
{
    SetCommandLine(ProcessCommandLine());
    std::error_code error;
    ExeName = std::filesystem::read_symlink("/proc/self/exe", error).string();
    ProcessorCount = vialtro::platform::UsableProcessors();
    Processor = std::make_unique<vcTProcessor>(Cpuid);
    GraphicsAdapter = &vcGraphicsAdapter();
    DisplayAdapter = std::make_unique<vcTDisplayAdapter>();
    TextureManager = std::make_unique<vcTTextureManager>();
    FontManager = std::make_unique<vcTFontManager>(TextureManager.get());
    FontManager->CharacterCache->SetCapacity(8388608, 65536);
    ParticleManager = std::make_unique<vcTParticleManager>();
    if (!Processor->HasSSE || !Processor->HasSSE2)
        vcDebugOutput("Unable to run, SSE and SSE2 required");
}

vcTApplication::~vcTApplication()
{
    ParticleManager.reset();
    FontManager.reset();
    TextureManager.reset();
    DisplayAdapter.reset();
    Processor.reset();
}

void vcTApplication::SetCommandLine(std::string_view Text) { ParamStr = vcSplitCommandLine(Text); }

void vcTApplication::ProcessMessages()
{
    if (MessagePump)
        MessagePump();
    if (QuitPosted) {
        QuitPosted = false;
        Terminated = true;
    }
    if (Terminated)
        return;
    TimeElapsed = vcTime() - Time;
    if (Active) {
        Time = vcTime();
        if (OnLoop)
            OnLoop(TimeElapsed);
    }
}

void vcTApplication::Run()
{
    Terminated = false;
    if (OnEntry)
        OnEntry();
    Time = vcTime();
    while (!Terminated)
        ProcessMessages();
    if (OnExit)
        OnExit();
}

void vcTApplication::Terminate() { QuitPosted = true; }

bool vcTApplication::InitializeOpenGL()
{
    if (RefCountOpenGL == 0 && !vcInitializeOpenGL())
        return false;
    ++RefCountOpenGL;
    return true;
}

void vcTApplication::FinalizeOpenGL()
{
    if (RefCountOpenGL > 0)
        --RefCountOpenGL;
}

vcTApplication& vcGetApplication()
{
    static vcTApplication application;
    return application;
}

void vcSelectTextFont()
{
    vcTFontAntialiasing antialiasing = vcfaNone;
    if (vcCurrentState.TextSmoothing) {
        switch (vcCurrentState.TextSmoothingMode) {
        case vctsSuperSampling2x2: antialiasing = vcfaSuperSampling2x2; break;
        case vctsSuperSampling8x8: antialiasing = vcfaSuperSampling8x8; break;
        default: antialiasing = vcfaSuperSampling4x4; break;
        }
    }
    vcGetApplication().FontManager->SetFont(vcCurrentState.TextFont, vcCurrentState.TextFontStyles,
                                            vcCurrentState.TextFontSize, antialiasing);
    vcCurrentState.TextChanged = false;
}

}  // namespace polyra
