#include "platform/display.h"

namespace platform {

// Windows always has a desktop to show the windows on, and a browser its page: there is nothing
// to check.

DisplayCheck::DisplayCheck() = default;
DisplayCheck::~DisplayCheck() = default;

QString DisplayCheck::problem(const QString &) const
{
    return {};
}

void DisplayCheck::release() {}

QString DisplayCheck::startCommand()
{
    // Never suggested, and asked for before the application exists, when Qt cannot tell it.
    return {};
}

} // namespace platform
