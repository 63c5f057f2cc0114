/*
 * Builds three dialogs over video settings, each with its own way of carrying values. The record
 * form edits the caller's state in place: a control's signal runs ControlsToState, which writes
 * the state and asks for a redraw through callbacks, while a backup taken by ImportSettings lets
 * reject undo it. The production form works on a private copy that the caller fetches with
 * ExportSettings. The general form copies program-wide variables into its check boxes when
 * constructed and back when ExportSettings is called. The first two need ImportSettings before
 * they are used.
 */
#include "view3d/video/ui/video_settings_forms.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "view3d/video/video_state.h"
#include "view3d/video/video_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

namespace {

// fromStdString decodes UTF-8, so the Greek literals reach the screen intact only while the text
// from TranslateText is in that encoding.
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The number goes in after translation, so a translated text may place it anywhere. With 4, "%d
// δείγματα / καρέ" becomes "4 δείγματα / καρέ"; a text without "%d" comes back unchanged.
QString TrFormat(const char* Text, int Value)
{
    QString t = Tr(Text);
    return t.replace("%d", QString::number(Value));
}

// Max is included in the range, so a bar with Max 3 has the four levels 0 to 3.
QSlider* NewBar(QWidget* Parent, int Max)
{
    auto* s = new QSlider(Qt::Horizontal, Parent);
    s->setRange(0, Max);
    // Qt's default page step is 10, which would throw these short bars from one end to the other
    // on a click beside the handle.
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    return s;
}

// OK and, when asked, Cancel with the program's captions.
QDialogButtonBox* NewButtons(QDialog* Dialog, bool Cancel)
{
    auto* buttons = new QDialogButtonBox(Dialog);
    // The object names give the buttons a handle that stays the same whatever language the caption
    // is in.
    buttons->addButton(QString::fromStdString(ButtonCaption(TMsgButton::OK)), QDialogButtonBox::AcceptRole)
        ->setObjectName("bnOk");
    if (Cancel)
        buttons->addButton(QString::fromStdString(ButtonCaption(TMsgButton::Cancel)), QDialogButtonBox::RejectRole)
            ->setObjectName("bnCancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, Dialog, &QDialog::accept);
    // reject is virtual, so this connection to QDialog::reject still reaches the override of the
    // record settings form and its undo.
    QObject::connect(buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

TT3dVideoRecordSettingsForm::TT3dVideoRecordSettingsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("T3dVideoRecordSettingsForm");
    setWindowTitle(Tr("Επιλογές Δημιουργίας Video"));
    auto* layout = new QVBoxLayout(this);
    pcSettings = new QTabWidget(this);
    layout->addWidget(pcSettings);

    auto* post = new QWidget(pcSettings);
    auto* postLayout = new QVBoxLayout(post);
    auto* blur = new QGroupBox(Tr("Εξομάλυνση κίνησης"), post);
    auto* blurGrid = new QGridLayout(blur);
    blurGrid->addWidget(new QLabel(Tr("Δείγματα / καρέ"), blur), 0, 0);
    // The value of the bar is the density level, not the number of samples; the hint shows the
    // latter from the state's SampleCount.
    trMotionBlurDensity = NewBar(blur, 3);
    blurGrid->addWidget(trMotionBlurDensity, 0, 1);
    cbMotionBlurAdaptive = new QCheckBox(Tr("Δυναμική δειγματοληψία"), blur);
    cbMotionBlurJittering = new QCheckBox(Tr("Μετατόπιση δειγμάτων"), blur);
    blurGrid->addWidget(cbMotionBlurAdaptive, 1, 0, 1, 2);
    blurGrid->addWidget(cbMotionBlurJittering, 2, 0, 1, 2);
    postLayout->addWidget(blur);
    auto* aa = new QGroupBox(Tr("Εξομάλυνση σχημάτων"), post);
    auto* aaGrid = new QGridLayout(aa);
    aaGrid->addWidget(new QLabel(Tr("Επεξεργαστής"), aa), 0, 0);
    trAntialiasingCPU = NewBar(aa, 3);
    aaGrid->addWidget(trAntialiasingCPU, 0, 1);
    aaGrid->addWidget(new QLabel(Tr("Κάρτα γραφικών#GPU#"), aa), 1, 0);
    // Level 0 means none and levels 1 to 4 index VideoSamplesGPU from 0, so raising this maximum
    // needs a longer table as well.
    trAntialiasingGPU = NewBar(aa, 4);
    aaGrid->addWidget(trAntialiasingGPU, 1, 1);
    postLayout->addWidget(aa);
    postLayout->addStretch(1);
    pcSettings->addTab(post, Tr("Επεξεργασία#Post-Processing#"));

    auto* overlay = new QWidget(pcSettings);
    auto* overlayLayout = new QVBoxLayout(overlay);
    auto* native = new QGroupBox(Tr("Ενσωματωμένη"), overlay);
    auto* nativeLayout = new QVBoxLayout(native);
    cbOverlayVersion = new QCheckBox(Tr("Έκδοση Vialtro"), native);
    cbOverlayLogo = new QCheckBox(Tr("Λογότυπο Kestomar Software"), native);
    nativeLayout->addWidget(cbOverlayVersion);
    nativeLayout->addWidget(cbOverlayLogo);
    overlayLayout->addWidget(native);
    overlayLayout->addStretch(1);
    // No frame draws a logo or a version stamp: the choices are kept with
    // the settings but not offered.
    pcSettings->setTabVisible(pcSettings->addTab(overlay, Tr("Υπέρθεση")), false);

    auto* encoding = new QWidget(pcSettings);
    auto* encodingLayout = new QVBoxLayout(encoding);
    auto* options = new QGroupBox(Tr("Επιλογές"), encoding);
    auto* optionsGrid = new QGridLayout(options);
    optionsGrid->addWidget(new QLabel(Tr("Κωδικοποιητής"), options), 0, 0);
    coFCCHandler = new QComboBox(options);
    coFCCHandler->addItem("Windows Media Video 9 VCM");
    optionsGrid->addWidget(coFCCHandler, 0, 1);
    optionsGrid->addWidget(new QLabel(Tr("Ποιότητα"), options), 1, 0);
    trQuality = NewBar(options, 10);
    optionsGrid->addWidget(trQuality, 1, 1);
    encodingLayout->addWidget(options);
    encodingLayout->addStretch(1);
    pcSettings->addTab(encoding, Tr("Κωδικοποίηση"));
    pcSettings->setCurrentIndex(0);
    layout->addWidget(NewButtons(this, true));

    // Changes that alter the picture redraw the preview; the antialiasing
    // levels take effect at the next display update.
    for (QSlider* s : {trMotionBlurDensity, trQuality})
        connect(s, &QSlider::valueChanged, this, [this] { ControlsToState(true); });
    // With false only InvalidateWorld is skipped: the state is still written, and UpdateHints
    // still calls UpdateDisplay.
    for (QSlider* s : {trAntialiasingCPU, trAntialiasingGPU})
        connect(s, &QSlider::valueChanged, this, [this] { ControlsToState(false); });
    for (QCheckBox* c : {cbMotionBlurAdaptive, cbMotionBlurJittering, cbOverlayVersion, cbOverlayLogo})
        connect(c, &QCheckBox::toggled, this, [this] { ControlsToState(true); });
}

TT3dVideoRecordSettingsForm::~TT3dVideoRecordSettingsForm() = default;

// Binds the form to the caller's state. The form keeps its address, so the state must outlive
// every edit and a possible Cancel. SampleCount must already be up to date, since the hints read
// it and GetDerivedState is not called here.
void TT3dVideoRecordSettingsForm::ImportSettings(TT3dVideoState& AVideoState)
{
    VideoState = &AVideoState;
    // The backup is taken before any control moves and with the state's own camera factory, so
    // that Cancel can copy the whole state back.
    VideoStateBackup = std::make_unique<TT3dVideoState>(AVideoState.CameraFactory());
    VideoStateBackup->CopyFrom(AVideoState);
    // setValue and setChecked emit their signals at once. Without this flag, moving the density
    // bar from 0 to 2 would run ControlsToState and overwrite the state's Quality with whatever
    // the quality bar held, before its line below is reached.
    Initializing = true;
    trMotionBlurDensity->setValue(AVideoState.MotionBlur.Density);
    cbMotionBlurAdaptive->setChecked(AVideoState.MotionBlur.Adaptive);
    cbMotionBlurJittering->setChecked(AVideoState.MotionBlur.Jittering);
    trAntialiasingCPU->setValue(AVideoState.Antialiasing.CPU);
    trAntialiasingGPU->setValue(AVideoState.Antialiasing.GPU);
    cbOverlayVersion->setChecked(AVideoState.Overlay.Version);
    cbOverlayLogo->setChecked(AVideoState.Overlay.Logo);
    coFCCHandler->setCurrentIndex(0);
    trQuality->setValue(AVideoState.Encoding.Quality);
    Initializing = false;
    // The flag also held back the hints during loading, so they are refreshed once here.
    UpdateHints();
}

// Writes every control into the state, whichever one changed; a control that was not loaded from
// the state would therefore overwrite its field at the first edit elsewhere.
void TT3dVideoRecordSettingsForm::ControlsToState(bool Redraw)
{
    if (Initializing || !VideoState)
        return;
    TT3dVideoState& v = *VideoState;
    v.MotionBlur.Density = trMotionBlurDensity->value();
    v.MotionBlur.Adaptive = cbMotionBlurAdaptive->isChecked();
    v.MotionBlur.Jittering = cbMotionBlurJittering->isChecked();
    v.Antialiasing.CPU = trAntialiasingCPU->value();
    v.Antialiasing.GPU = trAntialiasingGPU->value();
    v.Overlay.Version = cbOverlayVersion->isChecked();
    v.Overlay.Logo = cbOverlayLogo->isChecked();
    v.Encoding.FCCHandler = MakeFourCC("X265");
    v.Encoding.Quality = trQuality->value();
    // Derived values are brought up to date before the redraw and the hints, which both come after
    // the new settings are in.
    v.GetDerivedState();
    if (Redraw && InvalidateWorld)
        InvalidateWorld();
    UpdateHints();
}

// Besides the tool tips this ends with the display callback, so each edit and each import also
// updates the display. Both callbacks are optional.
void TT3dVideoRecordSettingsForm::UpdateHints()
{
    if (!VideoState)
        return;
    const int32_t samples = VideoState->MotionBlur.SampleCount;
    trMotionBlurDensity->setToolTip(samples == 1 ? Tr("Καθόλου motion blur")
                                                 : TrFormat("%d δείγματα / καρέ", samples));
    const int32_t gpu = trAntialiasingGPU->value();
    // Level 0 has no table entry and is handled first; level 3 reads VideoSamplesGPU[2].
    trAntialiasingGPU->setToolTip(gpu == 0 ? Tr("Καθόλου antialiasing από την κάρτα γραφικών")
                                           : TrFormat("%d δείγματα / pixel", VideoSamplesGPU[size_t(gpu - 1)]));
    // The processor's levels name no sample count: only "none" has a hint.
    trAntialiasingCPU->setToolTip(trAntialiasingCPU->value() == 0 ? Tr("Καθόλου antialiasing από τον επεξεργαστή")
                                                                  : QString());
    if (UpdateDisplay)
        UpdateDisplay();
}

// Runs for the Cancel button and also for Escape, which Qt routes to the same method. OK needs no
// counterpart, because the edits are already in the state.
void TT3dVideoRecordSettingsForm::reject()
{
    // Cancel gives the preview its state back, field for field.
    if (VideoState && VideoStateBackup) {
        // The state is restored before the callbacks, otherwise the preview would be redrawn with
        // the cancelled settings. The controls keep their last positions until the next
        // ImportSettings.
        VideoState->CopyFrom(*VideoStateBackup);
        if (InvalidateWorld)
            InvalidateWorld();
        if (UpdateDisplay)
            UpdateDisplay();
    }
    QDialog::reject();
}

// Nothing is connected to the quality bar here: the chosen value stays in the control until
// ExportSettings reads it, so Cancel has nothing to undo.
TT3dVideoProduceSettingsForm::TT3dVideoProduceSettingsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("T3dVideoProduceSettingsForm");
    setWindowTitle(Tr("Επιλογές Παραγωγής Video"));
    auto* layout = new QVBoxLayout(this);
    auto* options = new QGroupBox(Tr("Επιλογές"), this);
    auto* grid = new QGridLayout(options);
    grid->addWidget(new QLabel(Tr("Κωδικοποιητής"), options), 0, 0);
    coFCCHandler = new QComboBox(options);
    coFCCHandler->addItem("Windows Media Video 9 VCM");
    grid->addWidget(coFCCHandler, 0, 1);
    grid->addWidget(new QLabel(Tr("Ποιότητα"), options), 1, 0);
    trQuality = NewBar(options, 10);
    grid->addWidget(trQuality, 1, 1);
    layout->addWidget(options);
    layout->addWidget(NewButtons(this, true));
}

void TT3dVideoProduceSettingsForm::ImportSettings(const TT3dVideoProductionState& AState)
{
    // The whole state is kept, so fields without a control come back unchanged from
    // ExportSettings.
    VideoState = AState;
    coFCCHandler->setCurrentIndex(0);
    // A quality outside the bar's range is brought to its nearest end: 14 shows as 10 and -3 as 0.
    // ExportSettings then returns that shown value, even if the user touched nothing.
    trQuality->setValue(std::clamp(AState.Quality, 0, 10));
}

// Returns a new state and leaves the imported copy as it was, so it can be called repeatedly.
TT3dVideoProductionState TT3dVideoProduceSettingsForm::ExportSettings() const
{
    TT3dVideoProductionState s = VideoState;
    s.FCCHandler = int32_t(MakeFourCC("X265"));
    s.Quality = trQuality->value();
    return s;
}

TT3dVideoSettingsForm::TT3dVideoSettingsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("T3dVideoSettingsForm");
    setWindowTitle(Tr("Γενικές Επιλογές Video"));
    auto* layout = new QVBoxLayout(this);
    auto* general = new QGroupBox(Tr("Γενικά"), this);
    auto* generalLayout = new QVBoxLayout(general);
    cbNotificationSound = new QCheckBox(Tr("Ήχητική ειδοποίηση"), general);
    cbAutoFileOpen = new QCheckBox(Tr("Αυτόματο άνοιγμα αρχείου"), general);
    cbFileKeep = new QCheckBox(Tr("Διατήρηση ημιτελούς αρχείου"), general);
    cbAutoFileName = new QCheckBox(Tr("Αυτόματη επιλογή ονόματος"), general);
    for (QCheckBox* c : {cbNotificationSound, cbAutoFileOpen, cbFileKeep, cbAutoFileName})
        generalLayout->addWidget(c);
    layout->addWidget(general);
    auto* misc = new QGroupBox(Tr("Διάφορα"), this);
    auto* miscLayout = new QVBoxLayout(misc);
    cbPreviewPostProcessing = new QCheckBox(Tr("Επεξεργασία καρέ κατά την προεπισκόπιση"), misc);
    cbAutoRewind = new QCheckBox(Tr("Αυτόματη επαναφορά του δείκτη θέσης"), misc);
    cbIgnoreEncodingState = new QCheckBox(Tr("Εμφάνιση διαλόγου επιλογής κωδικοποιητή"), misc);
    // Hidden but still loaded and stored with the others, so its setting survives a round through
    // the dialog.
    cbIgnoreEncodingState->hide();
    for (QCheckBox* c : {cbPreviewPostProcessing, cbAutoRewind, cbIgnoreEncodingState})
        miscLayout->addWidget(c);
    layout->addWidget(misc);
    auto* states = new QGroupBox(Tr("Παράμετροι"), this);
    auto* statesLayout = new QHBoxLayout(states);
    statesLayout->addWidget(new QLabel(Tr("Μέγιστος αριθμός αυτόματων εγγραφών"), states));
    auto* limit = new QSpinBox(states);
    limit->setObjectName("edVideoStateHistoryLimit");
    limit->setValue(0);
    statesLayout->addWidget(limit);
    layout->addWidget(states);
    layout->addWidget(NewButtons(this, true));
    // Comes last because it sets all the check boxes, which must exist by then.
    ImportSettings();
}

void TT3dVideoSettingsForm::ImportSettings()
{
    cbNotificationSound->setChecked(VideoNotificationSound);
    cbAutoFileOpen->setChecked(VideoAutoFileOpen);
    cbFileKeep->setChecked(VideoKeepInterruptedRecordings);
    cbAutoFileName->setChecked(VideoAutoFileName);
    cbPreviewPostProcessing->setChecked(VideoQualityPreview);
    cbAutoRewind->setChecked(VideoAutoRewind);
    cbIgnoreEncodingState->setChecked(VideoIgnoreEncodingState);
}

// No button is connected to this; the caller runs it after OK. It can be const because it writes
// the shared variables and no member. Until it runs they keep their old values, which is what
// makes Cancel work.
void TT3dVideoSettingsForm::ExportSettings() const
{
    VideoNotificationSound = cbNotificationSound->isChecked();
    VideoAutoFileOpen = cbAutoFileOpen->isChecked();
    VideoKeepInterruptedRecordings = cbFileKeep->isChecked();
    VideoAutoFileName = cbAutoFileName->isChecked();
    VideoQualityPreview = cbPreviewPostProcessing->isChecked();
    VideoAutoRewind = cbAutoRewind->isChecked();
    VideoIgnoreEncodingState = cbIgnoreEncodingState->isChecked();
}

}  // namespace vialtro
