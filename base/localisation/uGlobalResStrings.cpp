/*
 * Keeps the program's shared texts and the result-column captions behind Qt's translation lookup.
 * It switches the process between English and German by installing or removing translators.
 * English is the source text, so loading English only removes what German installed: each
 * catalogue found in the embedded ":/i18n" folder, plus Qt's own German catalogue when present.
 * Two function-local statics own these translators. The column table pairs each stored key with an
 * English caption, and the key and caption lookups translate the caption at each call, so they
 * follow whichever language is loaded at that moment.
 */
#include "localisation/uGlobalResStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>
#include <memory>
#include <vector>

namespace {

// Must equal the context given to QT_TRANSLATE_NOOP in the tables below, or the lookups find no
// translation.
const char *const Context = "uGlobalResStrings";

// Key is the name stored in the settings file. Caption is the English text, which is also the
// source text for the lookup.
struct TColumnEntry
{
    const char *Key;
    const char *Caption;
};

// QT_TRANSLATE_NOOP marks the captions for the catalogue; they are translated
// when looked up, so a lookup always answers in the loaded language.
const std::array<TColumnEntry, 15> ColumnTable = {{
    {"sColumnURL", QT_TRANSLATE_NOOP("uGlobalResStrings", "URL")},
    {"sColumnURLMimeType", QT_TRANSLATE_NOOP("uGlobalResStrings", "MIME Type")},
    {"sColumnHTTPStatus", QT_TRANSLATE_NOOP("uGlobalResStrings", "HTTP Status")},
    {"sColumnURLTitleTag", QT_TRANSLATE_NOOP("uGlobalResStrings", "Title tag")},
    {"sColumnURLKeywords", QT_TRANSLATE_NOOP("uGlobalResStrings", "Keywords tag")},
    {"sColumnURLDescription", QT_TRANSLATE_NOOP("uGlobalResStrings", "Description tag")},
    {"sColumnSiteRobotsTag", QT_TRANSLATE_NOOP("uGlobalResStrings", "Robots tag")},
    {"sColumnPageRank", QT_TRANSLATE_NOOP("uGlobalResStrings", "PageRank")},
    {"sColumnURLInternalLinks", QT_TRANSLATE_NOOP("uGlobalResStrings", "internal Links")},
    {"sColumnURLExternalLinks", QT_TRANSLATE_NOOP("uGlobalResStrings", "external Links")},
    {"sColumnURLIncomingLinks", QT_TRANSLATE_NOOP("uGlobalResStrings", "referring Links")},
    {"sColumnURLDataSize", QT_TRANSLATE_NOOP("uGlobalResStrings", "Data size")},
    {"sColumnAnalysisTime", QT_TRANSLATE_NOOP("uGlobalResStrings", "Analysis time")},
    {"sColumnURLServerInfo", QT_TRANSLATE_NOOP("uGlobalResStrings", "Server info")},
    {"sColumnServerRetries", QT_TRANSLATE_NOOP("uGlobalResStrings", "Server retries")},
}};

// Texts that the routines and the later windows take from the shared table;
// listed here so that the catalogue holds them in both languages.
[[maybe_unused]] const char *const SharedTexts[] = {
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Hour(s)"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Minute(s)"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Second(s)"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Byte(s)"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "ms"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "no version information"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Establish Internet Connection"),
    QT_TRANSLATE_NOOP("uGlobalResStrings",
                      "Please make sure that the connection to your internet provider is established, if the "
                      "connection cannot be established automaticly."),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "loading dataset %1 of %2 ..."),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Cancel"),
    QT_TRANSLATE_NOOP("uGlobalResStrings",
                      "The entered website is not correct or the connection to the internet is not available."),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "H1 title usage in the domain:"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "H2 title usage in the domain:"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "H3 title usage in the domain:"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "H4 title usage in the domain:"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "H5 title usage in the domain:"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "H6 title usage in the domain:"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Internal linkage in the domain:"),
    // The main window's design texts of the status bar and the texts of the
    // windows and steps that are not part of the program yet.
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Items:"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Analysed:"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Processed:"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Time:"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Percentage:"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Mime Type"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "checking other Varnholt applications"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "checking for application updates"),
    QT_TRANSLATE_NOOP("uGlobalResStrings",
                      "There is an update for your software available. Would you like to update to Version %1 now?"),
    QT_TRANSLATE_NOOP("uGlobalResStrings",
                      "There are updates for your software available. Would you like to update now?"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "There is no domain data available. Make an analysis or load an analysis "
                                           "database to use this feature!"),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Select an URL from the list first to use this feature."),
    QT_TRANSLATE_NOOP("uGlobalResStrings", "Could not retrieve the URL data from the database for this URL."),
};

// The program's German catalogues: one per part of the program
// (quillet_de*.ts), all loaded and unloaded together.
std::vector<std::unique_ptr<QTranslator>> &GermanCatalogues()
{
    // A function-local static, built on the first call and kept for the life of the process.
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

// Qt's own texts (standard buttons such as "Yes" and "Cancel"); optional,
// the program's texts do not depend on it.
std::unique_ptr<QTranslator> &GermanQtCatalogue()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

QString GlobalResString(const char *text)
{
    // Qt returns the text itself when no installed catalogue has it, which is how the English
    // texts come out.
    return QCoreApplication::translate(Context, text);
}

void LoadEnglishTexts()
{
    // Each translator is removed from the application before the list that owns it is cleared.
    for (auto &catalogue : GermanCatalogues())
        QCoreApplication::removeTranslator(catalogue.get());
    GermanCatalogues().clear();
    // The Qt catalogue is absent when it did not load.
    if (GermanQtCatalogue()) {
        QCoreApplication::removeTranslator(GermanQtCatalogue().get());
        GermanQtCatalogue().reset();
    }
}

void LoadGermanTexts()
{
    // German is already installed, so nothing is done and a second call installs no duplicates.
    // When no catalogue loaded at all, the list stays empty and a later call tries again.
    if (!GermanCatalogues().empty())
        return;
    // Only files in the resource folder matching quillet_de*.qm are taken.
    const QDir catalogues(QStringLiteral(":/i18n"), QStringLiteral("quillet_de*.qm"));
    // QDir sorts by name by default. Qt consults the most recently installed translator first, so
    // the later name wins on a text that both hold.
    for (const QString &name : catalogues.entryList(QDir::Files)) {
        auto own = std::make_unique<QTranslator>();
        // A file that fails to load is dropped: it is neither installed nor kept.
        if (own->load(catalogues.filePath(name))) {
            QCoreApplication::installTranslator(own.get());
            GermanCatalogues().push_back(std::move(own));
        }
    }
    auto qt = std::make_unique<QTranslator>();
    // Looked for in the Qt installation's translation folder. If it is missing, only the program's
    // catalogues are installed.
    if (qt->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        GermanQtCatalogue() = std::move(qt);
    }
}

bool GermanTextsLoaded()
{
    // Answers by the program's catalogues only, not by Qt's.
    return !GermanCatalogues().empty();
}

const QStringList &ColumnKeys()
{
    // Built once on the first call, in ColumnTable order.
    static const QStringList keys = [] {
        QStringList k;
        for (const TColumnEntry &e : ColumnTable)
            k << QString::fromLatin1(e.Key);
        return k;
    }();
    return keys;
}

QString GetResStringFromTableRow(const QString &key)
{
    QString result;
    // Compares every entry. The caption is translated at each call, so the result follows the
    // language loaded now.
    for (const TColumnEntry &e : ColumnTable)
        if (key == QLatin1String(e.Key))
            result = GlobalResString(e.Caption);
    return result;
}

QString GetTableRowFromResString(const QString &caption)
{
    QString result;
    // Matched against the caption in the loaded language. A caption saved while the other language
    // was loaded finds no key, unless both languages spell it the same.
    for (const TColumnEntry &e : ColumnTable)
        if (caption == GlobalResString(e.Caption))
            result = QString::fromLatin1(e.Key);
    return result;
}
