#pragma once
// TGridServicesForm ("Grid"): runs render-grid nodes inside the program. It
// starts client and server nodes, opens their session windows with a
// console and their visualisers, opens remote session and remote visualiser
// windows, and shuts nodes down; closing it stops every node it started.
#include "grid/ui/session_forms.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vialtro {

class TGrx3d;
class TProject;

// The login the scripted client start enters; neither has a built-in value.
extern std::string GridServicesLoginUser;
extern std::string GridServicesLoginPassword;
// Keeps the two login settings in the settings file, section "Grid Services".
void RegisterGridServicesSettingsFileClient();

class TGridServicesForm;

// The nodes the window starts. The program sets the video grid's nodes
// here; without them the window starts plain grid nodes.
struct TGridServicesNodeClasses {
    std::function<std::unique_ptr<TGridNetClient>(TGridServicesForm& form, int32_t id)> NewClient;
    std::function<std::unique_ptr<TGridNetServer>(TGridServicesForm& form, int32_t id)> NewServer;
};
TGridServicesNodeClasses& GridServicesNodeClasses();

class TGridServicesForm : public QDialog {
    Q_OBJECT
public:
    explicit TGridServicesForm(QWidget* owner = nullptr);
    ~TGridServicesForm() override;

    void bnClientClick();
    void bnServerClick();
    void bnLaunchClientClick();
    void bnLaunchServerClick();
    void bnLocalSessionClick();
    void bnLocalVisualizationClick();
    void bnRemoteSessionClick();
    void bnRemoteVisualizationClick();
    void bnShutdownClick();
    void sgServicesSelectCell(int row);

    TGridNetClient* StartClient();
    TGridNetServer* StartServer();
    TGridClientForm* OpenClientSession(TGridNetClient& node);
    TGridServerForm* OpenServerSession(TGridNetServer& node);
    void FillServiceList();
    void UpdateButtons();

    // The session windows opened from here that are still open.
    std::vector<TGridNodeForm*> SessionForms() const;
    const std::vector<std::unique_ptr<TGridNet>>& Services() const { return FServices; }
    TGridNet* CurrentService = nullptr;
    int32_t CurrentClientId = 1, CurrentServerId = 1;
    TGridConsoleFrameClass ClientConsoleFrameClass, ServerConsoleFrameClass;
    TProject* Project = nullptr;
    TGrx3d* Grx = nullptr;
    std::recursive_mutex* GrxLock = nullptr;

    QGroupBox* gbServices = nullptr;
    QGroupBox* gbScripted = nullptr;
    QGroupBox* gbManual = nullptr;
    QListWidget* sgServices = nullptr;
    QPushButton *bnLocalSession = nullptr, *bnLocalVisualization = nullptr, *bnShutdown = nullptr;
    QPushButton *bnRemoteSession = nullptr, *bnRemoteVisualization = nullptr;
    QPushButton *bnClient = nullptr, *bnServer = nullptr, *bnLaunchClient = nullptr, *bnLaunchServer = nullptr;
    QCheckBox* cbLocalSession = nullptr;
    QLabel* lbStatus = nullptr;

private:
    // The node gets its folders and users, is listed and selected.
    void Started(std::unique_ptr<TGridNet> node, const std::string& folder);
    // A node without a user list gets one, readable by its owner only, with
    // the login of the scripted client start (made up and kept in the two
    // settings when they hold none); the status line says where it is. An
    // existing list is never touched.
    void ProvideUsers(TGridNet& node);
    // The scripted starts' login line, from the two settings; true when the
    // session is logged in afterwards. Without a usable login the console
    // shows the failed login instead.
    bool EnterLogin(TGridNodeForm& form);
    void Forget(QObject* form);
    // The status line shows the text; the window grows to keep every
    // control whole when the text wraps to more lines.
    void ShowStatus(const QString& text);
    std::vector<std::unique_ptr<TGridNet>> FServices;
    std::vector<TGridNodeForm*> FForms;
};

}  // namespace vialtro
