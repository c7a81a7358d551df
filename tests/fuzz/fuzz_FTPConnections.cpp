// libFuzzer harness for the loader of the FTP connection store: any bytes are
// read as connections.adf. What loads keeps the store's rules (known values
// only, parents before their children, a bounded list), and the text it is
// written back as loads into the same list and the same text again.

#include "tools/uFTPConnections.h"

#include <cstddef>
#include <cstdint>

namespace {

bool Sound(const TFTPConnectionsObject &store)
{
    if (store.SettingsList.size() > size_t(TFTPConnectionsObject::MaxItemCount))
        return false;
    for (size_t i = 0; i < store.SettingsList.size(); ++i) {
        const TSaveItem &item = *store.SettingsList[i];
        if (item.ParentIndex < -1 || item.ParentIndex >= int(i) || item.ServerPort < 1 || item.ServerPort > 65535
            || item.ServerTyp != 0 || item.UserMode < 0 || item.UserMode > 1 || item.TransferMode < 0
            || item.TransferMode > 1 || item.TransferType < 0 || item.TransferType > 1 || item.ItemType < -1
            || item.ItemType > 1)
            return false;
    }
    return true;
}

bool SameList(const TFTPConnectionsObject &a, const TFTPConnectionsObject &b)
{
    if (a.SettingsList.size() != b.SettingsList.size())
        return false;
    for (size_t i = 0; i < a.SettingsList.size(); ++i)
        if (!(*a.SettingsList[i] == *b.SettingsList[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    TFTPConnectionsObject store{QString()};
    store.LoadFromText(bytes);
    if (!Sound(store))
        __builtin_trap();
    // Writing thousands of records takes a good part of a second under the
    // sanitizers; the round trip is checked on smaller lists, which take the
    // same paths.
    if (store.SettingsList.size() > 200)
        return 0;
    const QByteArray written = store.SaveToText();
    TFTPConnectionsObject again{QString()};
    // What the store writes, it reads back as a store.
    if (!again.LoadFromText(written) || !SameList(store, again) || again.SaveToText() != written)
        __builtin_trap();
    return 0;
}
