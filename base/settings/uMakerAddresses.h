#pragma once
// The maker's web pages and contact address that the main window's help page
// opens. The pages exist in a German and an English version, indexed by
// TLanguageID. The defaults are placeholders under a reserved example domain
// until the real addresses are known.

#include <QString>

struct TMakerAddresses
{
    QString HomePage[2];
    QString ProductPage[2];
    QString HelpPage[2];
    QString ContactPage[2];
    QString ErrorReportPage[2];
    QString FeatureRequestPage[2];
    QString FacebookPage;
    QString TwitterPage;
    QString GooglePlusPage;
    QString ContactEMail;
};

TMakerAddresses DefaultMakerAddresses();
