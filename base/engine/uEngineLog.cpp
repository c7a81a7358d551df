/*
 * Builds the one-line text of an engine failure from a TEngineError; the category it logs to lets
 * only critical messages through unless logging rules enable lower levels.
 */
#include "engine/uEngineLog.h"

Q_LOGGING_CATEGORY(lcEngine, "quillet.engine", QtCriticalMsg)

QString EngineErrorLine(const TEngineError &e)
{
    QString line = QStringLiteral("CoreEngine Error");
    // A code of 0 drops the operation, request, source and details, so only the message and suffix
    // follow the dash.
    if (e.Code == 0)
        return line + QStringLiteral(" - ") + e.Message + e.Suffix;
    line += QLatin1Char(' ') + QString::number(e.Code);
    if (!e.Operation.isEmpty())
        line += QStringLiteral(" (") + e.Operation + QLatin1Char(')');
    line += QStringLiteral(" - ");
    if (!e.Request.isEmpty())
        line += e.Request + QLatin1Char(' ');
    line += QLatin1Char('[') + e.Source + QLatin1Char(']');
    if (e.WithMessage)
        line += QStringLiteral(" - ") + e.Message;
    for (const QString &detail : e.Details)
        line += QStringLiteral(" | ") + detail;
    return line + e.Suffix;
}
