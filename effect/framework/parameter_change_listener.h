#pragma once
// Whoever cares about a parameter's value listens to it. A broadcast reaches a listener through
// valueChanged, or through applyChange when its applyRoute is set (the product uses that route
// for its processing, so that pushing values into the DSP does not disturb the controls).
//
// Lifetime: the destructor undoes only the registration made with setParameter; a listener that
// was attached to other parameters with attach() detaches itself from them, or outlives them.

namespace Tovrik
{

struct CParameter;

class ParameterChangeListener
{
public:
    ParameterChangeListener() = default;
    ParameterChangeListener(const ParameterChangeListener&) = delete;
    ParameterChangeListener& operator=(const ParameterChangeListener&) = delete;

    virtual ~ParameterChangeListener();
    virtual void valueChanged(CParameter* parameter) = 0;
    virtual void applyChange(CParameter* parameter);
    // Leaves the previous parameter and attaches to the new one; the same one again does nothing.
    virtual void setParameter(CParameter* parameter);

    // Appends the listener and tells it the current value at once through valueChanged.
    static void attach(ParameterChangeListener* listener, CParameter* parameter);
    static void detach(ParameterChangeListener* listener, CParameter* parameter);

    bool applyRoute = false;
    CParameter* parameter = nullptr;
};

} // namespace Tovrik
