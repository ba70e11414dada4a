/*
 * Turns the builder's table rows into port connections. Connect first separates rows that need a
 * new adder input from rows that name one, then checks that the ends suit the form before handing
 * them to the matching connection function. A mismatch throws before that row connects anything,
 * and the exception carries the target's name and a port name.
 */
#include "synth/engine/graph_wiring.h"

namespace OSVEL
{

namespace
{

// A module's name wins over a container's; an empty end gives an empty string, so an error can be
// reported for it too.
const char* NameOf(const WireEnd& end)
{
    if (end.module != nullptr)
        return end.module->name;
    return end.group != nullptr ? end.group->name : "";
}

[[noreturn]] void WrongForm(const Wire& row, const char* what)
{
    // A new-input row has a null input name, so the output's name is reported instead.
    throw WiringError(what, NameOf(row.target), row.input != kNew ? row.input : row.output);
}

void ConnectToNew(const Wire& row)
{
    switch (row.form)
    {
    case WireForm::kVoice:
        if (row.source.group == nullptr || row.target.adders == nullptr)
            WrongForm(row, "a new-input row by voice needs a container and an adder container");
        ConnectToNewInput(row.target.adders, row.source.group, row.output);
        return;
    case WireForm::kAll:
        if (row.source.module == nullptr || row.target.adders == nullptr)
            WrongForm(row, "a new-input row to all needs a module and an adder container");
        // Each adder in the container gets its own new input, all fed by the same output; an empty
        // container connects nothing.
        for (int32_t i = 0; i < row.target.adders->count; ++i)
            ConnectToNewInput(row.target.adders->GetModule(i), row.source.module, row.output);
        return;
    case WireForm::kSingle:
        if (row.source.module == nullptr || row.target.adder == nullptr)
            WrongForm(row, "a single new-input row needs a module and an adder");
        ConnectToNewInput(row.target.adder, row.source.module, row.output);
        return;
    }
}

} // namespace

void Connect(const Wire& row)
{
    // Must be tested first: kNew is a null pointer and cannot be looked up as a port name below.
    if (row.input == kNew)
    {
        ConnectToNew(row);
        return;
    }
    switch (row.form)
    {
    case WireForm::kVoice:
        if (row.source.group == nullptr || row.target.group == nullptr)
            WrongForm(row, "a row by voice needs two containers");
        ConnectByName(row.source.group, row.output, row.target.group, row.input);
        return;
    case WireForm::kAll:
        if (row.source.module == nullptr || row.target.group == nullptr)
            WrongForm(row, "a row to all needs a module and a container");
        // This overload takes the target container first and the output name before the input
        // name, unlike the two other calls.
        ConnectByName(row.target.group, row.source.module, row.output, row.input);
        return;
    case WireForm::kSingle:
        if (row.source.module == nullptr || row.target.module == nullptr)
            WrongForm(row, "a single row needs two modules");
        ConnectByName(row.source.module, row.output, row.target.module, row.input);
        return;
    }
}

void Connect(std::initializer_list<Wire> rows)
{
    // A row that throws ends the loop, leaving the rows before it connected.
    for (const Wire& row : rows)
        Connect(row);
}

void ScheduleOnEveryModule(CModContainer* container, const char* input, int32_t value)
{
    for (int32_t i = 0; i < container->count; ++i)
    {
        CModBase* module = container->GetModule(i);
        // Looked up per module, since the event addresses the port by index and not by name.
        const CModPort* port = PortByName(module, input, kPortInput);
        module->ScheduleEvent(0, kActivityIdle, value, 0.0f, port->index);
    }
}

} // namespace OSVEL
