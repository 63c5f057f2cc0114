/*
 * Builds the sky settings dialog and its live preview. ImportSky copies the view's sky into a
 * private one and sets the controls from it; a changed control then goes through SkySettingChanged
 * and UpdatePreviewSky back into that sky, and ExportSky hands the result to the view. A table of
 * tracks ties each slider to one settings field, and the sliders are kept in the table's order.
 * The preview is drawn lazily: changes mark it dirty, and the next paint event renders a frame off
 * screen and reads it back as an image. While SuspendPreview is set, control signals neither apply
 * settings nor ask for a frame.
 */
#include "view3d/sky/ui/sky_settings_form.h"

#include "core/log.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/text_output_gl.h"
#include "engine/texture_manager.h"
#include "engine/vectors.h"
#include "engine/application.h"
#include "terrain/terrain_dem.h"
#include "view3d/dem/dem_renderer.h"
#include "view3d/resources/common_resources.h"
#include "view3d/scene/grx3d.h"
#include "view3d/sky/celestial_body.h"
#include "view3d/sky/sky.h"
#include "view3d/sky/sky_dome.h"
#include "view3d/sky/sky_state.h"
#include "view3d/sky/t3d_sky.h"
#include "view3d/tuning/tuning_switches.h"
#include "visuals/scene_drawing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

// The Greek text is at once the caption and the key of the translation.
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

constexpr double Deg = std::numbers::pi / 180;

// The horizontal angle of a body: (350 - 3.5 p) degrees.
double AngleOfPosition(int32_t P) { return (350 - 3.5 * P) * Deg; }
// The inverse of AngleOfPosition: 175 degrees gives (350 - 175) / 3.5 = 50. Angles above 350
// degrees come out negative, 355 as about -1.4, and SkyTrackPosition clamps them to 0.
double PositionOfAngle(double Theta) { return (350 - Theta / Deg) / 3.5; }

vcTVector2i V2i(int32_t X, int32_t Y)
{
    vcTVector2i v;
    v.X = X;
    v.Y = Y;
    return v;
}

}  // namespace

// One row for each slider: its object name, page, group, caption, range and tick, and the pair of
// functions between position and field. A new row is enough for a new slider, as the constructor,
// ImportSky and UpdatePreviewSky all walk the table. Write and Read must be inverses at the
// slider's positions, or opening the dialog and applying would shift the setting.
const std::vector<TSkyTrack>& SkyTracks()
{
    using S = TT3dSkySettings;
    // Built at the first call and kept. Some scales have an offset: the moon's size is p / 50 +
    // 0.5, so position 25 is size 1, and brightness is (p - 50) / 50, so 50 is neutral. Gamma must
    // not become 0, so position 0 writes 0.02, as position 1 does; 0.02 reads back as 1.
    static const std::vector<TSkyTrack> tracks = {
        {"tbFogDensity", "Συνθήκες", "Ομίχλη", "Πυκνότητα", 100, 10, [](S& s, int32_t p) { s.Fog.Density = p / 100.0; },
         [](const S& s) { return 100 * s.Fog.Density; }},
        {"tbSunTheta", "Στερέωμα", "Ήλιος", "Οριζόντια γωνία", 100, 10,
         [](S& s, int32_t p) { s.Sun.Theta = AngleOfPosition(p); }, [](const S& s) { return PositionOfAngle(s.Sun.Theta); }},
        {"tbSunFlare", "Στερέωμα", "Ήλιος", "Λάμψη", 100, 10, [](S& s, int32_t p) { s.Sun.Flare = p / 50.0; },
         [](const S& s) { return 50 * s.Sun.Flare; }},
        {"tbSunLensFlares", "Στερέωμα", "Ήλιος", "Αντανακλάσεις φακού", 100, 10,
         [](S& s, int32_t p) { s.Sun.LensFlares = p / 50.0; }, [](const S& s) { return 50 * s.Sun.LensFlares; }},
        {"tbMoonTheta", "Στερέωμα", "Σελήνη", "Οριζόντια γωνία", 100, 10,
         [](S& s, int32_t p) { s.Moon.Theta = AngleOfPosition(p); },
         [](const S& s) { return PositionOfAngle(s.Moon.Theta); }},
        {"tbMoonFlare", "Στερέωμα", "Σελήνη", "Λάμψη", 100, 10, [](S& s, int32_t p) { s.Moon.Flare = p / 50.0; },
         [](const S& s) { return 50 * s.Moon.Flare; }},
        {"tbMoonPhase", "Στερέωμα", "Σελήνη", "Φάση", 100, 10, [](S& s, int32_t p) { s.Moon.Phase = p / 100.0; },
         [](const S& s) { return 100 * s.Moon.Phase; }},
        {"tbMoonSize", "Στερέωμα", "Σελήνη", "Μέγεθος προβολής", 100, 10,
         [](S& s, int32_t p) { s.Moon.Size = p / 50.0 + 0.5; }, [](const S& s) { return 50 * (s.Moon.Size - 0.5); }},
        {"tbStarIntensity", "Στερέωμα", "Άστρα", "Ένταση", 100, 10,
         [](S& s, int32_t p) { s.Stars.Intensity = p / 100.0; }, [](const S& s) { return 100 * s.Stars.Intensity; }},
        {"tbCloudOffset", "Σύννεφα", "Δημιουργία", "Μετατόπιση", 100, 10,
         [](S& s, int32_t p) { s.Clouds.Offset = p / 100.0; }, [](const S& s) { return 100 * s.Clouds.Offset; }},
        {"tbCloudCover", "Σύννεφα", "Δημιουργία", "Κάλυψη", 20, 2, [](S& s, int32_t p) { s.Clouds.Cover = p; },
         [](const S& s) { return double(s.Clouds.Cover); }},
        {"tbCloudSharpness", "Σύννεφα", "Δημιουργία", "Ευκρίνεια", 100, 10,
         [](S& s, int32_t p) { s.Clouds.Sharpness = p / 100.0; }, [](const S& s) { return 100 * s.Clouds.Sharpness; }},
        {"tbCloudQuality", "Σύννεφα", "Δημιουργία", "Ποιότητα", SkyCloudQualityMax, 1,
         [](S& s, int32_t p) { s.Clouds.Quality = p; }, [](const S& s) { return double(s.Clouds.Quality); }},
        {"tbLightExtinction", "Σύννεφα", "Φωτισμός", "Διάχυση φωτός", 100, 10,
         [](S& s, int32_t p) { s.Clouds.Extinction = p / 20.0; }, [](const S& s) { return 20 * s.Clouds.Extinction; }},
        {"tbLightSourceZ", "Σύννεφα", "Φωτισμός", "Απόσταση φωτεινής πηγής", 100, 10,
         [](S& s, int32_t p) { s.Clouds.LightSourceZ = p / 100.0; },
         [](const S& s) { return 100 * s.Clouds.LightSourceZ; }},
        {"tbCloudBrightness", "Σύννεφα", "Επεξεργασία", "Φωτεινότητα", 100, 10,
         [](S& s, int32_t p) { s.Clouds.Brightness = (p - 50) / 50.0; },
         [](const S& s) { return 50 * s.Clouds.Brightness + 50; }},
        {"tbCloudContrast", "Σύννεφα", "Επεξεργασία", "Αντίθεση", 100, 10,
         [](S& s, int32_t p) { s.Clouds.Contrast = p / 50.0; }, [](const S& s) { return 50 * s.Clouds.Contrast; }},
        {"tbCloudGamma", "Σύννεφα", "Επεξεργασία", "Διόρθωση γραμμικότητας", 100, 10,
         [](S& s, int32_t p) { s.Clouds.Gamma = p == 0 ? 0.02 : p / 50.0; },
         [](const S& s) { return 50 * s.Clouds.Gamma; }},
    };
    return tracks;
}

int32_t SkyTrackPosition(const TSkyTrack& Track, const TT3dSkySettings& Settings)
{
    const double p = Track.Read(Settings);
    // A NaN would pass through the clamp, and its conversion to an integer is undefined, so it is
    // caught first.
    if (!std::isfinite(p))
        return 0;
    // Clamped before the cast, so a huge setting cannot overflow the integer. Halves round to even
    // in the default mode: a flare of 0.25 reads as 12.5 and gives position 12.
    return int32_t(std::clamp(std::nearbyint(p), 0.0, double(Track.Max)));
}

// ---------------------------------------------------------------- preview control

// The picture of the preview, and its input handed to the dialog.
class TSkyPreviewControl final : public QWidget {
public:
    // The form is the owner of this control and holds all state of the preview except the Dirty
    // flag.
    explicit TSkyPreviewControl(TT3dSkySettingsForm& AForm, QWidget* Parent) : QWidget(Parent), Form(AForm)
    {
        setObjectName("pnPreview");
        // Without a focus policy the arrow keys would not reach the control.
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(320, 240);
        // Qt then skips erasing the background, so every path of paintEvent has to cover the whole
        // area, the one without OpenGL too.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Starts true so that the first paint renders. A repaint after the window was merely covered
    // reuses the last image.
    bool Dirty = true;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Rendering waits for the paint event, so several changes between two paints cost one
        // frame.
        if (Dirty) {
            Form.RenderPreview();
            Dirty = false;
        }
        QPainter p(this);
        // RenderPreview leaves a null image when there is no sky or no context.
        if (Form.PreviewImage().isNull()) {
            p.fillRect(rect(), palette().color(QPalette::Dark));
            p.setPen(palette().color(QPalette::BrightText));
            p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                       QString::fromStdString(TranslateText("Η προεπισκόπηση χρειάζεται OpenGL")));
            return;
        }
        p.drawImage(0, 0, Form.PreviewImage());
    }
    void resizeEvent(QResizeEvent*) override { Form.PreviewResized(width(), height()); }
    void keyPressEvent(QKeyEvent* E) override
    {
        // Other keys go to the base class, which passes them on to the dialog, so Enter and Escape
        // keep working.
        if (!Form.PreviewKeyDown(E->key(), E->modifiers()))
            QWidget::keyPressEvent(E);
    }
    void mousePressEvent(QMouseEvent* E) override
    {
        setFocus();
        Form.PreviewMouseDown(E->button(), int(E->position().x()), int(E->position().y()));
    }
    void mouseMoveEvent(QMouseEvent* E) override
    {
        // A move event names no single button, so the set of held buttons is passed. Mouse
        // tracking is off, so moves arrive just while a button is down.
        Form.PreviewMouseMove(E->buttons(), int(E->position().x()), int(E->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent* E) override { Form.PreviewMouseUp(E->button()); }

private:
    TT3dSkySettingsForm& Form;
};

// ---------------------------------------------------------------- the dialog

TT3dSkySettingsForm::TT3dSkySettingsForm(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("T3dSkySettingsForm");
    setWindowTitle(Tr("Επιλογές Περιβάλλοντος"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(640, 459);
    resize(913, 459);

    // The control gets a reference to a form still under construction and must do no more than
    // store it.
    pnPreview = new TSkyPreviewControl(*this, this);
    Camera.FOV = std::numbers::pi / 2;
    Camera.NearZ = 2;

    // The pages of the sky controls.
    pcSkySettings = new QTabWidget(this);
    pcSkySettings->setObjectName("pcSkySettings");
    pcSkySettings->setFixedWidth(265);
    // Index of the pages and groups made so far, needed during construction alone; Qt's parents
    // own the widgets.
    std::vector<std::pair<std::string, QWidget*>> pages;
    std::vector<std::pair<std::string, QFormLayout*>> groups;
    // Finds a page by its untranslated name or makes it, so the tabs appear in the order in which
    // the table first mentions them.
    const auto page = [&](const char* Name) {
        for (auto& [n, w] : pages)
            if (n == Name)
                return w;
        auto* w = new QWidget;
        auto* box = new QVBoxLayout(w);
        box->addStretch(1);
        pcSkySettings->addTab(w, Tr(Name));
        pages.emplace_back(Name, w);
        return w;
    };
    const auto group = [&](const char* Page, const char* Name) {
        // The page is part of the key, so the same group name may occur on two pages.
        const std::string key = std::string(Page) + "/" + Name;
        for (auto& [n, f] : groups)
            if (n == key)
                return f;
        QWidget* w = page(Page);
        auto* g = new QGroupBox(Tr(Name), w);
        auto* form = new QFormLayout(g);
        form->setContentsMargins(6, 4, 6, 4);
        // Long captions go above their bars rather than squeezing them.
        form->setRowWrapPolicy(QFormLayout::WrapLongRows);
        // Valid because page() gives each page a QVBoxLayout.
        auto* box = static_cast<QVBoxLayout*>(w->layout());
        // The last item is the stretch added by page(). Inserting before it keeps the groups at
        // the top in order of creation.
        box->insertWidget(box->count() - 1, g);
        groups.emplace_back(key, form);
        return form;
    };
    cbSkyState = new QComboBox;
    cbSkyState->setObjectName("cbSkyState");
    // Made before the loop, so the conditions page becomes the first tab with this group at its
    // top.
    group("Συνθήκες", "Γενικά")->addRow(Tr("Κατάσταση"), cbSkyState);
    for (const TSkyTrack& t : SkyTracks()) {
        auto* bar = new QSlider(Qt::Horizontal);
        bar->setObjectName(t.Name);
        bar->setRange(0, t.Max);
        bar->setTickInterval(t.Tick);
        bar->setTickPosition(QSlider::TicksBelow);
        bar->setPageStep(t.Tick);
        group(t.Page, t.Group)->addRow(Tr(t.Label), bar);
        // The position in FTracks has to equal the row in SkyTracks; reading and writing the
        // settings rely on that.
        FTracks.push_back(bar);
        // Connected after setRange. Nothing may move a slider until the tool buttons further down
        // exist, because SkySettingChanged uses them.
        connect(bar, &QSlider::valueChanged, this, [this] { SkySettingChanged(); });
        // The fog kind belongs under the density bar, so it is added right after that row.
        if (std::string(t.Name) == "tbFogDensity") {
            cbFogType = new QComboBox;
            cbFogType->setObjectName("cbFogType");
            group("Συνθήκες", "Ομίχλη")->addRow(Tr("Τύπος"), cbFogType);
        }
    }
    connect(cbSkyState, &QComboBox::currentIndexChanged, this, [this] { SkySettingChanged(); });
    connect(cbFogType, &QComboBox::currentIndexChanged, this, [this] { SkySettingChanged(); });

    // The preview options: a page whose tab stays hidden.
    auto* terrain = new QWidget;
    auto* tv = new QVBoxLayout(terrain);
    auto* rendering = new QGroupBox("Rendering", terrain);
    auto* rf = new QFormLayout(rendering);
    tbDrawingDistance = new QSlider(Qt::Horizontal);
    tbDrawingDistance->setObjectName("tbDrawingDistance");
    tbDrawingDistance->setRange(0, 100);
    rf->addRow("Drawing distance", tbDrawingDistance);
    // These boxes affect the drawing of the preview alone, so they ask for a new frame and do not
    // mark the sky settings as changed.
    const auto check = [this](QFormLayout* F, const char* Name, const char* Caption) {
        auto* c = new QCheckBox(Caption);
        c->setObjectName(Name);
        F->addRow(c);
        connect(c, &QCheckBox::toggled, this, [this] { InvalidatePreview(); });
        return c;
    };
    cbWireframe = check(rf, "cbWireframe", "Wireframe");
    cbInformation = check(rf, "cbInformation", "Information");
    cbUseShaders = check(rf, "cbUseShaders", "Use shaders");
    cbUseBufferObjects = check(rf, "cbUseBufferObjects", "Use buffer objects");
    auto* lod = new QGroupBox("Level of Detail", terrain);
    auto* lf = new QFormLayout(lod);
    cbLODEnabled = check(lf, "cbLODEnabled", "Enabled");
    tbLODQuality = new QSlider(Qt::Horizontal);
    tbLODQuality->setObjectName("tbLODQuality");
    tbLODQuality->setRange(1, 16);
    lf->addRow(tbLODQuality);
    cbLODLinkMerging = check(lf, "cbLODLinkMerging", "Link merging");
    cbLODLinkColoring = check(lf, "cbLODLinkColoring", "Link coloring");
    cbLODCrackFixing = check(lf, "cbLODCrackFixing", "Crack fixing");
    connect(tbDrawingDistance, &QSlider::valueChanged, this, [this] { InvalidatePreview(); });
    connect(tbLODQuality, &QSlider::valueChanged, this, [this] { InvalidatePreview(); });
    tv->addWidget(rendering);
    tv->addWidget(lod);
    tv->addStretch(1);
    const int terrainTab = pcSkySettings->addTab(terrain, "Terrain (*)");
    // The page is hidden, but its widgets stay alive, and RenderFrame reads their values for each
    // frame.
    pcSkySettings->setTabVisible(terrainTab, false);
    pcSkySettings->setCurrentIndex(0);

    // The tool bar under the preview.
    auto* bar = new QToolBar(this);
    bar->setObjectName("cbControls");
    const auto tool = [this, bar](const char* Name, const char* Hint, QStyle::StandardPixmap Icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(Name);
        b->setToolTip(Tr(Hint));
        b->setIcon(style()->standardIcon(Icon));
        bar->addWidget(b);
        return b;
    };
    tbPreviewAutoUpdate = tool("tbPreviewAutoUpdate", "Αυτόματη ενημέρωση προεπισκόπησης", QStyle::SP_MediaPlay);
    tbPreviewAutoUpdate->setCheckable(true);
    // Set before the connection below; that one listens to clicked, which setChecked does not emit
    // anyway.
    tbPreviewAutoUpdate->setChecked(true);
    tbPreviewUpdate = tool("tbPreviewUpdate", "Ενημέρωση προεπισκόπησης", QStyle::SP_BrowserReload);
    bar->addSeparator();
    tbSkyState = tool("tbSkyState", "Κατάσταση", QStyle::SP_TitleBarUnshadeButton);
    tbSkyState->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    pmSkyState = new QMenu(tbSkyState);
    pmSkyState->setObjectName("pmSkyState");
    tbSkyState->setMenu(pmSkyState);
    // A click on the button moves to the next state, while the arrow beside it opens the menu.
    tbSkyState->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addSeparator();
    tbSunPositionLeft = tool("tbSunPositionLeft", "Μετατόπιση Ήλιου αριστερά", QStyle::SP_ArrowLeft);
    tbSunPositionRight = tool("tbSunPositionRight", "Μετατόπιση Ήλιου δεξιά", QStyle::SP_ArrowRight);
    bar->addSeparator();
    tbCloudCoverInc = tool("tbCloudCoverInc", "Περισσότερη κάλυψη νεφών", QStyle::SP_ArrowUp);
    tbCloudCoverDec = tool("tbCloudCoverDec", "Λιγότερη κάλυψη νεφών", QStyle::SP_ArrowDown);
    tbCloudOffsetDec = tool("tbCloudOffsetDec", "Μετατόπιση νεφών προς τα πίσω", QStyle::SP_MediaSeekBackward);
    tbCloudOffsetInc = tool("tbCloudOffsetInc", "Μετατόπιση νεφών προς τα εμπρός", QStyle::SP_MediaSeekForward);
    bar->addSeparator();
    tbMoonPositionLeft = tool("tbMoonPositionLeft", "Μετατόπιση Σελήνης αριστερά", QStyle::SP_ArrowBack);
    tbMoonPositionRight = tool("tbMoonPositionRight", "Μετατόπιση Σελήνης δεξιά", QStyle::SP_ArrowForward);
    tbMoonPhaseChange = tool("tbMoonPhaseChange", "Φάση Σελήνης", QStyle::SP_DialogResetButton);
    // Switching the automatic update on catches up with changes made while it was off.
    connect(tbPreviewAutoUpdate, &QToolButton::clicked, this, [this] {
        if (tbPreviewAutoUpdate->isChecked() && SettingsChanged && !SuspendPreview)
            UpdatePreviewSky();
        UpdateToolButtons();
    });
    connect(tbPreviewUpdate, &QToolButton::clicked, this, [this] { UpdatePreviewSky(); });
    connect(tbSkyState, &QToolButton::clicked, this, [this] { tbSkyStateClick(); });
    // A step of -1 raises the horizontal angle by 3.5 degrees, as the angle falls with the
    // position. Angles and phase wrap around; cover and offset stop at their ends, so
    // UpdateToolButtons greys their buttons there.
    connect(tbSunPositionLeft, &QToolButton::clicked, this, [this] { StepTrack(Track("tbSunTheta"), -1, true); });
    connect(tbSunPositionRight, &QToolButton::clicked, this, [this] { StepTrack(Track("tbSunTheta"), 1, true); });
    connect(tbMoonPositionLeft, &QToolButton::clicked, this, [this] { StepTrack(Track("tbMoonTheta"), -1, true); });
    connect(tbMoonPositionRight, &QToolButton::clicked, this, [this] { StepTrack(Track("tbMoonTheta"), 1, true); });
    connect(tbMoonPhaseChange, &QToolButton::clicked, this, [this] { StepTrack(Track("tbMoonPhase"), 1, true); });
    connect(tbCloudCoverInc, &QToolButton::clicked, this, [this] { StepTrack(Track("tbCloudCover"), 1, false); });
    connect(tbCloudCoverDec, &QToolButton::clicked, this, [this] { StepTrack(Track("tbCloudCover"), -1, false); });
    connect(tbCloudOffsetInc, &QToolButton::clicked, this, [this] { StepTrack(Track("tbCloudOffset"), 1, false); });
    connect(tbCloudOffsetDec, &QToolButton::clicked, this, [this] { StepTrack(Track("tbCloudOffset"), -1, false); });

    bnOk = new QPushButton(Tr("Εντάξει"), this);
    bnOk->setObjectName("bnOk");
    bnApply = new QPushButton(Tr("Εφαρμογή"), this);
    bnApply->setObjectName("bnApply");
    bnCancel = new QPushButton(Tr("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bnApply, &QPushButton::clicked, this, [this] { ExportSky(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(pnPreview, 0, 0);
    grid->addWidget(pcSkySettings, 0, 1);
    grid->addWidget(bar, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnApply);
    buttons->addWidget(bnCancel);
    grid->addLayout(buttons, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);

    // The preview options' start values, the capabilities' boxes enabled
    // only with them.
    SuspendPreview = true;
    tbDrawingDistance->setValue(75);
    cbUseBufferObjects->setChecked(true);
    cbLODEnabled->setChecked(true);
    tbLODQuality->setValue(2);
    cbLODLinkMerging->setChecked(true);
    cbLODCrackFixing->setChecked(true);
    // RenderFrame tests the capabilities again, so a box that is checked but disabled has no
    // effect.
    cbUseShaders->setEnabled(GLCapabilities().GLShaders);
    cbUseBufferObjects->setEnabled(GLCapabilities().GLVertexBufferObjects);
    SuspendPreview = false;

    // A borrowed pointer to the shared backdrop terrain, which may be null; the uses below check
    // for that.
    SampleTerrain = BackdropTerrain.get();
    TerrainRenderer = std::make_unique<TTerrainDEMRenderer>();
    TerrainRenderer->Terrain = SampleTerrain;
    // Half the terrain's width, with 16 units between samples: a Size of 257 gives 256 * 16 / 2 =
    // 2048. The camera starts above the middle.
    const double c = SampleTerrain ? (SampleTerrain->Size - 1) * 16 / 2.0 : 0;
    Camera.Position = vcVector3(c, 256, c);
    UpdateToolButtons();
}

TT3dSkySettingsForm::~TT3dSkySettingsForm()
{
    // The renderer's and the sky's OpenGL objects go with their context.
    if (FContext) {
        // The push and pop bring back the context that was current before, so closing the dialog
        // does not disturb the main view's drawing.
        vcPushState(vcsmContext);
        vcSetContext(FContext.get());
        TerrainRenderer.reset();
        Sky.reset();
        vcPopState();
    }
}

// Returns null for an unknown name. StepTrack accepts that, but UpdateToolButtons uses the result
// directly, so the cover and offset rows must keep their names in SkyTracks.
QSlider* TT3dSkySettingsForm::Track(const char* Name) const
{
    for (QSlider* s : FTracks)
        if (s->objectName() == Name)
            return s;
    return nullptr;
}

void TT3dSkySettingsForm::ImportSky(TGrx3d* AGrx)
{
    // Kept as a plain pointer: the scene has to outlive its use here, and null is allowed.
    Grx = AGrx;
    // The dialog works on a sky of its own, so cancelling leaves the view's sky as it is.
    Sky = std::make_unique<TT3dSky>(nullptr);
    Sky->CreateSkyObject();
    if (Grx && Grx->Sky) {
        const TT3dSky& view = *Grx->Sky;
        Sky->CopyFrom(view);
        if (!view.SkyObject)  // no sky drawn yet: the copy applies what the view asks for
            Sky->Invalidated = true;
    }
    // Applied here, so the sliders below show settings in force and not a pending request.
    if (!Sky->SkyObject || Sky->Invalidated)
        Sky->ApplySettings();
    Sky->LightingChanged = false;
    // Done whatever the flag said, because the shared terrain may still carry the light of an
    // earlier sky.
    RelightBackdrop();

    // Filling the boxes and sliders emits their change signals. Unsuspended, the first one would
    // write half-filled controls into Sky->Settings, which s refers to, and the later controls
    // would be set from the spoiled values.
    SuspendPreview = true;
    const TT3dSkySettings& s = Sky->Settings;
    cbSkyState->clear();
    pmSkyState->clear();
    for (size_t i = 0; i < s.States.size(); ++i) {
        const QString name = QString::fromStdString(s.States[i]->Name);
        cbSkyState->addItem(name);
        QAction* a = pmSkyState->addAction(name);
        // The menu just moves the combo box, whose own signal does the rest, so both ways of
        // choosing share one path.
        connect(a, &QAction::triggered, this, [this, i] {
            cbSkyState->setCurrentIndex(int(i));
        });
    }
    cbSkyState->setCurrentIndex(s.StateIndex);
    for (size_t i = 0; i < SkyTracks().size(); ++i)
        FTracks[i]->setValue(SkyTrackPosition(SkyTracks()[i], s));
    cbFogType->clear();
    // The order must follow TT3dFogKind, since the index is converted to and from that type by a
    // plain cast.
    for (const char* k : {"Γραμμική", "Εκθετική 1", "Εκθετική 2"})
        cbFogType->addItem(Tr(k));
    cbFogType->setCurrentIndex(int(s.Fog.Kind));
    SuspendPreview = false;
    // Needed although the preview was suspended, as SkySettingChanged sets this flag in either
    // case.
    SettingsChanged = false;
    LightingChanged = false;
    UpdateToolButtons();
    InvalidatePreview();
}

void TT3dSkySettingsForm::SkySettingChanged()
{
    // The flag is set first: UpdatePreviewSky clears it when it runs, and otherwise it stays to
    // enable the update button.
    SettingsChanged = true;
    if (tbPreviewAutoUpdate->isChecked() && !SuspendPreview)
        UpdatePreviewSky();
    UpdateToolButtons();
}

void TT3dSkySettingsForm::UpdatePreviewSky()
{
    if (!Sky)
        return;
    TT3dSkySettings& r = Sky->ReqSettings;
    // Starts from the settings in force, so fields without a control keep their values and
    // ApplySettings redoes just what differs.
    r.CopyFrom(Sky->Settings);
    // An empty combo box reports -1. Its entries come from the sky's own states, so other indexes
    // are valid presets.
    r.StateIndex = std::max(cbSkyState->currentIndex(), 0);
    // All sliders are written, not just the one that moved. A setting between two positions
    // thereby takes the value of the position shown.
    for (size_t i = 0; i < SkyTracks().size(); ++i)
        SkyTracks()[i].Write(r, FTracks[i]->value());
    r.Fog.Kind = TT3dFogKind(std::clamp(cbFogType->currentIndex(), 0, 2));
    // There is no control for the moon's lens flares, so they are held at 0, also in the sky that
    // is exported later.
    r.Moon.LensFlares = 0;
    Sky->ApplySettings();
    // The sky's flag tells whether the light has changed. Shading the terrain again, with its
    // shadows, is skipped when, say, just the stars did.
    if (Sky->LightingChanged) {
        RelightBackdrop();
        Sky->LightingChanged = false;
    }
    InvalidatePreview();
    SettingsChanged = false;
    // The form's own flag has another meaning than the sky's: there is something that ExportSky
    // has not yet handed over. It is set even if the light stayed the same.
    LightingChanged = true;
    UpdateToolButtons();
}

void TT3dSkySettingsForm::RelightBackdrop()
{
    if (!SampleTerrain || !Sky)
        return;
    vcTVector3 d{};
    Sky->GetLightDirection(d);
    vcTColor3 c{};
    Sky->GetLightColor(c);
    // The order matters: the light terms and then the shadows go into the terrain, and the
    // lightmap is made from them at the end.
    SampleTerrain->LightAmbient(Sky->GetLightAmbient());
    SampleTerrain->LightDirectional(d, Sky->GetLightDiffuse1());
    // The second light comes from the opposite side at the same height: (0.6, 0.8, 0) becomes
    // (-0.6, 0.8, 0). At strength 0 the pass is saved.
    if (Sky->GetLightDiffuse2() > 0)
        SampleTerrain->LightDirectional(vcVector3(-d.X, d.Y, -d.Z), Sky->GetLightDiffuse2());
    SampleTerrain->ComputeShadows(d, Sky->GetShadows(), 48);
    SampleTerrain->CreateLightmap(c, T3dSwitches().DemTiles);
    // The upload needs the preview's context, which need not be current here, so RenderFrame does
    // it when it finds this flag.
    SampleTerrain->LightmapInvalidated = true;
}

void TT3dSkySettingsForm::UpdateToolButtons()
{
    // Updating by hand makes sense just while the automatic update is off and a change is waiting.
    tbPreviewUpdate->setEnabled(!tbPreviewAutoUpdate->isChecked() && SettingsChanged);
    const int k = cbSkyState->currentIndex();
    const QList<QAction*> items = pmSkyState->actions();
    // The index is -1 before ImportSky has filled the lists, and the button then shows the general
    // caption.
    tbSkyState->setText(k >= 0 && k < items.size() ? items[k]->text() : Tr("Κατάσταση"));
    const auto ends = [](QSlider* S, QToolButton* Up, QToolButton* Down) {
        Up->setEnabled(S->value() < S->maximum());
        Down->setEnabled(S->value() > S->minimum());
    };
    ends(Track("tbCloudCover"), tbCloudCoverInc, tbCloudCoverDec);
    ends(Track("tbCloudOffset"), tbCloudOffsetInc, tbCloudOffsetDec);
}

void TT3dSkySettingsForm::tbSkyStateClick()
{
    const int n = cbSkyState->count();
    // With no states the remainder would divide by zero. With no selection, -1 + 1 = 0 picks the
    // first state.
    if (n > 0)
        cbSkyState->setCurrentIndex((cbSkyState->currentIndex() + 1) % n);
}

void TT3dSkySettingsForm::StepTrack(QSlider* Bar, int32_t Step, bool Wrap)
{
    if (!Bar)
        return;
    // With Wrap, 100 + 1 passes the maximum and becomes 0. For the angles that is a jump from 0 to
    // 350 degrees, so this one step spans 10 degrees and not 3.5. Without Wrap the clamp leaves
    // the value alone, and no change signal follows.
    int v = Bar->value() + Step;
    if (Wrap && v < Bar->minimum())
        v = Bar->maximum();
    else if (Wrap && v > Bar->maximum())
        v = Bar->minimum();
    Bar->setValue(std::clamp(v, Bar->minimum(), Bar->maximum()));
}

void TT3dSkySettingsForm::ExportSky()
{
    if (!Grx)
        return;
    // The copy is made just when the preview sky has changed since the last import or export; a
    // second click on Apply then skips it.
    if (LightingChanged && Grx->Sky && Sky) {
        Grx->Sky->CopyFrom(*Sky);
        LightingChanged = false;
    }
    // Called even if nothing was copied, so Apply always has the scene react.
    Grx->ChangeWorld();
}

// ---------------------------------------------------------------- the preview

void TT3dSkySettingsForm::InvalidatePreview()
{
    // Keeps the many control changes of a set-up phase from marking the picture; ImportSky asks
    // for one frame at its end.
    if (SuspendPreview)
        return;
    pnPreview->Dirty = true;
    // Merely queues a paint event. The frame is rendered in there, once for all requests made
    // before it.
    pnPreview->update();
}

void TT3dSkySettingsForm::PreviewResized(int Width, int Height)
{
    // Stored at once and not just in RenderFrame, as mouse picking uses the viewport between two
    // frames.
    Camera.Viewport.Width = Width;
    Camera.Viewport.Height = Height;
    InvalidatePreview();
}

// The share of sample rays towards the body that the terrain does not block. The sky's transforms
// must be set for the current frame, since the screen position comes from them.
double TT3dSkySettingsForm::GetBodyVisibility(const TCelestialBody& Body) const
{
    vcTVector2 s{};
    // A body without a screen position counts as hidden.
    if (!Body.GetScreenPosition(s))
        return 0;
    if (!SampleTerrain)
        return 1;
    const int32_t x = int32_t(std::nearbyint(s.X)), y = int32_t(std::nearbyint(s.Y));
    int32_t misses = 0;
    // A grid of 7 x 7 rays, 8 pixels apart, reaches 24 pixels to each side of the centre. With 14
    // rays missing the terrain the result is 14 / 49, about 0.29, so the flare fades gradually as
    // the body goes behind a ridge.
    for (int32_t j = -3; j <= 3; ++j)
        for (int32_t k = -3; k <= 3; ++k) {
            vcTVector3 ro{}, rd{}, p{};
            Camera.GetRayAlt(x + 8 * k + Camera.Viewport.X, y + 8 * j + Camera.Viewport.Y, ro, rd);
            double t = 0;
            if (!SampleTerrain->PickTriangle(ro, rd, t, p))
                ++misses;
        }
    return misses / 49.0;
}

void TT3dSkySettingsForm::RenderPreview()
{
    const int w = pnPreview->width(), h = pnPreview->height();
    // A failed context is not tried again for the life of the form, which saves an attempt and a
    // log line at every paint.
    if (!Sky || !Sky->SkyObject || w <= 0 || h <= 0 || FContextFailed) {
        FPreview = QImage();
        return;
    }
    // The off-screen buffer has a fixed size, so a resized control needs a new context.
    if (FContext && (FContext->GetWidth() != w || FContext->GetHeight() != h)) {
        vcPushState(vcsmContext);
        vcSetContext(FContext.get());
        // The old renderer is destroyed by this assignment while its context is still current, so
        // that its OpenGL objects can be released there.
        TerrainRenderer = std::make_unique<TTerrainDEMRenderer>();
        TerrainRenderer->Terrain = SampleTerrain;
        vcPopState();
        // Dropped after vcPopState, when it is no longer the current context.
        FContext.reset();
    }
    if (!FContext) {
        try {
            FContext = std::make_unique<vcTOffScreen>(w, h, 32, 24, 8,
                                                      AntialiasingSamples(HardwareAntialiasing, HardwareAntialiasingQuality),
                                                      false);
        } catch (const std::exception& e) {
            FContextFailed = true;
            LogLine(std::string("[3D] The sky preview has no OpenGL: ") + e.what());
            FPreview = QImage();
            return;
        }
        // The new context holds no lightmap yet, so the next frame has to upload it.
        if (SampleTerrain)
            SampleTerrain->LightmapInvalidated = true;
    }
    // Painting may happen while the main view's context is current; the pop at the end puts that
    // one back.
    vcPushState(vcsmContext);
    vcSetContext(FContext.get());
    RenderFrame();
    FPreview = QImage(w, h, QImage::Format_ARGB32);
    vcGL.glFinish();
    vcGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<uint32_t> rows(size_t(w) * size_t(h));
    // Read as blue, green, red, alpha, the bytes form the 32-bit pixel that QImage's ARGB32 format
    // expects on a little-endian machine.
    vcGL.glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(FPreview.scanLine(y));
        const uint32_t* src = rows.data() + size_t(h - 1 - y) * size_t(w);
        // Alpha is forced to 255, because the frame is cleared with alpha 0 and would otherwise be
        // painted partly transparent.
        for (int x = 0; x < w; ++x)
            line[x] = src[x] | 0xFF000000u;
    }
    vcPopState();
}

namespace {

// The OpenGL name of a texture of the program's texture manager, uploaded
// when it is not yet; 0 for none.
uint32_t GLTextureName(int32_t Id)
{
    // RenderFrame passes 0 when a common texture has not been loaded.
    if (Id <= 0)
        return 0;
    // SetTexture leaves the texture bound, so its name can be read from the binding. The preview's
    // context must be current, and the binding stays changed.
    vcGetApplication().TextureManager->SetTexture(Id);
    GLint name = 0;
    vcGL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return uint32_t(name);
}

void LoadMatrices(const vcTMatrix4& P, const vcTMatrix4& V)
{
    // The engine's matrices are stored row by row while OpenGL expects columns, hence the
    // transposed loading. The matrix mode is left at modelview.
    vcGL.glMatrixMode(GL_PROJECTION);
    vcGL.glLoadTransposeMatrixd(&P[0][0]);
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glLoadTransposeMatrixd(&V[0][0]);
}

}  // namespace

// Draws the sky, the terrain and the overlay in that order into the current off-screen context.
// RenderPreview has checked that the sky and its objects exist.
void TT3dSkySettingsForm::RenderFrame()
{
    const int w = FContext->GetWidth(), h = FContext->GetHeight();
    Camera.Viewport.Width = w;
    Camera.Viewport.Height = h;
    TSky& sky = *Sky->SkyObject;
    vcGL.glViewport(0, 0, w, h);
    vcGL.glScissor(0, 0, w, h);
    vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    vcGL.glEnable(GL_BLEND);
    vcGL.glEnable(GL_CULL_FACE);
    vcGL.glEnable(GL_DEPTH_TEST);
    vcGL.glEnable(GL_TEXTURE_2D);
    vcGL.glEnable(GL_SCISSOR_TEST);
    // The horizon colour as background lets the distant, fully fogged terrain merge with the sky.
    const vcTColor3 fog = sky.Dome ? sky.Dome->FogColor : vcTColor3{0, 0, 0};
    vcGL.glClearColor(float(fog.R), float(fog.G), float(fog.B), 0);
    vcGL.glClearStencil(0);
    vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // The sky.
    Camera.FarZ = 100000;
    vcTMatrix4 p = Camera.GetProjectionTransform();
    const vcTMatrix4 v = Camera.GetViewTransform();
    // Set before the visibilities, whose screen positions depend on these transforms.
    sky.SetTransformP(p);
    sky.SetTransformV(v);
    if (Sky->Sun)
        Sky->Sun->Visibility = GetBodyVisibility(*Sky->Sun);
    if (Sky->Moon)
        Sky->Moon->Visibility = GetBodyVisibility(*Sky->Moon);
    LoadMatrices(p, v);
    sky.RenderWorld();

    // The backdrop terrain in the sky's fog.
    if (SampleTerrain && TerrainRenderer) {
        // The slider's 0 to 100 gives a far plane of 10000 to 20000; the start value 75 gives
        // 17500. The projection has to be computed anew after this, while the view matrix stays
        // valid.
        Camera.FarZ = 100.0 * tbDrawingDistance->value() + 10000;
        p = Camera.GetProjectionTransform();
        LoadMatrices(p, v);
        // Confines the fog to the terrain and the hit marker, so that flares and text are drawn
        // without it.
        vcGL.glPushAttrib(GL_FOG_BIT);
        Sky->InitFog();
        TTerrainDEMRenderer& r = *TerrainRenderer;
        r.Terrain = SampleTerrain;
        // Uploaded just after a change of light or context. Without a lightmap the flag stays set
        // for a later frame.
        if (SampleTerrain->LightmapInvalidated && SampleTerrain->Lightmap) {
            r.SetLightmap(*SampleTerrain->Lightmap);
            SampleTerrain->LightmapInvalidated = false;
        }
        // A texture that is not loaded becomes name 0.
        r.TexLayers = {GLTextureName(TexDirt2 ? TexDirt2->Id : 0), GLTextureName(TexRock1 ? TexRock1->Id : 0)};
        // The renderer has a camera of its own and has to get every field again in each frame, as
        // the far plane and the viewport may have changed.
        r.Camera.FOV = Camera.FOV;
        r.Camera.NearZ = Camera.NearZ;
        r.Camera.FarZ = Camera.FarZ;
        r.Camera.Viewport = Camera.Viewport;
        r.Camera.TransformP = p;
        r.Camera.TransformV = v;
        r.Camera.Position = Camera.Position;
        const TGLCapabilities& caps = GLCapabilities();
        r.Options.Wireframe = cbWireframe->isChecked();
        r.Options.UseShaders = cbUseShaders->isChecked() && caps.GLShaders;
        r.Options.UseBufferObjects = cbUseBufferObjects->isChecked() && caps.GLVertexBufferObjects;
        r.Options.Lod = cbLODEnabled->isChecked();
        r.Options.LodScreenError = tbLODQuality->value();
        r.Options.LodLinkMerging = cbLODLinkMerging->isChecked();
        r.Options.LodLinkColoring = cbLODLinkColoring->isChecked();
        r.Options.LodCrackFixing = cbLODCrackFixing->isChecked();
        r.Render();
        // The marker is stored in world coordinates, so it stays on its spot of the terrain when
        // the camera moves.
        if (HitTerrain) {
            vcGL.glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_ENABLE_BIT);
            vcGL.glDisable(GL_TEXTURE_2D);
            vcGL.glEnable(GL_POINT_SMOOTH);
            vcGL.glPointSize(8);
            vcGL.glColor3d(0, 1, 0);
            vcGL.glBegin(GL_POINTS);
            vcGL.glVertex3d(HitPoint.X, HitPoint.Y, HitPoint.Z);
            vcGL.glEnd();
            vcGL.glPopAttrib();
        }
        vcGL.glPopAttrib();
    }

    // The flares over the picture, and the renderer's counts.
    vcGL.glPushAttrib(GL_MULTISAMPLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glDisable(GL_CULL_FACE);
    vcGL.glDisable(GL_DEPTH_TEST);
    vcGL.glDisable(GL_MULTISAMPLE);
    BeginOverlay2D(0, w, h, 0, OverlayOffset);
    // Drawn after the terrain and without a depth test, so flares lie over the mountains. How far
    // the terrain hides a body is already in its visibility.
    sky.RenderScreen();
    if (cbInformation->isChecked() && TerrainRenderer) {
        // The counts are those of the Render call above. The rows lie 12 pixels apart, at y = 12
        // to 60, with the numbers at x = 128.
        const TTerrainDEMRendererInfo& i = TerrainRenderer->Info;
        vcGL.glColor3d(1, 1, 1);
        const char* labels[] = {"Patches", "Patch triangles", "Links", "Link triangles", "Total triangles"};
        const int32_t values[] = {i.PatchCount, i.PatchTriangleCount, i.LinkCount, i.LinkTriangleCount,
                                  i.PatchTriangleCount + i.LinkTriangleCount};
        for (int k = 0; k < 5; ++k) {
            vcTextOutHeightGL(8, 12 + 12 * k, 8, labels[k]);
            vcTextOutHeightGL(128, 12 + 12 * k, 8, std::to_string(values[k]));
        }
    }
    vcGL.glPopAttrib();
}

// ---------------------------------------------------------------- preview input

bool TT3dSkySettingsForm::PreviewKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // False tells the control that the key was not used, so it goes on to the dialog.
    const bool arrow = Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up || Key == Qt::Key_Down;
    if (!arrow)
        return false;
    if (Shift & Qt::ControlModifier) {
        const double x = Key == Qt::Key_Left ? 1 : Key == Qt::Key_Right ? -1 : 0;
        const double y = Key == Qt::Key_Up ? 1 : Key == Qt::Key_Down ? -1 : 0;
        Camera.Pan(Camera.Position, x, y);
    } else {
        // Shift enlarges the step from 2 to 5: a turn of 2 or 5 degrees, a move of 200 or 500
        // units.
        const double s = (Shift & Qt::ShiftModifier) ? 5 : 2;
        if (Key == Qt::Key_Left)
            Camera.Rotate(0, s * Deg);
        else if (Key == Qt::Key_Right)
            Camera.Rotate(0, -s * Deg);
        else
            Camera.Move(Key == Qt::Key_Up ? 100 * s : -100 * s);
    }
    InvalidatePreview();
    return true;
}

void TT3dSkySettingsForm::PreviewMouseDown(Qt::MouseButton Button, int X, int Y)
{
    if (Button == Qt::LeftButton) {
        vcTVector3 ro{}, rd{}, p{};
        double t = 0;
        // Evaluated from left to right: no terrain or no ray ends the test before the pick. A
        // click beside the terrain thus removes the old marker.
        HitTerrain = SampleTerrain && Camera.GetRay(X, Y, ro, rd) && SampleTerrain->PickTriangle(ro, rd, t, p);
        if (HitTerrain)
            HitPoint = vcVector3Add(ro, vcVector3Scale(rd, t));
        InvalidatePreview();
    } else if (Button == Qt::RightButton) {
        Camera.SetAction(scaRotate);
        // The anchor is taken relative to the middle of the control, in the same form in which
        // PreviewMouseMove computes its points.
        Camera.Action.AnchorS = V2i(X - pnPreview->width() / 2, Y - pnPreview->height() / 2);
    } else if (Button == Qt::MiddleButton) {
        Camera.SetAction(scaPan);
        // The starting position is kept for the whole drag, and the pan is measured from it.
        Camera.Action.AnchorC = Camera.Position;
        Camera.Action.AnchorS = V2i(X, Y);
    }
}

void TT3dSkySettingsForm::PreviewMouseMove(Qt::MouseButtons Buttons, int X, int Y)
{
    if (Camera.Action.Tag == scaNone)
        return;
    // The release can get lost, for instance to another window. A move without a held button
    // therefore ends the action.
    if (!(Buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))) {
        Camera.SetAction(scaNone);
        return;
    }
    if (Camera.Action.Tag == scaPan) {
        // The offset is the full distance from the anchor, so rounding does not add up and
        // returning the mouse returns the camera.
        Camera.Pan(Camera.Action.AnchorC, 2.0 * (X - Camera.Action.AnchorS.X), 2.0 * (Y - Camera.Action.AnchorS.Y));
    } else {
        const int qx = X - pnPreview->width() / 2, qy = Y - pnPreview->height() / 2;
        const int dx = qx - Camera.Action.AnchorS.X, dy = qy - Camera.Action.AnchorS.Y;
        // Rotation works in increments: the anchor follows the mouse, so each event turns by the
        // last movement alone. At 0.25 degrees a pixel, 40 pixels make 10 degrees.
        Camera.Action.AnchorS = V2i(qx, qy);
        Camera.Rotate(dy * 0.25 * Deg, -dx * 0.25 * Deg);
    }
    InvalidatePreview();
}

void TT3dSkySettingsForm::PreviewMouseUp(Qt::MouseButton Button)
{
    // An action ends with the button that began it; releasing another one during the drag changes
    // nothing.
    if ((Button == Qt::RightButton && Camera.Action.Tag == scaRotate) ||
        (Button == Qt::MiddleButton && Camera.Action.Tag == scaPan))
        Camera.SetAction(scaNone);
}

}  // namespace vialtro
