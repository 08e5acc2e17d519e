/*
 * Each hook is a function-local static, empty until a test sets it.
 */
#include "durable_file.h"

DurableFile::CreateHook& DurableFile::BeforeCreate() {
    static CreateHook hook;
    return hook;
}

DurableFile::WriteHook& DurableFile::BeforeWrite() {
    static WriteHook hook;
    return hook;
}
