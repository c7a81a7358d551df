#pragma once
// How the program opens its Firebird databases (result, report and reference
// databases): one user name, one password, one page size and one set of
// parameter strings, written down here once.

#include "resultdb/uConnectionDefinitions.h"

#include <QString>

// The password every Firebird database of the program is created and opened
// with unless the setting "DatabasePassword" says otherwise. The embedded
// engine does not check it; it only has to be the same in every file the
// program makes, so it is a fixed value and no secret.
inline constexpr char DefaultDatabasePassword[] =
    "dMvQyej3TQGjIRGzqrcrtVnZJnBdoQttFMb0c0uPyIhn4uLzF4aCxGVRskmvW1F7PXOq0HdodTOPYGddWA52lTPUio1BCp9wQICZpATlTYdGXL6";

namespace ProgramDatabases {

inline constexpr char UserName[] = "Varnholt";
inline constexpr int PageSize = 16384;

enum TOpenMode {
    omOpen,   // an existing file ("CreateDatabase=No")
    omCreate, // the connection that creates the file ("CreateDatabase=Yes")
};

// A definition named `name` for `file`: driver "FB", the user name, the
// password, and the parameter strings "OSAuthent=No", "CharacterSet=utf8",
// "Protocol=Local", "PageSize=16384", "MonitorBy=Remote", "DropDatabase=No" and
// "CreateDatabase=No" (or "=Yes" for omCreate). Not pooled.
TConnectionDefinition Definition(const QString &name, const QString &file, const QString &password,
                                 TOpenMode mode = omOpen);

// A text as a text column stores it: an empty or null text becomes the empty
// text (Qt binds a null QString as NULL, which readers see as a missing value).
inline QString StoredText(const QString &text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// Creates an empty program database (page size 16384, UTF-8). Throws
// EDatabaseError, naming the path, when it exists already or cannot be written.
void CreateDatabaseFile(const QString &file, const QString &password);

// Marks a finished program database read-only (the delivered reference
// databases): the engine never writes to it again, and users who may not
// write the file can still read it. Throws EDatabaseError.
void SetDatabaseReadOnly(const QString &file, const QString &password);

} // namespace ProgramDatabases
