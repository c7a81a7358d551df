/*
 * Copies the program's title and description length rules and the audit settings into thresholds,
 * turning kilobytes into bytes.
 */
#include "audit/uAuditThresholds.h"

#include "settings/uAppSettingsObject.h"

TAuditThresholds TAuditThresholds::FromSettings(const TApplicationSettingsObject &settings)
{
    TAuditThresholds t;
    t.TitleMinLength = settings.TitleTagMinLength;
    t.TitleMaxLength = settings.TitleTagMaxLength;
    t.DescriptionMinLength = settings.DescriptionTagMinLength;
    t.DescriptionMaxLength = settings.DescriptionTagMaxLength;
    t.MaxClickDepth = settings.AuditMaxClickDepth;
    t.SlowPageMilliseconds = settings.AuditSlowPageMilliseconds;
    // Widened to qint64 before multiplying, so a large kilobyte setting cannot overflow int. For
    // example, 200 gives 204800.
    t.LargePageBytes = qint64(settings.AuditLargePageKilobytes) * 1024;
    t.LargeImageBytes = qint64(settings.AuditLargeImageKilobytes) * 1024;
    return t;
}
