#include "uResultFileNames.h"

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

TEST(ResultFileNames, StampHasNoPathOrTimeSeparators)
{
    const QString stamp = ResultFileNames::Stamp(QDateTime(QDate(2016, 12, 11), QTime(18, 9, 33)));
    EXPECT_TRUE(stamp.contains('_'));
    for (QChar c : {QChar(':'), QChar('/'), QChar('.')})
        EXPECT_FALSE(stamp.contains(c)) << stamp.toStdString();
    EXPECT_TRUE(stamp.contains("18-09-33") || stamp.contains("6-09-33")) << stamp.toStdString();
}

TEST(ResultFileNames, HostWithoutDotGivesNameStartingWithUnderscore)
{
    const QDateTime t(QDate(2016, 12, 11), QTime(18, 9, 33));
    const QString name = ResultFileNames::FileName("/data/Results/", "http://intranet/", t, ".db");
    EXPECT_EQ(name, "/data/Results/_" + ResultFileNames::Stamp(t) + ".db");
    EXPECT_EQ(ResultFileNames::FileName("/data/Results", "http://www.example.com/", t, ".log"),
              "/data/Results/www.example_" + ResultFileNames::Stamp(t) + ".log");
}

} // namespace
