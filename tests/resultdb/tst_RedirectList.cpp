// The stored redirect list: read as older files wrote it and as it is written now.

#include "resultdb/uRedirectList.h"

#include <gtest/gtest.h>

// How a failing check shows an entry.
void PrintTo(const TRedirectEntry &e, std::ostream *os)
{
    *os << '{' << e.Destination.toStdString() << ", " << e.Method.toStdString() << ", " << e.Number.toStdString()
        << ", " << e.StatusCode << '}';
}

namespace {

// One stored string, the entries it must parse to, and a label that a failing check prints.
struct TCase {
    const char *what;
    QString stored;
    std::vector<TRedirectEntry> entries;
};

TEST(RedirectList, EntriesOfOldAndNewFilesAreRead)
{
    // Fields are split at #|TCS|# and entries at #|TS|# or line breaks. A missing or non-numeric
    // status reads as −1, and missing text fields read as empty. With five parts, the first three
    // fill the text fields and the status stays −1. Separators alone give no entries.
    const std::vector<TCase> cases = {
        {"as written now", "http://h/b#|TCS|#HEAD#|TCS|#1#|TCS|#301#|TS|#\r\nhttp://h/c#|TCS|#HEAD#|TCS|#2#|TCS|#302#|TS|#\r\n",
         {{"http://h/b", "HEAD", "1", 301}, {"http://h/c", "HEAD", "2", 302}}},
        {"an older file: no status", "http://h/b#|TCS|#GET#|TCS|#1#|TS|#\r\nhttp://h/b#|TCS|#HEAD#|TCS|#1#|TS|#\r\n",
         {{"http://h/b", "GET", "1", -1}, {"http://h/b", "HEAD", "1", -1}}},
        {"without its number", "http://h/b#|TCS|#GET#|TS|#", {{"http://h/b", "GET", "", -1}}},
        {"line breaks only", "http://h/b#|TCS|#GET#|TCS|#1\nhttp://h/c", {{"http://h/b", "GET", "1", -1}, {"http://h/c", "", "", -1}}},
        {"a status that is no number", "http://h/b#|TCS|#GET#|TCS|#1#|TCS|#30x#|TS|#", {{"http://h/b", "GET", "1", -1}}},
        {"more parts than four", "a#|TCS|#b#|TCS|#c#|TCS|#1#|TCS|#2#|TS|#", {{"a", "b", "c", -1}}},
        {"empty", "", {}},
        {"separators only", "#|TS|#\r\n#|TS|#", {}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ParseRedirectList(c.stored), c.entries) << c.what;
}

TEST(RedirectList, AnEntryWrittenIsReadBack)
{
    const TRedirectEntry e{"http://h/a b?x=1", "GET", "3", 308};
    // Pins the exact written form: four fields joined by #|TCS|# and ended by #|TS|#, with the
    // space and query of the destination left unchanged.
    EXPECT_EQ(RedirectListEntry(e), "http://h/a b?x=1#|TCS|#GET#|TCS|#3#|TCS|#308#|TS|#");
    EXPECT_EQ(ParseRedirectList(RedirectListEntry(e) + "\r\n"), std::vector<TRedirectEntry>{e});
}

TEST(RedirectList, ALocationWithSeparatorsStaysOneEntry)
{
    // A server's Location may hold anything a header can.
    const TRedirectEntry e{"http://h/#|TS|#x#|TCS|#y\nz", "HEAD", "1", 301};
    const std::vector<TRedirectEntry> read = ParseRedirectList(RedirectListEntry(e) + "\r\n");
    ASSERT_EQ(read.size(), 1u);
    // The written entry percent-encodes the separators' bars and the newline inside the
    // destination (| becomes %7C, \n becomes %0A). Parsing therefore splits only at the entry's
    // own separators and reads back the encoded destination.
    EXPECT_EQ(read[0], (TRedirectEntry{"http://h/#%7CTS%7C#x#%7CTCS%7C#y%0Az", "HEAD", "1", 301}));
}

} // namespace
