/*
 * Checks the pieces of a result file name: the host part taken from a URL, the date-and-time
 * stamp, and the full name built from folder, host part, stamp and extension.
 */
#include "resultdb/uResultFileNames.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultFileNames, HostPartIsTheHostCutBeforeItsLastDot)
{
    const struct { const char *url, *hostPart; } cases[] = {
        {"http://www.example.com/", "www.example"},
        {"https://example.com:8443/a?b#c", "example"},
        {"http://a.b.c.d/x", "a.b.c"},
        {"http://localhost:8080/", ""},     // no "." at all
        {"intranet/page", ""},
        {"http://127.0.0.1:8080/", "127.0.0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResultFileNames::HostPart(c.url), QString(c.hostPart)) << c.url;
}

TEST(ResultFileNames, StampIsNumbersInTheLocalesOrderWithAFourDigitYear)
{
    // de_DE and C give day-month-year, en_US gives month-day-year and sv_SE gives year-month-day.
    // Every stamp joins the date and time with an underscore and separates the numbers within each
    // with hyphens.
    const struct { const char *locale; QDateTime time; const char *stamp; } cases[] = {
        // A short date with a two-digit year, with a month name and blanks, with slashes.
        {"de_DE", QDateTime(QDate(2016, 12, 11), QTime(18, 9, 33)), "11-12-2016_18-09-33"},
        {"C", QDateTime(QDate(2016, 12, 11), QTime(18, 9, 33)), "11-12-2016_18-09-33"},
        {"en_US", QDateTime(QDate(2016, 12, 11), QTime(18, 9, 33)), "12-11-2016_18-09-33"},
        {"sv_SE", QDateTime(QDate(2016, 12, 11), QTime(18, 9, 33)), "2016-12-11_18-09-33"},
        // Morning hours and single digits keep two places; other digits become Latin ones.
        {"en_US", QDateTime(QDate(2024, 1, 2), QTime(8, 5, 3)), "01-02-2024_08-05-03"},
        {"ar_EG", QDateTime(QDate(2024, 1, 2), QTime(8, 5, 3)), "02-01-2024_08-05-03"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResultFileNames::Stamp(c.time, QLocale(QString::fromLatin1(c.locale))), QString(c.stamp)) << c.locale;
}

TEST(ResultFileNames, HostWithoutDotGivesNameStartingWithUnderscore)
{
    const QDateTime t(QDate(2016, 12, 11), QTime(18, 9, 33));
    // The empty host part of "intranet" leaves the name to start at the underscore. Stamp(t) with
    // no locale is compared as computed, so the test holds under any system locale.
    const QString name = ResultFileNames::FileName("/data/Results/", "http://intranet/", t, ".db");
    EXPECT_EQ(name, "/data/Results/_" + ResultFileNames::Stamp(t) + ".db");
    EXPECT_EQ(ResultFileNames::FileName("/data/Results", "http://www.example.com/", t, ".log"),
              "/data/Results/www.example_" + ResultFileNames::Stamp(t) + ".log");
}

} // namespace
