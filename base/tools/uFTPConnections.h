#pragma once
// The store of FTP connection definitions, "connections.adf" in the settings
// folder: a tree of groups and servers kept as a list in depth-first order,
// each node naming its parent by list position. The main window loads it at
// start-up and writes it back at shutdown. User-interface thread only.
//
// The file is outside input: damaged values read as their defaults, a parent
// that points nowhere makes a node a top-level one, and a file that cannot be
// read is never overwritten, so that the user's passwords are not lost.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// One node of the tree: a group (ItemType 0) or a server (ItemType 1).
struct TSaveItem
{
    QString Name;
    QString ServerName;
    int ServerPort = 21;
    int ServerTyp = 0; // 0 = "FTP - File Transfer Protocol", the only kind
    int UserMode = 0; // 0 = anonymous, 1 = user name and password
    QString UserName;
    QString Password; // kept in clear; the file is readable by its owner only
    QString StartFolder = QStringLiteral("\\");
    int TransferMode = 0; // 0 = active, 1 = passive
    int TransferType = 0; // 0 = ASCII, 1 = binary
    int ParentIndex = -1; // list position of the parent, -1 for a top-level node
    int ItemType = -1; // 0 = group, 1 = server, -1 = neither (a section without the key)

    bool operator==(const TSaveItem &) const = default;
};

class TFTPConnectionsObject
{
public:
    // FileName is the store's file ("connections.adf" in the settings folder).
    explicit TFTPConnectionsObject(const QString &FileName);

    // Empties SettingsList.
    void Initialize();
    // Fills SettingsList from the file. A missing file is created with the
    // identifier section alone and leaves the list empty. A file that exists
    // but cannot be read leaves the list empty and is kept as it is: false,
    // and SaveConnections will not replace it.
    bool LoadConnections();
    // Replaces the file with the list (atomically, readable by its owner
    // only). False when it could not be written, or when the file could not
    // be read at loading and is therefore left alone.
    bool SaveConnections();

    // The parsing and the writing without the file, for LoadConnections and
    // SaveConnections (and the fuzzer). False, with an empty list, for a text
    // that is no store at all (not an INI text, one with text but neither of
    // the store's sections, or one holding a zero byte).
    bool LoadFromText(const QByteArray &text);
    QByteArray SaveToText() const;

    std::vector<std::unique_ptr<TSaveItem>> SettingsList;

    // A file larger than this is taken as damaged rather than read.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
    // An item count above this is taken as damaged: only the item sections
    // the file holds are read then.
    static constexpr int MaxItemCount = 10000;

private:
    QString FFileName;
    bool FKeepFile = false; // the file could not be read: never overwrite it
};

// The program's store; nullptr until the main window creates it.
extern TFTPConnectionsObject *FTPConnections;
