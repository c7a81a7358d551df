// The text tables: the column keys and their captions in both languages, the
// German catalogue's completeness and placeholders, and the language switch.

#include "localisation/uGlobalResStrings.h"
#include "routines/uGlobalRoutines.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The language is shared state of the text tables, and several tests here switch it to German.
// Tear-down always loads English again, so no test depends on which tests ran before it.
class GlobalResStringsTest : public ::testing::Test
{
protected:
    void TearDown() override { LoadEnglishTexts(); }
};

// Checks the order of ColumnKeys() and, in each language in turn, the round trip from key to
// caption and from caption back to key.
TEST_F(GlobalResStringsTest, ColumnKeysConvertToCaptionsAndBackInTheLoadedLanguage)
{
    struct Case {
        const char *key;
        QString english;
        QString german;
    };
    // The cases are in the order of ColumnKeys(): case i is compared with key i, so inserting a
    // key in the table needs a case at the same index here.
    const std::vector<Case> cases = {
        {"sColumnURL", "URL", "URL"},
        {"sColumnURLMimeType", "MIME Type", "MIME Type"},
        {"sColumnHTTPStatus", "HTTP Status", "HTTP Status"},
        {"sColumnURLTitleTag", "Title tag", "Titel Tag"},
        {"sColumnURLKeywords", "Keywords tag", "Keywords Tag"},
        {"sColumnURLDescription", "Description tag", "Description Tag"},
        {"sColumnSiteRobotsTag", "Robots tag", "Robots Tag"},
        {"sColumnPageRank", "PageRank", "PageRank"},
        {"sColumnURLInternalLinks", "internal Links", "interne Links"},
        {"sColumnURLExternalLinks", "external Links", "externe Links"},
        {"sColumnURLIncomingLinks", "referring Links", "verweisende Links"},
        {"sColumnURLDataSize", "Data size", "Datengröße"},
        {"sColumnAnalysisTime", "Analysis time", "Analysezeit"},
        {"sColumnURLServerInfo", "Server info", "Server Information"},
        {"sColumnServerRetries", "Server retries", "Verbindungsversuche"},
    };
    // ASSERT rather than EXPECT, because the loop below reads ColumnKeys() with at() at every case
    // index and would run past its end if the counts differed.
    ASSERT_EQ(ColumnKeys().size(), qsizetype(cases.size()));
    for (bool german : {false, true}) {
        // English first, then German. Tear-down restores English afterwards.
        german ? LoadGermanTexts() : LoadEnglishTexts();
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case &c = cases[i];
            const QString caption = german ? c.german : c.english;
            EXPECT_EQ(ColumnKeys().at(qsizetype(i)), QLatin1String(c.key));
            EXPECT_EQ(GetResStringFromTableRow(QLatin1String(c.key)), caption) << c.key;
            EXPECT_EQ(GetTableRowFromResString(caption), QLatin1String(c.key)) << c.key;
            // A caption of the other language is no caption of this one.
            const QString other = german ? c.english : c.german;
            // Captions that are the same in both languages, such as "URL" or "PageRank", belong to
            // both. The negative lookup is only made where the two differ, for example "Title tag"
            // against "Titel Tag".
            if (other != caption) {
                EXPECT_EQ(GetTableRowFromResString(other), QString()) << c.key;
            }
        }
    }
    // An unknown key and an unknown caption both give an empty string instead of failing.
    EXPECT_EQ(GetResStringFromTableRow("sColumnUnknown"), QString());
    // Captions are matched as whole texts and by exact case: "url" does not find "URL".
    EXPECT_EQ(GetTableRowFromResString("url"), QString()) << "whole texts, letter case included";
}

// Every German text of every catalogue exists and keeps the placeholders of
// its English text in their order.
TEST_F(GlobalResStringsTest, GermanCatalogueIsCompleteWithTheSamePlaceholders)
{
    // Counts Qt-style numbered markers (%1, %12) and printf-style %s, %d and %i. A percent sign
    // followed by anything else, such as "70.0 %", is not a placeholder.
    const QRegularExpression placeholder(QStringLiteral("%\\d+|%[sdi]"));
    // Returns the markers in their order of appearance, duplicates kept, so "%2 %1" and "%1 %2"
    // count as different.
    const auto placeholders = [&placeholder](const QString &text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        return found;
    };
    int messages = 0;
    // Every German catalogue file in the localisation folder set by the build. There may be
    // several of them.
    const QDir folder(QStringLiteral(QUILLET_LOCALISATION_DIR), QStringLiteral("quillet_de*.ts"));
    for (const QString &name : folder.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        // Holds the most recent <source> text. This relies on a message's <source> coming before
        // its <translation>.
        QString source;
        // Stops at the end of the document or at the first XML error. The error is reported after
        // the loop.
        while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                // A translation of type "unfinished" counts as missing even if it already has
                // text.
                const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
                // A message with plural forms has one whole text per form.
                QStringList forms;
                QString text;
                // Reads up to the translation's own end tag. Text inside <numerusform> elements
                // becomes one form each, and text outside them is joined as the single text.
                while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("translation")) &&
                       !xml.atEnd() && !xml.hasError()) {
                    if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                        forms << xml.readElementText();
                    else if (xml.isCharacters())
                        text += xml.text();
                }
                // Without plural forms, the whole character content is the only form.
                if (forms.isEmpty())
                    forms << text;
                // Counts messages, not forms, so a plural message adds one.
                ++messages;
                for (const QString &translation : forms) {
                    EXPECT_FALSE(unfinished || translation.isEmpty()) << "no German text for: " << source.toStdString();
                    EXPECT_EQ(placeholders(translation), placeholders(source)) << source.toStdString();
                }
            }
        }
        // The reading loop ends quietly on a parse error. This line turns that error into a
        // failure for this file.
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }
    // At least 91 messages must have been checked over all files. An empty folder or a pattern
    // matching no file would otherwise pass.
    EXPECT_GT(messages, 90);
}

TEST_F(GlobalResStringsTest, SwitchingLanguagesSwitchesEverySharedText)
{
    struct Case {
        const char *english;
        QString german;
    };
    const std::vector<Case> cases = {
        {"loading dataset %1 of %2 ...", "lade Datensatz %1 von %2 ..."},
        {"Second(s)", "Sekunde(n)"},
        {"Cancel", "Abbrechen"},
        {"no version information", "keine Versionsinformation"},
    };
    // Two rounds show that switching works again after coming back to English, not only from the
    // starting state.
    for (int round = 0; round < 2; ++round) {
        LoadGermanTexts();
        // Loading the language that is already loaded must change nothing.
        LoadGermanTexts(); // the language already loaded: no other effect
        EXPECT_TRUE(GermanTextsLoaded());
        for (const Case &c : cases)
            EXPECT_EQ(GlobalResString(c.english), c.german);
        // The German text keeps %1 and %2, so arg() fills them in order: 3 and 7.
        EXPECT_EQ(GlobalResString("loading dataset %1 of %2 ...").arg(3).arg(7), "lade Datensatz 3 von 7 ...");
        // The routines take their units from the same table.
        EXPECT_EQ(SecondsToDurationText(3725), "1 Stunde(n) 2 Minute(n) 5 Sekunde(n)");
        LoadEnglishTexts();
        EXPECT_FALSE(GermanTextsLoaded());
        for (const Case &c : cases)
            EXPECT_EQ(GlobalResString(c.english), QString::fromLatin1(c.english));
        EXPECT_EQ(SecondsToDurationText(3725), "1 Hour(s) 2 Minute(s) 5 Second(s)");
    }
}

} // namespace
