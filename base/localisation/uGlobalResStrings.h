#pragma once
// The program's text table. English texts are written in the code and go
// through Qt's translation system: window texts with tr(), texts shared by
// several windows and by the routines with the context "uGlobalResStrings".
// The German table is the catalogue quillet_de.ts, compiled at build time and
// embedded in the program. Loading a language installs or removes that
// catalogue for the whole process; each window then copies the texts into its
// controls in its SetLanguage. User-interface thread only.

#include <QString>
#include <QStringList>

// A shared text in the loaded language.
QString GlobalResString(const char *text);

// Load one language into the table (the other is unloaded). Loading the
// language already loaded changes nothing.
void LoadEnglishTexts();
void LoadGermanTexts();
bool GermanTextsLoaded();

// The fifteen result-column keys, as stored in the settings file, in table order.
const QStringList &ColumnKeys();
// The caption of a column key in the loaded language; empty for an unknown key.
QString GetResStringFromTableRow(const QString &key);
// The key whose caption in the loaded language is exactly caption; empty when none is.
QString GetTableRowFromResString(const QString &caption);
