#pragma once
// The three sections of the start page: how to start (help links and the
// example projects), information (installation, version check, contact)
// and projects (recent projects, new and open).
#include "app/file_list.h"
#include "app/start_page_areas.h"

#include <functional>
#include <string>
#include <vector>

namespace vialtro::welcome {

// The commands the page's areas call in their main window.
struct TStartPageCommands {
    std::function<void(const std::filesystem::path&)> LoadFile;
    std::function<void()> NewProject, OpenProject, QuickStart, TrainingVideos;
    // Runs the version check now; empty when the program has none.
    std::function<void()> CheckForUpdates;
    // The message of the last version check, empty when none.
    std::function<std::string()> VersionCheckText;
};

// One drawn line of a justified paragraph.
struct TJustifiedLine {
    std::string Text;
    bool Broken = false;       // the paragraph goes on after it
    double ExtraPerBlank = 0;  // width added to every blank, 0 left-aligned
};

// The lines of a paragraph in a column: words are added while they fit; a
// word that alone is wider than the column stands alone on its line. A
// broken line spreads its free width over its blanks when that is at most 12
// pixels a blank.
std::vector<TJustifiedLine> JustifyParagraph(const std::string& Paragraph, double ColumnWidth,
                                             const std::function<double(const std::string&)>& Width);

class THelpArea : public TArea {
public:
    explicit THelpArea(TSection* AOwner);
    std::pair<int32_t, int32_t> GetSize() const override;
    void Render(int32_t X, int32_t& Y) override;
    void RegisterActiveAreas() override;
    TActiveArea* arQuickStart = nullptr;
    TActiveArea* arScreencasts = nullptr;
    TStartPageButton* pnOpenLink = nullptr;
    TStartPageCommands* MainForm = nullptr;
};

class TExamplesArea : public TArea {
public:
    explicit TExamplesArea(TSection* AOwner);
    std::pair<int32_t, int32_t> GetSize() const override;
    void Render(int32_t X, int32_t& Y) override;
    void RegisterActiveAreas() override;
    TFileList Files;
    TStartPageCommands* MainForm = nullptr;
};

class TInstallationArea : public TArea {
public:
    explicit TInstallationArea(TSection* AOwner);
    std::pair<int32_t, int32_t> GetSize() const override;
    void Render(int32_t X, int32_t& Y) override;
    void RegisterActiveAreas() override;
    TActiveArea* arCheckForUpdates = nullptr;
    TStartPageButton pnCheckForUpdates;
    std::vector<std::string> VersionCheckText;
    TStartPageCommands* MainForm = nullptr;
};

class TContactArea : public TArea {
public:
    explicit TContactArea(TSection* AOwner);
    std::pair<int32_t, int32_t> GetSize() const override;
    void Render(int32_t X, int32_t& Y) override;
};

class TRecentArea : public TArea {
public:
    explicit TRecentArea(TSection* AOwner);
    ~TRecentArea() override;
    std::pair<int32_t, int32_t> GetSize() const override;
    void Render(int32_t X, int32_t& Y) override;
    void RegisterActiveAreas() override;
    void ProjectStartLoad(const std::filesystem::path& FileName);
    void ProjectEndLoad();
    int32_t MaxWidth = 0;
    TFileList Files;
    TStartPageCommands* MainForm = nullptr;
    int32_t LoadingMode = 0;
    TFileEntry* LoadingEntry = nullptr;
    bool LoadingEntryLocal = false;

private:
    std::unique_ptr<TFileEntry> FLocalEntry;
};

class TOtherOptionsArea : public TArea {
public:
    explicit TOtherOptionsArea(TSection* AOwner);
    std::pair<int32_t, int32_t> GetSize() const override;
    void Render(int32_t X, int32_t& Y) override;
    void RegisterActiveAreas() override;
    TActiveArea* arCreateProject = nullptr;
    TActiveArea* arOpenProject = nullptr;
    TStartPageButton* pnOpenLink = nullptr;
    TStartPageCommands* MainForm = nullptr;
};

class THowToStartSection : public TSection {
public:
    explicit THowToStartSection(double AScale);
    void Render() override;
    THelpArea* Help;
    TExamplesArea* Examples;
};

class TInformationSection : public TSection {
public:
    explicit TInformationSection(double AScale);
    void Render() override;
    TInstallationArea* Installation;
    TContactArea* Contact;
};

class TProjectsSection : public TSection {
public:
    explicit TProjectsSection(double AScale);
    void Render() override;
    bool DoPicking(int32_t X, int32_t Y, TActiveArea*& ActiveArea) override;
    TRecentArea* Recent;
    TOtherOptionsArea* OtherOptions;
    bool OtherOptionsVisible = true;
};

}  // namespace vialtro::welcome
