#pragma once
// A stand-in for one of the programs' replaceable functions (a file dialog, the system's port list, the
// desktop's URL opener) for as long as it lives; the function it replaced is put back when it goes,
// whichever way the test ends.

#include <type_traits>
#include <utility>

template <class Function> class ScopedOverride {
public:
    ScopedOverride(Function& seam, std::type_identity_t<Function> standIn)
        : seam(seam), previous(std::exchange(seam, std::move(standIn))) {}
    ~ScopedOverride() { seam = std::move(previous); }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    Function& seam;
    Function previous;
};
