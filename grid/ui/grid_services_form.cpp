#include "grid/ui/grid_services_form.h"

#include "core/folders.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "grid/client_node.h"
#include "grid/server_node.h"
#include "grid/ui/client_console.h"
#include "grid/ui/grid_visualizer_launch.h"
#include "grid/ui/server_console.h"
#include "grid/ui/session_remote_form.h"
#include "platform/process_info.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vialtro {

std::string GridServicesLoginUser;
std::string GridServicesLoginPassword;

namespace {

const char* const SettingsSection = "Grid Services";

std::string Folder(const TPath& p)
{
    std::string s = p.string();
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

void WriteLogin(TMyIniFile& f)
{
    f.WriteString(SettingsSection, "GridServicesLoginUser", GridServicesLoginUser);
    f.WriteString(SettingsSection, "GridServicesLoginPassword", GridServicesLoginPassword);
}

// A login the scripted client start can enter: both parts, and neither
// with a quote that the login line cannot carry.
bool UsableLogin(const std::string& user, const std::string& password)
{
    return !user.empty() && !password.empty() && user.find('\'') == std::string::npos &&
           password.find('\'') == std::string::npos;
}

QFrame* Bevel(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

}  // namespace

void RegisterGridServicesSettingsFileClient()
{
    RegisterSettingsFileClient(TSettingsFileClient{
        SettingsSection,
        [](const TMyIniFile& f) {
            GridServicesLoginUser = f.ReadString(SettingsSection, "GridServicesLoginUser", "");
            GridServicesLoginPassword = f.ReadString(SettingsSection, "GridServicesLoginPassword", "");
        },
        WriteLogin});
}

TGridServicesNodeClasses& GridServicesNodeClasses()
{
    static TGridServicesNodeClasses classes;
    return classes;
}

TGridServicesForm::TGridServicesForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("GridServicesForm");
    setWindowTitle(QStringLiteral("Grid"));
    auto* layout = new QVBoxLayout(this);

    gbServices = new QGroupBox(QStringLiteral("Services"), this);
    gbServices->setObjectName("gbServices");
    auto* services = new QHBoxLayout(gbServices);
    auto* local = new QVBoxLayout;
    local->addWidget(new QLabel(QStringLiteral("Local"), gbServices));
    local->addWidget(Bevel(gbServices));
    auto* localRow = new QHBoxLayout;
    sgServices = new QListWidget(gbServices);
    sgServices->setObjectName("sgServices");
    sgServices->setMinimumSize(160, 120);
    localRow->addWidget(sgServices, 1);
    auto* localButtons = new QVBoxLayout;
    const auto button = [](QWidget* parent, const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), parent);
        b->setObjectName(name);
        return b;
    };
    bnLocalSession = button(gbServices, "bnLocalSession", "Session");
    bnLocalVisualization = button(gbServices, "bnLocalVisualization", "Visualization");
    bnShutdown = button(gbServices, "bnShutdown", "Shutdown");
    for (QPushButton* b : {bnLocalSession, bnLocalVisualization, bnShutdown})
        localButtons->addWidget(b);
    localButtons->addStretch();
    localRow->addLayout(localButtons);
    local->addLayout(localRow);
    services->addLayout(local, 1);
    auto* remote = new QVBoxLayout;
    remote->addWidget(new QLabel(QStringLiteral("Remote"), gbServices));
    remote->addWidget(Bevel(gbServices));
    bnRemoteSession = button(gbServices, "bnRemoteSession", "Session");
    bnRemoteVisualization = button(gbServices, "bnRemoteVisualization", "Visualization");
    remote->addWidget(bnRemoteSession);
    remote->addWidget(bnRemoteVisualization);
    remote->addStretch();
    services->addLayout(remote);
    layout->addWidget(gbServices, 1);

    auto* starts = new QHBoxLayout;
    gbScripted = new QGroupBox(QStringLiteral("Scripted"), this);
    gbScripted->setObjectName("gbScripted");
    auto* scripted = new QHBoxLayout(gbScripted);
    bnClient = button(gbScripted, "bnClient", "Client");
    bnServer = button(gbScripted, "bnServer", "Server");
    scripted->addWidget(bnClient);
    scripted->addWidget(bnServer);
    starts->addWidget(gbScripted);
    gbManual = new QGroupBox(QStringLiteral("Manual"), this);
    gbManual->setObjectName("gbManual");
    auto* manual = new QGridLayout(gbManual);
    bnLaunchClient = button(gbManual, "bnLaunchClient", "Launch Client");
    bnLaunchServer = button(gbManual, "bnLaunchServer", "Launch Server");
    cbLocalSession = new QCheckBox(QStringLiteral("Local Session"), gbManual);
    cbLocalSession->setObjectName("cbLocalSession");
    manual->addWidget(bnLaunchClient, 0, 0);
    manual->addWidget(bnLaunchServer, 0, 1);
    manual->addWidget(cbLocalSession, 1, 0, 1, 2);
    starts->addWidget(gbManual, 1);
    layout->addLayout(starts);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName("lbStatus");
    // Long folder names wrap instead of widening the window.
    lbStatus->setWordWrap(true);
    layout->addWidget(lbStatus);

    connect(bnClient, &QPushButton::clicked, this, [this] { bnClientClick(); });
    connect(bnServer, &QPushButton::clicked, this, [this] { bnServerClick(); });
    connect(bnLaunchClient, &QPushButton::clicked, this, [this] { bnLaunchClientClick(); });
    connect(bnLaunchServer, &QPushButton::clicked, this, [this] { bnLaunchServerClick(); });
    connect(bnLocalSession, &QPushButton::clicked, this, [this] { bnLocalSessionClick(); });
    connect(bnLocalVisualization, &QPushButton::clicked, this, [this] { bnLocalVisualizationClick(); });
    connect(bnRemoteSession, &QPushButton::clicked, this, [this] { bnRemoteSessionClick(); });
    connect(bnRemoteVisualization, &QPushButton::clicked, this, [this] { bnRemoteVisualizationClick(); });
    connect(bnShutdown, &QPushButton::clicked, this, [this] { bnShutdownClick(); });
    connect(sgServices, &QListWidget::currentRowChanged, this, [this](int row) { sgServicesSelectCell(row); });

    ClientConsoleFrameClass = [](QWidget* owner) -> TGridNetConsoleFrame* {
        return new TGridNetClientConsoleFrame(owner);
    };
    ServerConsoleFrameClass = [](QWidget* owner) -> TGridNetConsoleFrame* {
        return new TGridNetServerConsoleFrame(owner);
    };
    cbLocalSession->setChecked(false);
    resize(520, 330);
    FillServiceList();
    CurrentService = nullptr;
    UpdateButtons();
}

TGridServicesForm::~TGridServicesForm()
{
    // The session windows go before their nodes.
    for (TGridNodeForm* f : FForms) {
        disconnect(f, nullptr, this, nullptr);
        delete f;
    }
    FForms.clear();
    FServices.clear();
}

std::vector<TGridNodeForm*> TGridServicesForm::SessionForms() const { return FForms; }

void TGridServicesForm::Started(std::unique_ptr<TGridNet> owned, const std::string& folder)
{
    TGridNet* node = owned.get();
    // The services of a node bind to the setting's address; one that is not
    // this computer's is refused and the node stays on this computer.
    uint32_t ip = NetLoopbackIP;
    std::string error;
    if (!GridBindAddressFromText(GridBindAddress, ip, error)) {
        ip = NetLoopbackIP;
        const std::string text = error + " " + TranslateText("Οι υπηρεσίες του δικτύου απόδοσης μένουν στο 127.0.0.1.");
        node->LogMessage(text);
        ShowStatus(QString::fromStdString(text));
    }
    node->SetBindAddress(static_cast<int32_t>(ip));
    node->SystemDir = folder + "System/";
    node->UserDir = folder + "User/";
    ProvideUsers(*node);
    try {
        node->LoadUsers();
    } catch (const std::exception& e) {
        node->LogMessage(e.what());
        ShowStatus(QString::fromStdString(e.what()));
    }
    FServices.push_back(std::move(owned));
    FillServiceList();
    const int last = sgServices->count() - 1;
    if (sgServices->currentRow() == last) {
        CurrentService = node;
        UpdateButtons();
    } else {
        sgServices->setCurrentRow(last);
    }
}

void TGridServicesForm::ShowStatus(const QString& text)
{
    lbStatus->setText(text);
    // A wrapped label does not raise the window's minimum height by itself.
    if (QLayout* l = layout(); l && l->hasHeightForWidth()) {
        l->activate();
        const int needed = l->totalHeightForWidth(width());
        if (needed > height())
            resize(width(), needed);
    }
}

void TGridServicesForm::ProvideUsers(TGridNet& node)
{
    const std::string path = node.SystemDir + "Users.txt";
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return;
    // Every node's list gets the same user: the settings' login when they
    // hold one, else the system user with a new random password.
    std::string user = GridServicesLoginUser, password = GridServicesLoginPassword;
    if (!UsableLogin(user, password)) {
        if (!UsableLogin(user, "-"))
            user = platform::LoginName();
        if (!UsableLogin(user, "-"))
            user = "user";
        password = GridRandomPassword();
    }
    std::string text;
    try {
        if (!GridCreateUsersFile(path, user, password))
            return;
        GridServicesLoginUser = user;
        GridServicesLoginPassword = password;
        // Kept at once, so that the password can be looked up while the
        // program runs and is not lost with it.
        const TPath settings = SettingsFolder / "Vialtro.ini";
        TMyIniFile ini(settings);
        WriteLogin(ini);
        ini.UpdateFile();
        // The settings now hold a password: readable by their owner only.
        std::filesystem::permissions(settings,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace, ec);
        text = "Created the user list \"" + path + "\" with the user " + user + "; its password is the setting " +
               "GridServicesLoginPassword in \"" + settings.string() + "\".";
    } catch (const std::exception& e) {
        text = e.what();
    }
    node.LogMessage(text);
    ShowStatus(QString::fromStdString(text));
}

TGridNetClient* TGridServicesForm::StartClient()
{
    const int32_t id = CurrentClientId++;
    const auto& make = GridServicesNodeClasses().NewClient;
    std::unique_ptr<TGridNetClient> node = make ? make(*this, id) : std::make_unique<TGridNetClient>(id);
    const std::string folder = Folder(VideoGridFolder) + "Client " + std::to_string(id) + "/";
    TGridNetClient* p = node.get();
    Started(std::move(node), folder);
    return p;
}

TGridNetServer* TGridServicesForm::StartServer()
{
    const int32_t id = CurrentServerId++;
    const auto& make = GridServicesNodeClasses().NewServer;
    std::unique_ptr<TGridNetServer> node = make ? make(*this, id) : std::make_unique<TGridNetServer>(id);
    const std::string folder = Folder(VideoGridServerFolder);
    TGridNetServer* p = node.get();
    Started(std::move(node), folder);
    return p;
}

void TGridServicesForm::Forget(QObject* form)
{
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
}

TGridClientForm* TGridServicesForm::OpenClientSession(TGridNetClient& node)
{
    auto* f = new TGridClientForm(this, ClientConsoleFrameClass, {}, node);
    f->Console->ScriptDirectory = Folder(VideoGridScriptsFolder);
    connect(f, &QObject::destroyed, this, [this](QObject* o) { Forget(o); });
    f->show();
    FForms.push_back(f);
    return f;
}

TGridServerForm* TGridServicesForm::OpenServerSession(TGridNetServer& node)
{
    auto* f = new TGridServerForm(this, ServerConsoleFrameClass, {}, node);
    f->Console->ScriptDirectory = Folder(VideoGridScriptsFolder);
    connect(f, &QObject::destroyed, this, [this](QObject* o) { Forget(o); });
    f->show();
    FForms.push_back(f);
    return f;
}

bool TGridServicesForm::EnterLogin(TGridNodeForm& f)
{
    const std::string &user = GridServicesLoginUser, &password = GridServicesLoginPassword;
    // No login without both settings, and none that the language cannot
    // carry; the start script then does not run either.
    if (!UsableLogin(user, password)) {
        f.Console->Write("login");
        f.Console->WriteLn("");
        f.Console->DoReply(TGridNetReplyFailure(6));
        f.Console->Prompt();
        return false;
    }
    f.Console->Enter("login '" + user + "' '" + password + "'");
    return f.Session && f.Session->CurrentUser;
}

void TGridServicesForm::bnClientClick()
{
    TGridNetClient* node = StartClient();
    TGridClientForm* f = OpenClientSession(*node);
    if (EnterLogin(*f))
        f->Console->Enter("#script clientinit");
}

void TGridServicesForm::bnServerClick()
{
    TGridNetServer* node = StartServer();
    TGridServerForm* f = OpenServerSession(*node);
    // A server's commands are a logged-in user's too.
    if (EnterLogin(*f))
        f->Console->Enter("#script server1");
}

void TGridServicesForm::bnLaunchClientClick()
{
    TGridNetClient* node = StartClient();
    if (cbLocalSession->isChecked())
        OpenClientSession(*node);
}

void TGridServicesForm::bnLaunchServerClick()
{
    TGridNetServer* node = StartServer();
    if (cbLocalSession->isChecked())
        OpenServerSession(*node);
}

void TGridServicesForm::bnLocalSessionClick()
{
    if (auto* c = dynamic_cast<TGridNetClient*>(CurrentService))
        OpenClientSession(*c);
    else if (auto* s = dynamic_cast<TGridNetServer*>(CurrentService))
        OpenServerSession(*s);
}

void TGridServicesForm::bnLocalVisualizationClick()
{
    if (!CurrentService)
        return;
    if (const auto& launch = GridLocalVisualizerLaunch()) {
        lbStatus->clear();
        launch(this, CurrentService);
    } else {
        ShowStatus(QStringLiteral("No local visualizer is available."));
    }
}

void TGridServicesForm::bnRemoteSessionClick()
{
    auto* f = new TGridNetSesRemoteForm(this);
    f->ClientConsoleFrameClass = ClientConsoleFrameClass;
    f->ServerConsoleFrameClass = ServerConsoleFrameClass;
    f->show();
}

void TGridServicesForm::bnRemoteVisualizationClick()
{
    if (const auto& launch = GridRemoteVisualizerLaunch()) {
        lbStatus->clear();
        launch(this);
    } else {
        ShowStatus(QStringLiteral("No remote visualizer is available."));
    }
}

void TGridServicesForm::bnShutdownClick()
{
    TGridNet* node = CurrentService;
    if (!node)
        return;
    const std::vector<TGridNodeForm*> forms = FForms;
    for (TGridNodeForm* f : forms)
        if (f->Node() == node) {
            f->ReleaseNode();
            Forget(f);
            disconnect(f, nullptr, this, nullptr);
            f->close();
        }
    auto it = std::find_if(FServices.begin(), FServices.end(), [node](const auto& p) { return p.get() == node; });
    if (it != FServices.end())
        FServices.erase(it);
    CurrentService = nullptr;
    FillServiceList();
    const int row = sgServices->currentRow();
    CurrentService = row >= 0 && row < static_cast<int>(FServices.size()) ? FServices[static_cast<std::size_t>(row)].get()
                                                                         : nullptr;
    UpdateButtons();
}

void TGridServicesForm::sgServicesSelectCell(int row)
{
    CurrentService = row >= 0 && row < static_cast<int>(FServices.size()) ? FServices[static_cast<std::size_t>(row)].get()
                                                                         : nullptr;
    UpdateButtons();
}

void TGridServicesForm::FillServiceList()
{
    const int row = sgServices->currentRow();
    const QSignalBlocker block(sgServices);
    sgServices->clear();
    if (FServices.empty()) {
        sgServices->addItem(QStringLiteral("<none running>"));
        sgServices->setCurrentRow(0);
        return;
    }
    for (const auto& node : FServices) {
        const bool client = dynamic_cast<TGridNetClient*>(node.get()) != nullptr;
        sgServices->addItem(QString::fromStdString((client ? "Client " : "Server ") + std::to_string(node->Id)));
    }
    sgServices->setCurrentRow(std::clamp(row, 0, sgServices->count() - 1));
}

void TGridServicesForm::UpdateButtons()
{
    const bool on = CurrentService != nullptr;
    bnLocalSession->setEnabled(on);
    bnLocalVisualization->setEnabled(on);
    bnShutdown->setEnabled(on);
}

}  // namespace vialtro
