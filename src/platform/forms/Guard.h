#pragma once

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace vt::forms {

// Runs a handler so that no exception crosses the Qt event loop: an escaped
// RuntimeError (or any std::exception) is shown as a message box with its
// description, the exclamation icon and the application title, the mouse
// pointer goes back to the arrow, and the program goes on.
void runGuarded(const std::function<void()>& handler);

// connect() through runGuarded: every window connects its handlers this way.
// The handler takes either the signal's arguments or none.
template <typename Sender, typename Signal, typename Functor>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context,
                                       Functor&& handler) {
    using H = std::decay_t<Functor>;
    return QObject::connect(sender, signal, context,
                            [h = H(std::forward<Functor>(handler))](auto&&... args) {
                                runGuarded([&] {
                                    if constexpr (std::is_invocable_v<const H&, decltype(args)...>)
                                        h(args...);
                                    else
                                        h();
                                });
                            });
}

}  // namespace vt::forms
