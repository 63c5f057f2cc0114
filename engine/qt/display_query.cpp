#include "engine/qt/display_query.h"

#include "engine/display_adapter.h"

#include <QGuiApplication>
#include <QScreen>

namespace polyra {

void vcQueryDisplayAdapter(vcTDisplayAdapter& Adapter)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    Adapter.DeviceName = screen->name().toStdString();
    Adapter.DeviceString = (screen->manufacturer() + ' ' + screen->model()).trimmed().toStdString();
    const QSize size = screen->size() * screen->devicePixelRatio();
    const vcTDisplayMode desktop{size.width(), size.height(), screen->depth() >= 24 ? 32 : screen->depth(), 0};
    Adapter.EnumDisplayModes(desktop, {desktop});
}

}  // namespace polyra
