// The FTP connection store "connections.adf": the tree written back in its
// normalised form, the first start, the file mode, and damaged files.

#include "tools/uFTPConnections.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// The store's path under the private home; SetUp empties its ftp folder before each test, so no
// test sees another's file.
QString StoreFile() { return TestHome::Path() + "/ftp/connections.adf"; }

// Gives an empty array when the file cannot be opened, so a missing store compares equal to an
// empty one.
QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate replaces any earlier content; a failed ASSERT here returns only from this helper, and
// the calling test goes on.
void WriteBytes(const QString &fileName, const QByteArray &content)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

// The permission bits including setuid, setgid and sticky (mask 07777), e.g. 0600 for a file only
// its owner reads and writes; -1 when stat fails.
int FileMode(const QString &fileName)
{
    struct stat info {};
    if (stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// The header section alone: the whole file the store writes on its first start, and the start of
// every file it saves.
const QByteArray Identifier = "[Identifier]\nApplication=Tarvick Brannock 2010\nVendor=Tarvick Software Solutions\n";

// An item section with all twelve keys in the order of the file (sections are
// set apart by two blank lines).
QByteArray Item(int index, const char *name, int itemType, int parent, const char *server = "",
                const char *password = "", int port = 21, const char *folder = "\\")
{
    // UserMode is 1 and UserName is ftpuser only when a password is given; e.g. Item(2, "x", 0,
    // -1) writes port 21, UserMode=0, an empty user and password and a backslash as start folder.
    return QByteArray("\n\n[Item") + QByteArray::number(index) + "]\nName=" + name + "\nServerName=" + server +
           "\nServerPort=" + QByteArray::number(port) + "\nServerTyp=0\nUserMode=" + (*password ? "1" : "0") +
           "\nUserName=" + (*password ? "ftpuser" : "") + "\nPassword=" + password + "\nStartFolder=" + folder +
           "\nTransferMode=1\nTransferType=1\nParentIndex=" + QByteArray::number(parent) +
           "\nItemType=" + QByteArray::number(itemType) + "\n";
}

// The header, two blank lines, the data section with the given ItemCount, then the items as they
// are; the count need not match the sections, which the damage cases rely on.
QByteArray Store(int count, const QByteArray &items)
{
    return Identifier + "\n\n[DataSection]\nItemCount=" + QByteArray::number(count) + "\n" + items;
}

class FTPConnectionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removing and recreating the folder also clears a directory left in the store's place,
        // which is why the unreadable-file cases call SetUp again.
        QDir(TestHome::Path() + "/ftp").removeRecursively();
        QDir().mkpath(TestHome::Path() + "/ftp");
    }
};

TEST_F(FTPConnectionsTest, GroupWithServerLoadsAsATreeAndIsWrittenBackUnchanged)
{
    // Built in the exact written form, so the bytes after saving must equal it; the password holds
    // =, ; and # and non-ASCII letters, which must survive as part of the value.
    const QByteArray text = Store(3, Item(0, "Kunden", 0, -1) +
                                         Item(1, "Server Ä", 1, 0, "127.0.0.1", "pä§s wört=;#", 2121, "/htdocs") +
                                         Item(2, "Archiv", 0, -1));
    WriteBytes(StoreFile(), text);
    TFTPConnectionsObject store(StoreFile());
    store.Initialize();
    ASSERT_TRUE(store.LoadConnections());
    ASSERT_EQ(store.SettingsList.size(), 3u);
    const TSaveItem &group = *store.SettingsList[0];
    const TSaveItem &server = *store.SettingsList[1];
    EXPECT_EQ(group.Name, "Kunden");
    EXPECT_EQ(group.ItemType, 0);
    EXPECT_EQ(group.ParentIndex, -1);
    EXPECT_EQ(server.Name, "Server Ä");
    EXPECT_EQ(server.ItemType, 1);
    EXPECT_EQ(server.ParentIndex, 0) << "the server hangs below the group";
    EXPECT_EQ(server.ServerName, "127.0.0.1");
    EXPECT_EQ(server.ServerPort, 2121);
    EXPECT_EQ(server.UserMode, 1);
    EXPECT_EQ(server.UserName, "ftpuser");
    EXPECT_EQ(server.Password, "pä§s wört=;#");
    EXPECT_EQ(server.StartFolder, "/htdocs");
    EXPECT_EQ(server.TransferMode, 1);
    EXPECT_EQ(server.TransferType, 1);

    // An earlier file readable by others is replaced by one for its owner only.
    QFile::setPermissions(StoreFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    ASSERT_TRUE(store.SaveConnections());
    EXPECT_EQ(ReadBytes(StoreFile()).toStdString(), text.toStdString());
    EXPECT_EQ(FileMode(StoreFile()), 0600);
    // Hidden files are listed too, so a dot-named temporary file left by the save would be
    // counted.
    EXPECT_TRUE(QDir(TestHome::Path() + "/ftp").entryList(QDir::Files | QDir::Hidden).size() == 1)
        << "no temporary file left beside the store";

    // A second object reading the saved file must give equal records, compared through TSaveItem's
    // equality.
    TFTPConnectionsObject reread(StoreFile());
    ASSERT_TRUE(reread.LoadConnections());
    ASSERT_EQ(reread.SettingsList.size(), store.SettingsList.size());
    for (size_t i = 0; i < store.SettingsList.size(); ++i)
        EXPECT_EQ(*reread.SettingsList[i], *store.SettingsList[i]) << i;
}

TEST_F(FTPConnectionsTest, FirstStartCreatesTheFileAndShutdownWritesAnEmptyDataSection)
{
    TFTPConnectionsObject store(StoreFile());
    store.Initialize();
    ASSERT_TRUE(store.LoadConnections());
    EXPECT_TRUE(store.SettingsList.empty());
    // Loading a store that does not exist creates it holding only the header, with mode 0600;
    // saving then adds a data section with ItemCount=0.
    EXPECT_EQ(ReadBytes(StoreFile()).toStdString(), Identifier.toStdString());
    EXPECT_EQ(FileMode(StoreFile()), 0600);
    ASSERT_TRUE(store.SaveConnections());
    EXPECT_EQ(ReadBytes(StoreFile()).toStdString(), Store(0, "").toStdString());
}

// What a damaged or hand-edited file reads as; the file the store writes back.
TEST_F(FTPConnectionsTest, DamagedFilesReadAsSoundDefaults)
{
    struct Case {
        const char *Name;
        QByteArray File;
        QByteArray WrittenBack;
    };
    // How a record without readable keys is written: port 21, a backslash as start folder, modes
    // 0, parent -1 and type -1.
    const QByteArray defaults0 = "\n\n[Item0]\nName=\nServerName=\nServerPort=21\nServerTyp=0\nUserMode=0\nUserName=\n"
                                 "Password=\nStartFolder=\\\nTransferMode=0\nTransferType=0\nParentIndex=-1\nItemType=-1\n";
    const auto defaults = [&defaults0](int index) {
        QByteArray item = defaults0;
        return item.replace("[Item0]", "[Item" + QByteArray::number(index) + "]");
    };
    // Rules shown by the cases: out-of-range or non-numeric values fall back to defaults; a small
    // count with missing sections gives default records, but a count of 2147483647 gives records
    // only up to the highest section present (Item2 makes three); counts below 0 or beyond 32
    // bits, and a file without data section, give none; a parent that is not an earlier node
    // becomes -1; names match in any letter case; a byte not valid as UTF-8 is read in a
    // single-byte code page and written back as UTF-8.
    const std::vector<Case> cases = {
        {"server without port and start folder", Store(1, "[Item0]\nName=s\nItemType=1\nParentIndex=-1\n"),
         Store(1, Item(0, "s", 1, -1)).replace("TransferMode=1", "TransferMode=0").replace("TransferType=1",
                                                                                            "TransferType=0")},
        {"garbage numbers", Store(1, "[Item0]\nServerPort=abc\nServerTyp=2\nUserMode=7\nTransferMode=-3\n"
                                     "TransferType=1x\nParentIndex=\nItemType=group\n"),
         Store(1, defaults(0))},
        {"ports outside 1 to 65535", Store(2, "[Item0]\nServerPort=70000\n[Item1]\nServerPort=0\n"),
         Store(2, defaults(0) + defaults(1))},
        {"a count with fewer sections gives records of defaults", Store(2, ""), Store(2, defaults(0) + defaults(1))},
        {"missing data section", Identifier + "[Item0]\nName=x\n", Store(0, "")},
        {"missing everything", "", Store(0, "")},
        {"negative count", Store(-4, "[Item0]\nName=x\n"), Store(0, "")},
        {"count beyond 32 bits", Store(0, "[Item0]\nName=x\n").replace("ItemCount=0", "ItemCount=99999999999"),
         Store(0, "")},
        {"huge count: only the sections present", Store(2147483647, "[Item2]\nName=x\n"),
         Store(3, defaults(0) + defaults(1) + defaults(2).replace("\nName=\n", "\nName=x\n"))},
        {"huge count without sections", Store(2147483647, ""), Store(0, "")},
        {"parent after the node, at itself, beyond the list, below -1",
         Store(4, "[Item0]\nParentIndex=3\n[Item1]\nParentIndex=1\n[Item2]\nParentIndex=99\n"
                  "[Item3]\nParentIndex=-7\n"),
         Store(4, defaults(0) + defaults(1) + defaults(2) + defaults(3))},
        {"names in other letter case", "[identifier]\n[DATASECTION]\nitemcount=1\n[iTEM0]\nNAME=x\nitemtype=0\n",
         Store(1, defaults(0).replace("\nName=\n", "\nName=x\n").replace("ItemType=-1", "ItemType=0"))},
        {"single-byte code page", Store(1, "[Item0]\nPassword=p\xe4ss\n"),
         Store(1, defaults(0).replace("Password=\n", "Password=p\xc3\xa4ss\n"))},
    };
    // No SetUp between cases: each WriteBytes truncates the file, so every case starts from its
    // own bytes.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(StoreFile(), c.File);
        TFTPConnectionsObject store(StoreFile());
        ASSERT_TRUE(store.LoadConnections());
        ASSERT_TRUE(store.SaveConnections());
        EXPECT_EQ(ReadBytes(StoreFile()).toStdString(), c.WrittenBack.toStdString());
    }
}

TEST_F(FTPConnectionsTest, LineBreaksInValuesCannotAddKeys)
{
    TFTPConnectionsObject store(StoreFile());
    auto item = std::make_unique<TSaveItem>();
    // A line break becomes a space, \r\n two spaces, so no value can start a new key or section:
    // the record keeps ItemType 0 and there stays one record.
    item->Name = "a\nItemType=1";
    item->Password = "p\r\n[Item1]";
    item->ItemType = 0;
    store.SettingsList.push_back(std::move(item));
    ASSERT_TRUE(store.SaveConnections());
    TFTPConnectionsObject reread(StoreFile());
    ASSERT_TRUE(reread.LoadConnections());
    ASSERT_EQ(reread.SettingsList.size(), 1u);
    EXPECT_EQ(reread.SettingsList[0]->Name, "a ItemType=1");
    EXPECT_EQ(reread.SettingsList[0]->Password, "p  [Item1]");
    EXPECT_EQ(reread.SettingsList[0]->ItemType, 0);
}

// A store that cannot be read is kept as it is: the shutdown does not replace
// it with an empty one and lose the user's connections.
TEST_F(FTPConnectionsTest, UnreadableFilesAreNeverOverwritten)
{
    struct Case {
        const char *Name;
        std::function<void()> Make;
        std::function<bool()> Unchanged;
    };
    // A sound store followed by MaxFileSize filler bytes, so the file is too large although its
    // start reads well.
    const QByteArray huge = Store(1, Item(0, "x", 0, -1)) + QByteArray(TFTPConnectionsObject::MaxFileSize, '#');
    // The length is given because the text starts with a zero byte, which would end it at once as
    // a C string.
    const QByteArray garbage("\x00\xff[\x01=\x02\n\xfe]]]==\n", 14);
    const QByteArray otherText = "host ftp.example.org\nuser anna\n";
    // A block of zeros where a crash cut into the file: a parser that stops at
    // the first zero byte would read the store up to it and lose the rest.
    const QByteArray zeros = Store(2, Item(0, "group", 0, -1) + QByteArray(4096, '\0') +
                                          Item(1, "server", 1, 0, "ftp.example.org", "secret"));
    // Make puts something in the store's place; Unchanged checks it is still there as it was.
    const std::vector<Case> cases = {
        {"a folder in the file's place", [] { QDir().mkpath(StoreFile()); },
         [] { return QFileInfo(StoreFile()).isDir(); }},
        {"a file larger than any store", [&huge] { WriteBytes(StoreFile(), huge); },
         [&huge] { return ReadBytes(StoreFile()) == huge; }},
        {"binary garbage", [&garbage] { WriteBytes(StoreFile(), garbage); },
         [&garbage] { return ReadBytes(StoreFile()) == garbage; }},
        {"another program's text", [&otherText] { WriteBytes(StoreFile(), otherText); },
         [&otherText] { return ReadBytes(StoreFile()) == otherText; }},
        {"zero bytes inside", [&zeros] { WriteBytes(StoreFile(), zeros); },
         [&zeros] { return ReadBytes(StoreFile()) == zeros; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Called again because the folder case leaves a directory at the store's path that
        // WriteBytes cannot replace.
        SetUp();
        c.Make();
        TFTPConnectionsObject store(StoreFile());
        // Each case must fail to load, leave no records and refuse to save, so the file is not
        // replaced.
        EXPECT_FALSE(store.LoadConnections());
        EXPECT_TRUE(store.SettingsList.empty());
        EXPECT_FALSE(store.SaveConnections());
        EXPECT_TRUE(c.Unchanged());
    }
}

} // namespace
