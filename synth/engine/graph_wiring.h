#pragma once
// The graph builder's wiring rows. A row names a source and one of its outputs, a target and
// one of its inputs, and the form that joins them, so that every wiring section of the build
// is a table whose rows run in the order the connections are made (that order decides which
// buffer a signal input reads and the order in which an output sends).
//
//   kVoice   container to container: module i's output to module i's input, every i
//   kAll     one module to every module of a container
//   kSingle  one module to one module
//
// With kNew in place of the input name the target is a dynamic adder (or a container of
// them) and every connection goes to a new input of it: "new, voice", "new, all" and
// "new, single". A row whose ends do not fit its form is a fault of the builder and throws
// WiringError, like a port name that does not exist.
//
// Threads: used while the graph is built only.

#include "synth/modules/mod_base.h"
#include "synth/modules/mod_container.h"
#include "synth/modules/mod_multi_add_dyn.h"

#include <initializer_list>
#include <type_traits>

namespace OSVEL
{

// One end of a row: a container or one module (nothing, by default).
struct WireEnd
{
    WireEnd() = default;
    template <typename T> WireEnd(CProcessHandler<T>* container) : group(container)
    {
        if constexpr (std::is_same_v<T, CModMultiAddDyn>)
            adders = container;
    }
    template <typename T, typename = std::enable_if_t<std::is_base_of_v<CModBase, T>>>
    WireEnd(T* one) : module(one)
    {
        if constexpr (std::is_same_v<T, CModMultiAddDyn>)
            adder = one;
    }

    bool Empty() const { return group == nullptr && module == nullptr; }

    CModContainer* group = nullptr;
    CModBase* module = nullptr;
    // The same end when it is made of dynamic adders.
    CProcessHandler<CModMultiAddDyn>* adders = nullptr;
    CModMultiAddDyn* adder = nullptr;
};

enum class WireForm
{
    kVoice,
    kAll,
    kSingle,
};

constexpr WireForm kVoice = WireForm::kVoice;
constexpr WireForm kAll = WireForm::kAll;
constexpr WireForm kSingle = WireForm::kSingle;
// The input of a row into a dynamic adder: a new one for every connection.
constexpr const char* kNew = nullptr;

struct Wire
{
    WireEnd source;
    const char* output;
    WireEnd target;
    const char* input; // kNew: a new input of the adder
    WireForm form;
};

// Makes the connections of one row.
void Connect(const Wire& row);
// The rows in their order.
void Connect(std::initializer_list<Wire> rows);

// Schedules an integer on the named input of every module of a container, at time 0 as a
// resting value, as the build does for the values that must act in the first sub-block.
void ScheduleOnEveryModule(CModContainer* container, const char* input, int32_t value);

} // namespace OSVEL
