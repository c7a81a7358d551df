#pragma once
// The pictures and the footer text of the program's reports (logos, the
// information icon, the settings' ReportFooterText, empty by default), drawn
// with the program's artwork. Needs a QGuiApplication.

#include "settings/uAppSettingsObject.h"
#include "reports/uReportLayouts.h"

TReportDecoration ReportDecoration(TLanguageID language);
