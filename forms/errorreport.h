#pragma once

#include <exception>
#include <utility>

class QWidget;

// What the user is told of an error raised inside an event handler.
namespace forms {

// Shows an error that escaped a handler to the user, and logs it to standard error; the program
// then goes on.
void reportError(QWidget *owner, const std::exception &error);

// Runs an event handler's steps, reporting anything they raise instead of letting it unwind
// through the event loop.
template <typename Steps> void guarded(QWidget *owner, Steps &&steps)
{
    try {
        std::forward<Steps>(steps)();
    } catch (const std::exception &error) {
        reportError(owner, error);
    }
}

} // namespace forms
