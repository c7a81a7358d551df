#pragma once
// The limits the audit measures pages by. Title and description lengths are
// the program's length rules (settings "TitleTagMinLength" and so on); the
// others are the settings of the "Audit" page.

#include <QtGlobal>

class TApplicationSettingsObject;

struct TAuditThresholds
{
    int TitleMinLength = 30;
    int TitleMaxLength = 60;
    int DescriptionMinLength = 70;
    int DescriptionMaxLength = 160;
    int MaxClickDepth = 3;              // pages more clicks than this from the start
    int SlowPageMilliseconds = 1000;    // ANALYSISTIME above this
    qint64 LargePageBytes = 1024 * 1024;  // CONTENTLENGTH of an HTML page above this
    qint64 LargeImageBytes = 200 * 1024;  // CONTENTLENGTH of an image above this

    static TAuditThresholds FromSettings(const TApplicationSettingsObject &settings);
};
