/*
 * Sets or clears the busy-state hooks: the first callback pushes Qt's wait cursor, the second pops
 * it.
 */
#include "ui/busy_cursor.h"

#include "core/busy_state.h"

#include <QApplication>
#include <QCursor>

namespace vialtro {

void InstallBusyCursor()
{
    BusyStateHooks() = {[] { QApplication::setOverrideCursor(Qt::WaitCursor); },
                        [] { QApplication::restoreOverrideCursor(); }};
}

void RemoveBusyCursor() { BusyStateHooks() = {}; }

}  // namespace vialtro
