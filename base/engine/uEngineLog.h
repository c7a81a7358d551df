#pragma once
// The crawl engine's failure lines, in their one form:
//   "CoreEngine Error " code [" (" operation ")"] " - " [request " "] "[" source "]"
//   [" - " message] [" | " detail]... [suffix]
// for example "CoreEngine Error 100020 (AddItemToDataBase - Insert
// AnalyseResultParentURLTable) - [3] - <msg> | <url> | <page>". Every engine
// failure goes through the controller's LogEngineError, which writes the line
// to the crawl's log (log mode 1) and always to the logging category
// "quillet.engine" (off unless switched on, as quillet-cli --verbose does).

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

struct TEngineError
{
    int Code = 0;            // 0: a line without a code ("CoreEngine Error - VALIDURL = FALSE - <url>")
    QString Source;          // "DOMAINCRAWLER", "DOMAINWORKER" or the URL worker's thread number
    QString Message;
    QStringList Details;     // each after " | "
    QString Operation;       // in parentheses after the code
    QString Request;         // "HEAD" or "GET", before the source
    bool WithMessage = true; // false: the line ends after the source
    QString Suffix;          // appended as it is
};

QString EngineErrorLine(const TEngineError &error);
