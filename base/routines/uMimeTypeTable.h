#pragma once
// The MIME type of a URL's file name, from the system's extension table, under
// the names the crawl tests for.

#include <QString>

// The type the extension table gives for the URL's file name (GetURLFileName);
// "application/octet-stream" when the table knows no type for it. Where the
// table's name differs from the name the crawl's parsing rules use, the
// crawl's name is given (PHP: "application/x-httpd-php").
QString MimeTypeOfURLFileName(const QString &url);
