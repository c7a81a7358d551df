/*
 * Builds the maker's addresses from the settings. Each per-language page address is trimmed and
 * gets "{lang}" replaced by "de" and "en". The social pages and the e-mail address are only
 * trimmed, and without settings every address stays empty.
 */
#include "settings/uMakerAddresses.h"

#include "settings/uAppSettingsObject.h"

namespace {

void PerLanguage(QString (&page)[2], const QString &configured)
{
    const QString trimmed = configured.trimmed();
    // Each language gets its own copy, because replace() changes the string it is called on:
    // "site/{lang}/help" gives "site/de/help" and "site/en/help".
    page[lIdGerman] = QString(trimmed).replace(QStringLiteral("{lang}"), QStringLiteral("de"));
    page[lIdEnglish] = QString(trimmed).replace(QStringLiteral("{lang}"), QStringLiteral("en"));
}

} // namespace

TMakerAddresses MakerAddresses(const TApplicationSettingsObject *settings)
{
    TMakerAddresses a;
    if (!settings)
        return a;
    PerLanguage(a.HomePage, settings->FMakerWebsiteURL);
    PerLanguage(a.ProductPage, settings->FMakerProductURL);
    PerLanguage(a.HelpPage, settings->FMakerOnlineHelpURL);
    PerLanguage(a.ContactPage, settings->FMakerContactURL);
    PerLanguage(a.ErrorReportPage, settings->FMakerErrorReportURL);
    PerLanguage(a.FeatureRequestPage, settings->FMakerFeatureRequestURL);
    a.FacebookPage = settings->FMakerFacebookURL.trimmed();
    a.TwitterPage = settings->FMakerTwitterURL.trimmed();
    a.ContactEMail = settings->FMakerContactEMail.trimmed();
    return a;
}
