/*
 * Throws OverflowError for the checked arithmetic and range helpers.
 */
#include "exam/checked.h"

#include <string>

namespace exam::detail {

void throwOverflow(const char *what)
{
    throw OverflowError(what);
}

void throwOutOfRange(long long value, long long low, long long high)
{
    // A question of 93 reads: value 93 outside 1..92.
    throw OverflowError("value " + std::to_string(value) + " outside " + std::to_string(low) +
                        ".." + std::to_string(high));
}

} // namespace exam::detail
