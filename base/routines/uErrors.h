#pragma once
// How failures travel in this program.
//
// Thrown: every exception of ours derives from EQuilletError, whose what() is
// a UTF-8 message (ExceptionText in uExceptionText.h turns it back into text).
//
// Returned: a function that gives a value or says why it cannot returns
// TResult<T>; one that only succeeds or fails returns TStatus. Either holds
// the reason as the text the caller shows or logs:
//
//   TResult<qint32> InsertRow(...)
//   {
//       if (!query.exec())
//           return TFailure{query.lastError().text()};
//       return query.value(0).toInt();
//   }

#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>

class EQuilletError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    explicit EQuilletError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The reason a TResult or a TStatus is given when the work failed. Spelt out
// at the return, so that a value of type QString is never taken for a reason.
struct TFailure
{
    QString Text;
};

template <class T>
class [[nodiscard]] TResult
{
public:
    TResult(T value) : FValue(std::move(value)) {}
    TResult(TFailure failure) : FError(std::move(failure.Text)) {}

    bool Ok() const { return FValue.has_value(); }
    // The value; only when Ok().
    const T &Value() const & { return *FValue; }
    T &Value() & { return *FValue; }
    T &&Value() && { return std::move(*FValue); }
    T ValueOr(T fallback) const { return FValue ? *FValue : std::move(fallback); }
    // Why it failed; empty when Ok() (and when the failure came without a text).
    const QString &Error() const { return FError; }

private:
    std::optional<T> FValue;
    QString FError;
};

class [[nodiscard]] TStatus
{
public:
    TStatus() = default; // succeeded
    TStatus(TFailure failure) : FOk(false), FError(std::move(failure.Text)) {}

    bool Ok() const { return FOk; }
    // Why it failed; empty when Ok() (and when the failure came without a text).
    const QString &Error() const { return FError; }

private:
    bool FOk = true;
    QString FError;
};
