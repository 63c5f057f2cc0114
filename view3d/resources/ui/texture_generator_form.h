#pragma once
// The texture generator: a developer window that composes the program's
// procedural road textures (painted lines, round line ends, arrows, text,
// zebra crossings), wears them with blur and paint filters, shows the
// result and saves its texture as a bitmap. Each texture lives in a
// workspace, one tab per workspace; the recent-file list is read from
// "TextureGenerator.INI" (section "Recent", File0 to File7) and never
// written. Nothing else survives from one opening to the next.
#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTabBar;
class QToolButton;

namespace vialtro {

class TProceduralTexture;

class TWorkspace {
public:
    std::string FullName;  // empty for a new one
    std::string Name;      // the tab caption
    int32_t Id = 0;
    bool Modified = false;
    int32_t Resolution = 256;  // handed to new textures
    std::unique_ptr<TProceduralTexture> Texture;
    ~TWorkspace();
};

class TT3dTextureGeneratorForm : public QDialog {
public:
    // IniFileName: where the recent files are read from (the development
    // temporary folder's "TextureGenerator.INI" when empty).
    explicit TT3dTextureGeneratorForm(QWidget* Parent = nullptr, std::filesystem::path IniFileName = {});
    ~TT3dTextureGeneratorForm() override;

    std::vector<std::unique_ptr<TWorkspace>> Workspaces;
    TWorkspace* CurrentWorkspace = nullptr;
    std::array<std::string, 8> RecentFiles;
    // Numbers the new workspaces.
    int32_t WorkspaceCounter = 0;

    void NewWorkspace();
    void CloseWorkspace(int32_t Index);
    void CloseSelected();
    void CloseAll();
    void SelectWorkspace(int32_t Index);
    // The texture brought up to date and saved as a bitmap under FileName;
    // false, with a message, when it cannot be written.
    bool SaveTextureAs(const std::string& FileName);
    void Refresh();
    QString StatusText() const;

private:
    QTabBar* tcFiles = nullptr;
    QLabel* imCurrentItem = nullptr;
    QStatusBar* StatusBar = nullptr;
    QMenu* miReopen = nullptr;
    QToolButton* tbOpen = nullptr;
    QAction *miSave = nullptr, *miSaveAs = nullptr, *miSaveAll = nullptr, *miClose = nullptr,
            *miCloseAll = nullptr, *tbSave = nullptr, *tbSaveAll = nullptr;

    void ReadRecentFiles(const std::filesystem::path& IniFileName);
    void BuildRecentFileMenus();
    void BuildImageMenu(QMenu& Menu);
    void BuildFilterMenu(QMenu& Menu);
    // Replaces the current workspace's texture by a new composed one.
    void NewTexture(std::function<std::unique_ptr<TProceduralTexture>()> Make, double W, double H, int32_t BX,
                    int32_t BY);
    void ApplyFilter(const std::function<void(TProceduralTexture&)>& Filter);
    void SaveAsClick();
};

}  // namespace vialtro
