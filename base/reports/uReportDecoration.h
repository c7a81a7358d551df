#pragma once
// The pictures and the web address of the program's reports (logos, the
// information icon, the maker's address in the footer), drawn with the
// program's artwork. Needs a QGuiApplication.

#include "settings/uAppSettingsObject.h"
#include "reports/uReportLayouts.h"

TReportDecoration ReportDecoration(TLanguageID language);
