#pragma once
// Whether a file can be read as a crawl's result database, and why not in
// words for the user: asked by the main window before it gives up what it
// shows, and by the export and the reports when the file fails them. The
// engine's own text (SQL, error codes, plugin names) goes to the log category
// "quillet.resultdb" only.

#include "routines/uErrors.h"

#include <QLoggingCategory>
#include <QString>

#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcResultDB)

// Ok when fileName opens as a result database holding a crawl (its URL table
// and its domain row, which names the site); with needsDomainRow false the URL
// table is enough (a crawl killed before it wrote the domain row). Otherwise
// failed with why not, in the loaded language.
TStatus CheckResultDatabase(const QString &fileName, const QString &password, bool needsDomainRow = true);

// Why fileName could not be read when reading it threw `error`: it does not
// exist, may not be read, or is damaged or no result database. `error`'s text
// is logged, never returned.
QString ResultDatabaseProblem(const QString &fileName, const std::exception &error);

// "The file is damaged or is not a result database.", in the loaded language.
QString ResultDatabaseDamagedText();

// "The result database "<file>" cannot be read: <reason>", in the loaded language.
QString ResultDatabaseUnreadableText(const QString &fileName, const QString &reason);
