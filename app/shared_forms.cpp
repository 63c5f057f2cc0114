/*
 * Two arrays indexed by slot hold the factories and the forms they made, so a factory registered
 * after creation has run leaves its slot empty.
 */
#include "app/shared_forms.h"

#include "core/log.h"

#include <QObject>
#include <QPointer>
#include <array>

namespace vialtro {

namespace {

constexpr size_t SlotCount = static_cast<size_t>(TSharedForm::Count);

std::array<TSharedFormFactory, SlotCount>& Factories()
{
    // Built on first call, so registration works even during static initialisation.
    static std::array<TSharedFormFactory, SlotCount> factories;
    return factories;
}

// A QPointer turns null when its form is destroyed, so lookups never return a dangling pointer.
std::array<QPointer<QObject>, SlotCount>& Forms()
{
    static std::array<QPointer<QObject>, SlotCount> forms;
    return forms;
}

}  // namespace

void RegisterSharedForm(TSharedForm slot, TSharedFormFactory factory)
{
    // Registering a slot again replaces its factory.
    Factories()[static_cast<size_t>(slot)] = std::move(factory);
}

void CreateSharedForms(QWidget* owner)
{
    for (size_t i = 0; i < SlotCount; ++i) {
        auto slot = static_cast<TSharedForm>(i);
        if (slot == TSharedForm::BoundariesForm)
            LogLine("Creating boundaries form");
        else if (slot == TSharedForm::KoryfhForm)
            LogLine("Creating pi form");
        if (Factories()[i])
            Forms()[i] = Factories()[i](owner);
    }
}

QObject* SharedForm(TSharedForm slot) { return Forms()[static_cast<size_t>(slot)]; }

}  // namespace vialtro
