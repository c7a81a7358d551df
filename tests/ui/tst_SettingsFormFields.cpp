// The settings dialog's table of fields, without widgets: each control is
// bound to the field its settings key names, and numeric text reads as the
// dialog promises.

#include "settingsfields/uSettingsFormFields.h"

#include <gtest/gtest.h>

#include <QSet>

#include <climits>
#include <memory>
#include <vector>

namespace {

using S = TApplicationSettingsObject;

TEST(SettingsFormFields, NumericTextReadsAsItsNumberWithinTheRange)
{
    struct Case {
        const char *Text;
        int Minimum;
        int Maximum;
        int Expected;
    };
    const std::vector<Case> cases = {
        {"42", 1, 200, 42},
        {"  42 ", 1, 200, 42},
        {"+7", 0, 25, 7},
        {"", 0, 9999999, 0}, // an empty field means 0 ...
        {"", 1, 200, 1}, // ... kept within the range
        {"abc", 1, 2500, 1}, // no number: the lower range value
        {"abc", 0, INT_MAX, 0},
        {"12.5", 1, 100, 1}, // no whole number
        {"0x10", 0, 250, 0},
        {"201", 1, 200, 200},
        {"-5", 0, 25, 0},
        {"99999999999", 0, INT_MAX, INT_MAX}, // beyond 32 bits
        {"-99999999999", 1, 65535, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadNumericFieldText(QString::fromLatin1(c.Text), c.Minimum, c.Maximum), c.Expected)
            << '"' << c.Text << "\" in " << c.Minimum << ".." << c.Maximum;
}

// A control bound to the wrong field would show and save another setting: each
// control must show what its key set, and nothing else must move.
TEST(SettingsFormFields, EachControlEditsTheFieldOfItsKey)
{
    QSet<QString> controls;
    for (const TSettingsField &f : SettingsFields()) {
        SCOPED_TRACE(f.Control);
        EXPECT_FALSE(controls.contains(QString::fromLatin1(f.Control))) << "one entry per control";
        controls.insert(QString::fromLatin1(f.Control));
        EXPECT_EQ(FindSettingsField(QString::fromLatin1(f.Control)), &f);

        auto settings = std::make_unique<S>(asmQuillet);
        const QVariant before = SettingsFieldValue(f, *settings);
        QString text;
        QVariant expected;
        switch (f.Kind) {
        case sfkTick:
        case sfkModeTick:
            text = before.toBool() ? QStringLiteral("0") : QStringLiteral("1");
            expected = !before.toBool();
            break;
        case sfkNumber:
        case sfkChoice: {
            const int value = before.toInt() == f.Maximum ? f.Minimum : f.Maximum == INT_MAX ? 4321 : f.Maximum;
            text = QString::number(value);
            expected = value;
            break;
        }
        case sfkText:
        case sfkPassword:
            text = QStringLiteral("value of ") + f.Control;
            expected = text;
            break;
        }
        ASSERT_TRUE(settings->SetProgramKey(QString::fromLatin1(f.Key), text)) << f.Key;
        EXPECT_EQ(SettingsFieldValue(f, *settings), expected);
        // Every other control still shows its first-run value.
        const auto fresh = std::make_unique<S>(asmQuillet);
        for (const TSettingsField &other : SettingsFields())
            if (&other != &f) {
                EXPECT_EQ(SettingsFieldValue(other, *settings), SettingsFieldValue(other, *fresh)) << other.Control;
            }
        // Storing the control's value writes the same field back.
        auto stored = std::make_unique<S>(asmQuillet);
        StoreSettingsField(f, *stored, expected);
        EXPECT_EQ(SettingsFieldValue(f, *stored), expected);
    }
}

TEST(SettingsFormFields, LogModeIsATickOfZeroOrOne)
{
    const TSettingsField *logMode = FindSettingsField(QStringLiteral("cbLOGToFileDebugMode"));
    ASSERT_NE(logMode, nullptr);
    auto settings = std::make_unique<S>(asmQuillet);
    for (const auto &[stored, shown] : {std::pair{0, false}, std::pair{1, true}, std::pair{5, true}, std::pair{-1, false}}) {
        settings->FLOGMode = stored;
        EXPECT_EQ(SettingsFieldValue(*logMode, *settings).toBool(), shown) << stored;
    }
    StoreSettingsField(*logMode, *settings, true);
    EXPECT_EQ(settings->FLOGMode, 1);
    StoreSettingsField(*logMode, *settings, false);
    EXPECT_EQ(settings->FLOGMode, 0);
}

TEST(SettingsFormFields, EmptyCurrentUserAgentIsShownAsTheProgramsOwn)
{
    EXPECT_EQ(ShownCurrentUserAgent(QString()), "Varnholt SEO Software");
    EXPECT_EQ(ShownCurrentUserAgent("Mozilla/5.0"), "Mozilla/5.0");
}

} // namespace
