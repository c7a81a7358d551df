#include "settings/uMakerAddresses.h"

TMakerAddresses DefaultMakerAddresses()
{
    TMakerAddresses a;
    const QString base = QStringLiteral("https://www.example.com/");
    const QString language[2] = {QStringLiteral("de/"), QStringLiteral("en/")};
    for (int i = 0; i < 2; ++i) {
        a.HomePage[i] = base + language[i];
        a.ProductPage[i] = base + language[i] + QStringLiteral("quillet/");
        a.HelpPage[i] = base + language[i] + QStringLiteral("quillet/help/");
        a.ContactPage[i] = base + language[i] + QStringLiteral("contact/");
        a.ErrorReportPage[i] = base + language[i] + QStringLiteral("error-report/");
        a.FeatureRequestPage[i] = base + language[i] + QStringLiteral("feature-request/");
    }
    a.FacebookPage = QStringLiteral("https://facebook.example.com/varnholt");
    a.TwitterPage = QStringLiteral("https://twitter.example.com/varnholt");
    a.GooglePlusPage = QStringLiteral("https://plus.example.com/varnholt");
    a.ContactEMail = QStringLiteral("quillet@example.com");
    return a;
}
