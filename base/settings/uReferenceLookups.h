#pragma once
// Typed lookups in the reference databases for the reports, the download
// window and the settings dialog: MIME types, HTTP status codes and the
// translated long texts of the reports. Each table is small, so Load reads it
// whole in one connection (which is closed again at once) and the lookups are
// then answered from memory, without another database access.
//
// Typical use (the file comes from TApplicationSettingsObject::
// ReferenceDatabaseFile, which finds it in the settings folder):
//
//   const TTextTranslationTable texts =
//       TTextTranslationTable::Load(AppSettings->ReferenceDatabaseFile(ReferenceDatabases::TxtTransDB));
//   QString info = texts.Text("ReportInfo", AppSettings->FCurrentLanguageID);
//
// Load throws EReferenceDataError (uReferenceDatabases.h) with a clear message
// when the file is missing (Kind() == rdeMissing) or cannot be read
// (rdeDamaged). A caller that may go on without the data (a report without its
// appendix) catches it; TryLoad is the short form for that.

#include "settings/uAppSettingsObject.h" // TLanguageID
#include "settings/uReferenceDatabases.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// --- MIME types (MIMETypeDB.db, MIMETypeTable) ---------------------------------

struct TMIMETypeEntry
{
    QString MIMEType;     // MIMETYPE, lower case, e.g. "image/jpeg"
    QString Extension;    // EXTENSION, the file name patterns joined by ",", e.g. "*.jpg,*.jpeg,*.jpe"
    QString Beschreibung; // BESCHREIBUNG, German description
    QString Explanation;  // EXPLANATION, English description
    QString AliasOf;      // ALIASOF, the type this one is another name of; empty for a type of its own

    // The description in the language (German or English).
    QString Description(TLanguageID language) const;
    // The first extension with its point (".jpg"); empty when the entry has none.
    QString FirstExtension() const;
};

class TMIMETypeTable
{
public:
    static TMIMETypeTable Load(const QString &filePath,
                               const QString &password = QString::fromLatin1(DefaultDatabasePassword));
    // Load, or why not when the file is missing or damaged (EReferenceDataError::Text()).
    static TResult<TMIMETypeTable> TryLoad(const QString &filePath,
                                           const QString &password = QString::fromLatin1(DefaultDatabasePassword));

    // The entry of a type, compared without regard to case and without
    // parameters ("text/html; charset=utf-8" finds "text/html"); an alias
    // finds its own row, whose texts are those of the type it names.
    const TMIMETypeEntry *Find(const QString &mimeType) const;
    // The type whose patterns include "*.<extension>" (with or without the
    // point, case ignored), the first in table order (the delivered file puts
    // the likelier type of a shared extension first); nullptr when none does.
    const TMIMETypeEntry *FindByExtension(const QString &extension) const;
    const std::vector<TMIMETypeEntry> &Entries() const { return FEntries; }

private:
    std::vector<TMIMETypeEntry> FEntries;
    QHash<QString, qsizetype> FByType;
    QHash<QString, qsizetype> FByExtension;
};

// --- HTTP status codes (HTTPStatusCodeDB.db, HTTPStatusCodeTable) ------------

struct THTTPStatusCodeEntry
{
    int HTTPStatusCode = 0;
    QString Nachricht;    // NACHRICHT, German message ("Nicht gefunden")
    QString Beschreibung; // BESCHREIBUNG, German description
    QString Message;      // MESSAGE, English message ("Not Found")
    QString Explanation;  // EXPLANATION, English description

    QString MessageText(TLanguageID language) const;
    QString DescriptionText(TLanguageID language) const;
};

class THTTPStatusCodeTable
{
public:
    static THTTPStatusCodeTable Load(const QString &filePath,
                                     const QString &password = QString::fromLatin1(DefaultDatabasePassword));
    static TResult<THTTPStatusCodeTable> TryLoad(const QString &filePath,
                                                 const QString &password = QString::fromLatin1(DefaultDatabasePassword));

    const THTTPStatusCodeEntry *Find(int code) const;
    // Every code in ascending order (the report's appendix).
    const std::vector<THTTPStatusCodeEntry> &Entries() const { return FEntries; }

private:
    std::vector<THTTPStatusCodeEntry> FEntries;
};

// --- Translated long texts (TxtTransDB.db, TextTranslationsTable) -----------

class TTextTranslationTable
{
public:
    static TTextTranslationTable Load(const QString &filePath,
                                      const QString &password = QString::fromLatin1(DefaultDatabasePassword));
    static TResult<TTextTranslationTable> TryLoad(const QString &filePath,
                                                  const QString &password = QString::fromLatin1(DefaultDatabasePassword));

    // The text of key (TextID, compared exactly) in the language: DeutscherText
    // for lIdGerman, EnglishText for lIdEnglish; empty for an unknown key.
    QString Text(const QString &key, TLanguageID language) const;
    bool Contains(const QString &key) const { return FTexts.contains(key); }
    QStringList Keys() const { return FTexts.keys(); }

private:
    struct TTexts
    {
        QString German, English;
    };
    QHash<QString, TTexts> FTexts;
};

// The translation keys the report layouts ask for (title page text and the
// description of every list page); the delivered TxtTransDB.db holds each of
// them in both languages.
const QStringList &ReportTranslationKeys();
