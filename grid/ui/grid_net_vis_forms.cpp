#include "grid/ui/grid_net_vis_forms.h"

#include "grid/ui/grid_net_vis_local_form.h"
#include "grid/ui/grid_net_vis_remote_form.h"

namespace vialtro {

QWidget* ShowGridNetVisLocal(QWidget* parent, TGridNet* node)
{
    auto* form = new TGridNetVisLocalForm(parent, node);
    form->show();
    return form;
}

QWidget* ShowGridNetVisRemote(QWidget* parent)
{
    auto* form = new TGridNetVisRemoteForm(parent);
    form->setWindowFlag(Qt::Window);
    form->show();
    return form;
}

}  // namespace vialtro
