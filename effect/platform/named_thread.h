#pragma once
// A worker thread with a name and a parameter, kept in a record that the starter owns.
//
// The thread receives its record; it reads its parameter through the record's block
// (ThreadRecordParameter). The record must outlive the thread, so ReleaseThreadRecord waits
// for the thread to end before it frees anything.

#include <cstdint>
#include <pthread.h>

namespace Tovrik
{

struct ThreadParameterBlock
{
    void* user;
    uint32_t spare;
    uint32_t state;
    bool owns; // the user pointer was allocated with malloc and is freed with the block
};

struct ThreadRecord;
using ThreadRoutine = uint32_t (*)(ThreadRecord* record);

struct ThreadRecord
{
    char* name;        // a copy of the name given, or null
    uint32_t threadId; // unique among the threads started here
    pthread_t handle;
    ThreadParameterBlock* parameter; // null when the thread was started without one
    uintptr_t spare;
    ThreadRoutine routine;
};

// A zero-filled block for user (owns false); null when memory runs out.
ThreadParameterBlock* MakeThreadParameterBlock(void* user);
// Frees the user pointer when the block owns it, then the block.
void ReleaseThreadParameterBlock(ThreadParameterBlock* block);

// Starts routine in a new thread with the default stack size, passing it the new record.
// Null (and nothing left allocated) when the record or the thread cannot be made.
ThreadRecord* StartNamedThread(const char* name, ThreadRoutine routine, void* parameter);

// The parameter the thread was started with, or null.
void* ThreadRecordParameter(const ThreadRecord* record);

// Waits for the thread to end, then frees its parameter block, name and record.
void ReleaseThreadRecord(ThreadRecord* record);

} // namespace Tovrik
