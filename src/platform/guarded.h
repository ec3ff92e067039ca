#pragma once
// Wraps an event handler so that the program's exceptions never cross the
// toolkit's event loop: each is shown in the exception box where it arose.
#include <utility>

#include "platform/errors.h"
#include "platform/ui.h"

template <class F>
auto guarded(F fn) {
  return [fn = std::move(fn)](auto&&... args) {
    try {
      fn(std::forward<decltype(args)>(args)...);
    } catch (const Exception& e) {
      ui().ShowException(e.Message());
    }
  };
}
