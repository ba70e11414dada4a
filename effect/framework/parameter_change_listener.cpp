#include "effect/framework/parameter_change_listener.h"

#include "effect/framework/parameter.h"

namespace Tovrik
{

ParameterChangeListener::~ParameterChangeListener()
{
    if (parameter != nullptr)
        detach(this, parameter);
}

void ParameterChangeListener::applyChange(CParameter*) {}

void ParameterChangeListener::setParameter(CParameter* newParameter)
{
    if (newParameter == parameter)
        return;
    if (parameter != nullptr)
        detach(this, parameter);
    parameter = newParameter;
    attach(this, newParameter);
}

void ParameterChangeListener::attach(ParameterChangeListener* listener, CParameter* parameter)
{
    if (parameter == nullptr)
        return;
    if (!parameter->listeners.append(listener))
        return;
    // Always through valueChanged, so a new listener sees the current state whatever its route.
    listener->valueChanged(parameter);
}

void ParameterChangeListener::detach(ParameterChangeListener* listener, CParameter* parameter)
{
    if (parameter == nullptr)
        return;
    parameter->listeners.remove(listener);
}

} // namespace Tovrik
