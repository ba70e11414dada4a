#include "effect/platform/named_thread.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Tovrik
{
namespace
{

std::atomic<uint32_t> gLastThreadId{0};

void* RunThread(void* argument)
{
    ThreadRecord* record = static_cast<ThreadRecord*>(argument);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(record->routine(record)));
}

void FreeRecord(ThreadRecord* record)
{
    ReleaseThreadParameterBlock(record->parameter);
    free(record->name);
    free(record);
}

} // namespace

ThreadParameterBlock* MakeThreadParameterBlock(void* user)
{
    ThreadParameterBlock* block = static_cast<ThreadParameterBlock*>(calloc(1, sizeof(ThreadParameterBlock)));
    if (block != nullptr)
        block->user = user;
    return block;
}

void ReleaseThreadParameterBlock(ThreadParameterBlock* block)
{
    if (block == nullptr)
        return;
    if (block->owns)
        free(block->user);
    free(block);
}

ThreadRecord* StartNamedThread(const char* name, ThreadRoutine routine, void* parameter)
{
    if (routine == nullptr)
        return nullptr;
    ThreadRecord* record = static_cast<ThreadRecord*>(calloc(1, sizeof(ThreadRecord)));
    if (record == nullptr)
        return nullptr;
    record->routine = routine;
    if (name != nullptr && (record->name = strdup(name)) == nullptr)
    {
        FreeRecord(record);
        return nullptr;
    }
    if (parameter != nullptr && (record->parameter = MakeThreadParameterBlock(parameter)) == nullptr)
    {
        FreeRecord(record);
        return nullptr;
    }
    // Everything the thread reads is in place before it starts.
    record->threadId = ++gLastThreadId;
    if (pthread_create(&record->handle, nullptr, RunThread, record) != 0)
    {
        FreeRecord(record);
        return nullptr;
    }
    return record;
}

void* ThreadRecordParameter(const ThreadRecord* record)
{
    return record != nullptr && record->parameter != nullptr ? record->parameter->user : nullptr;
}

void ReleaseThreadRecord(ThreadRecord* record)
{
    if (record == nullptr)
        return;
    pthread_join(record->handle, nullptr);
    FreeRecord(record);
}

} // namespace Tovrik
