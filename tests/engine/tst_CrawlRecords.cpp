/*
 * Tests the crawl record type, the URL dictionary and the progress counters: a new record's
 * default values, a mime type cut to 100 characters, keys that are case-sensitive and unique,
 * reserved records that can be found but are not counted or walked until published, and resets
 * that zero every counter. The dictionary takes its records by unique_ptr and hands back raw
 * pointers through Find, At and Reserve.
 */
#include "engine/uCrawlRecords.h"

#include <gtest/gtest.h>

namespace {

// Builds a heap record with only its URL set, as TryAdd and Reserve take ownership through a
// unique_ptr.
std::unique_ptr<TURLNodeTreeData> Record(const QString &url)
{
    auto r = std::make_unique<TURLNodeTreeData>();
    r->URL = url;
    return r;
}

TEST(CrawlRecords, NewRecordStartsUnknown)
{
    TURLNodeTreeData r;
    EXPECT_EQ(r.URLStatus, usNotAnalysed);
    EXPECT_EQ(r.URLFailureStatus, ufsNotAnalysed);
    EXPECT_EQ(r.URLHttpStatus, -1);
    EXPECT_EQ(r.URLRetryCount, 0);
    EXPECT_EQ(r.DataSetID, -1);
}

TEST(CrawlRecords, MimeTypeKeepsItsFirstHundredCharacters)
{
    TURLNodeTreeData r;
    // "text/html; " is 11 characters, so 11 + 109 = 120 and the cut drops the last 20; the second
    // call shows that a shorter type is stored whole and replaces the first.
    const QString longType = "text/html; " + QString(109, 'x'); // 120 characters
    r.SetMimeType(longType);
    EXPECT_EQ(r.URLMimeType, longType.left(100));
    r.SetMimeType("image/png");
    EXPECT_EQ(r.URLMimeType, "image/png");
}

TEST(CrawlRecords, KeysAreCaseSensitiveAndUnique)
{
    TResultURLDictionary dictionary;
    EXPECT_TRUE(dictionary.TryAdd(Record("http://h/Page")));
    // The same URL with a different case is a new key, but the exact repeat on the next line is
    // refused, so Count stays 2.
    EXPECT_TRUE(dictionary.TryAdd(Record("http://h/page")));
    EXPECT_FALSE(dictionary.TryAdd(Record("http://h/page")));
    EXPECT_EQ(dictionary.Count(), 2);
    ASSERT_NE(dictionary.Find("http://h/Page"), nullptr);
    EXPECT_EQ(dictionary.Find("http://h/Page")->URL, "http://h/Page");
    EXPECT_EQ(dictionary.Find("http://h/PAGE"), nullptr);
    // Index 1 is the second record added, so the walk follows the order of adding.
    EXPECT_EQ(dictionary.At(1)->URL, "http://h/page");
}

// A record whose row is still being written: its URL is known (not admitted
// twice), but it is neither counted nor walked until it is published.
TEST(CrawlRecords, ReservedRecordIsKnownButNotWalkedUntilPublished)
{
    TResultURLDictionary dictionary;
    ASSERT_TRUE(dictionary.TryAdd(Record("http://h/")));
    TURLNodeTreeData *reserved = nullptr;
    ASSERT_TRUE(dictionary.Reserve(Record("http://h/new"), &reserved));
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(dictionary.Find("http://h/new"), reserved);
    TURLNodeTreeData *again = nullptr;
    // Once a URL is reserved, neither a second Reserve nor a TryAdd admits it, yet Count leaves it
    // out: 1 here.
    EXPECT_FALSE(dictionary.Reserve(Record("http://h/new"), &again));
    EXPECT_FALSE(dictionary.TryAdd(Record("http://h/new")));
    EXPECT_EQ(dictionary.Count(), 1);

    // Another record published meanwhile comes first in the walk.
    ASSERT_TRUE(dictionary.TryAdd(Record("http://h/other")));
    // Publishing appends the reserved record after "other", so its place in the walk comes from
    // when it was published, not when it was reserved.
    dictionary.Publish(reserved);
    ASSERT_EQ(dictionary.Count(), 3);
    EXPECT_EQ(dictionary.At(1)->URL, "http://h/other");
    EXPECT_EQ(dictionary.At(2), reserved);
    dictionary.Publish(reserved); // only once
    EXPECT_EQ(dictionary.Count(), 3);
}

TEST(CrawlRecords, ResetZeroesEveryCounter)
{
    TProgressData progress;
    // Each counter is reached through a pointer to member and raised by 7, so Reset has a nonzero
    // value to clear in all four.
    for (auto c : {&TProgressData::FAdded, &TProgressData::FAnalysed, &TProgressData::FActiveThreads,
                   &TProgressData::FProcessed})
        progress.Increment(c, 7);
    EXPECT_EQ(progress.FActiveThreads, 7);
    progress.Reset();
    for (auto c : {&TProgressData::FAdded, &TProgressData::FAnalysed, &TProgressData::FActiveThreads,
                   &TProgressData::FProcessed})
        EXPECT_EQ((progress.*c).load(), 0);

    TGlobalAnalysisData global;
    // The list must hold exactly 50 columns; each entry pairs a counter member pointer with a
    // column name that is printed if its check fails.
    ASSERT_EQ(TGlobalAnalysisData::CounterColumns().size(), 50u);
    for (const auto &c : TGlobalAnalysisData::CounterColumns())
        (global.*c.Counter) = 3;
    global.Reset();
    for (const auto &c : TGlobalAnalysisData::CounterColumns())
        EXPECT_EQ((global.*c.Counter).load(), 0) << c.Column;
    // This count is checked outside the column list and is compared without load().
    EXPECT_EQ(global.FGlobalInlineCSSCount, 0);
}

} // namespace
