/*
 * Turns any exception into the kind and message the user sees by rethrowing it and catching the
 * most specific type first.
 */
#include "conversion/Error.h"

#include <new>

namespace kerbo {

Failure Describe(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return {error.Kind(), error.what()};
    } catch (const std::bad_alloc&) {
        return {"EOutOfMemory", "Zu wenig Arbeitsspeicher"};
    } catch (const std::exception& error) {
        return {"Exception", error.what()};
    } catch (...) {
        return {"Exception", "Unbekannter Fehler"};
    }
}

} // namespace kerbo
