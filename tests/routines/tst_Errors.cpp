#include "routines/uErrors.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

// TResult<QString> is the case that matters: a text value must never be taken
// for a reason, nor an empty value for a failure.
TEST(Errors, AResultHoldsItsValueOrWhyNot)
{
    struct TCase {
        const char *what;
        TResult<QString> result;
        bool ok;
        QString value; // when ok
        QString error;
    };
    const std::vector<TCase> cases = {
        {"a value", QStringLiteral("/home/user/HTMLTagDB.db"), true, QStringLiteral("/home/user/HTMLTagDB.db"), {}},
        {"an empty value", QString(), true, QString(), {}},
        {"a failure", TFailure{QStringLiteral("Die Datei \u00e4 fehlt.")}, false, {}, QStringLiteral("Die Datei \u00e4 fehlt.")},
        {"a failure without a text", TFailure{}, false, {}, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.Ok(), c.ok);
        EXPECT_EQ(c.result.Error(), c.error);
        if (c.ok) {
            EXPECT_EQ(c.result.Value(), c.value);
        }
        EXPECT_EQ(c.result.ValueOr(QStringLiteral("fallback")), c.ok ? c.value : QStringLiteral("fallback"));
    }
}

TEST(Errors, AStatusSaysWhetherTheWorkSucceededAndWhyNot)
{
    // Each status with the reason it must give; none when it succeeded.
    const std::vector<std::pair<TStatus, std::optional<QString>>> cases = {
        {TStatus(), std::nullopt},
        {TFailure{QStringLiteral("The file could not be written: No space left on device")},
         QStringLiteral("The file could not be written: No space left on device")},
        {TFailure{}, QString()}, // failed without a text
    };
    for (const auto &[status, reason] : cases) {
        SCOPED_TRACE(reason.value_or(QStringLiteral("(succeeded)")).toStdString());
        EXPECT_EQ(status.Ok(), !reason.has_value());
        EXPECT_EQ(status.Error(), reason.value_or(QString()));
    }
}

} // namespace
