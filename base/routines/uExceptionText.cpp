/*
 * Turns caught exceptions into text: a std::exception's UTF-8 message, otherwise a fixed fallback.
 */
#include "routines/uExceptionText.h"

QString ExceptionText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

QString CurrentExceptionText()
{
    try {
        // Rethrowing sorts the exception by type in the catches below; with none being handled, it
        // falls through to the fallback.
        if (const std::exception_ptr current = std::current_exception())
            std::rethrow_exception(current);
    } catch (const std::exception &e) {
        return ExceptionText(e);
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}
