#pragma once
// The maker's web pages and contact address that the main window's help page
// links to, taken from the settings ("Maker...URL" keys). Each page has a
// German and an English version, indexed by TLanguageID: "{lang}" in the
// configured address becomes "de" or "en". An empty address means the link is
// not offered.

#include <QString>

class TApplicationSettingsObject;

struct TMakerAddresses
{
    QString HomePage[2];
    QString ProductPage[2];
    QString HelpPage[2]; // the online help; the program's own help needs none
    QString ContactPage[2];
    QString ErrorReportPage[2];
    QString FeatureRequestPage[2];
    QString FacebookPage;
    QString TwitterPage;
    QString ContactEMail;
};

// The addresses of the settings (empty ones without settings).
TMakerAddresses MakerAddresses(const TApplicationSettingsObject *settings);
