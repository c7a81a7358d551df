// The choice of syntax highlighting for a source: by name first, in the fixed
// order of its extensions, then by MIME type, else HTML.

#include "tools/uSourceLanguage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SourceLanguageTest, NameDecidesFirstThenTheMimeType)
{
    struct Case {
        const char *name;
        const char *mimeType;
        TSourceLanguage expected;
    };
    const std::vector<Case> cases = {
        {"style.css", "", slCSS},
        {"STYLE.CSS", "", slCSS},
        {"app.js", "", slJavaScript},
        {"dump.sql", "", slSQL},
        {"sitemap.xml", "", slXML},
        {"index.php?page=1", "", slPHP},
        {"Module.PM", "", slPerl},
        {"run.cgi", "", slPerl},
        {"script.pl", "", slPerl},
        {"page.html", "", slHTML},
        // A stored page whose URL ends in "/" has an empty name.
        {"", "", slHTML},
        // The whole name is searched: a host ending in ".pl" means Perl.
        {"http://www.example.pl/index.html", "", slPerl},
        // Earlier extensions win: ".JS" is looked for before ".CSS".
        {"bundle.js.css", "", slJavaScript},
        {"data.json", "", slJavaScript},
        // The name wins over the type the server sent.
        {"a.css", "text/html", slCSS},
        // Only where the name says nothing does the MIME type decide.
        {"http://127.0.0.1/style", "text/css; charset=utf-8", slCSS},
        {"http://127.0.0.1/app", "application/javascript", slJavaScript},
        {"http://127.0.0.1/app", "text/javascript", slJavaScript},
        {"http://127.0.0.1/feed", "application/rss+xml", slXML},
        {"http://127.0.0.1/map", "Text/XML", slXML},
        {"http://127.0.0.1/page", "application/xhtml+xml", slHTML},
        {"http://127.0.0.1/page", "text/html", slHTML},
        {"http://127.0.0.1/file", "application/octet-stream", slHTML},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SourceLanguageFor(QString::fromUtf8(c.name), QString::fromUtf8(c.mimeType)), c.expected)
            << c.name << " / " << c.mimeType;
}

} // namespace
