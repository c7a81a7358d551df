#pragma once
// The settings dialog's controls without their widgets: which field of the
// settings object each control edits, the range of its numbers, whether a
// change enables Apply, and what Defaults puts into it. The dialog walks this
// table to fill, save and reset its pages; the few controls that do not fit a
// plain field (language and update radio buttons, the user agents) are its own.

#include "settings/uAppSettingsObject.h"

#include <QString>
#include <QVariant>

#include <climits>
#include <vector>

// The dialog's pages, one per topic of its tree, and the empty page.
enum TSettingsPage {
    spNothingSelected,
    spProjectSettings,
    spProjectAnalyse,
    spApplicationSettings,
    spLanguage,
    spUpdates,
    spResultView,
    spNotificationSettings,
    spLOGOptions,
    spAnalyserSettings,
    spThreading,
    spHTTPConnection,
    spProxySettings,
    spUserAgent,
    spGEOIpInformationSettings,
    spServices,
    spAudit, // the site audit's limits, below the project
};

enum TSettingsFieldKind {
    sfkTick, // a tick box or a group tick on a Boolean field
    sfkModeTick, // a tick on an integer mode: 1 when ticked, 0 when not; shown ticked above 0
    sfkNumber, // a whole number within Minimum..Maximum
    sfkText, // a line of text
    sfkPassword, // a line of text shown as dots
    sfkChoice, // a list or a radio group: the position of the entry chosen
};

// What Defaults puts into a control of the page shown.
enum TSettingsDefault {
    sdKeep, // nothing: the control keeps what it shows
    sdHeld, // the value the settings object holds now (undoes unsaved edits)
    sdTicked,
    sdUnticked,
    sdZero,
    sdFirstRun, // the value a new settings file gets for the control's key
};

struct TSettingsField
{
    const char *Control; // the control's object name
    TSettingsPage Page;
    TSettingsFieldKind Kind;
    const char *Key; // the field's key in the settings file
    bool TApplicationSettingsObject::*BoolField = nullptr;
    int TApplicationSettingsObject::*IntField = nullptr;
    QString TApplicationSettingsObject::*TextField = nullptr;
    int Minimum = 0;
    int Maximum = INT_MAX;
    TSettingsDefault Default = sdHeld;
    bool EnablesApply = true;
    bool Hidden = false; // carried unchanged, never shown
};

// Every plain control of the dialog, page by page.
const std::vector<TSettingsField> &SettingsFields();
// The entry of a control; nullptr when the table has none.
const TSettingsField *FindSettingsField(const QString &control);

// The value a control shows for the settings (bool, int or QString). A number
// outside the control's range is shown at the nearest end of it.
QVariant SettingsFieldValue(const TSettingsField &field, const TApplicationSettingsObject &settings);
// Stores a control's value into the settings.
void StoreSettingsField(const TSettingsField &field, TApplicationSettingsObject &settings, const QVariant &value);
// What Defaults puts into the control, held being the settings object as it is
// now; an invalid QVariant for a control that Defaults leaves alone.
QVariant SettingsFieldDefault(const TSettingsField &field, const TApplicationSettingsObject &held);

// The number a numeric field's text stands for: an empty field is 0, text
// that is no whole number is the field's lower range value; the result is
// kept within minimum..maximum.
int ReadNumericFieldText(const QString &text, int minimum, int maximum);

// The user agent shown when the current one is empty.
QString ShownCurrentUserAgent(const QString &stored);
