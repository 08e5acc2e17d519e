/*
 * Keeps digits in number boxes; the O2 reference box also keeps Enter.
 */
#include "digit_filter.h"

namespace {
constexpr char32_t kEnter = 13;
} // namespace

bool digitKeyAccepted(char32_t key) {
    return key >= U'0' && key <= U'9';
}

bool o2ReferenceKeyAccepted(char32_t key) {
    return key == kEnter || digitKeyAccepted(key);
}
