#include "tools/uFTPConnections.h"

#include "routines/uGlobalRoutines.h" // WriteOwnerOnlyFile

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

// Only the char interface is used; values are decoded here. CSimpleIniA
// compares section and key names without regard to (ASCII) case.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

TFTPConnectionsObject *FTPConnections = nullptr;

namespace {

const char IdentifierSection[] = "Identifier";
const char DataSection[] = "DataSection";
const char ItemPrefix[] = "Item";

std::string ItemSection(qsizetype index)
{
    return ItemPrefix + std::to_string(index);
}

// A value's text. The store is written in UTF-8; a file from a system that
// wrote its single-byte code page still reads, rather than losing a name or a
// password.
QString DecodeValue(const char *raw)
{
    const QByteArrayView bytes(raw);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Opening the code page's converter is costly; one serves every value
    // (the store is used from the user-interface thread only).
    static QStringDecoder singleByte("windows-1252", QStringConverter::Flag::Stateless);
    if (!singleByte.isValid())
        return QString::fromLatin1(bytes);
    singleByte.resetState();
    return singleByte.decode(bytes);
}

// A whole decimal number within minimum..maximum; nothing for anything else.
std::optional<int> ReadNumber(const CSimpleIniA &ini, const char *section, const char *key, qint64 minimum,
                              qint64 maximum)
{
    const char *raw = ini.GetValue(section, key, nullptr);
    if (!raw)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = QByteArray(raw).trimmed().toLongLong(&ok, 10);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return int(value);
}

QString ReadText(const CSimpleIniA &ini, const char *section, const char *key, const QString &def)
{
    const char *raw = ini.GetValue(section, key, nullptr);
    return raw ? DecodeValue(raw) : def;
}

// The number of the last "Item" + n section the file holds; -1 when none.
qsizetype LastItemSection(const CSimpleIniA &ini)
{
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    const size_t prefixLength = sizeof(ItemPrefix) - 1;
    qsizetype last = -1;
    for (const auto &entry : sections) {
        const char *name = entry.pItem;
        if (qstrnicmp(name, ItemPrefix, prefixLength) != 0)
            continue;
        // Exactly the number as the writer forms it: decimal digits, no sign, no leading zero.
        const QByteArray digits(name + prefixLength);
        if (digits.isEmpty() || digits.size() > 9 || (digits.size() > 1 && digits.startsWith('0'))
            || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        last = std::max<qsizetype>(last, digits.toLongLong());
    }
    return last;
}

// Each key of an item section with what a missing or unusable value reads as.
// Numbers outside the values the store knows are unusable too.
TSaveItem ReadItem(const CSimpleIniA &ini, qsizetype index)
{
    const std::string name = ItemSection(index);
    const char *section = name.c_str();
    TSaveItem item;
    item.Name = ReadText(ini, section, "Name", item.Name);
    item.ServerName = ReadText(ini, section, "ServerName", item.ServerName);
    item.ServerPort = ReadNumber(ini, section, "ServerPort", 1, 65535).value_or(item.ServerPort);
    item.ServerTyp = ReadNumber(ini, section, "ServerTyp", 0, 0).value_or(item.ServerTyp);
    item.UserMode = ReadNumber(ini, section, "UserMode", 0, 1).value_or(item.UserMode);
    item.UserName = ReadText(ini, section, "UserName", item.UserName);
    item.Password = ReadText(ini, section, "Password", item.Password);
    item.StartFolder = ReadText(ini, section, "StartFolder", item.StartFolder);
    item.TransferMode = ReadNumber(ini, section, "TransferMode", 0, 1).value_or(item.TransferMode);
    item.TransferType = ReadNumber(ini, section, "TransferType", 0, 1).value_or(item.TransferType);
    // A parent comes before its children in the list; any other index points
    // nowhere (or into a loop), and the node becomes a top-level one.
    item.ParentIndex = ReadNumber(ini, section, "ParentIndex", -1, index - 1).value_or(-1);
    item.ItemType = ReadNumber(ini, section, "ItemType", -1, 1).value_or(item.ItemType);
    return item;
}

// A line break inside a value would end its line and start another key.
std::string OneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.toStdString();
}

void PutIdentifier(CSimpleIniA &ini)
{
    ini.SetValue(IdentifierSection, "Application", "Tarvick Brannock 2010");
    ini.SetValue(IdentifierSection, "Vendor", "Tarvick Software Solutions");
}

QByteArray IniText(const CSimpleIniA &ini)
{
    std::string data;
    return ini.Save(data) < 0 ? QByteArray() : QByteArray::fromStdString(data);
}

} // namespace

TFTPConnectionsObject::TFTPConnectionsObject(const QString &FileName) : FFileName(FileName) {}

void TFTPConnectionsObject::Initialize()
{
    SettingsList.clear();
}

bool TFTPConnectionsObject::LoadConnections()
{
    SettingsList.clear();
    FKeepFile = false;
    if (!QFileInfo::exists(FFileName)) {
        CSimpleIniA ini;
        ini.SetSpaces(false);
        PutIdentifier(ini);
        return WriteOwnerOnlyFile(FFileName, IniText(ini));
    }
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize) {
        FKeepFile = true;
        return false;
    }
    const QByteArray text = file.read(MaxFileSize + 1);
    if (text.size() > MaxFileSize || file.error() != QFileDevice::NoError) {
        FKeepFile = true;
        return false;
    }
    if (!LoadFromText(text)) {
        FKeepFile = true;
        return false;
    }
    return true;
}

bool TFTPConnectionsObject::SaveConnections()
{
    if (FKeepFile)
        return false;
    return WriteOwnerOnlyFile(FFileName, SaveToText());
}

bool TFTPConnectionsObject::LoadFromText(const QByteArray &text)
{
    SettingsList.clear();
    // The store is text: a zero byte is damage (a crash cut into the file),
    // and the parser would stop at it, reading only the part before.
    if (text.contains('\0'))
        return false;
    CSimpleIniA ini;
    ini.SetUnicode(true); // skips a UTF-8 byte order mark
    if (ini.LoadData(text.constData(), size_t(text.size())) < 0)
        return false;
    if (!text.trimmed().isEmpty() && !ini.GetSection(IdentifierSection) && !ini.GetSection(DataSection))
        return false;
    qsizetype count = ReadNumber(ini, DataSection, "ItemCount", 0, INT_MAX).value_or(0);
    // Sections missing below the count read as defaults; a count beyond any
    // sensible store is damage, and then only the sections present count.
    if (count > MaxItemCount)
        count = std::min<qsizetype>(LastItemSection(ini) + 1, MaxItemCount);
    SettingsList.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        SettingsList.push_back(std::make_unique<TSaveItem>(ReadItem(ini, i)));
    return true;
}

QByteArray TFTPConnectionsObject::SaveToText() const
{
    CSimpleIniA ini;
    ini.SetUnicode(true);
    ini.SetSpaces(false);
    PutIdentifier(ini);
    ini.SetValue(DataSection, "ItemCount", std::to_string(SettingsList.size()).c_str());
    for (size_t i = 0; i < SettingsList.size(); ++i) {
        const TSaveItem &item = *SettingsList[i];
        const std::string name = ItemSection(qsizetype(i));
        const char *section = name.c_str();
        const auto put = [&ini, section](const char *key, const std::string &value) {
            ini.SetValue(section, key, value.c_str());
        };
        put("Name", OneLine(item.Name));
        put("ServerName", OneLine(item.ServerName));
        put("ServerPort", std::to_string(item.ServerPort));
        put("ServerTyp", std::to_string(item.ServerTyp));
        put("UserMode", std::to_string(item.UserMode));
        put("UserName", OneLine(item.UserName));
        put("Password", OneLine(item.Password));
        put("StartFolder", OneLine(item.StartFolder));
        put("TransferMode", std::to_string(item.TransferMode));
        put("TransferType", std::to_string(item.TransferType));
        put("ParentIndex", std::to_string(item.ParentIndex));
        put("ItemType", std::to_string(item.ItemType));
    }
    return IniText(ini);
}
