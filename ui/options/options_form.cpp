#include "ui/options/options_form.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "graphics/grx.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace vialtro {

namespace {

constexpr int FrameRole = Qt::UserRole;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TOptionsForm::TOptionsForm(QWidget* Owner)
    : QDialog(Owner)
{
    setObjectName("OptionsForm");
    resize(720, 480);
    tvOptions = new QTreeWidget(this);
    tvOptions->setObjectName("tvOptions");
    tvOptions->setHeaderHidden(true);
    tvOptions->setColumnCount(1);
    tvOptions->setFixedWidth(190);
    lbFrameName = new QLabel("Frame Name", this);
    lbFrameName->setObjectName("lbFrameName");
    QFont bold = lbFrameName->font();
    bold.setBold(true);
    lbFrameName->setFont(bold);
    lbFrameDescription = new QLabel("Frame description", this);
    lbFrameDescription->setObjectName("lbFrameDescription");
    pnOptions = new QWidget(this);
    pnOptions->setObjectName("pnOptions");
    auto* pages = new QGridLayout(pnOptions);
    pages->setContentsMargins(0, 0, 0, 0);
    bvSeparatorBottom = new QFrame(this);
    bvSeparatorBottom->setObjectName("bvSeparatorBottom");
    bvSeparatorBottom->setFrameShape(QFrame::HLine);
    bvSeparatorBottom->setFrameShadow(QFrame::Sunken);
    bnOk = new QPushButton(Q(TranslateText("Εντάξει")), this);
    bnOk->setObjectName("bnOk");
    bnOk->setDefault(true);
    bnCancel = new QPushButton(Q(TranslateText("Άκυρο")), this);
    bnCancel->setObjectName("bnCancel");
    connect(bnOk, &QPushButton::clicked, this, [this] {
        if (ValidateOptions())
            accept();
    });
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(lbFrameName);
    right->addWidget(lbFrameDescription);
    right->addWidget(pnOptions, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(tvOptions);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(bvSeparatorBottom);
    all->addLayout(buttons);

    connect(tvOptions, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* c, QTreeWidgetItem* p) { NodeChanged(c, p); });
}

TOptionsForm::~TOptionsForm() = default;

QTreeWidgetItem* TOptionsForm::PlaceFrame(QTreeWidgetItem* Parent, const std::string& Caption, TOptionsFrame* Frame)
{
    Frame->setObjectName(Q(Frame->FrameClassName() + "_" + std::to_string(Frames.size())));
    Frame->setParent(pnOptions);
    static_cast<QGridLayout*>(pnOptions->layout())->addWidget(Frame, 0, 0);
    Frame->hide();
    Frame->Identifier = Caption;
    Frames.push_back(Frame);
    auto* node = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(tvOptions);
    node->setText(0, Q(Caption));
    node->setData(0, FrameRole, QVariant::fromValue(reinterpret_cast<quintptr>(Frame)));
    return node;
}

TOptionsFrame* TOptionsForm::NodeFrame(const QTreeWidgetItem* Node)
{
    return Node ? reinterpret_cast<TOptionsFrame*>(Node->data(0, FrameRole).value<quintptr>()) : nullptr;
}

TOptionsFrame* TOptionsForm::SelectedFrame() const
{
    return NodeFrame(tvOptions->currentItem());
}

std::string TOptionsForm::GetNodePath(const QTreeWidgetItem* Node, const std::string& Sep)
{
    std::string path;
    for (; Node; Node = Node->parent())
        path = Node->text(0).toStdString() + (path.empty() ? "" : Sep + path);
    return path;
}

void TOptionsForm::NodeChanged(QTreeWidgetItem* Current, QTreeWidgetItem* Previous)
{
    if (TOptionsFrame* old = NodeFrame(Previous))
        old->hide();
    TOptionsFrame* frame = NodeFrame(Current);
    if (!frame)
        return;
    lbFrameName->setText(Q(GetNodePath(Current, " / ")));
    lbFrameDescription->setText(Q(frame->GetFrameDescription()));
    frame->show();
}

void TOptionsForm::SetFrameDescription(const std::string& Text)
{
    lbFrameDescription->setText(Q(Text));
}

void TOptionsForm::Initialize()
{
    CreateFrames();
    for (TOptionsFrame* f : Frames)
        f->Initialize();
}

void TOptionsForm::Finalize()
{
    for (TOptionsFrame* f : Frames)
        f->Finalize();
}

void TOptionsForm::ImportOptions()
{
    for (TOptionsFrame* f : Frames) {
        f->WriteToFrame();
        f->UpdateFrameControlState();
    }
}

namespace {

// The message of a page control that holds no number.
std::string InvalidNumberMessage(const TOptionsFrame& Frame, QWidget* Bad)
{
    if (std::string own = Frame.InvalidControlMessage(Bad); !own.empty())
        return own;
    const auto* edit = qobject_cast<QLineEdit*>(Bad);
    const std::string text = edit ? edit->text().toStdString() : std::string();
    const TFormatArg args[] = {TFormatArg(text)};
    return FormatText(TranslateText("Ο αριθμός \"%s\" δεν είναι έγκυρος."), args).value_or(text);
}

}  // namespace

bool TOptionsForm::ValidateOptions()
{
    for (TOptionsFrame* f : Frames) {
        QWidget* bad = f->FindInvalidControl();
        if (!bad)
            continue;
        for (QTreeWidgetItemIterator it(tvOptions); *it; ++it)
            if (NodeFrame(*it) == f) {
                tvOptions->scrollToItem(*it);
                tvOptions->setCurrentItem(*it);
                break;
            }
        if (auto* edit = qobject_cast<QLineEdit*>(bad))
            edit->selectAll();
        bad->setFocus();
        ShowMessageBox(InvalidNumberMessage(*f, bad), TMsgKind::Error);
        return false;
    }
    return true;
}

void TOptionsForm::ExportOptions()
{
    // Nothing is stored while any page holds a value it cannot read, and
    // no page commits before every page was read.
    for (TOptionsFrame* f : Frames)
        if (QWidget* bad = f->FindInvalidControl())
            throw EVialtroError(InvalidNumberMessage(*f, bad));
    for (TOptionsFrame* f : Frames)
        f->ReadFromFrame();
    for (TOptionsFrame* f : Frames)
        f->OnCommit();
    if (Grx)
        Grx->ChangeWorld();
}

void TOptionsForm::SetActiveSection(const std::string& Path)
{
    ActiveSection = Path;
    ParseActiveSection();
}

void TOptionsForm::ParseActiveSection()
{
    if (ActiveSection.empty())
        return;
    std::string path = ActiveSection;
    const std::string first = NextSectionIdentifier(path);
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < tvOptions->topLevelItemCount() && !node; ++i)
        if (SameSectionIdentifier(tvOptions->topLevelItem(i)->text(0).toStdString(), first))
            node = tvOptions->topLevelItem(i);
    if (!node)
        return;
    while (node->childCount() > 0 && !path.empty()) {
        const std::string next = NextSectionIdentifier(path);
        for (int i = 0; i < node->childCount(); ++i)
            if (SameSectionIdentifier(node->child(i)->text(0).toStdString(), next)) {
                node = node->child(i);
                break;
            }
    }
    tvOptions->scrollToItem(node);
    tvOptions->setCurrentItem(node);
    if (TOptionsFrame* frame = NodeFrame(node))
        frame->SetActiveSection(path);
}

std::string TOptionsForm::GetActiveSection() const
{
    const QTreeWidgetItem* node = tvOptions->currentItem();
    if (!node)
        return {};
    std::string path = GetNodePath(node, ".");
    if (const TOptionsFrame* frame = NodeFrame(node)) {
        const std::string inner = frame->GetActiveSection();
        if (!inner.empty())
            path += "." + inner;
    }
    return path;
}

bool ExecuteOptionsForm(TOptionsForm& Form, std::string& Path, const std::function<int(TOptionsForm&)>& Show)
{
    Form.Initialize();
    Form.ImportOptions();
    Form.SetActiveSection(Path);
    const int result = Show ? Show(Form) : Form.exec();
    const bool ok = result == QDialog::Accepted;
    try {
        if (ok)
            Form.ExportOptions();
    } catch (...) {
        Path = Form.GetActiveSection();
        Form.Finalize();
        throw;
    }
    Path = Form.GetActiveSection();
    Form.Finalize();
    return ok;
}

}  // namespace vialtro
