#pragma once
// A listener that writes every call it gets into a shared log, as "name.v" (valueChanged) or
// "name.a" (applyChange), so tests can check order and routes.

#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support
{

class RecordingListener : public Tovrik::ParameterChangeListener
{
public:
    RecordingListener(std::vector<std::string>* log, std::string name, bool apply = false)
        : log_(log), name_(std::move(name))
    {
        applyRoute = apply;
    }

    void valueChanged(Tovrik::CParameter* p) override { Record(".v", p); }
    void applyChange(Tovrik::CParameter* p) override { Record(".a", p); }

    // Runs once inside the next call, e.g. to detach from inside a notification.
    std::function<void(Tovrik::CParameter*)> onCall;

private:
    void Record(const char* route, Tovrik::CParameter* p)
    {
        log_->push_back(name_ + route);
        if (onCall)
        {
            auto call = std::move(onCall);
            onCall = nullptr;
            call(p);
        }
    }

    std::vector<std::string>* log_;
    std::string name_;
};

} // namespace testing_support
